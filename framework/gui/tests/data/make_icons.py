#!/usr/bin/python3
"""Writes the small image files the icon tests load, once; the files are committed.

  /usr/bin/python3 make_icons.py        (in this folder)

Standard library only. Each file is a complete image of the size in its name, so
the sizes the stand-in host reads from the headers can be checked against
`file(1)`:  file icon16x16.png icon24x12.gif icon8x6.bmp
"""
import struct
import zlib


def png(width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x20\x80\xc0\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def gif(width, height):
    # Two-colour global table; one image of colour 0, LZW minimum code size 2: a
    # clear code (4) before each pixel's code 0 keeps the table from growing, so
    # every code stays 3 bits wide (valid, if wasteful); then the end code (5).
    header = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff"
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    bits, nbits, out = 0, 0, bytearray()
    for code in [4, 0] * (width * height) + [5]:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return header + image + b"\x02" + blocks + b"\x00" + b"\x3b"


def bmp(width, height):
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(b"\x00\x80\xff" * width + b"\x00" * (stride - width * 3) for _ in range(height))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


for name, data in (("icon16x16.png", png(16, 16)), ("icon24x12.gif", gif(24, 12)), ("icon8x6.bmp", bmp(8, 6)),
                   ("not_an_image.txt", b"plain text, not an image\n")):
    with open(name, "wb") as f:
        f.write(data)
