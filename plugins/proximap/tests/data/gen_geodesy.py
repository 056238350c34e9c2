#!/usr/bin/python3
"""Generates the GeographicLib references of the smart range tool's geodesy tests.

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_geodesy.py
Writes
    fence_geodsolve.csv     platforms placed around references with GeodSolve (direct)
                            at 4000 m - 1 mm, 4000 m + 1 m and 1 to 200 km, and whether a
                            4000 m fence holds them
    geometry_geodsolve.csv  reference/platform pairs at altitude 0: GeodSolve -i distance
                            and azimuths, the elevation of the platform seen from the
                            reference and the azimuth of the reference seen from the
                            platform in their local east-north-up frames (CartConvert -l),
                            and the label point: CartConvert -l -r of the east-north-up
                            offset (half the distance along that azimuth and elevation)
                            from the platform

Angles in degrees, lengths in metres. The inputs are written exactly as given to the tools.
Tolerances of the tests: fence membership exact; distance 1 mm; azimuths 1e-4 degree (the
tool's bearings are those of the line of sight in the observer's local frame, within a few
1e-5 degree of the geodesic's at these distances and altitude 0); label point 1 mm.
"""
import math
import subprocess
import sys

RANGE = 4000.0


def run(tool, args, line):
    out = subprocess.run([tool] + args, input=line + "\n", capture_output=True, text=True,
                         check=True).stdout.split()
    if len(out) != 3:
        sys.exit("%s %s failed on %r: %r" % (tool, args, line, out))
    return [float(v) for v in out]


def direct(lat, lon, azimuth, distance):
    lat2, lon2, _ = run("GeodSolve", ["-p", "12"], "%r %r %r %r" % (lat, lon, azimuth, distance))
    return lat2, lon2


def inverse(lat1, lon1, lat2, lon2):
    azi1, azi2, s12 = run("GeodSolve", ["-i", "-p", "12"], "%r %r %r %r" % (lat1, lon1, lat2, lon2))
    return s12, azi1, azi2


def enu(origin, point):
    return run("CartConvert", ["-l", repr(origin[0]), repr(origin[1]), "0", "-p", "12"],
               "%r %r 0" % (point[0], point[1]))


def from_enu(origin, offset):
    return run("CartConvert", ["-l", repr(origin[0]), repr(origin[1]), "0", "-r", "-p", "12"],
               "%r %r %r" % tuple(offset))


def version():
    return subprocess.run(["GeodSolve", "--version"], capture_output=True, text=True,
                          check=True).stdout.strip()


REFERENCES = [
    ("mid-latitude", 45.0, -75.0),
    ("equator", 0.0, 0.0),
    ("near the north pole", 89.95, 30.0),
    ("near the south pole", -89.9, -120.0),
    ("antimeridian", 10.0, 179.99),
    ("antimeridian west", -35.0, -179.98),
]


def fence_rows():
    rows = []
    for name, lat, lon in REFERENCES:
        for azimuth in (0.0, 73.0, 180.0, 251.0, 330.0):
            for distance in (RANGE - 0.001, RANGE + 1.0):
                lat2, lon2 = direct(lat, lon, azimuth, distance)
                rows.append((name, lat, lon, azimuth, distance, lat2, lon2, int(distance <= RANGE)))
        for azimuth, distance in ((45.0, 1000.0), (135.0, 20000.0), (300.0, 200000.0)):
            lat2, lon2 = direct(lat, lon, azimuth, distance)
            rows.append((name, lat, lon, azimuth, distance, lat2, lon2, int(distance <= RANGE)))
    return rows


def geometry_rows():
    rows = []
    for name, lat, lon in REFERENCES:
        for azimuth, distance in ((10.0, 1000.0), (100.0, 15000.0), (200.0, 60000.0), (290.0, 200000.0)):
            plat = direct(lat, lon, azimuth, distance)
            s12, azi1, azi2 = inverse(lat, lon, plat[0], plat[1])
            e, n, u = enu((lat, lon), plat)
            elevation = math.degrees(math.atan2(u, math.hypot(e, n)))
            e2, n2, _ = enu(plat, (lat, lon))
            to_reference = math.degrees(math.atan2(e2, n2)) % 360.0
            half = s12 / 2.0
            el = math.radians(elevation)
            az = math.radians(to_reference)
            offset = (half * math.sin(az) * math.cos(el), half * math.cos(az) * math.cos(el), half * math.sin(el))
            label_lat, label_lon, _ = from_enu(plat, offset)
            rows.append((name, lat, lon, plat[0], plat[1], s12, azi1 % 360.0, (azi2 + 180.0) % 360.0, elevation,
                         to_reference, label_lat, label_lon))
    return rows


def main():
    source = version()
    with open("fence_geodsolve.csv", "w") as f:
        f.write("# Platforms around references for a 4000 m fence.\n")
        f.write("# Source: %s; made by gen_geodesy.py in this folder.\n" % source)
        f.write("# Command: GeodSolve -p 12 with input 'lat lon azimuth distance'; degrees and metres.\n")
        f.write("# inside: 1 when distance <= 4000 m (exact).\n")
        f.write("case,ref_lat,ref_lon,azimuth,distance_m,lat,lon,inside\n")
        for r in fence_rows():
            f.write("%s,%r,%r,%r,%r,%r,%r,%d\n" % r)
    with open("geometry_geodsolve.csv", "w") as f:
        f.write("# Reference/platform pairs at altitude 0.\n")
        f.write("# Source: %s; made by gen_geodesy.py in this folder.\n" % source)
        f.write("# distance_m, azimuth_from_deg (at the reference), azimuth_to_deg (at the platform, towards the\n")
        f.write("#   reference): GeodSolve -i -p 12; tolerance 1 mm and 1e-4 degree.\n")
        f.write("# elevation_deg: of the platform in the reference's east-north-up frame; enu_to_deg: azimuth of\n")
        f.write("#   the reference in the platform's frame (CartConvert -l lat lon 0 -p 12).\n")
        f.write("# label_lat, label_lon: CartConvert -l <platform> 0 -r -p 12 of the offset of half the distance\n")
        f.write("#   along enu_to_deg and elevation_deg; tolerance 1 mm.\n")
        f.write("case,ref_lat,ref_lon,lat,lon,distance_m,azimuth_from_deg,azimuth_to_deg,elevation_deg,"
                "enu_to_deg,label_lat,label_lon\n")
        for r in geometry_rows():
            f.write("%s,%r,%r,%r,%r,%r,%r,%r,%r,%r,%r,%r\n" % r)


if __name__ == "__main__":
    main()
