#!/usr/bin/python3
"""Generates the CartConvert reference fixtures of the coordinate converter tests.

Run once from this folder:  /usr/bin/python3 gen_cartconvert.py
Needs CartConvert (Debian package geographiclib-tools). Writes
  cartconvert_geocentric.csv  geodetic <-> ECEF (WGS-84)
  cartconvert_xeast.csv       geodetic -> local east/north/up at an origin (X-East)
The inputs are written to the CSV exactly as they were given to CartConvert.
"""
import random
import subprocess

RNG = random.Random(20240917)
PRECISION = "9"  # CartConvert -p 9: metres with 9 decimals, degrees with 14


def cartconvert(args, rows):
    text = "".join("%s %s %s\n" % r for r in rows)
    out = subprocess.run(["CartConvert", "-p", PRECISION] + args, input=text,
                         capture_output=True, text=True, check=True).stdout
    return [line.split() for line in out.strip().split("\n")]


def version():
    return subprocess.run(["CartConvert", "--version"], capture_output=True,
                          text=True, check=True).stdout.strip()


def fmt(v, decimals):
    return ("%%.%df" % decimals) % v


def geocentric():
    rows = []
    # Edge rows: poles, equator, antimeridian, the ends of the altitude range
    for lat, lon, h in [(90, 0, 0), (-90, 0, 0), (0, 0, 0), (0, 180, 0), (0, -90, 0),
                        (89.9995, 45, 100), (-45, -179.9999, -10000), (30, 60, 40000000),
                        (0, 90, 621863)]:
        rows.append((fmt(lat, 10), fmt(lon, 10), fmt(h, 4)))
    # Random rows: uniform on the sphere's latitude band, heights over -10 km .. 40,000 km
    bands = [(-10000.0, 0.0), (0.0, 20000.0), (20000.0, 2000000.0), (2000000.0, 40000000.0)]
    for lo, hi in bands:
        for _ in range(40):
            lat = RNG.uniform(-90.0, 90.0)
            lon = RNG.uniform(-180.0, 180.0)
            h = RNG.uniform(lo, hi)
            rows.append((fmt(lat, 10), fmt(lon, 10), fmt(h, 4)))
    xyz = cartconvert([], rows)
    with open("cartconvert_geocentric.csv", "w") as f:
        f.write("# Geodetic (WGS-84) and geocentric ECEF positions.\n")
        f.write("# Source: %s, command: CartConvert -p %s (geodetic in, ECEF out)\n" % (version(), PRECISION))
        f.write("# Made by gen_cartconvert.py in this folder; inputs as given to CartConvert.\n")
        f.write("# Columns: lat_deg, lon_deg, h_m (input); x_m, y_m, z_m (CartConvert, printed to 1e-9 m).\n")
        f.write("# Tests: ECEF from geodetic within 1e-7 m per axis; geodetic from ECEF within\n")
        f.write("#   3e-11 rad in latitude, 1e-13 rad in longitude and 4e-8 m in height.\n")
        f.write("lat_deg,lon_deg,h_m,x_m,y_m,z_m\n")
        for r, c in zip(rows, xyz):
            f.write(",".join(list(r) + c) + "\n")


def xeast():
    origins = [(0.0, 0.0, 0.0), (38.8977, -77.0365, 50.0), (-33.8688, 151.2093, 120.0),
               (89.9995, 10.0, 0.0), (-60.0, 179.9, 2000.0), (21.3, -157.8, -30.0)]
    with open("cartconvert_xeast.csv", "w") as f:
        f.write("# Geodetic (WGS-84) positions in the local tangent plane (x east, y north, z up)\n")
        f.write("# at an origin: the X-East system of the coordinate converter.\n")
        f.write("# Source: %s, command: CartConvert -p %s -l lat0 lon0 h0\n" % (version(), PRECISION))
        f.write("# Made by gen_cartconvert.py in this folder; inputs as given to CartConvert.\n")
        f.write("# Columns: lat0_deg, lon0_deg, h0_m (origin); lat_deg, lon_deg, h_m (point);\n")
        f.write("#   x_m, y_m, z_m (CartConvert, printed to 1e-9 m).\n")
        f.write("# Tests: X-East from geodetic within 1e-6 m per axis, and back within 1e-6 m.\n")
        f.write("lat0_deg,lon0_deg,h0_m,lat_deg,lon_deg,h_m,x_m,y_m,z_m\n")
        for lat0, lon0, h0 in origins:
            rows = [(fmt(lat0, 10), fmt(lon0, 10), fmt(h0, 4))]  # the origin itself
            for _ in range(8):
                # points within a few hundred kilometres, and a few far away
                lat = max(-90.0, min(90.0, lat0 + RNG.uniform(-3.0, 3.0)))
                lon = lon0 + RNG.uniform(-3.0, 3.0)
                lon = (lon + 180.0) % 360.0 - 180.0
                h = h0 + RNG.uniform(-5000.0, 20000.0)
                rows.append((fmt(lat, 10), fmt(lon, 10), fmt(h, 4)))
            for _ in range(2):
                rows.append((fmt(RNG.uniform(-90.0, 90.0), 10), fmt(RNG.uniform(-180.0, 180.0), 10),
                             fmt(RNG.uniform(0.0, 1000000.0), 4)))
            xyz = cartconvert(["-l", fmt(lat0, 10), fmt(lon0, 10), fmt(h0, 4)], rows)
            for r, c in zip(rows, xyz):
                f.write(",".join([fmt(lat0, 10), fmt(lon0, 10), fmt(h0, 4)] + list(r) + c) + "\n")


if __name__ == "__main__":
    geocentric()
    xeast()
