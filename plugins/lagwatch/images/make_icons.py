#!/usr/bin/env python3
"""Draws the four 32 x 32 tool-button icons of the time-late dialog.

    Load.png           an open folder
    Refresh.png        two circling arrows
    TimeDown.png       an hourglass with a downward arrow   (":/timelate/images/Time Down.png")
    TaskCompleted.png  a clipboard with a tick              (":/timelate/images/Task Completed.png")

Colours suit the dialog's dark theme. Run from this folder to regenerate the PNG
files:

    python3 make_icons.py

Standard library only (zlib for the PNG encoding); each picture is a stack of
filled shapes, painted in order, anti-aliased by 4 x 4 supersampling.
"""
import math
import struct
import zlib

SIZE = 32
SAMPLES = 4

FOLDER_BACK = (200, 150, 40)
FOLDER_FRONT = (240, 195, 70)
LIGHT = (225, 225, 225)
SAND = (240, 195, 15)
GREEN = (0, 193, 63)
BOARD = (150, 105, 60)
PAPER = (240, 240, 240)
CLIP = (170, 170, 180)


def png(path, pixels):
    """Writes a 32 x 32 RGBA PNG from rows of (r, g, b, a) tuples (0..255)."""
    rows = b""
    for row in pixels:
        rows += b"\x00" + b"".join(bytes(p) for p in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def render(layers):
    """Paints (shape, colour) layers in order; a shape is inside(x, y) in pixels."""
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = g = b = a = 0.0  # premultiplied
            for shape, colour in layers:
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if shape(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES))
                cover = hits / (SAMPLES * SAMPLES)
                r = colour[0] / 255 * cover + r * (1 - cover)
                g = colour[1] / 255 * cover + g * (1 - cover)
                b = colour[2] / 255 * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                row.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def polygon(*points):
    """Even-odd fill of a closed polygon."""
    def inside(x, y):
        result = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result

    return inside


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return math.hypot(x - cx, y - cy) <= radius

    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2

    return inside


def arc(cx, cy, radius, width, start, end):
    """A ring sector between two angles (degrees, counter-clockwise from east, y up)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def arrow_head(tipx, tipy, angle, size):
    """A filled triangle pointing along `angle` (degrees, y up) with its tip at (tipx, tipy)."""
    a = math.radians(angle)
    back = (tipx - size * math.cos(a), tipy + size * math.sin(a))
    side = (size * 0.6 * math.sin(a), size * 0.6 * math.cos(a))
    return polygon((tipx, tipy), (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1]))


def circling_arrow(start, end):
    """An arc from `start` to `end` degrees with a head at its end, turning counter-clockwise."""
    radius = 10.5
    tip_angle = math.radians(end)
    tipx, tipy = 16 + radius * math.cos(tip_angle), 16 - radius * math.sin(tip_angle)
    return union(arc(16, 16, radius, 3.2, start, end - 12), arrow_head(tipx, tipy, end + 90, 7.5))


ICONS = {
    "Load.png": [
        (union(rect(3, 7, 13, 11, 1), rect(3, 9, 27, 26, 1.5)), FOLDER_BACK),
        (polygon((7, 14), (30, 14), (26, 26), (3, 26)), FOLDER_FRONT),
    ],
    "Refresh.png": [
        (circling_arrow(20, 160), GREEN),
        (circling_arrow(200, 340), GREEN),
    ],
    "TimeDown.png": [
        (union(rect(3, 3, 19, 5.5, 1), rect(3, 26.5, 19, 29, 1)), LIGHT),
        (union(segment(5, 5, 11, 16, 1.6), segment(17, 5, 11, 16, 1.6),
               segment(5, 27, 11, 16, 1.6), segment(17, 27, 11, 16, 1.6)), LIGHT),
        (union(polygon((8, 10), (14, 10), (11, 15)), polygon((11, 19), (6.5, 26.5), (15.5, 26.5))), SAND),
        (union(segment(25, 4, 25, 22, 3), arrow_head(25, 29, 270, 9)), GREEN),
    ],
    "TaskCompleted.png": [
        (rect(5, 4, 27, 30, 2.5), BOARD),
        (rect(8, 8, 24, 27, 1), PAPER),
        (rect(11, 2, 21, 8, 1.5), CLIP),
        (union(segment(11, 18, 15, 23, 3), segment(15, 23, 22, 12, 3)), GREEN),
    ],
}

if __name__ == "__main__":
    for name, layers in ICONS.items():
        png(name, render(layers))
