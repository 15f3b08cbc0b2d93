#!/usr/bin/env python3
"""Writes the game's small pictures under content/images/ (PNG, drawn here in code): the
interface's, and the numbers that boxes and the face that TNT blocks carry as decals; and the
web page's home-screen icons under web/icons/.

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


# Digits in a rounded sans of uniform strokes, so that a number reads at play distance: each is
# straight strokes (x0, y0, x1, y1) and arcs (cx, cy, r, from, to: degrees counter-clockwise
# from +x, y down), in a box of 0..1 each way.
DIGITS = {
    "1": [(0.56, 0.08, 0.56, 0.92), (0.56, 0.08, 0.32, 0.27)],
    "2": [("arc", 0.5, 0.31, 0.23, 165, -35), (0.69, 0.44, 0.27, 0.92), (0.27, 0.92, 0.75, 0.92)],
    "3": [("arc", 0.49, 0.29, 0.21, 155, -90), ("arc", 0.49, 0.7, 0.22, 90, -155)],
    "4": [(0.64, 0.08, 0.24, 0.66), (0.24, 0.66, 0.8, 0.66), (0.64, 0.08, 0.64, 0.92)],
    "5": [(0.73, 0.08, 0.34, 0.08), (0.34, 0.08, 0.3, 0.46), ("arc", 0.5, 0.67, 0.25, 125, -145)],
    "6": [("arc", 0.5, 0.67, 0.24, 0, 360), (0.27, 0.63, 0.6, 0.08)],
    "7": [(0.25, 0.08, 0.75, 0.08), (0.75, 0.08, 0.41, 0.92)],
    "8": [("arc", 0.5, 0.28, 0.19, 0, 360), ("arc", 0.5, 0.69, 0.23, 0, 360)],
    "9": [("arc", 0.5, 0.33, 0.24, 0, 360), (0.73, 0.37, 0.4, 0.92)],
}


def stroke_distance(stroke, x, y):
    """Distance from (x, y) to the stroke's centre line."""
    if stroke[0] == "arc":
        _, cx, cy, r, a0, a1 = stroke
        dx, dy = x - cx, cy - y  # y up for the angle
        angle = math.degrees(math.atan2(dy, dx))
        lo, hi = min(a0, a1), max(a0, a1)
        if hi - lo >= 360 or any(lo <= angle + turn <= hi for turn in (-360, 0, 360)):
            return abs(math.hypot(dx, dy) - r)
        ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends)
    x0, y0, x1, y1 = stroke
    vx, vy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - x0 - t * vx, y - y0 - t * vy)


def number(digit):
    """A round white badge with a dark ring and the digit: the number painted on a box."""
    c = Canvas(128)
    c.circle(0.5, 0.5, 0.47, (0.12, 0.16, 0.22, 1.0))
    c.circle(0.5, 0.5, 0.41, (0.98, 0.97, 0.92, 1.0))
    scale, half = 0.62, 0.088 / 2
    strokes = DIGITS[digit]

    def inside(x, y):
        u, v = 0.5 + (x - 0.5) / scale, 0.5 + (y - 0.5) / scale
        return any(stroke_distance(s, u, v) * scale <= half for s in strokes)

    c.paint(inside, (0.12, 0.12, 0.88, 0.88), (0.12, 0.16, 0.22, 1.0))
    return c


# The letters of "TNT" as strokes, in a box of 0..1 each way.
LETTERS = {
    "T": [(0.1, 0.1, 0.9, 0.1), (0.5, 0.1, 0.5, 0.9)],
    "N": [(0.15, 0.9, 0.15, 0.1), (0.15, 0.1, 0.85, 0.9), (0.85, 0.9, 0.85, 0.1)],
}


def tnt():
    """The face of a TNT block: warning stripes across the top and bottom, and its name between."""
    c = Canvas(128)
    red, yellow, dark = (0.85, 0.15, 0.1, 1.0), (1.0, 0.82, 0.15, 1.0), (0.14, 0.1, 0.1, 1.0)

    def stripes(y0, y1):
        c.paint(lambda x, y: y0 <= y <= y1 and int((x + y) * 8) % 2 == 0, (0, y0, 1, y1), yellow)
        c.paint(lambda x, y: y0 <= y <= y1 and int((x + y) * 8) % 2 == 1, (0, y0, 1, y1), dark)

    stripes(0.0, 0.2)
    stripes(0.8, 1.0)
    c.paint(lambda x, y: 0.29 <= y <= 0.71 and 0.06 <= x <= 0.94, (0, 0.29, 1, 0.71), (0.98, 0.95, 0.85, 1.0))
    half = 0.05
    for i, letter in enumerate("TNT"):
        x0 = 0.11 + i * 0.27

        def inside(x, y, x0=x0, strokes=LETTERS[letter]):
            u, v = (x - x0) / 0.24, (y - 0.33) / 0.34
            return any(stroke_distance(s, u, v) * 0.28 <= half for s in strokes)

        c.paint(inside, (x0 - 0.05, 0.28, x0 + 0.3, 0.72), red)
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
    images = {"diamond.png": draw(128, diamond), "decals/tnt.png": tnt().png()}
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
