#!/usr/bin/python3
"""Generates mgrs_geoconvert.csv, the reference table of the MGRS reader tests.

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_mgrs_geoconvert.py > mgrs_geoconvert.csv

For each pseudo-random WGS-84 position (fixed seed) GeoConvert writes the
MGRS text at 0.1 mm resolution (-m -p 4, nine digits per half). The same text
is then read back by GeoConvert with -n, so that it names the south-west
corner of its 0.1 mm square (the convention of the reader under test; without
-n GeoConvert answers the square's centre), once as latitude/longitude and
once as UTM/UPS.

Positions: uniform over the UTM latitudes -80..84, extra samples in the
irregular zones of southern Norway (32V) and Svalbard (31X..37X) and near
zone and band edges, and samples in both polar caps (UPS, letters A B Y Z).
"""
import random
import subprocess
import sys

SEED = 20240613


def geoconvert(args, lines):
    out = subprocess.run(["GeoConvert"] + args, input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=True).stdout.splitlines()
    if len(out) != len(lines):
        sys.exit("GeoConvert returned %d lines for %d" % (len(out), len(lines)))
    for inp, res in zip(lines, out):
        if res.startswith("ERROR"):
            sys.exit("GeoConvert failed on %r: %s" % (inp, res))
    return out


def positions(rng):
    pts = []
    for _ in range(2200):
        pts.append((rng.uniform(-80.0, 84.0), rng.uniform(-180.0, 180.0)))
    for _ in range(150):  # southern Norway, widened zone 32V and narrowed 31V
        pts.append((rng.uniform(56.0, 64.0), rng.uniform(0.0, 12.0)))
    for _ in range(150):  # Svalbard, zones 31X 33X 35X 37X
        pts.append((rng.uniform(72.0, 84.0), rng.uniform(0.0, 42.0)))
    for _ in range(150):  # near zone edges (within 0.01 deg of a multiple of 6)
        lon = rng.randrange(-180, 180, 6) + rng.uniform(-0.01, 0.01)
        lon = max(-179.999999, min(179.999999, lon))
        pts.append((rng.uniform(-80.0, 84.0), lon))
    for _ in range(150):  # near band edges (within 0.01 deg of a multiple of 8)
        lat = rng.randrange(-80, 81, 8) + rng.uniform(0.0, 0.01) * rng.choice((-1, 1))
        lat = max(-79.999999, min(83.999999, lat))
        pts.append((lat, rng.uniform(-180.0, 180.0)))
    for _ in range(200):  # north polar cap
        pts.append((rng.uniform(84.0, 89.9999), rng.uniform(-180.0, 180.0)))
    for _ in range(200):  # south polar cap
        pts.append((rng.uniform(-89.9999, -80.0), rng.uniform(-180.0, 180.0)))
    return pts


def main():
    rng = random.Random(SEED)
    pts = positions(rng)
    geo = ["%.12f %.12f" % p for p in pts]
    mgrs = geoconvert(["-m", "-p", "4"], geo)
    corner_geo = geoconvert(["-n", "-g", "-p", "9"], mgrs)
    corner_utm = geoconvert(["-n", "-u", "-p", "6"], mgrs)
    version = subprocess.run(["GeoConvert", "--version"], capture_output=True,
                             text=True).stdout.strip()

    print("# MGRS texts and their south-west corners computed by GeographicLib.")
    print("# tool: %s" % version)
    print("# script: gen_mgrs_geoconvert.py (seed %d), commands:" % SEED)
    print("#   GeoConvert -m -p 4          (lat lon -> mgrs, 0.1 mm squares)")
    print("#   GeoConvert -n -g -p 9       (mgrs -> corner lat_deg lon_deg)")
    print("#   GeoConvert -n -u -p 6       (mgrs -> corner zone easting_m northing_m)")
    print("# columns: mgrs; lat_deg, lon_deg (degrees, 14 decimals); zone (1-60, 0 = UPS);")
    print("#   hemisphere (n/s); easting_m, northing_m (metres, 6 decimals, UTM or UPS)")
    print("# tolerances used by the tests: 1 mm on the ground for lat/lon, 1e-6 m for easting/northing")
    print("mgrs,lat_deg,lon_deg,zone,hemisphere,easting_m,northing_m")
    for m, g, u in zip(mgrs, corner_geo, corner_utm):
        lat, lon = g.split()
        zh, east, north = u.split()
        zone = zh[:-1] or "0"
        hemi = zh[-1]
        print("%s,%s,%s,%s,%s,%s,%s" % (m, lat, lon, zone, hemi, east, north))


if __name__ == "__main__":
    main()
