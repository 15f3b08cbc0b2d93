#!/usr/bin/env python3
"""Writes the game's small pictures under content/images/ (PNG, drawn here in code): the
interface's, and the numbers that boxes carry as decals; and the web page's home-screen
icons under web/icons/.

The PNGs are committed; the game never runs this script. `--check` writes nothing and exits 1,
naming the files, when content/images/ is not what it would write.
"""
import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
IMAGES = os.path.join(ROOT, "content", "images")
ICONS = os.path.join(ROOT, "web", "icons")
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
    w, h, t = 0.4, 0.6, 0.12
    # A one is only the right-hand segments: centre those.
    x0 = 0.5 - w + t / 2 if digit == "1" else 0.5 - w / 2
    for segment in SEGMENTS[digit]:
        c.polygon(segment_polygon(segment, x0, 0.5 - h / 2, w, h, t), (0.12, 0.16, 0.22, 1.0))
    return c


def app_icon(x, y):
    """The home-screen icon, full bleed (a maskable icon is cut to any shape inside its middle
    80%): a ball over a wave on the page's deep sea colour."""
    dx, dy = x - 0.5, y - 0.43
    r = (dx * dx + dy * dy) ** 0.5
    if r < 0.17:
        shine = max(0.0, 1.0 - ((x - 0.45) ** 2 + (y - 0.38) ** 2) ** 0.5 / 0.2)
        return (1.0, 0.55 + 0.35 * shine, 0.2 + 0.6 * shine, 1.0)
    wave = 0.63 + 0.035 * math.sin((x - 0.1) * 2.0 * math.pi * 2.0)
    if y > wave + 0.1:
        return (0.09, 0.47, 0.72, 1.0)
    if y > wave:
        return (0.31, 0.76, 0.97, 1.0)
    t = y / 0.7
    return (0.043 + 0.03 * t, 0.114 + 0.12 * t, 0.165 + 0.16 * t, 1.0)


def outputs():
    images = {"diamond.png": draw(128, diamond)}
    for digit in "123456789":
        images[f"decals/number{digit}.png"] = number(digit).png()
    return images


def web_icons():
    return {f"icon-{size}.png": draw(size, app_icon) for size in (192, 512)} | {
        "apple-touch-icon.png": draw(180, app_icon)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    faults = []
    written = [(os.path.join(IMAGES, name), data) for name, data in outputs().items()]
    written += [(os.path.join(ICONS, name), data) for name, data in web_icons().items()]
    for path, data in written:
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        faults.append(f"{path}: differs from what tools/imagegen.py makes")
            except OSError:
                faults.append(f"{path}: missing (run python3 tools/imagegen.py)")
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
