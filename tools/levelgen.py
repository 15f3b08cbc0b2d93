#!/usr/bin/env python3
"""Writes the play scene, the level templates and the small templates under content/.

Levels are described compactly below (routes of boxes with their columns); this script turns
them into the object trees the game loads. Run it from anywhere: python3 tools/levelgen.py
The generated JSON is committed; the game never runs this script.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

CUBE_COLORS = [[0.95, 0.75, 0.2, 1], [0.3, 0.75, 0.95, 1], [0.55, 0.85, 0.35, 1], [0.95, 0.5, 0.65, 1]]
TNT_COLOR = [0.85, 0.15, 0.1, 1]
BOX_COLOR = [0.62, 0.42, 0.25, 1]
CHARACTER_COLORS = [[0.2, 0.45, 0.95, 1], [0.95, 0.35, 0.3, 1], [0.3, 0.8, 0.4, 1]]
ANIMATION_FLAGS = ["isReady", "isThrown", "isThrowingFinished", "isSwimming", "isWon", "isFailed"]


def obj(name, position=None, components=None, children=None, tag=None, active=True, scale=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, color, shadow=False, **extra):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if shadow:
        c["castsShadow"] = True
    c.update(extra)
    return c


def box_collider(size=None, center=None, trigger=False):
    c = {"type": "Collider", "shape": "box"}
    if size:
        c["size"] = size
    if center:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    return c


def solid_block(name, position, size, color, tag=None, visible=True):
    comps = [box_collider()]
    if visible:
        comps.append(mesh("box", color))
    return obj(name, position, comps, tag=tag, scale=size)


def box_object(name, position, trigger_tag):
    """A crate with an open front: floor, back and side walls are solid; a trigger fills it."""
    wall = [0.55, 0.37, 0.22, 1]
    children = [
        obj("Trigger", [0, 0.85, 0], [box_collider(trigger=True)], tag=trigger_tag, scale=[1.8, 1.4, 1.8]),
        obj("BallParent", [0, 0, 0]),
        solid_block("Floor", [0, 0.05, 0], [2.0, 0.1, 2.0], BOX_COLOR),
        solid_block("BackWall", [0, 0.75, 0.95], [2.0, 1.5, 0.1], wall),
        solid_block("LeftWall", [-0.95, 0.75, 0], [0.1, 1.5, 2.0], wall),
        solid_block("RightWall", [0.95, 0.75, 0], [0.1, 1.5, 2.0], wall),
    ]
    return obj(name, position, [], children)


def column(prefix, x, z, kinds, seed):
    """Obstacles from the bottom (index 0) up, each 1 unit high, the first standing on y = 0."""
    objects, names = [], []
    for i, kind in enumerate(kinds):
        tag = "TNT" if kind == "T" else "ObstacleCube"
        color = TNT_COLOR if kind == "T" else CUBE_COLORS[(i + seed) % len(CUBE_COLORS)]
        name = f"{prefix}_{'TNT' if kind == 'T' else 'Cube'}{i}"
        objects.append(solid_block(name, [x, i + 0.5, z], [1, 1, 1], color, tag=tag))
        names.append(name)
    return objects, names


def character(name, position, hand, color, controller, active=False):
    parts = [
        obj("Body", [0, 0.8, 0], [mesh("capsule", color, shadow=True)], scale=[0.7, 0.8, 0.7]),
        obj("Head", [0, 1.85, 0], [mesh("sphere", [0.98, 0.85, 0.7, 1])], scale=[0.55, 0.55, 0.55]),
        obj("Hand", hand),
        obj("NickCanvas", [0, 2.6, 0], [], [obj("Label", [0, 0, 0], [{"type": "TextLabel", "text": "", "height": 0.35}])]),
    ]
    comps = [controller, {"type": "Animator", "parameters": ANIMATION_FLAGS}, {"type": "CharacterPose"}]
    return obj(name, position, comps, parts, active=active)


def ball_template():
    return obj("Ball", [0, 0, 0], [
        {"type": "Rigidbody", "mass": 1.0, "friction": 0.5, "bounciness": 0.2, "angularDrag": 0.2},
        {"type": "Collider", "shape": "sphere", "radius": 0.5},
        {"type": "Ball", "ownerIndex": 0},
        mesh("sphere", [0.97, 0.97, 0.97, 1], shadow=True),
    ], scale=[0.5, 0.5, 0.5])


def effect_template(name, count, speed, lifetime, color, multi=False, size=0.15):
    return obj(name, [0, 0, 0], [{"type": "ParticleEffect", "count": count, "speed": speed, "lifetime": lifetime,
                                  "color": color, "isMultiColored": multi, "size": size}])


def level(number, level_type, boxes, bg_color_index=0, running_speed=6.0, has_projectory=False,
          has_skybox=False, has_ocean_sound=False, stack_forces=None, camera=(0, 10, -10), lane_x=0.0):
    """boxes: list of dicts with z, column (string of C and T), capacity, force; optional x."""
    children = [solid_block("Ground", [0, -0.5, 60], [60, 1, 200], [0.86, 0.78, 0.55, 1], tag="Ground")]
    route_objects, route = [], []
    for b, spec in enumerate(boxes):
        x = spec.get("x", lane_x)
        z = spec["z"]
        kinds = spec["column"]
        obstacles, names = column(f"Box{b}", x, z, kinds, b + number)
        route_objects.extend(obstacles)
        route_objects.append(box_object(f"Box{b}", [x, len(kinds), z], "PlayerBox"))
        route.append({"box": f"Route/Box{b}", "capacity": spec["capacity"], "throwForce": spec["force"],
                      "obstacles": [f"Route/{n}" for n in names], "obstacleCount": len(names)})
    children.append(obj("Route", [0, 0, 0], [], route_objects))

    first_z = boxes[0]["z"] - 5
    stand = [lane_x + 0.9, 2.5, first_z + 0.3]
    children.append(solid_block("BallStand", [stand[0], stand[1] - 0.15, stand[2]], [0.4, 0.3, 0.4], [0.4, 0.4, 0.45, 1]))
    children.append(obj("FirstBall", [stand[0], stand[1] + 0.25, stand[2]], ball_template()["components"],
                        scale=[0.5, 0.5, 0.5]))
    for b, spec in enumerate(boxes):
        children.append(obj(f"Dock{b}", [lane_x, 1.25, spec["z"] - 5], [mesh("cylinder", [0.5, 0.42, 0.35, 1])],
                            scale=[1.4, 1.25, 1.4]))

    characters = []
    for i, color in enumerate(CHARACTER_COLORS):
        controller = {"type": "PlayerController", "ballThrowStartPoint": f"Players/Character{i}/Hand"}
        characters.append(character(f"Character{i}", [lane_x, 2.5, first_z], [0.0, 1.5, 0.6], color, controller))
    parent = {"type": "PlayerParent", "currentBall": "FirstBall", "camFollower": None,
              "currentStackBlock": None, "runningSpeed": running_speed, "boxes": route,
              "stackForces": stack_forces or []}
    children.append(obj("Players", [0, 0, 0], [parent], characters))

    controller = {"type": "LevelController", "levelType": level_type, "cameraPosition": list(camera),
                  "currentBallPrefab": "templates/ball", "playerCharsParent": "Players", "opponents": [],
                  "bgColorIndex": bg_color_index, "hasSkybox": has_skybox, "hasOceanSound": has_ocean_sound,
                  "hasProjectory": has_projectory}
    return obj(f"Level{number:02d}", [0, 0, 0], [controller], children)


LEVELS = [
    # Plain levels: every box at throw force 500 sits on a column whose slot 8 is in the arc.
    (1, level(1, 0, [
        {"z": 5, "column": "CCCCCCCCC", "capacity": 2, "force": 500},
        {"z": 17, "column": "CCCCCCCCCC", "capacity": 2, "force": 500},
        {"z": 29, "column": "CCCCCCCCTC", "capacity": 3, "force": 500},
    ], bg_color_index=0)),
    (2, level(2, 0, [
        {"z": 5, "column": "CCCCCCCCCC", "capacity": 2, "force": 500},
        {"z": 17, "column": "CCCCCCCTCCC", "capacity": 3, "force": 500},
        {"z": 29, "column": "CCCCCCCCCCC", "capacity": 3, "force": 500},
        {"z": 41, "column": "CCCCCCCCTCT", "capacity": 3, "force": 500},
    ], bg_color_index=1)),
    (3, level(3, 0, [
        {"z": 5, "column": "CCCCCCCCTC", "capacity": 3, "force": 500},
        {"z": 17, "column": "CCCCCCCCCCCC", "capacity": 3, "force": 500},
        {"z": 29, "column": "CCCCCCCCCTCCC", "capacity": 4, "force": 500},
        {"z": 41, "column": "CCCCCCCCCCC", "capacity": 4, "force": 500},
    ], bg_color_index=2)),
    # Preview levels: the drag length sets the speed, the line shows the arc.
    (4, level(4, 2, [
        {"z": 6, "column": "CCCCCC", "capacity": 3, "force": 2},
        {"z": 18, "column": "CCCCCCCTCC", "capacity": 3, "force": 2},
        {"z": 30, "column": "CCCCCCCC", "capacity": 3, "force": 2},
    ], has_projectory=True, has_skybox=True, has_ocean_sound=True)),
    (5, level(5, 2, [
        {"z": 7, "column": "CCCCCCCCC", "capacity": 3, "force": 2},
        {"z": 19, "column": "CCCCCTCC", "capacity": 4, "force": 2},
        {"z": 31, "column": "CCCCCCCCCCC", "capacity": 4, "force": 2},
    ], has_projectory=True, has_skybox=True, has_ocean_sound=True)),
]


def scene(level_names):
    sounds = [{"name": n, "clip": f"sounds/{n}.wav", "loop": n == "WaterTheme"}
              for n in ["Throw", "Point", "Block", "TNT_Sound", "Victory", "Defeat", "Scream", "WaterTheme"]]
    palette = [[0.55, 0.78, 0.95, 1], [0.98, 0.72, 0.55, 1], [0.7, 0.6, 0.95, 1], [0.6, 0.9, 0.75, 1]]

    def label(name, text, position, active=True, children=None):
        return obj(name, position, [{"type": "TextLabel", "text": text, "height": 0.5}], children, active=active)

    ui = obj("UI", [0, 0, 0], [{
        "type": "UIManager",
        "startScreen": "UI/StartScreen", "gameScreen": "UI/GameScreen", "failScreen": "UI/FailScreen",
        "wonScreen": "UI/WonScreen", "rankingTablePanel": "UI/RankingPanel", "diamondContent": "UI/DiamondContent",
        "instructionScreen": "UI/InstructionScreen", "optionsScreen": "UI/OptionsScreen",
        "waterRisingText": "UI/GameScreen/WaterRisingText",
    }], [
        label("StartScreen", "Tap to start", [0, 0, 0]),
        label("InstructionScreen", "Drag up and release to throw", [0, 0, 0], active=False),
        obj("GameScreen", [0, 0, 0], [], [
            label("LevelText", "Level 1", [0, 0, 0]),
            obj("DiamondObject", [0, 0, 0], [], [obj("Icon", [0, 0, 0], [], [label("Count", "0", [0, 0, 0])])]),
            label("WaterRisingText", "The water is rising!", [0, 0, 0], active=False),
        ], active=False),
        label("OptionsScreen", "Options", [0, 0, 0], active=False),
        label("FailScreen", "Try again", [0, 0, 0], active=False),
        label("WonScreen", "You won!", [0, 0, 0], active=False),
        label("RankingPanel", "Ranking", [0, 0, 0], active=False),
        obj("DiamondContent", [0, 0, 0], [], [obj("Icon", [0, 0, 0]), label("Earned", "0", [0, 0, 0])]),
    ])
    objects = [
        obj("Main Camera", [0, 10, -10], [
            {"type": "Camera", "backgroundColor": palette[0], "fieldOfView": 60},
            {"type": "CameraRig", "target": "CameraFollower", "offset": [0, 0, 0], "smoothTime": 0.15,
             "lookAhead": 14, "lookHeight": -3},
        ]),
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
        obj("AudioManager", [0, 0, 0], [{"type": "AudioManager", "sounds": sounds}]),
        ui,
    ]
    return {"scene": "MainLevel", "objects": objects}


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def main():
    write("templates/ball.json", ball_template())
    write("templates/effects/confetti.json", effect_template("Confetti", 120, 6.0, 5.0, [1, 1, 1, 1], multi=True))
    write("templates/effects/box_clear.json", effect_template("BoxClear", 40, 4.0, 1.5, [0.95, 0.85, 0.4, 1]))
    write("templates/effects/explosion.json", effect_template("Explosion", 60, 7.0, 1.2, [1.0, 0.5, 0.1, 1], size=0.25))
    names = []
    for number, data in LEVELS:
        write(f"levels/{number:02d}.json", data)
        names.append(f"levels/{number:02d}")
    write("scenes/MainLevel.json", scene(names))


if __name__ == "__main__":
    main()
