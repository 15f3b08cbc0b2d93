"""The play scene "MainLevel": camera, water body, trajectory line, the game manager and its
companions, the sound list and the screens."""

from .common import mesh, obj
from .presentation import camera_components, level_look


# The options' two switches: a tick (on) and a close mark (off) each, on the options screen,
# and the manager that flips them (reached through the sim's calls until the screen has buttons).
OPTION_MARKS = [("SoundTick", "Sound: on", 0.54), ("SoundClose", "Sound: off", 0.54),
                ("VibrationTick", "Vibration: on", 0.48), ("VibrationClose", "Vibration: off", 0.48)]


def option_marks(label):
    return [label(name, text, [0.5, y], height=0.25) for name, text, y in OPTION_MARKS]


def options_manager():
    marks = ["audioTickBtn", "audioCloseBtn", "vibrationTickBtn", "vibrationCloseBtn"]
    fields = {field: f"UI/OptionsScreen/{name}" for field, (name, _, _) in zip(marks, OPTION_MARKS)}
    return obj("OptionsManager", [0, 0, 0], [{"type": "OptionsManager", **fields}])


def scene(level_names):
    sounds = [{"name": n, "clip": f"sounds/{n}.wav", "loop": n == "WaterTheme"}
              for n in ["Throw", "Point", "Block", "TNT_Sound", "Victory", "Defeat", "Scream", "WaterTheme"]]
    palette = [[0.55, 0.78, 0.95, 1], [0.98, 0.72, 0.55, 1], [0.7, 0.6, 0.95, 1], [0.6, 0.9, 0.75, 1]]

    def label(name, text, screen, active=True, children=None, height=0.5):
        """A label drawn over the view; `screen` is its centre as fractions from the bottom-left."""
        return obj(name, [0, 0, 0], [{"type": "TextLabel", "text": text, "height": height, "isOnScreen": True,
                                       "screenPosition": [screen[0], screen[1], 0]}], children, active=active)

    ui = obj("UI", [0, 0, 0], [{
        "type": "UIManager",
        "startScreen": "UI/StartScreen", "gameScreen": "UI/GameScreen", "failScreen": "UI/FailScreen",
        "wonScreen": "UI/WonScreen", "rankingTablePanel": "UI/RankingPanel", "diamondContent": "UI/WonScreen/DiamondContent",
        "instructionScreen": "UI/InstructionScreen", "optionsScreen": "UI/OptionsScreen",
        "waterRisingText": "UI/GameScreen/WaterRisingText",
    }], [
        label("StartScreen", "Tap to start", [0.5, 0.3], height=0.4),
        label("InstructionScreen", "Drag up and release to throw", [0.5, 0.22], active=False, height=0.25),
        obj("GameScreen", [0, 0, 0], [], [
            label("LevelText", "Level 1", [0.3, 0.95], height=0.35),
            obj("DiamondObject", [0, 0, 0], [], [obj("Icon", [0, 0, 0], [], [label("Count", "0", [0.85, 0.95], height=0.35)])]),
            label("WaterRisingText", "The water is rising!", [0.5, 0.84], active=False, height=0.3),
        ], active=False),
        label("OptionsScreen", "Options", [0.5, 0.6], active=False, children=option_marks(label)),
        label("FailScreen", "Try again", [0.5, 0.6], active=False, height=0.5, children=[
            label("Hint", "Tap to play again", [0.5, 0.52], height=0.25)]),
        # The earned diamonds show with the won screen.
        label("WonScreen", "You won!", [0.5, 0.64], active=False, height=0.5, children=[
            obj("DiamondContent", [0, 0, 0], [], [obj("Icon", [0, 0, 0]), label("Earned", "0", [0.5, 0.55])]),
            label("Hint", "Tap for the next level", [0.5, 0.47], height=0.25),
        ]),
        label("RankingPanel", "Ranking", [0.5, 0.6], active=False, children=[
            label("Hint", "Tap to go on", [0.5, 0.52], height=0.25)]),
    ])
    objects = [
        # Sound first: its sources exist, and the stored sound switch applies to them, before the
        # level's start-up plays anything.
        obj("AudioManager", [0, 0, 0], [{"type": "AudioManager", "mixerGroup": "Effects", "sounds": sounds}]),
        options_manager(),
        obj("Main Camera", [0, 10, -10], [
            {"type": "Camera", "backgroundColor": palette[0], "fieldOfView": 60},
            {"type": "CameraRig", "target": "CameraFollower", "offset": [0, 0, 0], "smoothTime": 0.15,
             "lookAhead": 14, "lookHeight": -3},
        ] + camera_components()),
        obj("CameraFollower", [0, 10, -10]),
        obj("Ocean", [0, 1.0, 60], [mesh("plane", [0.1, 0.45, 0.75, 0.75], isWater=True)], active=False,
            scale=[20, 1, 20]),
        obj("TrajectoryLine", [0, 0, 0], [{"type": "LineRenderer", "color": [1, 1, 1, 0.9], "width": 0.12,
                                           "isDotted": True}], active=False),
        obj("GameManager", [0, 0, 0], [
            {"type": "GameManager", "mainCam": "Main Camera", "defaultFollower": "CameraFollower",
             "ocean": "Ocean", "linePrefab": "TrajectoryLine",
             "TNT_EffectPrefab": "templates/effects/explosion", "boxDestroyEffectPrefab": "templates/effects/box_clear",
             "confettiEffectPrefab": "templates/effects/confetti", "bgColors": palette},
            {"type": "LevelCreator", "levels": level_names},
            {"type": "Score"},
            {"type": "Vibrations"},
            {"type": "DrawTrajectory", "lineRenderer": "TrajectoryLine"},
        ]),
        level_look("Main Camera"),
        ui,
    ]
    return {"scene": "MainLevel", "objects": objects}
