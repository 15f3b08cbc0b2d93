#!/usr/bin/env python3
"""Writes the interface's small pictures under content/images/ (PNG, drawn here in code).

The PNGs are committed; the game never runs this script. `--check` writes nothing and exits 1,
naming the files, when content/images/ is not what it would write.
"""
import argparse
import os
import struct
import sys
import zlib

IMAGES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "images"))
SAMPLES = 4  # per pixel and axis, for smooth edges


def png(width, height, pixels):
    """PNG bytes of RGBA rows (top row first), each a bytes object of width * 4."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(size, shade):
    """`shade(x, y)` gives (r, g, b, a) 0..1 or None at a point of the unit square (y down)."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            color = [acc[i] / acc[3] if acc[3] > 0 else 0.0 for i in range(3)]
            row += bytes(round(255 * v) for v in color + [alpha])
        rows.append(bytes(row))
    return png(size, size, rows)


def diamond(x, y):
    """A cut gem seen from the front: a flat crown over a pointed pavilion, with facets."""
    top, girdle, bottom = 0.18, 0.4, 0.92
    half_top, half_girdle = 0.26, 0.46
    if y < top or y > bottom:
        return None
    dx = x - 0.5
    if y <= girdle:
        half = half_top + (half_girdle - half_top) * (y - top) / (girdle - top)
    else:
        half = half_girdle * (bottom - y) / (bottom - girdle)
    if abs(dx) > half:
        return None
    light, mid, dark = (0.75, 0.95, 1.0), (0.35, 0.75, 0.98), (0.15, 0.45, 0.85)
    if y <= girdle:
        color = light if abs(dx) < half_top * 0.45 else mid
    else:
        color = mid if dx < 0 and abs(dx) > half * 0.35 else dark if dx > 0 and abs(dx) > half * 0.35 else light
    return (*color, 1.0)


def outputs():
    return {"diamond.png": draw(128, diamond)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    faults = []
    for name, data in outputs().items():
        path = os.path.join(IMAGES, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        faults.append(f"{path}: differs from what tools/imagegen.py makes")
            except OSError:
                faults.append(f"{path}: missing (run python3 tools/imagegen.py)")
        else:
            os.makedirs(IMAGES, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
