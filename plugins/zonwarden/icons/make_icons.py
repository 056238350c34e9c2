# Draws the plug-in's small icons (simple glyphs on transparency) and writes them as
# PNG byte arrays into ../GeoAlertsIcons.cpp.  Run: /usr/bin/python3 make_icons.py
import struct, zlib, math

def png(pixels, w, h):
    raw = b''.join(b'\0' + bytes(sum((pixels[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

# Transparent pixels are white: FOX 1.6 draws a disabled icon (a greyed button, a tab
# that is off) etched from the pixels darker than the icon's average brightness, the
# transparent ones counted, so black ones would leave nothing darker to etch: a blank.
CLEAR = (255, 255, 255, 0)

def canvas(n=16):
    return [[CLEAR] * n for _ in range(n)]

def rect(p, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            p[y][x] = c

def disc(p, cx, cy, r, c, ring=None):
    for y in range(len(p)):
        for x in range(len(p)):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                p[y][x] = ring if ring and d > r - 1.2 else c

GREEN, RED, BLUE, DARK, WHITE, GREY, YELLOW = (30, 150, 40, 255), (200, 30, 30, 255), (40, 90, 200, 255), \
    (40, 40, 40, 255), (255, 255, 255, 255), (150, 150, 150, 255), (230, 190, 40, 255)

icons = {}
p = canvas(); rect(p, 7, 2, 8, 13, GREEN); rect(p, 2, 7, 13, 8, GREEN); icons['add'] = p
p = canvas(); rect(p, 2, 7, 13, 8, RED); icons['remove'] = p
p = canvas(); disc(p, 7.5, 7.5, 6.5, BLUE, DARK); rect(p, 2, 7, 13, 7, WHITE); rect(p, 7, 2, 7, 13, WHITE); icons['globe_edit'] = p
p = canvas(); rect(p, 3, 1, 3, 14, DARK); rect(p, 4, 2, 12, 8, WHITE); rect(p, 4, 8, 12, 8, GREY); icons['white_flag'] = p
p = canvas(); disc(p, 7.5, 8, 6, YELLOW, DARK); rect(p, 7, 4, 8, 9, DARK); rect(p, 7, 11, 8, 12, DARK); icons['alerts'] = p
p = canvas(); disc(p, 5, 5, 4, BLUE); rect(p, 7, 7, 14, 14, GREEN); icons['shapes'] = p
p = canvas(); disc(p, 7.5, 7.5, 6.5, WHITE, DARK); rect(p, 7, 3, 8, 8, DARK); rect(p, 8, 7, 11, 8, DARK); icons['history'] = p
p = canvas(); disc(p, 7.5, 7.5, 6.5, BLUE, DARK); rect(p, 7, 3, 8, 4, WHITE); rect(p, 7, 6, 8, 12, WHITE); icons['help'] = p
p = canvas(); rect(p, 1, 4, 6, 5, YELLOW); rect(p, 1, 5, 14, 13, YELLOW); rect(p, 1, 13, 14, 13, DARK); icons['folder'] = p
p = canvas(); rect(p, 2, 2, 13, 13, BLUE); rect(p, 4, 2, 11, 6, WHITE); rect(p, 4, 9, 11, 13, GREY); icons['save'] = p
p = canvas(); [rect(p, 2, y, 13, y + 1, DARK) for y in (3, 7, 11)]; icons['menu_bars'] = p
p = canvas(32); disc(p, 15.5, 16, 13, YELLOW, DARK); rect(p, 14, 7, 17, 19, DARK); rect(p, 14, 22, 17, 25, DARK); icons['alerts32'] = p

out = ['#include "plugins/zonwarden/GeoAlertsIcons.h"', '', '// Drawn by icons/make_icons.py.', 'namespace GeoAlerts', '{',
       'namespace Icons', '{']
for name, pixels in icons.items():
    data = png(pixels, len(pixels), len(pixels))
    out.append('const unsigned char %s[] = {' % name)
    for i in range(0, len(data), 16):
        out.append('    ' + ', '.join('0x%02x' % b for b in data[i:i + 16]) + ',')
    out.append('};')
out += ['}', '}', '']
open('../GeoAlertsIcons.cpp', 'w').write('\n'.join(out))
hdr = ['#ifndef KORV_PLUGINS_ZONWARDEN_GEOALERTSICONS_H', '#define KORV_PLUGINS_ZONWARDEN_GEOALERTSICONS_H', '',
       '// PNG images of the alerts window (16 x 16; alerts32: 32 x 32).', 'namespace GeoAlerts', '{', 'namespace Icons', '{']
hdr += ['extern const unsigned char %s[];' % n for n in icons] + ['}', '}', '', '#endif', '']
open('../GeoAlertsIcons.h', 'w').write('\n'.join(hdr))
