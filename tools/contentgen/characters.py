"""The selectable characters, in the shop's order: the shop's stage and every level's characters
parent are both built from this list, so character index i is the same figure in both.

A figure stands on its origin facing +z. Its parts are looks only (the logic reads the "Hand"
the ball is thrown from and nothing else): "Body" turns about the hips and carries the arms,
"Head" sits on it, and each limb ("LeftArm", "RightArm", "LeftLeg", "RightLeg") hangs along its
-y from its joint, where the character's pose swings it. Each character has a shape of its own,
so that it is told apart at a glance, from the front in the shop and from behind in a race."""

from .common import mesh, obj

GOLD = [0.98, 0.78, 0.2, 1]
NAVY = [0.12, 0.18, 0.38, 1]
WHITE = [0.97, 0.97, 0.95, 1]
BLACK = [0.1, 0.1, 0.12, 1]
IVORY = [0.96, 0.92, 0.8, 1]
STEEL = [0.62, 0.66, 0.72, 1]
SKIN = [0.98, 0.85, 0.7, 1]
PUPIL = [0.1, 0.1, 0.14, 1]
MOUTH = [0.45, 0.12, 0.12, 1]
BLUSH = [0.98, 0.6, 0.6, 1]


def part(name, kind, color, position, scale, rotation=None, children=None):
    return obj(name, position, [mesh(kind, color)], children, scale=scale, rotation=rotation)


def torso(color, centre, size, kind="capsule"):
    """The body's own mesh, `centre` above the hips (its object's origin)."""
    return mesh(kind, color, shadow=True, offset=[0, centre, 0], scale=size)


def limb(name, joint, length, thickness, color, end_color, end_size, end_offset=(0, 0, 0), extras=()):
    """A limb hanging from `joint`: a capsule `length` long and the hand or foot that ends it."""
    end = part("End", "sphere", end_color, [end_offset[0], -length + end_offset[1], end_offset[2]], end_size)
    return obj(name, joint, [mesh("capsule", color, offset=[0, -length / 2, 0],
                                  scale=[thickness, length / 2, thickness])], [end] + list(extras))


def arms(shoulder_x, shoulder_y, length, thickness, sleeve, hand, hand_size=0.19, extras=lambda: []):
    return [limb(f"{side}Arm", [x * shoulder_x, shoulder_y, 0], length, thickness, sleeve, hand,
                 [hand_size] * 3, extras=extras())
            for side, x in (("Left", -1), ("Right", 1))]


def legs(hip_x, hip_y, length, thickness, color, foot, foot_size, foot_forward=0.06):
    return [limb(f"{side}Leg", [x * hip_x, hip_y, 0], length, thickness, color, foot, foot_size,
                 end_offset=(0, 0.02, foot_forward))
            for side, x in (("Left", -1), ("Right", 1))]


def eyes(x=0.17, y=0.08, z=0.42, size=(0.24, 0.3, 0.14), white=WHITE):
    """Eyes in head units (the head is a sphere 1 across): a white with a pupil looking ahead.
    The pose blinks them by name."""
    return [part(f"{side}Eye", "sphere", white, [sx * x, y, z], list(size),
                 children=[part("Pupil", "sphere", PUPIL, [0, -0.04, 0.38], [0.55, 0.6, 0.45])])
            for side, sx in (("Left", -1), ("Right", 1))]


def smile(y=-0.2, width=0.18, z=0.45):
    return [part("Mouth", "box", MOUTH, [0, y, z], [width, 0.05, 0.06])]


def cheeks(y=-0.1, x=0.27, z=0.38):
    return [part(f"{side}Cheek", "sphere", BLUSH, [sx * x, y, z], [0.14, 0.09, 0.08])
            for side, sx in (("Left", -1), ("Right", 1))]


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


def figure(body, head, limbs, hand):
    return [body, head] + limbs + [obj("Hand", hand)]


def kid(color, hand, hat=(), hair=(0.35, 0.22, 0.12, 1), fringe=False):
    """A round child in a plain top: the opponents, and the sailor under his stripes. Without a hat
    the hair comes down over the forehead and over the ears (fewer meshes for the racers beside
    the player's)."""
    hair_at, hair_size = ([0, 0.16, -0.08], [1.08, 0.78, 0.97]) if fringe else ([0, 0.04, -0.1], [1.04, 0.8, 0.92])
    body = obj("Body", [0, 0.5, 0], [torso(color, 0.48, [0.7, 0.6, 0.62])],
               arms(0.38, 0.85, 0.58, 0.17, color, SKIN))
    head = obj("Head", [0, 1.88, 0], [mesh("sphere", SKIN)],
               [part("Hair", "sphere", list(hair), hair_at, hair_size)]
               + ([] if fringe else [part(f"{side}Ear", "sphere", SKIN, [sx * 0.5, -0.02, 0], [0.14, 0.2, 0.12])
                                     for side, sx in (("Left", -1), ("Right", 1))] + cheeks())
               + eyes() + smile() + list(hat), scale=[0.58, 0.58, 0.58])
    return figure(body, head, legs(0.16, 0.5, 0.45, 0.2, [0.25, 0.25, 0.3, 1], [0.2, 0.2, 0.22, 1],
                                   [0.2, 0.13, 0.28]), hand)


def skipper(hand):
    """A sailor boy: striped top, the square collar of a sailor's blouse on his back, a red
    neckerchief, navy shorts."""
    blue = [0.2, 0.45, 0.95, 1]
    parts = kid(blue, hand, sailor_cap())
    body = parts[0]
    body["children"] += [part(f"Stripe{k}", "cylinder", WHITE, [0, y, 0], [0.72, 0.025, 0.64])
                         for k, y in enumerate([0.32, 0.5, 0.68])]
    body["children"] += [
        part("Collar", "box", NAVY, [0, 0.84, -0.27], [0.56, 0.3, 0.06], rotation=[-12, 0, 0]),
        part("Neckerchief", "box", [0.9, 0.15, 0.15, 1], [0, 0.84, 0.28], [0.2, 0.2, 0.06], rotation=[0, 0, 45]),
    ]
    for leg in parts[2:4]:
        leg["components"][0]["color"] = NAVY
        leg["children"][0]["components"][0]["color"] = WHITE
    return parts


def ember(hand):
    """A fox in a ball cap: slim, pointed ears out from under the cap, a white muzzle and belly,
    dark paws and a bushy white-tipped tail."""
    fur = [0.96, 0.5, 0.16, 1]
    cream = [0.99, 0.95, 0.88, 1]
    dark = [0.22, 0.13, 0.1, 1]
    tail = obj("Tail", [0, 0.22, -0.24], [mesh("capsule", fur, offset=[0, 0.34, 0], scale=[0.32, 0.4, 0.32])],
               [part("Tip", "sphere", cream, [0, 0.7, 0], [0.3, 0.32, 0.3])], rotation=[-35, 0, -45])
    body = obj("Body", [0, 0.52, 0], [torso(fur, 0.5, [0.58, 0.62, 0.55])],
               arms(0.32, 0.83, 0.6, 0.15, fur, dark, 0.17)
               + [part("Belly", "sphere", cream, [0, 0.42, 0.17], [0.4, 0.62, 0.26]), tail])
    ears = [part(f"{side}Ear", "box", fur, [sx * 0.36, 0.42, -0.02], [0.34, 0.34, 0.1], rotation=[0, 0, 45 - sx * 12],
                 children=[part("Inner", "box", dark, [0, 0, 0.5], [0.55, 0.55, 0.2])])
            for side, sx in (("Left", -1), ("Right", 1))]
    head = obj("Head", [0, 1.9, 0], [mesh("sphere", fur)],
               [part("Muzzle", "sphere", cream, [0, -0.24, 0.33], [0.5, 0.34, 0.46]),
                part("Nose", "sphere", dark, [0, -0.17, 0.57], [0.13, 0.1, 0.1])]
               + ears + eyes(x=0.18, y=0.0, z=0.43, size=(0.22, 0.26, 0.13)) + baseball_cap(),
               scale=[0.6, 0.56, 0.58])
    return figure(body, head, legs(0.14, 0.52, 0.47, 0.16, dark, dark, [0.18, 0.12, 0.26]), hand)


def fern(hand):
    """A frog in a top hat: squat and wide, a pale belly, a bow tie, no neck, a wide flat head
    with its eyes on top, and big flat feet."""
    green = [0.32, 0.76, 0.34, 1]
    belly = [0.86, 0.93, 0.62, 1]
    bow = [0.62, 0.18, 0.72, 1]
    body = obj("Body", [0, 0.4, 0], [torso(green, 0.42, [1.0, 0.92, 0.86], "sphere")],
               arms(0.47, 0.66, 0.5, 0.15, green, green, 0.2)
               + [part("Belly", "sphere", belly, [0, 0.36, 0.2], [0.72, 0.66, 0.48]),
                  part("BowLeft", "box", bow, [-0.09, 0.8, 0.33], [0.16, 0.13, 0.05], rotation=[0, 0, 15]),
                  part("BowRight", "box", bow, [0.09, 0.8, 0.33], [0.16, 0.13, 0.05], rotation=[0, 0, -15]),
                  part("Knot", "sphere", bow, [0, 0.8, 0.35], [0.07, 0.07, 0.07])])
    hat = obj("Hat", [0, 0.14, -0.16], [], top_hat(), scale=[0.55, 0.85, 0.68])
    head = obj("Head", [0, 1.5, -0.03], [mesh("sphere", green)],
               [hat, part("Mouth", "box", MOUTH, [0, -0.16, 0.46], [0.62, 0.05, 0.06])]
               + eyes(x=0.3, y=0.4, z=0.25, size=(0.34, 0.52, 0.4)) + cheeks(y=-0.05, x=0.33, z=0.4),
               scale=[0.86, 0.55, 0.72])
    return figure(body, head, legs(0.27, 0.4, 0.3, 0.2, green, green, [0.34, 0.1, 0.44], 0.12), hand)


def viggo(hand):
    """A viking: broad and heavy, a ginger beard with braids, a fur collar, a belt, bracers and a
    round shield on his back."""
    teal = [0.15, 0.72, 0.78, 1]
    fur = [0.55, 0.45, 0.36, 1]
    leather = [0.42, 0.27, 0.15, 1]
    ginger = [0.88, 0.45, 0.15, 1]
    wood = [0.62, 0.4, 0.2, 1]
    shield = obj("Shield", [0, 0.55, -0.4], [mesh("cylinder", wood, scale=[0.86, 0.04, 0.86])], [
        part("Rim", "cylinder", STEEL, [0, 0.005, 0], [0.94, 0.03, 0.94]),
        part("Across", "box", [0.85, 0.2, 0.2, 1], [0, -0.045, 0], [0.8, 0.01, 0.12]),
        part("Down", "box", [0.85, 0.2, 0.2, 1], [0, -0.045, 0], [0.12, 0.01, 0.8]),
        part("Boss", "sphere", STEEL, [0, -0.06, 0], [0.22, 0.22, 0.22])], rotation=[90, 0, 0])
    bracer = lambda: [part("Bracer", "cylinder", leather, [0, -0.42, 0], [0.25, 0.08, 0.25])]
    body = obj("Body", [0, 0.5, 0], [torso(teal, 0.5, [0.98, 0.62, 0.76])],
               arms(0.52, 0.86, 0.6, 0.22, teal, SKIN, 0.24, bracer)
               + [part("Belt", "cylinder", leather, [0, 0.3, 0], [0.99, 0.06, 0.78]),
                  part("Buckle", "box", GOLD, [0, 0.3, 0.38], [0.16, 0.12, 0.05]),
                  part("FurCollar", "capsule", fur, [0, 0.98, 0], [0.86, 0.12, 0.66], rotation=[0, 0, 90]),
                  shield])
    head = obj("Head", [0, 1.92, 0], [mesh("sphere", SKIN)],
               [part("Beard", "sphere", ginger, [0, -0.3, 0.2], [0.86, 0.76, 0.62]),
                part("Moustache", "box", ginger, [0, -0.08, 0.46], [0.44, 0.09, 0.09]),
                part("LeftBraid", "capsule", ginger, [-0.17, -0.7, 0.3], [0.12, 0.2, 0.12]),
                part("RightBraid", "capsule", ginger, [0.17, -0.7, 0.3], [0.12, 0.2, 0.12]),
                part("LeftBrow", "box", ginger, [-0.17, 0.26, 0.43], [0.22, 0.06, 0.06], rotation=[0, 0, -10]),
                part("RightBrow", "box", ginger, [0.17, 0.26, 0.43], [0.22, 0.06, 0.06], rotation=[0, 0, 10])]
               + eyes(y=0.1, size=(0.22, 0.26, 0.13)) + horned_helmet(), scale=[0.62, 0.62, 0.62])
    return figure(body, head, legs(0.22, 0.5, 0.45, 0.26, leather, [0.3, 0.2, 0.12, 1], [0.26, 0.16, 0.34]), hand)


def regal(hand):
    """A king: tall in a long robe, a red cape down his back under an ermine collar, a blue sash,
    a white beard and the crown."""
    red = [0.78, 0.1, 0.2, 1]
    ermine = [0.99, 0.99, 0.97, 1]
    spots = [part(f"Spot{k}", "sphere", BLACK, [0.43 * x, -0.04, 0.39 * z], [0.06, 0.1, 0.06])
             for k, (x, z) in enumerate([(0.5, 0.87), (-0.5, 0.87), (1, 0), (-1, 0), (0.5, -0.87), (-0.5, -0.87)])]
    body = obj("Body", [0, 0.5, 0], [torso(IVORY, 0.36, [0.74, 0.8, 0.66])],
               arms(0.38, 0.9, 0.6, 0.17, IVORY, SKIN, 0.19,
                    lambda: [part("Cuff", "cylinder", ermine, [0, -0.48, 0], [0.22, 0.06, 0.22])])
               + [part("Cape", "box", red, [0, 0.3, -0.37], [0.84, 1.5, 0.05], rotation=[8, 0, 0]),
                  obj("Collar", [0, 0.98, 0], [mesh("sphere", ermine, scale=[0.92, 0.3, 0.84])], spots),
                  part("Sash", "box", [0.25, 0.35, 0.85, 1], [0, 0.5, 0.3], [0.14, 0.9, 0.06], rotation=[0, 0, 32])]
               + [part(f"Button{k}", "sphere", GOLD, [0, y, 0.33], [0.07, 0.07, 0.07])
                  for k, y in enumerate([0.25, 0.05, -0.15])])
    head = obj("Head", [0, 1.95, 0], [mesh("sphere", SKIN)],
               [part("Beard", "sphere", ermine, [0, -0.4, 0.2], [0.42, 0.5, 0.34]),
                part("Moustache", "capsule", ermine, [0, -0.14, 0.45], [0.09, 0.2, 0.09], rotation=[0, 0, 90])]
               + eyes(y=0.1) + cheeks(y=-0.06) + crown(), scale=[0.56, 0.62, 0.56])
    return figure(body, head, legs(0.15, 0.5, 0.46, 0.2, IVORY, GOLD, [0.2, 0.12, 0.3], 0.12), hand)


def opponent(color, hand):
    return kid(color, hand, fringe=True)


# name, figure builder (taking the hand's place), price in diamonds
CHARACTERS = [
    ("Skipper", skipper, 0),
    ("Ember", ember, 250),
    ("Fern", fern, 500),
    ("Viggo", viggo, 1000),
    ("Regal", regal, 2000),
]
