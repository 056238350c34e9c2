#!/usr/bin/python3
"""Draws the 16 x 16 plug-in icon of the remote-control server (two networked
workstations, 8-bit palette PNG) and writes it, as PNG bytes, into ../GUIIcons.cpp.
Run from this folder: /usr/bin/python3 make_network_icon.py"""
import os
import struct
import zlib

SIZE = 16
# palette index: colour (index 0 is transparent)
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (40, 40, 48),     # 1 outline
    (170, 200, 240),  # 2 screen
    (200, 200, 205),  # 3 case
    (60, 140, 60),    # 4 network cable
]
ROWS = [
    "1111111.........",
    "1222221.........",
    "1222221.........",
    "1222221.........",
    "1111111.........",
    "..131...........",
    ".13331..........",
    "...4............",
    "...4............",
    "...444444444....",
    "...........4....",
    ".........1111111",
    ".........1222221",
    ".........1222221",
    ".........1111111",
    "..........13331.",
]


def png():
    raw = b""
    for row in ROWS:
        assert len(row) == SIZE
        raw += b"\x00" + bytes(0 if c == "." else int(c) for c in row)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE)
    transparency = b"\x00"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", transparency) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    data = png()
    lines = []
    for i in range(0, len(data), 12):
        lines.append("  " + ", ".join("0x%02x" % b for b in data[i:i + 12]) + ",")
    text = ("// The 16 x 16 plug-in icon (8-bit palette PNG, %d bytes).\n"
            "// Made by icons/make_network_icon.py; do not edit.\n"
            "#include \"plugins/ravelin/GUIIcons.h\"\n\n"
            "namespace GUIIcons {\n"
            "const unsigned char g_Network_Workgroup_png_16_16[] = {\n%s\n};\n"
            "const unsigned int g_Network_Workgroup_png_16_16_size = sizeof(g_Network_Workgroup_png_16_16);\n"
            "}\n") % (len(data), "\n".join(lines))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "GUIIcons.cpp")
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
