#!/usr/bin/python3
"""Generates wmm_geographiclib.csv: declinations of the newer magnetic models
carried by korvCore (2005 to 2020), computed by an independent synthesis,
GeographicLib's MagneticField (Debian geographiclib-tools; 2.1.2 was used).
The older models (1985 to 2000) and dates before 1985 have their own fixture,
wmm_synthesis.csv (gen_wmm_synthesis.py).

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
- 2025.0 with WMM2020 (the date that later dates are clamped to).

A second file, wmm_geographiclib_poles.csv, holds the regions where the
declination is ill-conditioned, at mid-epoch and on the ground: rings of
0.001 to 1 degree around each magnetic dip pole (located by the script as
the place where MagneticField's horizontal intensity vanishes), and
latitudes 90 - 1e-8 to 90 - 1 degree at six longitudes around each
geographic pole, on the ground and at 400 km. Their tolerances are larger; MagneticVariance.h states them.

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
OUTPUT_REGIONS = os.path.join(HERE, "wmm_geographiclib_poles.csv")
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


def horizontal_intensity(directory, name, points):
    """points: (t, lat, lon, h_m) -> horizontal intensities in nT"""
    text = "".join("%r %r %r %r\n" % p for p in points)
    result = subprocess.run(["MagneticField", "-d", directory, "-n", name, "-p", "8", "-T", "100"],
                            input=text, capture_output=True, text=True, check=True)
    lines = [l for l in result.stdout.split("\n") if l.strip()]
    return [float(l.split()[2]) for l in lines]


def dip_pole(directory, name, t, lat, lon):
    """Where the horizontal intensity vanishes at the ground near (lat, lon), by a shrinking grid."""
    step = 2.0
    for _ in range(12):
        grid = [(t, lat + i * step, lon + j * step / max(0.05, math.cos(math.radians(lat))), 0.0)
                for i in range(-4, 5) for j in range(-4, 5) if abs(lat + i * step) < 90.0]
        values = horizontal_intensity(directory, name, grid)
        best = min(range(len(grid)), key=lambda k: values[k])
        lat, lon = grid[best][1], grid[best][2]
        step /= 3.0
    return lat, lon


def region_points(directory, name, year):
    """Points near the two magnetic dip poles (region 1) and the two geographic poles (region 2)."""
    t = year + 2.5
    points = []
    for lat0, lon0 in ((-64.0, 137.0), (85.0, 160.0)):
        plat, plon = dip_pole(directory, name, t, lat0, lon0)
        for d in (0.001, 0.003, 0.01, 0.03, 0.1, 0.3, 1.0):
            for k in range(8):
                b = math.radians(45.0 * k + 10.0)
                lat = plat + d * math.cos(b)
                lon = plon + d * math.sin(b) / math.cos(math.radians(plat))
                points.append((1, d, (t, round(lat, 9), round(lon, 9), 0.0)))
    for sign in (1.0, -1.0):
        for d in (1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.1, 1.0):
            for lon in (-170.0, -100.0, -35.0, 20.0, 75.0, 140.0):
                for h in (0.0, 400000.0):
                    points.append((2, d, (t, sign * (90.0 - d), lon, h)))
    return points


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
    region_rows = []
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
            if year == 2020:
                points += [(2025.0, 40.0, -105.0, 1600.0), (2025.0, -60.0, 140.0, 0.0)]
            for p, d in zip(points, magnetic_field(directory, names[year], points)):
                rows.append((year,) + p + (d,))
            labelled = region_points(directory, names[year], year)
            declinations = magnetic_field(directory, names[year], [p for _, _, p in labelled])
            for (region, distance, p), d in zip(labelled, declinations):
                region_rows.append((year, region, distance) + p + (d,))
    with open(OUTPUT, "w") as f:
        f.write("# Declinations from GeographicLib MagneticField 2.1.2 (-p 8) over the WMM .COF files in\n")
        f.write("# core/data/wmm; generated by gen_wmm_geographiclib.py (see its notes). Tolerance 1e-8 deg.\n")
        f.write("epoch,year,lat_deg,lon_deg,height_m,declination_deg\n")
        for r in rows:
            f.write("%d,%r,%r,%r,%r,%.9f\n" % r)
    print("wrote %s (%d rows)" % (OUTPUT, len(rows)))
    with open(OUTPUT_REGIONS, "w") as f:
        f.write("# Declinations from GeographicLib MagneticField 2.1.2 (-p 8) over the WMM .COF files in\n")
        f.write("# core/data/wmm near the poles; generated by gen_wmm_geographiclib.py (see its notes).\n")
        f.write("# region 1: within 1 degree of a magnetic dip pole (found by the script where MagneticField's\n")
        f.write("#   horizontal intensity vanishes at the ground, mid-epoch); region 2: within 1 degree of a\n")
        f.write("#   geographic pole; pole_distance_deg: distance from that pole (degrees of arc).\n")
        f.write("# Tolerances per region and distance: see MagneticVariance.h.\n")
        f.write("epoch,region,pole_distance_deg,year,lat_deg,lon_deg,height_m,declination_deg\n")
        for r in region_rows:
            f.write("%d,%d,%r,%r,%r,%r,%r,%.9f\n" % r)
    print("wrote %s (%d rows)" % (OUTPUT_REGIONS, len(region_rows)))


if __name__ == "__main__":
    main()
