#!/usr/bin/env python3
"""Draws the title-bar and search images of korvQt (16 x 16, black on transparent).

The dock widget recolours the button images to the title text colour, so only their
alpha matters. Run from this folder to regenerate the PNG files:

    python3 make_images.py

Standard library only (zlib for the PNG encoding); the pictures are drawn from the
shapes below, anti-aliased by 4 x 4 supersampling.
"""
import math
import struct
import zlib

SIZE = 16
SAMPLES = 4


def png(path, alpha):
    """Writes a 16 x 16 RGBA PNG: black with the given alpha per pixel (0..1)."""
    rows = b""
    for y in range(SIZE):
        rows += b"\x00"  # no filter
        for x in range(SIZE):
            rows += bytes((0, 0, 0, max(0, min(255, round(alpha[y][x] * 255)))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def render(inside):
    """Coverage of each pixel by the shape `inside(x, y)` (coordinates in pixels)."""
    image = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        image.append(row)
    return image


def frame(x0, y0, x1, y1, width=1.5, top=None):
    """The outline of a rectangle; `top` thickens its upper edge (a window's title)."""
    top = top if top is not None else width

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        return x < x0 + width or x > x1 - width or y < y0 + top or y > y1 - width

    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def arrow(ax, ay, bx, by):
    """A line from a to b with a head at b."""
    angle = math.atan2(by - ay, bx - ax)
    head = 4.5
    left = (bx - head * math.cos(angle - 0.7), by - head * math.sin(angle - 0.7))
    right = (bx - head * math.cos(angle + 0.7), by - head * math.sin(angle + 0.7))
    return union(segment(ax, ay, bx, by, 2), segment(bx, by, *left, 2), segment(bx, by, *right, 2))


IMAGES = {
    "Maximize.png": frame(2, 2, 14, 14, top=3.5),
    "Restore.png": union(frame(5, 2, 14, 11, top=3), frame(2, 6, 11, 14, top=3)),
    "Dock.png": union(frame(2, 8, 14, 14), arrow(8, 1, 8, 11)),
    "Undock.png": union(frame(2, 8, 14, 14), arrow(8, 11, 8, 1.5)),
    "Close.png": union(segment(3, 3, 13, 13, 2.2), segment(13, 3, 3, 13, 2.2)),
    "Search.png": union(lambda x, y: 3.6 <= math.hypot(x - 6.5, y - 6.5) <= 5.4, segment(10.2, 10.2, 14.5, 14.5, 2.6)),
}

if __name__ == "__main__":
    for name, shape in IMAGES.items():
        png(name, render(shape))
