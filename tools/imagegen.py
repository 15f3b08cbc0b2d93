#!/usr/bin/env python3
"""Writes the game's pictures to content/images/ as RGBA PNG files.

Every picture is drawn here from polygons and circles, each pixel sampled 4 x 4 times for smooth
edges, so a run always writes the same bytes: the diamond of the balance and the shop's prices,
and the numbers that boxes carry as decals.
Run it from anywhere: python3 tools/imagegen.py; --check compares the files with what it would
write instead of writing them. The output is committed; the game never runs this script.
"""
import argparse
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "images")
SAMPLES = 4


class Canvas:
    """Straight (not premultiplied) RGBA in 0..1, painted shape over shape."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, inside, bounds, color):
        """Covers the pixels whose samples `inside(x, y)` accepts (coordinates 0..1, y down)."""
        n = self.size
        x0, y0, x1, y1 = bounds
        for py in range(max(0, int(y0 * n) - 1), min(n, int(y1 * n) + 2)):
            for px in range(max(0, int(x0 * n) - 1), min(n, int(x1 * n) + 2)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside((px + (sx + 0.5) / SAMPLES) / n, (py + (sy + 0.5) / SAMPLES) / n):
                            hits += 1
                if hits:
                    self.blend(px, py, color, hits / (SAMPLES * SAMPLES))

    def blend(self, px, py, color, coverage):
        dst = self.pixels[py * self.size + px]
        a = color[3] * coverage
        out_a = a + dst[3] * (1.0 - a)
        for c in range(3):
            dst[c] = (color[c] * a + dst[c] * dst[3] * (1.0 - a)) / out_a if out_a > 0 else 0.0
        dst[3] = out_a

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.paint(inside, (min(xs), min(ys), max(xs), max(ys)), color)

    def circle(self, cx, cy, r, color, inner=0.0):
        self.paint(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r), color)

    def png(self):
        rows = b""
        for y in range(self.size):
            row = bytearray([0])
            for x in range(self.size):
                for v in self.pixels[y * self.size + x]:
                    row.append(max(0, min(255, int(round(v * 255.0)))))
            rows += bytes(row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def diamond():
    """A cut gem seen from the side: a crown of three facets over a pavilion of three, outlined."""
    c = Canvas(128)
    top, girdle, tip = 0.2, 0.42, 0.88
    left, right = 0.08, 0.92
    crown_l, crown_r = 0.3, 0.7
    outline = [(crown_l, top), (crown_r, top), (right, girdle), (0.5, tip), (left, girdle)]
    # The outline first, a little larger, then the facets inside it.
    grown = [(0.5 + (x - 0.5) * 1.08, 0.53 + (y - 0.53) * 1.1) for x, y in outline]
    c.polygon(grown, (0.05, 0.25, 0.45, 1.0))
    c.polygon([(crown_l, top), (crown_r, top), (0.62, girdle), (0.38, girdle)], (0.55, 0.92, 1.0, 1.0))
    c.polygon([(left, girdle), (crown_l, top), (0.38, girdle)], (0.35, 0.78, 0.98, 1.0))
    c.polygon([(crown_r, top), (right, girdle), (0.62, girdle)], (0.25, 0.65, 0.95, 1.0))
    c.polygon([(left, girdle), (0.38, girdle), (0.5, tip)], (0.15, 0.55, 0.9, 1.0))
    c.polygon([(0.38, girdle), (0.62, girdle), (0.5, tip)], (0.3, 0.72, 0.98, 1.0))
    c.polygon([(0.62, girdle), (right, girdle), (0.5, tip)], (0.1, 0.45, 0.82, 1.0))
    # A glint on the crown.
    c.polygon([(0.36, 0.24), (0.44, 0.24), (0.4, 0.36)], (1.0, 1.0, 1.0, 0.85))
    return c


# Seven-segment digits: which of the segments a (top), b (top right), c (bottom right),
# d (bottom), e (bottom left), f (top left), g (middle) are lit.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def segment_polygon(name, x0, y0, w, h, t):
    """The lit segment as a hexagon with pointed ends, in a digit box at (x0, y0) of w x h; the
    segments meet at the centre lines of the box's edges and middle, a hair apart."""
    half = t / 2
    gap = 0.012
    left, right = x0 + half, x0 + w - half
    top, mid, bottom = y0 + half, y0 + h / 2, y0 + h - half

    def horizontal(y):
        xa, xb = left + gap, right - gap
        return [(xa, y), (xa + half, y - half), (xb - half, y - half), (xb, y), (xb - half, y + half), (xa + half, y + half)]

    def vertical(x, ya, yb):
        ya, yb = ya + gap, yb - gap
        return [(x, ya), (x + half, ya + half), (x + half, yb - half), (x, yb), (x - half, yb - half), (x - half, ya + half)]

    return {
        "a": horizontal(top), "g": horizontal(mid), "d": horizontal(bottom),
        "f": vertical(left, top, mid), "b": vertical(right, top, mid),
        "e": vertical(left, mid, bottom), "c": vertical(right, mid, bottom),
    }[name]


def number(digit):
    """A round white badge with a dark ring and the digit: the number painted on a box."""
    c = Canvas(128)
    c.circle(0.5, 0.5, 0.47, (0.12, 0.16, 0.22, 1.0))
    c.circle(0.5, 0.5, 0.41, (0.98, 0.97, 0.92, 1.0))
    w, h, t = 0.36, 0.56, 0.09
    # A one is only the right-hand segments: centre those.
    x0 = 0.5 - w + t / 2 if digit == "1" else 0.5 - w / 2
    for segment in SEGMENTS[digit]:
        c.polygon(segment_polygon(segment, x0, 0.5 - h / 2, w, h, t), (0.12, 0.16, 0.22, 1.0))
    return c


def pictures():
    yield "diamond.png", diamond
    for digit in "123456789":
        yield f"decals/number{digit}.png", lambda digit=digit: number(digit)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()
    differ = []
    for name, make in pictures():
        data = make().png()
        path = os.path.join(ROOT, name)
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                differ.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    if differ:
        for path in differ:
            print(f"{os.path.normpath(path)}: differs from what tools/imagegen.py draws", file=sys.stderr)
        print("run python3 tools/imagegen.py and commit the pictures", file=sys.stderr)
        return 1
    if args.check:
        print("images: up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
