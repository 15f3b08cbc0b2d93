#!/usr/bin/env python3
"""Writes the play scene, the level templates and the small templates under content/.

Levels are described compactly in contentgen/levels.py (routes of boxes with their columns); the
builders in contentgen/ turn them into the object trees the game loads. Run it from anywhere:
python3 tools/levelgen.py. The generated JSON is committed; the game never runs this script.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen.levels import LEVELS  # noqa: E402
from contentgen.main_scene import scene  # noqa: E402
from contentgen.templates import ball_template, effect_template  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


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
