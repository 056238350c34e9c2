#!/usr/bin/python3
"""Generates ecef_points.csv, the reference of the data collector's ECEF conversion.

Run once from this folder:  /usr/bin/python3 make_ecef_points.py
Needs CartConvert (Debian package geographiclib-tools). ECEF positions (metres) go
in exactly as written to the CSV; CartConvert -r answers the WGS-84 geodetic
latitude, longitude (degrees) and height (metres).
"""
import random
import subprocess

RNG = random.Random(20250301)


def cartconvert_reverse(rows):
    text = "".join("%s %s %s\n" % r for r in rows)
    out = subprocess.run(["CartConvert", "-r", "-p", "9"], input=text, capture_output=True, text=True,
                         check=True).stdout
    return [line.split() for line in out.strip().split("\n")]


def version():
    return subprocess.run(["CartConvert", "--version"], capture_output=True, text=True, check=True).stdout.strip()


rows = [("6378137.000", "0.000", "0.000"),          # equator, prime meridian
        ("0.000", "0.000", "6356752.314"),          # north pole
        ("-2694044.411", "-4266368.805", "3888310.625"),
        ("4517590.879", "832485.832", "4487348.409")]
for _ in range(12):
    # Positions from the ground to low orbit, anywhere on the earth.
    r = RNG.uniform(6360000.0, 7000000.0)
    x, y, z = (RNG.gauss(0.0, 1.0) for _ in range(3))
    n = (x * x + y * y + z * z) ** 0.5
    rows.append(tuple("%.3f" % (r * c / n) for c in (x, y, z)))
geodetic = cartconvert_reverse(rows)
with open("ecef_points.csv", "w") as f:
    f.write("# ECEF positions and their WGS-84 geodetic coordinates.\n")
    f.write("# Source: %s, command: CartConvert -r -p 9; made by make_ecef_points.py.\n" % version())
    f.write("# Columns: x_m, y_m, z_m (input); lat_deg, lon_deg, h_m (CartConvert).\n")
    f.write("# Tests: latitude and longitude within 1e-9 rad, height within 1 mm.\n")
    for r, g in zip(rows, geodetic):
        f.write(",".join(list(r) + g) + "\n")
