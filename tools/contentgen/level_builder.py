"""The object trees of a level template: routes of boxes on columns, the characters, the opponents,
and the water levels' stacks, timetable and shark. contentgen/levels.py says what goes in them."""

from .characters import CHARACTERS, opponent as opponent_figure
from .common import OPPONENT_COLORS, character, column, box_object, mesh, obj, solid_block
from .templates import ball_template

WATER_DOCK_Y = 2.5  # the dock's top, where a character stands before its first rise
HAND = [0.0, 1.5, 0.6]  # the throw start point, from the character's feet
OCEAN_XZ = (0, 60)  # where the scene's water body lies; only its height changes
STACK_COLOR = [0.45, 0.7, 0.85, 1]
SHARK_COLOR = [0.42, 0.47, 0.55, 1]

# An opponent throws with the drag's direction only: (dx, 2.5 dy, dy) normalised. These release
# points, from a press at (540, 500), spread the throw sideways by about dx / 90 units at the
# column: mostly on target, now and then wide.
OPPONENT_PRESS = [[540, 500, 0], [548, 500, 0]]
OPPONENT_RELEASE = [[540 + dx, 900, 0] for dx in (-30, -16, -6, 0, 6, 16, 30, 120)]


def route_objects(holder, lane_x, boxes, number, box_name, trigger_tag, slots):
    """The columns and box objects of one route, under `holder`; with `slots` each box object sits
    in its own holder so that several can share the opponent's index as their name."""
    objects, route = [], []
    for b, entry in enumerate(boxes):
        x = entry.get("x", lane_x)
        z = entry["z"]
        kinds = entry["column"]
        obstacles, names = column(f"{holder}{b}", x, z, kinds, b + number)
        objects.extend(obstacles)
        box = box_object(box_name(b), [x, len(kinds), z], trigger_tag, number=b + 1)
        if slots:
            objects.append(obj(f"Slot{b}", [0, 0, 0], [], [box]))
            box_path = f"{holder}/Slot{b}/{box['name']}"
        else:
            objects.append(box)
            box_path = f"{holder}/{box['name']}"
        route.append({"box": box_path, "capacity": entry["capacity"], "throwForce": entry["force"],
                      "obstacles": [f"{holder}/{n}" for n in names], "obstacleCount": len(names)})
    return obj(holder, [0, 0, 0], [], objects), route


def ball_stand(prefix, lane_x, z, owner):
    stand = [lane_x + 0.9, 2.5, z + 0.3]
    ball = ball_template()["components"]
    ball = [dict(c, ownerIndex=owner) if c["type"] == "Ball" else c for c in ball]
    return [solid_block(f"{prefix}BallStand", [stand[0], stand[1] - 0.15, stand[2]], [0.4, 0.3, 0.4],
                        [0.4, 0.4, 0.45, 1]),
            obj(f"{prefix}FirstBall", [stand[0], stand[1] + 0.25, stand[2]], ball, scale=[0.5, 0.5, 0.5])]


def docks(prefix, lane_x, boxes):
    return [obj(f"{prefix}Dock{b}", [lane_x, 1.25, entry["z"] - 5], [mesh("cylinder", [0.5, 0.42, 0.35, 1])],
                scale=[1.4, 1.25, 1.4]) for b, entry in enumerate(boxes)]


def player_characters(lane_x, z):
    """The selectable characters under the "Players" parent, child number i for character i."""
    characters = []
    for i, (_, build, _) in enumerate(CHARACTERS):
        controller = {"type": "PlayerController", "ballThrowStartPoint": f"Players/Character{i}/Hand"}
        characters.append(character(f"Character{i}", [lane_x, WATER_DOCK_Y, z], build(HAND), controller))
    return characters


def level(number, level_type, boxes, bg_color_index=0, running_speed=6.0, has_projectory=False,
          has_skybox=False, has_ocean_sound=False, stack_forces=None, camera=(0, 10, -10), camera_look=None,
          field_of_view=None, lane_x=0.0, opponents=(), generator=None):
    """boxes: list of dicts with z, column (string of C and T), capacity, force; optional x.
    opponents: dicts with lane (x), wait (attackWaitingTimeOffset), speed, their own boxes and
    optionally release (their release points) and stackForces. generator: the settings that made
    the level, kept in the file. camera_look and field_of_view: the rig's look-at offset from the
    follow target and the camera's vertical field of view (None keeps the scene's)."""
    sand = [0.86, 0.78, 0.55, 1]
    children = [solid_block("Ground", [0, -0.5, 60], [60, 1, 200], sand, tag="Ground")]
    if level_type != 1:
        # Only for the eye: the sand runs on past the fog, so the ground meets the sky (the
        # sea does that on water levels, where sand under it would only cost fill).
        children.append(obj("Sand", [0, -0.02, 60], [mesh("plane", sand)], scale=[100, 1, 100]))
    holder, route = route_objects("Route", lane_x, boxes, number, lambda b: f"Box{b}", "PlayerBox", False)
    children.append(holder)

    first_z = boxes[0]["z"] - 5
    children.extend(ball_stand("", lane_x, first_z, 0))
    children.extend(docks("", lane_x, boxes))

    parent = {"type": "PlayerParent", "currentBall": "FirstBall", "camFollower": None,
              "currentStackBlock": None, "runningSpeed": running_speed, "boxes": route,
              "stackForces": stack_forces or []}
    children.append(obj("Players", [0, 0, 0], [parent], player_characters(lane_x, first_z)))

    opponent_paths = []
    for k, entry in enumerate(opponents):
        x = entry["lane"]
        prefix = f"Opponent{k}"
        holder, opponent_route = route_objects(f"{prefix}Route", x, entry["boxes"], number + 5 + k,
                                               lambda b, k=k: str(k), "OpponentBox", True)
        children.append(holder)
        opponent_first_z = entry["boxes"][0]["z"] - 5
        children.extend(ball_stand(prefix, x, opponent_first_z, k + 1))
        children.extend(docks(prefix, x, entry["boxes"]))
        controller = {"type": "AIController", "attackWaitingTimeOffset": entry["wait"],
                      "currentBall": f"{prefix}FirstBall", "ballPrefab": "templates/ball",
                      "ballThrowStartPoint": f"{prefix}/Hand", "firstPoints": OPPONENT_PRESS,
                      "lastPoints": entry.get("release", OPPONENT_RELEASE), "runningSpeed": entry.get("speed", 5.0),
                      "boxes": opponent_route, "stackForces": entry.get("stackForces", [])}
        color = OPPONENT_COLORS[k % len(OPPONENT_COLORS)]
        children.append(character(prefix, [x, WATER_DOCK_Y, opponent_first_z], opponent_figure(color, HAND),
                                  controller, active=True))
        opponent_paths.append(prefix)

    controller = {"type": "LevelController", "levelType": level_type, "cameraPosition": list(camera),
                  "currentBallPrefab": "templates/ball", "playerCharsParent": "Players",
                  "opponents": opponent_paths, "bgColorIndex": bg_color_index, "hasSkybox": has_skybox,
                  "hasOceanSound": has_ocean_sound, "hasProjectory": has_projectory}
    if camera_look is not None:
        controller["cameraLook"] = list(camera_look)
    if field_of_view is not None:
        controller["cameraFieldOfView"] = field_of_view
    made = obj(f"Level{number:02d}", [0, 0, 0], [controller], children)
    if generator is not None:
        made["generator"] = generator
    return made


def stack_holder(name, x, z):
    """The block a character's stack copies, hidden in the dock; copies pile up 1 apart above it."""
    block = obj("StackBlock", [x, WATER_DOCK_Y - 0.5, z], [mesh("box", STACK_COLOR)], scale=[1.2, 1.0, 1.2])
    return obj(name, [0, 0, 0], [], [block])


def shark(targets, path, movement_speed=3.0, rotation_speed=1.5, attack_speed=9.0):
    start = [path[0][0], 1.0 - 1.25, path[0][1]]
    points = [obj(f"Point{i}", [x, 0, z]) for i, (x, z) in enumerate(path)]
    body = obj("Shark", start, [
        {"type": "Shark", "targets": targets, "movementSpeed": movement_speed, "rotationSpeed": rotation_speed,
         "attackSpeed": attack_speed, "animator": "Shark",
         "pathPoints": [f"SharkPath/Point{i}" for i in range(len(path))], "isOnce": False},
        {"type": "Animator", "parameters": ["isAttacked"]},
    ], [
        obj("Body", [0, 0, 0], [mesh("capsule", SHARK_COLOR, shadow=True)], scale=[0.9, 0.7, 2.6],
            rotation=[90, 0, 0]),
        obj("Fin", [0, 0.75, -0.2], [mesh("box", SHARK_COLOR)], scale=[0.12, 0.8, 0.6]),
        obj("Tail", [0, 0.1, -1.5], [mesh("box", SHARK_COLOR)], scale=[0.1, 0.9, 0.4]),
    ])
    return [obj("SharkPath", [0, 0, 0], [], points), body]


def water_level(number, box, stack_forces, times, heights, opponents=(), shark_path=None, shark_speeds=None,
                camera=(0, 10, -10), camera_look=None, field_of_view=None, has_skybox=True, has_ocean_sound=True,
                generator=None):
    """A Type_2 level: the player's one box (a box dict), the forces of its first stack rises, the
    timetable `times` (seconds of play) and the water's height at the end of each step, `heights`.
    opponents: as for level(), each with one box and its stackForces."""
    made = level(number, 1, [box], stack_forces=stack_forces, has_skybox=has_skybox,
                 has_ocean_sound=has_ocean_sound, opponents=opponents, camera=camera, camera_look=camera_look,
                 field_of_view=field_of_view, generator=generator)
    controller = made["components"][0]
    controller.update({
        "oceanTargetPositionsCount": len(heights),
        "oceanTargetPositions": [[OCEAN_XZ[0], h, OCEAN_XZ[1]] for h in heights],
        "oceanrisingTimesCount": len(times),
        "oceanrisingTimes": times,
    })
    children = made["children"]
    first_z = box["z"] - 5
    children.append(stack_holder("PlayerStack", 0, first_z))
    for child in children:
        if child["name"] == "Players":
            child["components"][0]["currentStackBlock"] = "PlayerStack/StackBlock"
    for k, entry in enumerate(opponents):
        children.append(stack_holder(f"Opponent{k}Stack", entry["lane"], first_z))
        for child in children:
            if child["name"] == f"Opponent{k}":
                child["components"][0]["currentStackBlock"] = f"Opponent{k}Stack/StackBlock"
    # A loop just around the three characters, so that the camera keeps it in view.
    path = shark_path or [(-4.5, -3), (4.5, -3), (4.5, 3), (-4.5, 3)]
    children.extend(shark([f"Opponent{k}" for k in range(len(opponents))], path, **(shark_speeds or {})))
    return made
