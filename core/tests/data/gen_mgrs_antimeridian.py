#!/usr/bin/python3
"""Generates mgrs_antimeridian.csv: MGRS texts of squares that straddle the 180 degree
meridian, written in zone 1 for points west of it or in zone 60 for points east of it,
with the south-west corners that GeographicLib reads from them (longitude wrapped into
(-180, 180]).

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_mgrs_antimeridian.py > mgrs_antimeridian.csv

Texts: "01TBM62" (10 km square) and, for the positions below, GeoConvert -m -z ZONE -p P
(the zone forced across the meridian; P = 0 gives 1 m digits, -3 gives 10 km); corners by
GeoConvert -n -g -p 9 (corner of the square, not its centre). Tolerance used by the test:
1 mm on the ground.
"""
import subprocess
import sys

# latitude, longitude (deg), forced zone, GeoConvert precision
POSITIONS = [
    (46.2, 179.9, 1, 0),      # north, zone 1, west of the meridian
    (60.5, 179.7, 1, -1),
    (5.3, 179.99, 1, 0),
    (-46.2, 179.8, 1, 0),     # south, zone 1
    (-70.2, 179.5, 1, -2),
    (46.2, -179.8, 60, 0),    # north, zone 60, east of the meridian
    (10.3, -179.99, 60, -1),
    (-46.2, -179.8, 60, 0),   # south, zone 60
    (-60.5, -179.7, 60, 0),
    (-10.3, -179.99, 60, -2),
]


def geoconvert(args, line):
    out = subprocess.run(["GeoConvert"] + args, input=line + "\n", capture_output=True, text=True,
                         check=True).stdout.strip()
    if not out or out.startswith("ERROR"):
        sys.exit("GeoConvert %s failed on %r: %s" % (args, line, out))
    return out


def main():
    version = subprocess.run(["GeoConvert", "--version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    texts = ["01TBM62"]
    for lat, lon, zone, precision in POSITIONS:
        texts.append(geoconvert(["-m", "-z", str(zone), "-p", str(precision)], "%r %r" % (lat, lon)))
    print("# MGRS squares across the 180 degree meridian and their south-west corners.")
    print("# tool: %s; script: gen_mgrs_antimeridian.py" % version)
    print("# commands: GeoConvert -m -z ZONE -p P (position -> text), GeoConvert -n -g -p 9 (text -> corner)")
    print("# columns: mgrs; lat_deg, lon_deg of the corner (degrees, longitude in (-180, 180]); tolerance 1 mm")
    print("mgrs,lat_deg,lon_deg")
    for text in texts:
        lat, lon = geoconvert(["-n", "-g", "-p", "9"], text).split()
        print("%s,%s,%s" % (text, lat, lon))


if __name__ == "__main__":
    main()
