"""The campaign: plain, water and preview levels in turn, each a little harder than the last.

A level is a handful of generator settings (CAMPAIGN at the end). `generate` draws the details
from the level's own seed (how many obstacles stand above the throw's arc on each column, where
the TNT sits, each box's capacity) and builds the opponents' routes from their own settings.
Every level file keeps its settings under "generator", so it can be made again from them.

What the settings mean for play:
- hits: the throws that knock a column down until the throw's arc drops into its box;
- tnt: TNT blocks; each stands two obstacles higher on its column, since a hit TNT takes its two
  neighbours along, so TNT makes columns taller without making them slower to clear;
- capacity: the balls that fill a box (in water levels: the stack that wins);
- an opponent's wait: its seconds between press and release, and again before the next press;
- water: the first rise (seconds of play), the seconds between rises and the height of each.
"""
import math
import random

from .level_builder import HAND, WATER_DOCK_Y, level, water_level

GRAVITY = 9.81
FIXED_STEP = 0.02
THROW_FORCE = 500  # plain and water throws fly at 10 units/s; preview throws take their speed from the drag
PREVIEW_FORCE = 0.45  # a comfortable drag (120-320 points of a 540x960 window) reaches every column height
ARC_SLOT = 8  # a throw at THROW_FORCE meets a column at this obstacle: a box on 8 is reached at once
FIRST_BOX_Z = 5
BOX_SPACING = 12
LANES = (-3.5, 3.5)
PLAYER_LIFT = 2.85  # upward drag becomes forward and up by these factors
OPPONENT_LIFT = 2.5
STACK_BOX_HEIGHT = 5  # where a water level's box ends up once its column is knocked down
WATER_START = 1.0  # the scene's water body, before the first rise
DANGER_DEPTH = 0.6  # how far under the surface a character must stand for the shark to come
PALETTE_SIZE = 4
# The camera per kind of level: the follow target's place behind the character, where the rig
# looks from it, and the vertical field of view. Each keeps the character, its box (the tallest
# column of the kind, also the next box while swimming to it) and, on water levels, the stack's
# whole height and the shark's loop in view on a phone as narrow as 390x844 and in landscape.
FRAMING = {
    "plain": {"camera": (0, 10, -13), "camera_look": (0, -2, 10), "field_of_view": 60},
    "preview": {"camera": (0, 10, -13), "camera_look": (0, -2, 10), "field_of_view": 60},
    "water": {"camera": (0, 10, -26), "camera_look": (0, -1, 14), "field_of_view": 52},
}


def arc_force(rise, distance, lift):
    """The throw force (ball mass 1, added once over a fixed step) whose direction
    (0, lift, 1) normalised carries the ball `distance` ahead and `rise` up (negative: down)."""
    speed_sq = GRAVITY * distance ** 2 * (1 + lift * lift) / (2 * (lift * distance - rise))
    return round(math.sqrt(speed_sq) / FIXED_STEP, 1)


def stack_forces(box_height, lift):
    """The force from the dock into a box on `box_height`, and from each of the first five stack
    heights: the character rises one block per collected ball."""
    target_y = box_height + 1.0  # inside the box, a little above its floor
    distance = 5 - HAND[2]
    forces = [arc_force(target_y - (WATER_DOCK_Y + HAND[1] + k), distance, lift) for k in range(6)]
    return forces[0], forces[1:]


def column_kinds(rng, floor, hits, tnt):
    """`floor` obstacles below the arc, `hits` above it and two more per TNT block; the TNT
    stand apart from one another and from the top, so that each takes two neighbours."""
    height = floor + hits + 2 * tnt
    free = list(range(floor, height - 1))
    kinds = ["C"] * height
    for _ in range(tnt):
        slot = rng.choice(free)
        kinds[slot] = "T"
        free = [s for s in free if abs(s - slot) > 1]
    return "".join(kinds)


def spread_tnt(rng, boxes, tnt, room):
    """How many TNT blocks each of `boxes` columns holds; `room(b)` is the most column b takes."""
    counts = [0] * boxes
    for _ in range(tnt):
        open_boxes = [b for b in range(boxes) if counts[b] < room(b)]
        counts[rng.choice(open_boxes)] += 1
    return counts


def draw(rng, span):
    low, high = span
    return rng.randint(low, high)


def route(rng, boxes, hits, capacity, tnt, force):
    """A route of `boxes` boxes, each column knocked down by `hits` throws (a range) before its
    box takes the arc."""
    counts = [draw(rng, hits) for _ in range(boxes)]
    caps = [draw(rng, capacity) for _ in range(boxes)]
    per_box = spread_tnt(rng, boxes, tnt, lambda b: (counts[b] + 1) // 2)
    return [{"z": FIRST_BOX_Z + b * BOX_SPACING, "column": column_kinds(rng, ARC_SLOT, counts[b], per_box[b]),
             "capacity": caps[b], "force": force} for b in range(boxes)]


def preview_route(rng, boxes, height, capacity, tnt):
    """The player's route of a preview level: the flight path shows where to aim, so the box is
    thrown at directly; a taller column asks for a longer drag."""
    heights = [draw(rng, height) for _ in range(boxes)]
    caps = [draw(rng, capacity) for _ in range(boxes)]
    per_box = spread_tnt(rng, boxes, tnt, lambda b: max(0, (heights[b] - 2) // 3))
    return [{"z": FIRST_BOX_Z + b * BOX_SPACING,
             "column": column_kinds(rng, 1, heights[b] - 1 - 2 * per_box[b], per_box[b]),
             "capacity": caps[b], "force": PREVIEW_FORCE} for b in range(boxes)]


def opponents(rng, rivals, boxes):
    made = []
    for k, rival in enumerate(rivals):
        made.append({"lane": LANES[k], "wait": rival["wait"], "speed": rival.get("speed", 5.0),
                     "boxes": route(rng, boxes, rival["hits"], rival["capacity"], rival.get("tnt", 0), THROW_FORCE)})
    return made


def water_timetable(water, capacity):
    """Rise k (from 1) lifts the surface to where a character needs k × rise − 0.5 blocks to stay
    out of the shark's reach, beginning `first` + (k − 1) × `interval` seconds into play; the rises
    go on until a full stack would be reached."""
    first, interval, rise = water["first"], water["interval"], water["rise"]
    steps = math.ceil((capacity + 0.5) / rise)
    times = [round(first + k * interval, 2) for k in range(steps + 1)]
    heights = [round(WATER_DOCK_Y + DANGER_DEPTH + k * rise - 0.5, 2) for k in range(1, steps + 1)]
    return times, heights


def generate(number, settings):
    """The level template for `settings` (one entry of CAMPAIGN)."""
    rng = random.Random(settings["seed"])
    kind = settings["kind"]
    record = {"tool": "tools/levelgen.py", "settings": settings}
    rivals = settings.get("rivals", [])
    if kind == "water":
        return water_from(number, settings, rng, record)
    boxes = settings["boxes"]
    if kind == "plain":
        mine = route(rng, boxes, settings["hits"], settings["capacity"], settings.get("tnt", 0), THROW_FORCE)
        return level(number, 0, mine, bg_color_index=settings.get("background", 0), opponents=opponents(rng, rivals, boxes),
                     generator=record, **FRAMING["plain"])
    mine = preview_route(rng, boxes, settings["height"], settings["capacity"], settings.get("tnt", 0))
    # No sea in sight, so no sea's theme: the preview levels play their own.
    return level(number, 2, mine, has_projectory=True, has_skybox=True, has_ocean_sound=False,
                 opponents=opponents(rng, rivals, boxes), generator=record, **FRAMING["preview"])


def water_from(number, settings, rng, record):
    """A water level: one box each at the end of a dock; every ball collected lifts its thrower a
    block higher while the water rises on its timetable and the shark takes whoever sinks."""
    capacity = settings["capacity"]
    force, forces = stack_forces(STACK_BOX_HEIGHT, PLAYER_LIFT)
    box = {"z": FIRST_BOX_Z, "column": column_kinds(rng, STACK_BOX_HEIGHT, settings["hits"], settings.get("tnt", 0)),
           "capacity": capacity, "force": force}
    rivals = []
    for k, rival in enumerate(settings.get("rivals", [])):
        rival_force, rival_forces = stack_forces(STACK_BOX_HEIGHT, OPPONENT_LIFT)
        column = column_kinds(rng, STACK_BOX_HEIGHT, rival["hits"], rival.get("tnt", 0))
        rivals.append({"lane": LANES[k], "wait": rival["wait"], "stackForces": rival_forces,
                       "boxes": [{"z": FIRST_BOX_Z, "column": column, "capacity": rival["capacity"],
                                  "force": rival_force}]})
    times, heights = water_timetable(settings["water"], capacity)
    return water_level(number, box, forces, times, heights, opponents=rivals, shark_speeds=settings.get("shark"),
                       generator=record, **FRAMING["water"])


def plain(seed, boxes, hits, capacity, rivals, tnt=0, background=0):
    return {"kind": "plain", "seed": seed, "boxes": boxes, "hits": list(hits), "capacity": list(capacity),
            "tnt": tnt, "background": background, "rivals": rivals}


def preview(seed, boxes, height, capacity, rivals, tnt=0):
    return {"kind": "preview", "seed": seed, "boxes": boxes, "height": list(height), "capacity": list(capacity),
            "tnt": tnt, "rivals": rivals}


def water(seed, hits, capacity, first, interval, rise, rivals, tnt=0, shark=None):
    made = {"kind": "water", "seed": seed, "hits": hits, "capacity": capacity, "tnt": tnt,
            "water": {"first": first, "interval": interval, "rise": rise}, "rivals": rivals}
    if shark:
        made["shark"] = shark
    return made


def rival(wait, hits, capacity, tnt=0, speed=5.0):
    """An opponent; hits and capacity are ranges on plain and preview levels, counts on water levels."""
    made = {"wait": wait, "hits": list(hits) if isinstance(hits, tuple) else hits,
            "capacity": list(capacity) if isinstance(capacity, tuple) else capacity}
    if tnt:
        made["tnt"] = tnt
    if speed != 5.0:
        made["speed"] = speed
    return made


CAMPAIGN = [
    plain(1, 4, (1, 1), (2, 2), [rival(0.95, (0, 1), (2, 2)), rival(0.98, (0, 1), (2, 2))]),
    water(2, 5, 12, 8.0, 3.0, 1.5, [rival(1.1, 2, 9), rival(1.13, 2, 9)]),
    preview(3, 3, (6, 9), (3, 4), [rival(1.159, (0, 1), (2, 3)), rival(1.189, (0, 1), (2, 3))], tnt=1),
    plain(4, 4, (1, 3), (2, 3), [rival(1.091, (0, 2), (2, 2)), rival(1.121, (0, 2), (2, 2))], tnt=1, background=1),
    water(5, 6, 13, 9.0, 2.9, 1.5, [rival(1.005, 2, 10), rival(1.035, 2, 10)]),
    preview(6, 4, (7, 10), (3, 3), [rival(1.01, (0, 1), (2, 3)), rival(1.04, (0, 1), (2, 3))], tnt=1),
    plain(7, 4, (2, 3), (2, 3), [rival(0.957, (1, 2), (2, 2)), rival(0.987, (1, 2), (2, 2))], tnt=2, background=2),
    water(8, 6, 14, 9.0, 2.8, 1.5, [rival(0.9, 3, 10), rival(0.93, 3, 10)], tnt=1),
    preview(9, 4, (7, 11), (3, 4), [rival(1.193, (1, 2), (2, 3)), rival(1.223, (1, 2), (2, 3))], tnt=2),
    plain(10, 5, (2, 3), (2, 3), [rival(0.935, (1, 2), (2, 2)), rival(0.965, (1, 2), (2, 2))], tnt=2, background=3),
    water(11, 6, 13, 9.0, 2.75, 1.5, [rival(0.799, 3, 10), rival(0.829, 3, 10)], tnt=1),
    preview(12, 5, (8, 12), (3, 3), [rival(1.188, (1, 2), (2, 3)), rival(1.218, (1, 2), (2, 3))], tnt=2),
    plain(13, 5, (2, 3), (3, 3), [rival(0.815, (1, 2), (2, 2), speed=4.5), rival(0.845, (1, 2), (2, 2), speed=4.5)],
          tnt=3, background=0),
    water(14, 8, 12, 11.0, 2.7, 1.5, [rival(0.844, 4, 9), rival(0.874, 4, 9)], tnt=2),
    preview(15, 5, (8, 12), (3, 4), [rival(1.1, (0, 1), (2, 2)), rival(1.13, (0, 1), (2, 2))], tnt=3),
]

LEVELS = [(number, generate(number, settings)) for number, settings in enumerate(CAMPAIGN, 1)]
