#!/usr/bin/python3
"""Draws the 32 x 32 RGBA satellite icon of the settings dialog and writes it, as PNG bytes, into
../SatelliteIcon.cpp. Run from this folder: /usr/bin/python3 make_satellite_icon.py"""
import os
import struct
import zlib

SIZE = 32
BODY = (200, 200, 210, 255)
EDGE = (90, 90, 100, 255)
PANEL = (40, 80, 200, 255)
GRID = (150, 180, 255, 255)
DISH = (240, 240, 240, 255)


def draw():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    # solar panels left and right, with their cell lines
    for x0 in (1, 21):
        rect(x0, 11, x0 + 9, 20, PANEL)
        for x in range(x0, x0 + 10, 3):
            rect(x, 11, x, 20, GRID)
        rect(x0, 15, x0 + 9, 15, GRID)
    # booms and body
    rect(11, 15, 20, 16, EDGE)
    rect(12, 10, 19, 21, EDGE)
    rect(13, 11, 18, 20, BODY)
    # antenna dish on top
    rect(15, 6, 16, 9, EDGE)
    rect(12, 3, 19, 5, DISH)
    rect(13, 2, 18, 2, DISH)
    return pixels


def png(pixels):
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    data = png(draw())
    lines = []
    for i in range(0, len(data), 16):
        lines.append("  " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    text = ("// The 32 x 32 RGBA satellite icon of the settings dialog, as PNG bytes.\n"
            "// Made by icons/make_satellite_icon.py; do not edit.\n"
            "#include \"plugins/orbitar/SatelliteIcon.h\"\n\n"
            "const unsigned char SatelliteSpace_png[] = {\n" + "\n".join(lines) + "\n};\n"
            "const unsigned int SatelliteSpace_png_size = sizeof(SatelliteSpace_png);\n")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SatelliteIcon.cpp")
    with open(out, "w") as f:
        f.write(text)
    print("wrote SatelliteIcon.cpp (%d bytes of PNG)" % len(data))


if __name__ == "__main__":
    main()
