"""The play scene "MainLevel": camera, water body, trajectory line, the game manager and its
companions, the sound list and the screens."""

from . import app_controls
from . import rewards_screens as rewards
from .common import mesh, obj
from .presentation import camera_components, level_look
from .screens import countries_object, option_marks_paths, ui_object


def options_manager():
    return obj("OptionsManager", [0, 0, 0], [{"type": "OptionsManager", **option_marks_paths()}])


def sound_list():
    """Every sound the game plays. Effects vary a little at each play; the themes loop, never
    vary (a detuned song would be heard as one) and duck under the two jingles; the opponents'
    sounds reuse the player's clips, fainter and heard from where they happen."""
    def effect(name, clip=None, **settings):
        return {"name": name, "clip": f"sounds/{clip or name}.ogg", "loop": False, **settings}

    def theme(name):
        return {"name": name, "clip": f"sounds/{name}.ogg", "loop": True, "isMusic": True,
                "volumeVariance": 0.0, "pitchVariance": 0.0}

    def opponents(name, clip, volume):
        return effect(name, clip, volume=volume, isPositional=True, referenceDistance=12.0)

    jingle = {"ducksMusic": True, "volumeVariance": 0.0, "pitchVariance": 0.0}
    return [
        effect("Throw"), effect("Point"), effect("Block"), effect("TNT_Sound"),
        effect("Victory", **jingle), effect("Defeat", **jingle), effect("Scream"),
        theme("WaterTheme"), theme("PlainTheme"), theme("PreviewTheme"), theme("ScreenTheme"),
        opponents("OpponentThrow", "Throw", 0.45), opponents("OpponentBlock", "Block", 0.45),
        opponents("OpponentTNT", "TNT_Sound", 0.55),
        # With the ball's chime in the same frame: under it, so that the three never clip.
        effect("BoxCleared", volume=0.45), effect("Splash", volume=0.35),
        effect("Tap", pitchVariance=0.06), effect("Tick", pitchVariance=0.08),
        effect("Diamond", pitchVariance=0.04), effect("RankPass"),
        # The throw's readiness: a pop as the new ball arrives, a dull tick for a press too soon.
        # The pop often comes with a box's clearing and the dive: well under them, so they never clip.
        effect("BallReady", volume=0.25, pitchVariance=0.05), effect("NotReady", volume=0.5),
    ]


def scene(level_names):
    sounds = sound_list()
    palette = [[0.55, 0.78, 0.95, 1], [0.98, 0.72, 0.55, 1], [0.7, 0.6, 0.95, 1], [0.6, 0.9, 0.75, 1]]

    objects = [
        # Sound first: its sources exist, and the stored sound switch applies to them, before the
        # level's start-up plays anything.
        obj("AudioManager", [0, 0, 0], [{"type": "AudioManager", "mixerGroup": "Effects", "sounds": sounds}]),
        options_manager(),
        # The screens start before the game manager's companions: the first launch's instructions
        # read the level counter before the score's start-up turns its 0 into 1.
        app_controls.add_to_screens(rewards.add_to_screens(ui_object())),
        countries_object(),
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
        # Where the previewed flight lands: a flat disc, shown with the line.
        obj("LandingMark", [0, 0, 0], [mesh("cylinder", [1.0, 0.92, 0.3, 0.9])], active=False, scale=[0.7, 0.03, 0.7]),
        obj("GameManager", [0, 0, 0], [
            {"type": "GameManager", "mainCam": "Main Camera", "defaultFollower": "CameraFollower",
             "ocean": "Ocean", "linePrefab": "TrajectoryLine",
             "TNT_EffectPrefab": "templates/effects/explosion", "boxDestroyEffectPrefab": "templates/effects/box_clear",
             "confettiEffectPrefab": "templates/effects/confetti",
             "ballReadyEffectPrefab": "templates/effects/ball_ready",
             "emptyPressEffectPrefab": "templates/effects/empty_press", "bgColors": palette,
             **rewards.game_manager_fields()},
            {"type": "LevelCreator", "levels": level_names},
            {"type": "Score", **rewards.score_fields()},
            {"type": "Vibrations"},
            {"type": "DrawTrajectory", "lineRenderer": "TrajectoryLine", "landingMark": "LandingMark"},
        ]),
        level_look("Main Camera"),
        # Only for the eye: the short bursts of hits (a knocked block's pieces, a caught ball's
        # sparkle) and the splashes where a ball or a character goes into the sea.
        obj("Effects", [0, 0, 0], [{"type": "EffectPool", "capacity": 32}, {"type": "WaterSplashes", "water": "Ocean"}]),
    ]
    return {"scene": "MainLevel", "objects": objects}
