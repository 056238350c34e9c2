#!/usr/bin/python3
"""Draws the 32 x 32 icon of the DIS settings dialog (a dish sending waves) and writes it, as
GIF89a bytes, into ../DISIcon.cpp. Run from this folder: /usr/bin/python3 make_dis_icon.py"""
import os

SIZE = 32
PALETTE = [
    (0, 0, 0),        # 0 background (transparent)
    (30, 60, 140),    # 1 dark blue
    (70, 130, 220),   # 2 blue
    (200, 220, 255),  # 3 light
    (240, 200, 40),   # 4 yellow
    (120, 120, 120),  # 5 grey
    (250, 250, 250),  # 6 white
    (20, 20, 20),     # 7 black
]


def draw():
    px = [[0] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = c

    # mast and base
    for y in range(18, 30):
        put(11, y, 5)
        put(12, y, 5)
    for x in range(5, 19):
        put(x, 30, 7)
        put(x, 29, 5)
    # dish: a quarter circle opening up and right
    for y in range(6, 22):
        for x in range(2, 20):
            d = (x - 4) ** 2 + (y - 6) ** 2
            if 150 <= d <= 230 and x >= 4 and y >= 6:
                put(x, y, 2 if d < 200 else 1)
    put(11, 13, 6)
    put(12, 12, 6)
    # waves
    for r, c in ((6, 4), (10, 3), (14, 4)):
        for y in range(SIZE):
            for x in range(SIZE):
                d = (x - 12) ** 2 + (y - 12) ** 2
                if r * r <= d < (r + 1) * (r + 1) and x > 12 and y < 12 and x - 12 > 12 - y - r:
                    put(x, y, c)
    return px


def lzw_uncompressed(indices, min_code_size):
    """LZW data that never grows the code table past the first code size: a clear code
    before every run of at most (first growth - 2) literal codes."""
    clear = 1 << min_code_size
    end = clear + 1
    size = min_code_size + 1
    run = (1 << size) - (clear + 2) - 1
    codes = []
    for i in range(0, len(indices), run):
        codes.append(clear)
        codes.extend(indices[i:i + run])
    codes.append(end)
    out = bytearray()
    acc = bits = 0
    for code in codes:
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(px):
    flat = [c for row in px for c in row]
    data = bytearray(b"GIF89a")
    data += SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little")
    data += bytes([0xF2, 0, 0])  # global table of 8 colours
    for r, g, b in PALETTE:
        data += bytes([r, g, b])
    data += bytes([0x21, 0xF9, 4, 1, 0, 0, 0, 0])  # colour 0 transparent
    data += b"\x2C" + bytes(4) + SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little") + b"\x00"
    min_code_size = 3
    data.append(min_code_size)
    lzw = lzw_uncompressed(flat, min_code_size)
    for i in range(0, len(lzw), 255):
        chunk = lzw[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00\x3B"
    return bytes(data)


def main():
    data = gif(draw())
    lines = []
    for i in range(0, len(data), 16):
        lines.append("  " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    text = ("// The 32 x 32 GIF89a icon of the DIS settings dialog.\n"
            "// Made by icons/make_dis_icon.py; do not edit.\n"
            "#include \"plugins/kestrix/DISIcon.h\"\n\n"
            "namespace DISPlugin\n{\n"
            "const unsigned char DIS_32_gif[] = {\n" + "\n".join(lines) + "\n};\n"
            "const unsigned int DIS_32_gif_size = sizeof(DIS_32_gif);\n}\n")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "DISIcon.cpp"), "w") as out:
        out.write(text)
    print(len(data), "bytes")


if __name__ == "__main__":
    main()
