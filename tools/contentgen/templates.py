"""The small templates: the ball and the effects."""

from .common import obj, mesh


def ball_template():
    return obj("Ball", [0, 0, 0], [
        {"type": "Rigidbody", "mass": 1.0, "friction": 0.5, "bounciness": 0.2, "angularDrag": 0.2},
        {"type": "Collider", "shape": "sphere", "radius": 0.5},
        {"type": "Ball", "ownerIndex": 0},
        mesh("sphere", [0.97, 0.97, 0.97, 1], shadow=True),
        # Only for the eye: a short streak behind a ball in flight.
        {"type": "TrailRenderer", "time": 0.15, "width": 0.22, "color": [1, 1, 1, 0.45]},
        # Only for the eye: it swells and settles as a box catches it.
        {"type": "ScalePop", "amount": 0.5, "seconds": 0.3},
    ], scale=[0.5, 0.5, 0.5])


def effect_template(name, count, speed, lifetime, color, multi=False, size=0.15, extra=None):
    """A particle burst; `extra` adds fields (a flash, a shock ring, a shake, debris)."""
    burst = {"type": "ParticleEffect", "count": count, "speed": speed, "lifetime": lifetime, "color": color,
             "isMultiColored": multi, "size": size}
    burst.update(extra or {})
    return obj(name, [0, 0, 0], [burst])
