"""The selectable characters, in the shop's order: the shop's stage and every level's characters
parent are both built from this list, so character index i is the same figure in both."""

from .common import mesh, obj

GOLD = [0.98, 0.78, 0.2, 1]
NAVY = [0.12, 0.18, 0.38, 1]
WHITE = [0.97, 0.97, 0.95, 1]
BLACK = [0.1, 0.1, 0.12, 1]
IVORY = [0.96, 0.92, 0.8, 1]
STEEL = [0.62, 0.66, 0.72, 1]


def part(name, kind, color, position, scale, rotation=None):
    return obj(name, position, [mesh(kind, color)], scale=scale, rotation=rotation)


# Accessories sit on the head, in its own units (the head is a sphere 1 across).
def sailor_cap():
    return [part("CapBand", "cylinder", NAVY, [0, 0.3, 0], [0.92, 0.07, 0.92]),
            part("CapTop", "cylinder", WHITE, [0, 0.42, 0], [1.08, 0.05, 1.08])]


def baseball_cap():
    red = [0.85, 0.2, 0.18, 1]
    return [part("Cap", "sphere", red, [0, 0.2, 0], [1.04, 0.62, 1.04]),
            part("Brim", "box", red, [0, 0.14, 0.55], [0.72, 0.05, 0.5])]


def top_hat():
    return [part("Brim", "cylinder", BLACK, [0, 0.38, 0], [1.1, 0.03, 1.1]),
            part("Crown", "cylinder", BLACK, [0, 0.72, 0], [0.68, 0.34, 0.68]),
            part("Band", "cylinder", [0.8, 0.15, 0.2, 1], [0, 0.5, 0], [0.7, 0.06, 0.7])]


def horned_helmet():
    return [part("Helmet", "sphere", STEEL, [0, 0.16, 0], [1.07, 0.78, 1.07]),
            part("LeftHorn", "capsule", IVORY, [-0.55, 0.38, 0], [0.14, 0.24, 0.14], rotation=[0, 0, 40]),
            part("RightHorn", "capsule", IVORY, [0.55, 0.38, 0], [0.14, 0.24, 0.14], rotation=[0, 0, -40])]


def crown():
    points = [part(f"Point{k}", "sphere", GOLD, [0.34 * x, 0.6, 0.34 * z], [0.15, 0.15, 0.15])
              for k, (x, z) in enumerate([(0, 1), (0.95, 0.31), (0.59, -0.81), (-0.59, -0.81), (-0.95, 0.31)])]
    return [part("Ring", "cylinder", GOLD, [0, 0.46, 0], [0.78, 0.1, 0.78]),
            part("Jewel", "sphere", [0.85, 0.1, 0.3, 1], [0, 0.46, 0.39], [0.13, 0.13, 0.13])] + points


# name, body colour, accessory, price in diamonds
CHARACTERS = [
    ("Skipper", [0.2, 0.45, 0.95, 1], sailor_cap, 0),
    ("Ember", [0.95, 0.35, 0.3, 1], baseball_cap, 250),
    ("Fern", [0.3, 0.8, 0.4, 1], top_hat, 500),
    ("Viggo", [0.15, 0.72, 0.78, 1], horned_helmet, 1000),
    ("Regal", IVORY, crown, 2000),
]
