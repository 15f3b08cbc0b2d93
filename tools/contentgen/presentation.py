"""The play scene's presentation extras: the background gradient over the camera's clear colour,
its palette, and the obstacles' colour sets. The stored counters choose among them at each
level's start (LevelAppearance): "GradientCount" (0, 2, 4) the gradient of plain levels, from
palette colour g to g + 1, and "MaterialCount" (0, 1, 2) the obstacles' colour set."""

from .common import CUBE_COLORS, obj

GRADIENT_PALETTE = [
    [0.25, 0.5, 0.9, 1], [0.6, 0.85, 1.0, 1],    # deep sky to pale blue
    [0.45, 0.3, 0.75, 1], [0.98, 0.6, 0.5, 1],   # dusk purple to sunset coral
    [0.1, 0.55, 0.6, 1], [0.7, 0.95, 0.8, 1],    # lagoon teal to mint
]

OBSTACLE_COLOR_SETS = [
    CUBE_COLORS,
    [[0.98, 0.55, 0.2, 1], [0.95, 0.4, 0.45, 1], [0.98, 0.8, 0.3, 1], [0.85, 0.55, 0.85, 1]],
    [[0.55, 0.6, 0.98, 1], [0.45, 0.9, 0.8, 1], [0.75, 0.9, 0.45, 1], [0.6, 0.8, 0.98, 1]],
]


def camera_components():
    """On the main camera: the gradient background (empty until a plain level sets it) and the
    camera manager with its palette."""
    return [{"type": "GradientBackground"}, {"type": "CameraManager", "colors": GRADIENT_PALETTE}]


def level_look(camera):
    """After the game manager in the scene, so that the level exists when it starts."""
    return obj("LevelLook", [0, 0, 0], [{"type": "LevelAppearance", "cameraManager": camera,
                                         "obstacleColorSets": [{"colors": c} for c in OBSTACLE_COLOR_SETS]}])
