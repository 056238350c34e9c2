#!/usr/bin/python3
"""Writes the bearing and bearing-line fixtures of the validation engine with
GeographicLib's command-line tools (Debian's geographiclib-tools):

    /usr/bin/python3 plugins/emitcheck/tests/data/gen_bearing_fixtures.py plugins/emitcheck/tests/data

bearing_fixtures.csv  lat1,lon1,lat2,lon2,azimuth
    Both points at altitude 0 on WGS-84, degrees. azimuth: the true azimuth in degrees
    (-180..180) from point 1 to point 2 in the east-north-up tangent plane at point 1:
    atan2(east, north) of `CartConvert -l lat1 lon1 0 -p 9` applied to point 2. The
    engine's sampled bearings agree within 1e-6 degrees.
line_fixtures.csv     lat1,lon1,azimuth,distance,lat2,lon2
    The point `distance` metres from point 1 along the geodesic of initial `azimuth`
    (degrees): `GeodSolve -p 9` (direct problem on WGS-84). Bearing lines are drawn
    with segment ends at 10 km steps and at the line's end: within 1 mm.
"""
import math
import subprocess
import sys


def cart_convert(lat0, lon0, lat, lon):
    out = subprocess.run(["CartConvert", "-l", repr(lat0), repr(lon0), "0", "-p", "9"],
                         input="%r %r 0\n" % (lat, lon), capture_output=True, text=True, check=True).stdout
    east, north, _ = (float(v) for v in out.split())
    return east, north


def geod_direct(lat, lon, azimuth, distance):
    out = subprocess.run(["GeodSolve", "-p", "9"], input="%r %r %r %r\n" % (lat, lon, azimuth, distance),
                         capture_output=True, text=True, check=True).stdout
    lat2, lon2, _ = (float(v) for v in out.split())
    return lat2, lon2


BEARING_PAIRS = [
    (0.0, 0.0, 0.0, 1.0),            # due east
    (0.0, 0.0, 1.0, 0.0),            # due north
    (0.0, 0.0, -0.0833333333333, 1.0),
    (0.0, 0.0, 0.0416666666667, 1.0),
    (45.0, 10.0, 45.5, 10.7),
    (-33.9, 18.4, -34.3, 18.1),
    (70.0, -20.0, 70.2, -19.0),
    (10.0, 179.9, 10.1, -179.9),     # across the date line
    (-60.0, -179.95, -60.3, 179.95),
    (30.0, 60.0, 29.0, 59.0),
    (0.0, 0.0, -0.1, 0.0017455),
    (0.0, 0.0, -0.1, -0.0017455),
]

LINE_STARTS = [
    (0.0, 0.0, 90.0),
    (0.0, 0.0, 0.0),
    (45.0, 10.0, 33.0),
    (-33.9, 18.4, -135.0),
    (70.0, -20.0, 250.0),
    (10.0, 179.9, 80.0),
]


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(target + "/bearing_fixtures.csv", "w") as f:
        f.write("lat1,lon1,lat2,lon2,azimuth\n")
        for lat1, lon1, lat2, lon2 in BEARING_PAIRS:
            east, north = cart_convert(lat1, lon1, lat2, lon2)
            f.write("%r,%r,%r,%r,%r\n" % (lat1, lon1, lat2, lon2, math.degrees(math.atan2(east, north))))
    with open(target + "/line_fixtures.csv", "w") as f:
        f.write("lat1,lon1,azimuth,distance,lat2,lon2\n")
        for lat1, lon1, azimuth in LINE_STARTS:
            for distance in [10000.0 * k for k in range(1, 10)] + [92600.0]:
                lat2, lon2 = geod_direct(lat1, lon1, azimuth, distance)
                f.write("%r,%r,%r,%r,%r,%r\n" % (lat1, lon1, azimuth, distance, lat2, lon2))


if __name__ == "__main__":
    main()
