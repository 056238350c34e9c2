#!/usr/bin/python3
"""Generates the GeographicLib reference of the range data tool's geodesy test.

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_pairs.py > pairs_geodsolve.csv
Each row places an end point with GeodSolve (direct, -p 12) from a begin point at a
given azimuth and distance (1 to 200 km, several latitudes, across the antimeridian),
then gives GeodSolve -i's ground distance (metres) and forward azimuth (degrees,
0 to 360) between them. Both points at altitude 0 above the WGS-84 ellipsoid.
Tolerances of the test: distance 1 mm; azimuth 1e-4 degree (the host's true azimuth is
the line of sight in the begin point's east-north-up frame, within a few 1e-5 degree
of the geodesic's at these distances and altitude 0).
"""
import subprocess

CASES = [
    # lat1, lon1, azimuth, distance
    (0.0, 0.0, 45.0, 1000.0),
    (10.0, 20.0, 300.0, 12345.678),
    (-33.5, 151.2, 170.0, 200000.0),
    (60.0, -150.0, 90.0, 50000.0),
    (51.5, 179.9, 80.0, 25000.0),
    (-70.0, 10.0, 225.0, 150000.0),
    (85.0, 45.0, 10.0, 100000.0),
]


def run(args, line):
    out = subprocess.run(["GeodSolve"] + args, input=line + "\n", capture_output=True, text=True,
                         check=True).stdout.split()
    return [float(v) for v in out]


print("# GeodSolve (geographiclib-tools), see gen_pairs.py; degrees and metres")
print("lat1,lon1,lat2,lon2,distance,azimuth")
for lat1, lon1, az, s in CASES:
    lat2, lon2, _ = run(["-p", "12"], "%r %r %r %r" % (lat1, lon1, az, s))
    azi1, _, s12 = run(["-i", "-p", "12"], "%r %r %r %r" % (lat1, lon1, lat2, lon2))
    print("%r,%r,%r,%r,%.6f,%.10f" % (lat1, lon1, lat2, lon2, s12, azi1 % 360.0))
