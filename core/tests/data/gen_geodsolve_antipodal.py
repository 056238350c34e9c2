#!/usr/bin/python3
"""Generates geodsolve_antipodal.csv, the reference table of the geodesic inverse near
the antipode and of the long geodesics (10,000-20,000 km) just outside that region.

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_geodsolve_antipodal.py > geodsolve_antipodal.csv

Sodano's closed form breaks down near the antipode of point 1; there korvCore answers
GeographicLib's geodesic (the region is chosen from sodano_antipode_error_map.txt: point 2
within 10 degrees of arc of the antipode). Rows:
- region 1: point 2 within 8 degrees of great-circle arc of the antipode (well inside): both hemispheres, both
  sides of the antimeridian, altitudes 0 and 10 km, the two reported pairs
  (10, 0) -> (-10.1, 179.9) and (45, 0) -> (-44, 179), pairs within 0.001 degree of the
  antipode, exact antipodes off the equator; tolerance 1 mm and 1e-9 rad;
- region 0: point 2 between 12 and 60 degrees from the antipode (outside, so the closed
  form answers), geodesics of 10,000 km or more; tolerance 1e-6 of the distance.
The ellipsoid is WGS-84 enlarged by h: GeodSolve -e (6378137 + h) 1/298.257223563.
"""
import math
import random
import subprocess
import sys

SEED = 20261217
A = 6378137.0


def geodsolve(h, line):
    out = subprocess.run(["GeodSolve", "-i", "-p", "12", "-e", repr(A + h), "1/298.257223563"],
                         input=line + "\n", capture_output=True, text=True, check=True).stdout.split()
    if len(out) != 3:
        sys.exit("GeodSolve failed on %r: %r" % (line, out))
    return out


def wrap(lon):
    lon = math.fmod(lon + 180.0, 360.0)
    if lon < 0:
        lon += 360.0
    return lon - 180.0


def offset(lat1, lon1, r, th):
    """Point r degrees of great-circle arc from the antipode of (lat1, lon1), bearing th (rad)."""
    phi0, lam0, d = math.radians(-lat1), math.radians(lon1 + 180.0), math.radians(r)
    phi = math.asin(math.sin(phi0) * math.cos(d) + math.cos(phi0) * math.sin(d) * math.cos(th))
    lam = lam0 + math.atan2(math.sin(th) * math.sin(d) * math.cos(phi0),
                            math.cos(d) - math.sin(phi0) * math.sin(phi))
    return math.degrees(phi), wrap(math.degrees(lam))


def cases(rng):
    rows = [
        (10.0, 0.0, -10.1, 179.9, 0.0, 1),       # reported: Sodano 21.5 km short
        (45.0, 0.0, -44.0, 179.0, 0.0, 1),       # reported: Sodano 81 m off
        (45.0, 0.0, -44.0, 179.0, 10000.0, 1),
        (-30.0, 20.0, 30.0005, -159.9995, 0.0, 1),  # within 0.001 deg of the antipode
        (60.0, -100.0, -59.9996, 80.0007, 10000.0, 1),
        (0.5, 0.0, -0.5, 179.9992, 0.0, 1),
        (40.0, 10.0, -40.0, -170.0, 0.0, 1),     # exact antipode off the equator
        (-70.0, 170.0, 70.0, -10.0, 10000.0, 1),
        (20.0, 175.0, -20.3, -4.8, 0.0, 1),      # point 1 east of the antimeridian
        (-15.0, -178.0, 15.2, 2.1, 10000.0, 1),  # point 1 west of it
        (5.0, 179.5, -4.0, -1.0, 0.0, 1),        # point 2 crosses the antimeridian's antipode
    ]
    for _ in range(40):
        lat1 = math.degrees(math.asin(rng.uniform(-0.98, 0.98)))
        lon1 = rng.uniform(-180.0, 180.0)
        r = 10.0 ** rng.uniform(-3.0, math.log10(8.0))
        th = rng.uniform(0.0, 2.0 * math.pi)
        lat2, lon2 = offset(lat1, lon1, r, th)
        if abs(lat2) < 89.0:
            rows.append((round(lat1, 9), round(lon1, 9), round(lat2, 9), round(lon2, 9),
                         rng.choice((0.0, 10000.0)), 1))
    for _ in range(40):
        lat1 = math.degrees(math.asin(rng.uniform(-0.98, 0.98)))
        lon1 = rng.uniform(-180.0, 180.0)
        r = rng.uniform(12.0, 60.0)
        th = rng.uniform(0.0, 2.0 * math.pi)
        lat2, lon2 = offset(lat1, lon1, r, th)
        if abs(lat2) < 89.0:
            rows.append((round(lat1, 9), round(lon1, 9), round(lat2, 9), round(lon2, 9),
                         rng.choice((0.0, 10000.0)), 0))
    return rows


def main():
    rng = random.Random(SEED)
    version = subprocess.run(["GeodSolve", "--version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    print("# Geodesic inverse problem near the antipode and just outside, on WGS-84 enlarged by h_m.")
    print("# Source: %s" % version)
    print("# Made by gen_geodsolve_antipodal.py in this folder (seed %d); GeodSolve -i -p 12 -e (6378137 + h_m)" % SEED)
    print("#   1/298.257223563 with input 'lat1 lon1 lat2 lon2'. Angles in degrees, lengths in metres.")
    print("# region: 1 inside the antipodal region (tolerance 1 mm, 1e-9 rad), 0 outside with s12 >= 10,000 km")
    print("#   (tolerance 1e-6 of s12). azi2 is the direction of travel at point 2.")
    print("lat1,lon1,lat2,lon2,h_m,region,s12_m,azi1_deg,azi2_deg")
    for lat1, lon1, lat2, lon2, h, region in cases(rng):
        line = "%r %r %r %r" % (lat1, lon1, lat2, lon2)
        azi1, azi2, s12 = geodsolve(h, line)
        if region == 0 and float(s12) < 1e7:
            continue
        print("%r,%r,%r,%r,%.3f,%d,%s,%s,%s" % (lat1, lon1, lat2, lon2, h, region, s12, azi1, azi2))


if __name__ == "__main__":
    main()
