"""The level templates: routes of boxes on columns, opponents, and the water levels' timetable and shark."""
import math

from .characters import CHARACTERS
from .common import OPPONENT_COLORS, character, column, box_object, mesh, obj, solid_block
from .templates import ball_template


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


# An opponent throws with the drag's direction only: (dx, 2.5 dy, dy) normalised. These release
# points, from a press at (540, 500), spread the throw sideways by about dx / 90 units at the
# column: mostly on target, now and then wide.
OPPONENT_PRESS = [[540, 500, 0], [548, 500, 0]]
OPPONENT_RELEASE = [[540 + dx, 900, 0] for dx in (-30, -16, -6, 0, 6, 16, 30, 120)]


def level(number, level_type, boxes, bg_color_index=0, running_speed=6.0, has_projectory=False,
          has_skybox=False, has_ocean_sound=False, stack_forces=None, camera=(0, 10, -10), lane_x=0.0,
          opponents=()):
    """boxes: list of dicts with z, column (string of C and T), capacity, force; optional x.
    opponents: dicts with lane (x), wait (attackWaitingTimeOffset), speed and their own boxes."""
    children = [solid_block("Ground", [0, -0.5, 60], [60, 1, 200], [0.86, 0.78, 0.55, 1], tag="Ground")]
    holder, route = route_objects("Route", lane_x, boxes, number, lambda b: f"Box{b}", "PlayerBox", False)
    children.append(holder)

    first_z = boxes[0]["z"] - 5
    children.extend(ball_stand("", lane_x, first_z, 0))
    children.extend(docks("", lane_x, boxes))

    characters = []
    for i, (_, color, accessory, _) in enumerate(CHARACTERS):
        controller = {"type": "PlayerController", "ballThrowStartPoint": f"Players/Character{i}/Hand"}
        characters.append(character(f"Character{i}", [lane_x, 2.5, first_z], [0.0, 1.5, 0.6], color, controller,
                                    accessory=accessory()))
    parent = {"type": "PlayerParent", "currentBall": "FirstBall", "camFollower": None,
              "currentStackBlock": None, "runningSpeed": running_speed, "boxes": route,
              "stackForces": stack_forces or []}
    children.append(obj("Players", [0, 0, 0], [parent], characters))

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
                      "boxes": opponent_route, "stackForces": stack_forces or []}
        color = OPPONENT_COLORS[k % len(OPPONENT_COLORS)]
        children.append(character(prefix, [x, 2.5, opponent_first_z], [0.0, 1.5, 0.6], color, controller,
                                  active=True))
        opponent_paths.append(prefix)

    controller = {"type": "LevelController", "levelType": level_type, "cameraPosition": list(camera),
                  "currentBallPrefab": "templates/ball", "playerCharsParent": "Players",
                  "opponents": opponent_paths, "bgColorIndex": bg_color_index, "hasSkybox": has_skybox,
                  "hasOceanSound": has_ocean_sound, "hasProjectory": has_projectory}
    return obj(f"Level{number:02d}", [0, 0, 0], [controller], children)


def rival(lane, wait, boxes, speed=5.0):
    return {"lane": lane, "wait": wait, "speed": speed, "boxes": boxes}


def boxes(*specs):
    """(z, column, capacity, force) tuples as box dicts."""
    return [{"z": z, "column": col, "capacity": cap, "force": force} for z, col, cap, force in specs]


# Water levels: the character stays at its first box and every collected ball lifts it one
# block higher on its stack, while the scene's water body ("Ocean") rises on the level's
# timetable and the shark takes the lowest character once anyone stands 0.6 under the surface.
GRAVITY = 9.81
FIXED_STEP = 0.02
OCEAN_XZ = (0, 60)  # where the scene's water body lies; only its height changes
STACK_COLOR = [0.45, 0.7, 0.85, 1]
SHARK_COLOR = [0.42, 0.47, 0.55, 1]
WATER_DOCK_Y = 2.5  # the dock's top, where a character stands before its first rise
HAND = [0.0, 1.5, 0.6]


def arc_force(rise, distance, lift):
    """The throw force (ball mass 1, added once over a fixed step) whose direction
    (0, lift, 1) normalised carries the ball `distance` ahead and `rise` up (negative: down)."""
    speed_sq = GRAVITY * distance ** 2 * (1 + lift * lift) / (2 * (lift * distance - rise))
    return round(math.sqrt(speed_sq) / FIXED_STEP, 1)


def stack_forces_for(column_height, rises, lift):
    """Forces from the dock and from each of the first `rises` stack heights into the box."""
    target_y = column_height + 1.0  # inside the box, a little above its floor
    distance = 5 - HAND[2]
    forces = [arc_force(target_y - (WATER_DOCK_Y + HAND[1] + k), distance, lift) for k in range(rises + 1)]
    return forces[0], forces[1:]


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


def water_level(number, column_kinds, capacity, times, heights, opponents=(), shark_path=None, shark_speeds=None,
                has_skybox=True, has_ocean_sound=True):
    """A Type_2 level: one box at z 5 on `column_kinds`, the timetable `times` (seconds of play)
    and the water's height at the end of each step, `heights`. opponents: rival() dicts whose
    own single box is built from the same column."""
    first_z = 0
    height = len(column_kinds)
    force, player_stack = stack_forces_for(height, min(capacity, 5), 2.85)
    rivals = []
    for entry in opponents:
        opp_force, opp_stack = stack_forces_for(height, 5, 2.5)
        rivals.append(dict(entry, boxes=boxes((5, column_kinds, entry.get("capacity", capacity), opp_force)),
                           stackForces=opp_stack))
    made = level(number, 1, boxes((5, column_kinds, capacity, force)), stack_forces=player_stack,
                 has_skybox=has_skybox, has_ocean_sound=has_ocean_sound, opponents=rivals)
    controller = made["components"][0]
    controller.update({
        "oceanTargetPositionsCount": len(heights),
        "oceanTargetPositions": [[OCEAN_XZ[0], h, OCEAN_XZ[1]] for h in heights],
        "oceanrisingTimesCount": len(times),
        "oceanrisingTimes": times,
    })
    children = made["children"]
    children.append(stack_holder("PlayerStack", 0, first_z))
    for child in children:
        if child["name"] == "Players":
            child["components"][0]["currentStackBlock"] = "PlayerStack/StackBlock"
    for k, entry in enumerate(rivals):
        children.append(stack_holder(f"Opponent{k}Stack", entry["lane"], first_z))
        for child in children:
            if child["name"] == f"Opponent{k}":
                controller_k = child["components"][0]
                controller_k["currentStackBlock"] = f"Opponent{k}Stack/StackBlock"
                controller_k["stackForces"] = entry["stackForces"]
    path = shark_path or [(-9, -3), (9, -3), (9, 3), (-9, 3)]
    children.extend(shark([f"Opponent{k}" for k in range(len(rivals))], path, **(shark_speeds or {})))
    return made



LEVELS = [
    # Plain levels: every box at throw force 500 sits on a column whose slot 8 is in the arc.
    (1, level(1, 0, boxes((5, "CCCCCCCCC", 2, 500), (17, "CCCCCCCCCC", 2, 500), (29, "CCCCCCCCTC", 3, 500)),
              bg_color_index=0, opponents=[
                  rival(-3.5, 0.6, boxes((5, "CCCCCCCCC", 1, 500), (17, "CCCCCCCCC", 2, 500), (29, "CCCCCCCCC", 2, 500))),
                  rival(3.5, 0.55, boxes((5, "CCCCCCCCC", 1, 500), (17, "CCCCCCCCC", 2, 500), (29, "CCCCCCCCC", 2, 500))),
              ])),
    (2, level(2, 0, boxes((5, "CCCCCCCCCC", 2, 500), (17, "CCCCCCCTCCC", 3, 500), (29, "CCCCCCCCCCC", 3, 500),
                          (41, "CCCCCCCCTCT", 3, 500)),
              bg_color_index=1, opponents=[
                  rival(-3.5, 0.6, boxes((5, "CCCCCCCCC", 2, 500), (17, "CCCCCCCCCC", 2, 500), (29, "CCCCCCCCC", 2, 500),
                                         (41, "CCCCCCCCTC", 1, 500))),
                  rival(3.5, 0.55, boxes((5, "CCCCCCCCC", 1, 500), (17, "CCCCCCCCTC", 2, 500), (29, "CCCCCCCCC", 2, 500),
                                         (41, "CCCCCCCCC", 2, 500))),
              ])),
    (3, level(3, 0, boxes((5, "CCCCCCCCTC", 3, 500), (17, "CCCCCCCCCCCC", 3, 500), (29, "CCCCCCCCCTCCC", 4, 500),
                          (41, "CCCCCCCCCCC", 4, 500)),
              bg_color_index=2, opponents=[
                  rival(-3.5, 0.6, boxes((5, "CCCCCCCCTC", 2, 500), (17, "CCCCCCCCCC", 2, 500), (29, "CCCCCCCCTC", 3, 500),
                                         (41, "CCCCCCCCC", 3, 500))),
                  rival(3.5, 0.65, boxes((5, "CCCCCCCCC", 2, 500), (17, "CCCCCCCCCCC", 3, 500), (29, "CCCCCCCCC", 2, 500),
                                         (41, "CCCCCCCCTC", 3, 500))),
              ])),
    # Preview levels: the drag length sets the speed, the line shows the arc. Opponents still
    # throw normalised, so their boxes use the plain levels' force.
    (4, level(4, 2, boxes((6, "CCCCCC", 3, 2), (18, "CCCCCCCTCC", 3, 2), (30, "CCCCCCCC", 3, 2)),
              has_projectory=True, has_skybox=True, has_ocean_sound=True, opponents=[
                  rival(-3.5, 0.6, boxes((6, "CCCCCCCCC", 2, 500), (18, "CCCCCCCCC", 2, 500), (30, "CCCCCCCCTC", 2, 500))),
              ])),
    (5, level(5, 2, boxes((7, "CCCCCCCCC", 3, 2), (19, "CCCCCTCC", 4, 2), (31, "CCCCCCCCCCC", 4, 2)),
              has_projectory=True, has_skybox=True, has_ocean_sound=True, opponents=[
                  rival(-3.5, 0.6, boxes((7, "CCCCCCCCC", 2, 500), (19, "CCCCCCCCC", 3, 500), (31, "CCCCCCCCC", 2, 500))),
                  rival(3.5, 0.6, boxes((7, "CCCCCCCCTC", 3, 500), (19, "CCCCCCCCC", 2, 500), (31, "CCCCCCCCC", 3, 500))),
              ])),
    # Water levels: collect steadily or the water rises past you and the shark comes.
    (6, water_level(6, "CCCCCC", 5, [2.5, 6.0, 9.5, 13.0, 20.0], [3.5, 5.0, 6.5, 8.0], opponents=[
        dict(rival(-3.5, 0.55, []), capacity=4), dict(rival(3.5, 0.7, []), capacity=3),
    ])),
    (7, water_level(7, "CCCCCCC", 6, [1.5, 5.0, 8.0, 11.0, 20.0], [3.8, 5.5, 7.0, 8.5], opponents=[
        dict(rival(-3.5, 0.6, []), capacity=5), dict(rival(3.5, 0.55, []), capacity=4),
    ])),
    (8, water_level(8, "CCCCTCCC", 6, [1.0, 4.0, 6.5, 9.0, 20.0], [3.8, 5.6, 7.2, 8.8], opponents=[
        dict(rival(-3.5, 0.55, []), capacity=4), dict(rival(3.5, 0.6, []), capacity=5),
    ], shark_speeds={"movement_speed": 3.5, "attack_speed": 10.0})),
]
