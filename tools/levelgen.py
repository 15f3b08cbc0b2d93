#!/usr/bin/env python3
"""Writes the play scene, the shop scene, the level templates and the small templates under content/.

Levels are described compactly in contentgen/levels.py (routes of boxes with their columns); the
builders in contentgen/ turn them into the object trees the game loads. Run it from anywhere:
python3 tools/levelgen.py. The generated JSON is committed; the game never runs this script.
`--check` writes nothing and exits 1, naming the files, when content/ is not what it would write.
"""
import argparse
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen.levels import LEVELS  # noqa: E402
from contentgen.main_scene import scene  # noqa: E402
from contentgen.rewards_screens import combo_counter_template, combo_message_template  # noqa: E402
from contentgen.shop_scene import scene as shop_scene  # noqa: E402
from contentgen.templates import ball_template, effect_template  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
# The folders this script owns: a JSON file in them that it does not write is stale.
OWNED = ["levels", "scenes", "templates"]


def write_all(root):
    """Writes every generated file under `root`; returns their paths relative to it."""
    written = []

    def write(relative, data):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            json.dump(data, out, indent=1)
            out.write("\n")
        written.append(relative)

    write("templates/ball.json", ball_template())
    write("templates/effects/confetti.json", effect_template("Confetti", 120, 6.0, 5.0, [1, 1, 1, 1], multi=True))
    write("templates/effects/box_clear.json", effect_template("BoxClear", 40, 4.0, 1.5, [0.95, 0.85, 0.4, 1],
                                                              extra={"flashSize": 2.2, "ringSize": 2.6, "debrisCount": 8,
                                                                     "debrisColor": [0.62, 0.42, 0.24, 1],
                                                                     "flashColor": [1.0, 0.95, 0.7, 1]}))
    write("templates/popups/combo_counter.json", combo_counter_template())
    write("templates/popups/combo_message.json", combo_message_template())
    write("templates/effects/ball_ready.json", effect_template("BallReady", 14, 1.6, 0.35, [1, 1, 1, 1], size=0.08))
    write("templates/effects/empty_press.json", effect_template("EmptyPress", 8, 0.8, 0.3, [0.55, 0.58, 0.62, 1],
                                                                size=0.07))
    write("templates/effects/explosion.json",
          effect_template("Explosion", 60, 7.0, 1.2, [1.0, 0.5, 0.1, 1], size=0.25,
                          extra={"flashSize": 4.0, "ringSize": 4.5, "shake": 0.35, "debrisCount": 14}))
    names = []
    for number, data in LEVELS:
        write(f"levels/{number:02d}.json", data)
        names.append(f"levels/{number:02d}")
    write("scenes/MainLevel.json", scene(names))
    write("scenes/ShopScene.json", shop_scene())
    return written


def json_files(root):
    found = []
    for folder in OWNED:
        for base, _, files in os.walk(os.path.join(root, folder)):
            found += [os.path.relpath(os.path.join(base, f), root) for f in files if f.endswith(".json")]
    return found


def check(content):
    """The faults of `content` against a fresh generation, one line each."""
    faults = []
    with tempfile.TemporaryDirectory() as fresh:
        written = write_all(fresh)
        for relative in sorted(written):
            mine = os.path.join(content, relative)
            if not os.path.exists(mine):
                faults.append(f"{relative}: missing")
                continue
            with open(mine, "rb") as a, open(os.path.join(fresh, relative), "rb") as b:
                if a.read() != b.read():
                    faults.append(f"{relative}: differs from what the generator writes")
        faults += [f"{relative}: not written by the generator" for relative in sorted(set(json_files(content)) - set(written))]
    return faults


def main():
    parser = argparse.ArgumentParser(description="Writes the generated content files.")
    parser.add_argument("--check", action="store_true", help="compare content/ with a fresh generation instead")
    parser.add_argument("--content", default=CONTENT, help="the content folder (default: the repository's)")
    options = parser.parse_args()
    if not options.check:
        write_all(options.content)
        return 0
    faults = check(options.content)
    for fault in faults:
        print(f"{os.path.join(options.content, fault)}", file=sys.stderr)
    if faults:
        print("content/ is not what tools/levelgen.py makes: edit tools/contentgen/ and run "
              "python3 tools/levelgen.py, then commit both", file=sys.stderr)
        return 1
    print(f"content: the {len(json_files(options.content))} generated files are up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
