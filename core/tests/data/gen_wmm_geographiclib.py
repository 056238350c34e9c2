#!/usr/bin/python3
"""Generates wmm_geographiclib.csv: declinations of the magnetic models carried
by korvCore, computed by an independent synthesis, GeographicLib's
MagneticField (Debian geographiclib-tools; 2.1.2 was used).

    /usr/bin/python3 core/tests/data/gen_wmm_geographiclib.py

GeographicLib ships no coefficient data, so this script writes GeographicLib
magnetic-model files (a "WMMF-2" metadata file and its binary ".wmm.cof" file,
one model plus its secular variation, Schmidt normalisation, radius 6371.2 km)
from the same NOAA .COF files that core/data/wmm/gen_wmm_coefficients.py
compiles into the library, in a temporary folder. What is checked is then the
synthesis and the tables, not the published numbers themselves.

Before writing anything, the script checks its WMM2020 files against NOAA's own
test values (wmm_2020_test_values.txt, all 100 points, declination within
0.01 degree), so a mistake in the conversion cannot pass unnoticed.

Rows:
- 24 seeded random points per epoch (2005, 2010, 2015, 2020) with dates in the
  epoch's five years, latitudes in [-89.9, 89.9] (uniform in sine),
  longitudes in [-180, 180), heights in [-1, 100] km, plus some up to 850 km;
- both geographic poles at each epoch (the special case of the synthesis);
- dates before 2005, evaluated with the WMM2005 model extrapolated back with
  its secular variation (what korvCore does for dates before its oldest
  epoch);
- 2025.0 with WMM2020 (the date that later dates are clamped to).

Columns: epoch (model year), decimal year, latitude (deg), longitude (deg),
height above the WGS-84 ellipsoid (m), declination (deg, positive east, 9
decimals as printed by MagneticField -p 8). Tolerance used by the test:
1e-8 degree (the largest difference seen was 4e-9 degree, the printed precision).
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
COF_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "data", "wmm"))
OUTPUT = os.path.join(HERE, "wmm_geographiclib.csv")
EPOCHS = [2005, 2010, 2015, 2020]
N = 12


def read_cof(year):
    path = os.path.join(COF_DIR, "WMM%d.COF" % year)
    rows = {}
    with open(path) as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        text = line.strip()
        if not text or set(text) == {"9"}:
            break
        n, m, g, h, dg, dh = text.split()
        rows[(int(n), int(m))] = (float(g), float(h), float(dg), float(dh))
    if len(rows) != 90:
        sys.exit("%s: %d coefficient lines" % (path, len(rows)))
    return rows


def write_model(directory, year):
    rows = read_cof(year)
    name = "korv%d" % year
    ident = ("KORV%d" % year)[:8].ljust(8, "X")
    with open(os.path.join(directory, name + ".wmm"), "w") as f:
        f.write("WMMF-2\n"
                "Name %s\n"
                "Description WMM%d converted from its WMM.COF file\n"
                "ReleaseDate 2000-01-01\n"
                "Radius 6371200\n"
                "NumModels 1\n"
                "NumConstants 0\n"
                "Epoch %d\n"
                "DeltaEpoch 5\n"
                "MinTime %d\n"
                "MaxTime %d\n"
                "MinHeight -1000\n"
                "MaxHeight 850000\n"
                "Normalization Schmidt\n"
                "ID %s\n" % (name, year, year, year, year + 5, ident))
    with open(os.path.join(directory, name + ".wmm.cof"), "wb") as f:
        f.write(ident.encode("ascii"))
        # main field, then secular variation; column-major (m outer, n inner)
        for ig, ih in ((0, 1), (2, 3)):
            cos_terms = [0.0 if n == 0 else rows[(n, m)][ig] for m in range(N + 1) for n in range(m, N + 1)]
            sin_terms = [rows[(n, m)][ih] for m in range(1, N + 1) for n in range(m, N + 1)]
            f.write(struct.pack("<ii", N, N))
            f.write(struct.pack("<%dd" % len(cos_terms), *cos_terms))
            f.write(struct.pack("<%dd" % len(sin_terms), *sin_terms))
    return name


def magnetic_field(directory, name, points):
    """points: (t, lat, lon, h_m) -> declinations in degrees"""
    text = "".join("%r %r %r %r\n" % p for p in points)
    result = subprocess.run(["MagneticField", "-d", directory, "-n", name, "-p", "8", "-T", "100"],
                            input=text, capture_output=True, text=True, check=True)
    lines = result.stdout.split("\n")
    lines = [l for l in lines if l.strip()]
    if len(lines) != len(points):
        sys.exit("MagneticField answered %d lines for %d points: %s" % (len(lines), len(points), result.stdout))
    return [float(l.split()[0]) for l in lines]


def check_against_noaa(directory, name):
    points = []
    expected = []
    with open(os.path.join(HERE, "wmm_2020_test_values.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            v = [float(x) for x in line.split()]
            points.append((v[0], v[2], v[3], v[1] * 1000.0))
            expected.append(v[4])
    got = magnetic_field(directory, name, points)
    worst = max(abs(g - e) for g, e in zip(got, expected))
    if len(points) != 100 or worst > 0.01:
        sys.exit("converted WMM2020 disagrees with NOAA's test values: %d points, worst %g deg" % (len(points), worst))
    print("converted WMM2020 matches NOAA's 100 test values, worst difference %.4f deg" % worst)


def main():
    rng = random.Random(20240611)
    rows = []
    with tempfile.TemporaryDirectory() as directory:
        names = {year: write_model(directory, year) for year in EPOCHS}
        check_against_noaa(directory, names[2020])
        for year in EPOCHS:
            points = []
            for i in range(24):
                t = round(year + rng.uniform(0.0, 5.0), 6)
                lat = round(math.degrees(math.asin(rng.uniform(-1.0, 1.0))), 6)
                lat = max(-89.9, min(89.9, lat))
                lon = round(rng.uniform(-180.0, 180.0), 6)
                h = round(rng.uniform(-1000.0, 100000.0) if i % 6 else rng.uniform(100000.0, 850000.0), 3)
                points.append((t, lat, lon, h))
            points += [(year + 1.5, 90.0, 0.0, 0.0), (year + 1.5, 90.0, 123.0, 5000.0),
                       (year + 3.25, -90.0, 0.0, 0.0), (year + 3.25, -90.0, -45.0, 20000.0)]
            if year == 2005:
                points += [(1980.0, 51.5, -0.1, 0.0), (1990.25, -33.9, 151.2, 100.0), (2004.9, 64.1, -21.9, 0.0),
                           (1970.5, 0.0, 0.0, 0.0)]
            if year == 2020:
                points += [(2025.0, 40.0, -105.0, 1600.0), (2025.0, -60.0, 140.0, 0.0)]
            for p, d in zip(points, magnetic_field(directory, names[year], points)):
                rows.append((year,) + p + (d,))
    with open(OUTPUT, "w") as f:
        f.write("# Declinations from GeographicLib MagneticField 2.1.2 (-p 8) over the WMM .COF files in\n")
        f.write("# core/data/wmm; generated by gen_wmm_geographiclib.py (see its notes). Tolerance 1e-8 deg.\n")
        f.write("epoch,year,lat_deg,lon_deg,height_m,declination_deg\n")
        for r in rows:
            f.write("%d,%r,%r,%r,%r,%.9f\n" % r)
    print("wrote %s (%d rows)" % (OUTPUT, len(rows)))


if __name__ == "__main__":
    main()
