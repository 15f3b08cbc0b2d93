#!/usr/bin/env python3
"""Splits the content the browser build ships into two packages: the first, which the start
screen and the first race need (the play scene, the first level of its list, the templates,
pictures and sounds of the game), and the later one, fetched behind the first frame (the other
scenes and levels, the music, what only a race's end shows or plays, the pictures content takes
from the system: flags, and the whole font, for which the first package has a Latin subset).
The game waits for a later file where it first needs it.

    webcontent.py first CONTENT_DIR   the first package's files, one "SOURCE@PACKED" a line
    webcontent.py later CONTENT_DIR   the later package's files, the same way
    webcontent.py glyphs CONTENT_DIR  the characters beyond ASCII that content's texts use,
                                      as U+XXXX,... (the first package's font must have them)

Packed paths are where the game finds the files: /content/... for the content folder's, the
system's own path for a system file.
"""
import json
import os
import sys

PLAY_SCENE = "scenes/MainLevel.json"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# Shown or heard only once a race is over, long after the later package came on any link.
RACE_END = {"images/wheel.png", "sounds/Victory.ogg", "sounds/Defeat.ogg"}


def fail(message):
    print(f"webcontent: {message}", file=sys.stderr)
    sys.exit(1)


def nodes(node):
    """Every value in a JSON tree, the tree itself first."""
    yield node
    children = node.values() if isinstance(node, dict) else node if isinstance(node, list) else ()
    for child in children:
        yield from nodes(child)


def walk(node):
    """Every dict in a JSON tree."""
    return (d for d in nodes(node) if isinstance(d, dict))


def strings(node):
    return (s for s in nodes(node) if isinstance(s, str))


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        fail(f"{path}: {error}")


def split(content):
    """([(source, packed)] of the first package, [(source, packed)] of the later one)."""
    play = read_json(os.path.join(content, PLAY_SCENE))
    level_lists = [d["levels"] for d in walk(play)
                   if isinstance(d.get("levels"), list) and d["levels"] and isinstance(d["levels"][0], str)]
    if not level_lists:
        fail(f"{os.path.join(content, PLAY_SCENE)}: no level list")
    first_level = level_lists[0][0] + ".json"
    # Themes start when they come; a clip that a short sound plays too is needed at once.
    music, effects = set(), set()
    for d in walk(play):
        if isinstance(d.get("sounds"), list):
            for sound in d["sounds"]:
                if isinstance(sound, dict) and isinstance(sound.get("clip"), str):
                    (music if sound.get("isMusic") else effects).add(sound["clip"])
    later_clips = music - effects
    first, later = [], []
    system = set()
    for folder, _, names in os.walk(content):
        for name in sorted(names):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, content).replace(os.sep, "/")
            packed = (source, "/content/" + relative)
            if relative.endswith(".json"):
                system.update(s for s in strings(read_json(source)) if s.startswith("/usr/share/") and s.endswith(".png"))
            if relative.startswith("scenes/"):
                is_later = relative != PLAY_SCENE
            elif relative.startswith("levels/"):
                is_later = relative != first_level
            else:
                is_later = relative in later_clips or relative in RACE_END
            (later if is_later else first).append(packed)
    for path in sorted(system) + [FONT]:
        if not os.path.isfile(path):
            fail(f"content names {path}, which is not installed: run scripts/setup-web.sh")
        later.append((path, path))
    return sorted(first, key=lambda p: p[1]), later


def glyphs(content):
    used = set()
    for folder, _, names in os.walk(content):
        for name in names:
            if name.endswith(".json"):
                for text in strings(read_json(os.path.join(folder, name))):
                    used.update(ord(c) for c in text if ord(c) > 0x7E)
    return ",".join(f"U+{code:04X}" for code in sorted(used))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("first", "later", "glyphs"):
        fail("usage: webcontent.py first|later|glyphs CONTENT_DIR")
    if sys.argv[1] == "glyphs":
        print(glyphs(sys.argv[2]))
        return 0
    first, later = split(sys.argv[2])
    for source, packed in first if sys.argv[1] == "first" else later:
        print(f"{os.path.abspath(source)}@{packed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
