"""Shared pieces of every content file: objects, meshes, colliders, blocks, boxes, columns and characters."""

CUBE_COLORS = [[0.95, 0.75, 0.2, 1], [0.3, 0.75, 0.95, 1], [0.55, 0.85, 0.35, 1], [0.95, 0.5, 0.65, 1]]
TNT_COLOR = [0.85, 0.15, 0.1, 1]
BOX_COLOR = [0.62, 0.42, 0.25, 1]
OPPONENT_COLORS = [[0.85, 0.3, 0.75, 1], [0.95, 0.6, 0.15, 1]]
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


def number_decal(number):
    """The box's place in its route, painted on the inside of its back wall."""
    decal = {"type": "DecalProjector", "texture": f"images/decals/number{number}.png", "size": [1.0, 1.0, 0.3]}
    return obj("Number", [0, 0.85, 0.9], [decal, {"type": "DecalPreProcessor"}])


def box_object(name, position, trigger_tag, number=None):
    """A crate with an open front: floor, back and side walls are solid; a trigger fills it.
    With `number` the inside of its back wall carries that number."""
    wall = [0.55, 0.37, 0.22, 1]
    children = [
        obj("Trigger", [0, 0.85, 0], [box_collider(trigger=True)], tag=trigger_tag, scale=[1.8, 1.4, 1.8]),
        obj("BallParent", [0, 0, 0]),
        solid_block("Floor", [0, 0.05, 0], [2.0, 0.1, 2.0], BOX_COLOR),
        solid_block("BackWall", [0, 0.75, 0.95], [2.0, 1.5, 0.1], wall),
        solid_block("LeftWall", [-0.95, 0.75, 0], [0.1, 1.5, 2.0], wall),
        solid_block("RightWall", [0.95, 0.75, 0], [0.1, 1.5, 2.0], wall),
    ]
    if number is not None and 1 <= number <= 9:
        children.append(number_decal(number))
    return obj(name, position, [], children)


def tnt_marks():
    """What tells TNT from an obstacle at a glance: its striped, named face towards the thrower
    (a decal on the front face only) and a lit fuse on top."""
    face = {"type": "DecalProjector", "texture": "images/decals/tnt.png", "size": [1.02, 1.02, 0.3]}
    return [
        obj("Face", [0, 0, -0.5], [face, {"type": "DecalPreProcessor"}]),
        obj("Fuse", [0, 0.62, 0], [mesh("cylinder", [0.2, 0.17, 0.15, 1])], scale=[0.08, 0.12, 0.08]),
        obj("Spark", [0, 0.79, 0], [mesh("sphere", [1.0, 0.75, 0.2, 1])], scale=[0.14, 0.14, 0.14]),
    ]


def column(prefix, x, z, kinds, seed):
    """Obstacles from the bottom (index 0) up, each 1 unit high, the first standing on y = 0."""
    objects, names = [], []
    for i, kind in enumerate(kinds):
        tag = "TNT" if kind == "T" else "ObstacleCube"
        color = TNT_COLOR if kind == "T" else CUBE_COLORS[(i + seed) % len(CUBE_COLORS)]
        name = f"{prefix}_{'TNT' if kind == 'T' else 'Cube'}{i}"
        block = solid_block(name, [x, i + 0.5, z], [1, 1, 1], color, tag=tag)
        if kind == "T":
            block["children"] = tnt_marks()
        objects.append(block)
        names.append(name)
    return objects, names


def character(name, position, figure, controller, active=False):
    """`figure`: the parts that make the character's look, with its "Hand" (contentgen/characters.py)."""
    parts = figure + [
        # The name fits in about the width between two routes' characters; it shows once the
        # race begins (on the start screen it would cross the widgets).
        obj("NickCanvas", [0, 2.6, 0], [], [obj("Label", [0, 0, 0], [{"type": "TextLabel", "text": "", "height": 0.35,
                                                                      "maxWidth": 3.2}])], active=False),
    ]
    comps = [controller, {"type": "Animator", "parameters": ANIMATION_FLAGS}, {"type": "CharacterPose"}]
    return obj(name, position, comps, parts, active=active)
