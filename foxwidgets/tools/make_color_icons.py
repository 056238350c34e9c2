#!/usr/bin/env python3
"""Draws the six icons of the colour selector and writes them as GIF data into
../FUColorSelectorIcons.cpp: the eye-dropper (32 x 32) and the pane icons dial, RGB,
HSV, CMY and text (40 x 20 each). The background is FXRGB(192,192,192), which the
selector makes transparent. Standard library only (the GIF encoder is below).

    python3 make_color_icons.py
"""
import colorsys
import math
import os

BACK = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)


def canvas(w, h):
    return [[BACK for _ in range(w)] for _ in range(h)]


def rect(img, x, y, w, h, c):
    for j in range(y, y + h):
        for i in range(x, x + w):
            if 0 <= j < len(img) and 0 <= i < len(img[0]):
                img[j][i] = c


def frame(img, x, y, w, h, c):
    rect(img, x, y, w, 1, c)
    rect(img, x, y + h - 1, w, 1, c)
    rect(img, x, y, 1, h, c)
    rect(img, x + w - 1, y, 1, h, c)


def eyedropper():
    img = canvas(32, 32)
    # A pipette from the lower left to the upper right: tip, glass, rubber bulb.
    for t in range(0, 20):
        x, y = 4 + t, 27 - t
        rect(img, x, y - 1, 2, 3, WHITE if t > 3 else GREY)
        img[y][x] = BLACK
        img[y - 1][x + 1] = BLACK
    rect(img, 22, 5, 6, 6, (160, 0, 0))
    frame(img, 21, 4, 8, 8, BLACK)
    rect(img, 3, 28, 2, 2, BLACK)
    return img


def dial():
    img = canvas(40, 20)
    cx, cy, r = 19.5, 9.5, 9.0
    for j in range(20):
        for i in range(40):
            dx, dy = i - cx, j - cy
            d = math.hypot(dx, dy)
            if d <= r:
                # 24 hues by 4 saturations keep the palette within a GIF's 256.
                hue = round(((math.atan2(dy, dx) / (2 * math.pi)) % 1.0) * 24) / 24.0
                sat = round(d / r * 4) / 4.0
                rr, gg, bb = colorsys.hsv_to_rgb(hue, sat, 1.0)
                img[j][i] = (int(rr * 255), int(gg * 255), int(bb * 255))
    return img


def bars(colours):
    img = canvas(40, 20)
    for k, c in enumerate(colours):
        rect(img, 6 + k * 10, 3, 8, 14, c)
        frame(img, 6 + k * 10, 3, 8, 14, BLACK)
    return img


def hsv():
    img = canvas(40, 20)
    for i in range(32):
        rr, gg, bb = colorsys.hsv_to_rgb(i / 32.0, 1.0, 1.0)
        rect(img, 4 + i, 3, 1, 7, (int(rr * 255), int(gg * 255), int(bb * 255)))
        v = int(255 * i / 31)
        rect(img, 4 + i, 11, 1, 6, (v, v, v))
    frame(img, 3, 2, 34, 16, BLACK)
    return img


def text():
    img = canvas(40, 20)
    rect(img, 4, 2, 32, 16, WHITE)
    frame(img, 4, 2, 32, 16, BLACK)
    for k, w in enumerate((22, 16, 26)):
        rect(img, 7, 5 + k * 4, w, 2, BLACK)
    return img


def lzw(indices, min_size):
    """GIF's LZW: variable code width from min_size + 1 up to 12 bits, clear at 4096."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    word = ()
    for p in indices:
        candidate = word + (p,)
        if candidate in table:
            word = candidate
            continue
        emit(table[word], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = reset()
        word = (p,)
    if word:
        emit(table[word], width)
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(img):
    h, w = len(img), len(img[0])
    palette = []
    for row in img:
        for c in row:
            if c not in palette:
                palette.append(c)
    assert len(palette) <= 256
    size_bits = max(1, (len(palette) - 1).bit_length())
    entries = 1 << size_bits
    palette += [BLACK] * (entries - len(palette))
    index = {c: i for i, c in enumerate(palette)}
    pixels = [index[c] for row in img for c in row]
    min_size = max(2, size_bits)
    data = lzw(pixels, min_size)
    out = bytearray(b"GIF89a")
    out += w.to_bytes(2, "little") + h.to_bytes(2, "little")
    out += bytes([0x80 | (size_bits - 1), 0, 0])
    for c in palette:
        out += bytes(c)
    out += b"," + (0).to_bytes(2, "little") * 2 + w.to_bytes(2, "little") + h.to_bytes(2, "little") + b"\0"
    out.append(min_size)
    for k in range(0, len(data), 255):
        chunk = data[k:k + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\0;"
    return bytes(out)


ICONS = [
    ("EYEDROP_ICON", eyedropper()),
    ("DIALMODE_ICON", dial()),
    ("RGBMODE_ICON", bars([(255, 0, 0), (0, 255, 0), (0, 0, 255)])),
    ("HSVMODE_ICON", hsv()),
    ("CMYMODE_ICON", bars([(0, 255, 255), (255, 0, 255), (255, 255, 0)])),
    ("TXTMODE_ICON", text()),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = [
        "// The colour selector's icons as GIF data, drawn by foxwidgets/tools/make_color_icons.py",
        "// (generated: edit the script, not this file). Background FXRGB(192,192,192).",
        "",
        '#include "foxwidgets/FUColorSelectorIcons.h"',
        "",
        "namespace colorSelectorIcons",
        "{",
    ]
    for name, img in ICONS:
        data = gif(img)
        lines.append("const unsigned char %s[] = {" % name)
        for k in range(0, len(data), 16):
            lines.append("    " + ", ".join("0x%02x" % b for b in data[k:k + 16]) + ",")
        lines.append("};")
        lines.append("const unsigned int %s_SIZE = sizeof(%s);" % (name, name))
        lines.append("")
    lines.append("}")
    with open(os.path.join(here, "..", "FUColorSelectorIcons.cpp"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
