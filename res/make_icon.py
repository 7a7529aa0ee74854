#!/usr/bin/env python3
"""Draws the application icon and writes it as a Windows .ico file.

usage: make_icon.py OUTPUT.ico [PREVIEW.png]

The motif is a small camera inside the four corner marks of a crop frame. Every size is drawn
from the same shapes, laid out on a 64-unit grid; straight edges snap to whole pixels so the
small sizes stay crisp, round shapes are antialiased by supersampling. Each image is stored as a
32-bit BGRA DIB with its AND mask, which every Windows version since XP reads.
"""

import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 48, 64)
SUPERSAMPLE = 8

# Straight (not premultiplied) RGBA colours.
FRAME = (255, 153, 0, 255)  # crop marks: orange reads on light and dark taskbars alike
BODY = (37, 99, 235, 255)
BODY_EDGE = (23, 55, 140, 255)
LENS_RING = (255, 255, 255, 255)
LENS = (15, 33, 82, 255)
GLINT = (170, 205, 255, 255)


def snap(units, size):
    """A length on the 64-unit grid in whole pixels of this size."""
    return round(units * size / 64)


class Rect:
    def __init__(self, left, top, right, bottom, radius=0.0):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom
        self.radius = radius

    def contains(self, x, y):
        if not (self.left <= x < self.right and self.top <= y < self.bottom):
            return False
        r = self.radius
        if r <= 0:
            return True
        # Round the corners: outside the inner rectangle, distance to the nearest corner centre.
        cx = min(max(x, self.left + r), self.right - r)
        cy = min(max(y, self.top + r), self.bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Circle:
    def __init__(self, cx, cy, radius):
        self.cx, self.cy, self.radius = cx, cy, radius

    def contains(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.radius**2


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.shapes)


def corner_marks(size):
    """The four L-shaped marks of a crop frame, flush with the icon's edges."""
    thick = max(1, snap(5, size))
    arm = max(thick + 2, snap(17, size))
    far = size
    marks = []
    for x0, x1 in ((0, arm), (far - arm, far)):
        for y0, y1 in ((0, thick), (far - thick, far)):
            marks.append(Rect(x0, y0, x1, y1))
    for x0, x1 in ((0, thick), (far - thick, far)):
        for y0, y1 in ((0, arm), (far - arm, far)):
            marks.append(Rect(x0, y0, x1, y1))
    return Union(*marks)


def camera_layers(size):
    """The camera as (shape, colour) layers, back to front."""
    # Small sizes give the camera more of the area so the lens stays recognisable.
    side = snap(11, size) if size >= 32 else max(2, snap(8, size))
    left, right = side, size - side
    top, bottom = snap(21, size), size - snap(13, size)
    edge = max(1, snap(2, size)) if size >= 24 else 0
    radius = max(1.0, 5 * size / 64)
    hump = Rect(snap(20, size), snap(15, size), snap(35, size), top + 1, radius=radius * 0.6)
    body = Union(Rect(left, top, right, bottom, radius=radius), hump)
    layers = []
    if edge:
        layers.append((body, BODY_EDGE))
        inner_hump = Rect(hump.left + edge, hump.top + edge, hump.right - edge, top + edge + 1,
                          radius=max(0.0, hump.radius - edge))
        inner = Rect(left + edge, top + edge, right - edge, bottom - edge,
                     radius=max(0.0, radius - edge))
        layers.append((Union(inner, inner_hump), BODY))
    else:
        layers.append((body, BODY))
    cx = size / 2
    cy = (top + bottom) / 2
    ring = (bottom - top) * 0.40
    layers.append((Circle(cx, cy, ring), LENS_RING))
    layers.append((Circle(cx, cy, ring * 0.62), LENS))
    if size >= 32:
        layers.append((Circle(cx - ring * 0.22, cy - ring * 0.22, ring * 0.17), GLINT))
    return layers


def coverage(shape, size):
    """Fraction of each pixel's sample points inside the shape, row by row from the top."""
    step = 1.0 / SUPERSAMPLE
    offsets = [(i + 0.5) * step for i in range(SUPERSAMPLE)]
    full = SUPERSAMPLE * SUPERSAMPLE
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = sum(
                1 for oy in offsets for ox in offsets if shape.contains(x + ox, y + oy))
            row.append(hits / full)
        rows.append(row)
    return rows


def over(dst, colour, amount):
    """Composites a straight-alpha colour with the given coverage over a straight-alpha pixel."""
    sa = colour[3] / 255 * amount
    if sa <= 0:
        return dst
    da = dst[3] / 255
    oa = sa + da * (1 - sa)
    rgb = tuple((colour[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3))
    return rgb + (oa * 255,)


def render(size):
    """RGBA rows, top first, as tuples of integers."""
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    layers = [(corner_marks(size), FRAME)] + camera_layers(size)
    for shape, colour in layers:
        cov = coverage(shape, size)
        for y in range(size):
            for x in range(size):
                pixels[y][x] = over(pixels[y][x], colour, cov[y][x])
    out = []
    for row in pixels:
        out_row = []
        for r, g, b, a in row:
            a = round(a)
            # Fully transparent pixels are black, so the legacy AND/XOR drawing leaves the
            # background untouched.
            out_row.append((round(r), round(g), round(b), a) if a else (0, 0, 0, 0))
        out.append(out_row)
    return out


def dib_image(size, rows):
    """One icon image: BITMAPINFOHEADER (double height), BGRA rows bottom-up, AND mask."""
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0,
                         0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_file(images):
    """ICONDIR, one 16-byte entry per image, then the images."""
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


def preview_png(renders):
    """All sizes side by side, enlarged 4 times, on a checkerboard: for looking at the design."""
    zoom, gap = 4, 8
    width = sum(s * zoom for s, _ in renders) + gap * (len(renders) + 1)
    height = max(s for s, _ in renders) * zoom + 2 * gap
    canvas = [[(200, 200, 200) if ((x // 8 + y // 8) % 2) else (250, 250, 250)
               for x in range(width)] for y in range(height)]
    left = gap
    for size, rows in renders:
        for y in range(size * zoom):
            for x in range(size * zoom):
                r, g, b, a = rows[y // zoom][x // zoom]
                base = canvas[gap + y][left + x]
                canvas[gap + y][left + x] = tuple(
                    round((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), base))
        left += size * zoom + gap
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in canvas)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: make_icon.py OUTPUT.ico [PREVIEW.png]\n")
        return 2
    renders = [(size, render(size)) for size in SIZES]
    data = ico_file([(size, dib_image(size, rows)) for size, rows in renders])
    # Write to a temporary name first, so an interrupted build never leaves a half icon behind.
    temp = argv[1] + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, argv[1])
    if len(argv) == 3:
        with open(argv[2], "wb") as f:
            f.write(preview_png(renders))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
