#!/usr/bin/python3
"""Generates the GeodSolve reference tables of the Sodano geodesic tests.

Run once from this folder (needs Debian's geographiclib-tools):
    /usr/bin/python3 gen_geodsolve.py
Writes
    geodsolve_inverse.csv   GeodSolve -i: two points -> distance and azimuths
    geodsolve_direct.csv    GeodSolve:    point, azimuth, distance -> end point
    geodsolve_drcr.csv      targets at a known down-range and cross-range from a heading line

The Sodano solutions under test work on the WGS-84 ellipsoid enlarged by an
altitude h: both semi-axes grow in the ratio of a, so the flattening stays
1/298.257223563. Each row therefore names its h, and GeodSolve is run on the
ellipsoid -e (6378137 + h) 1/298.257223563.

Cases (fixed seed): pseudo-random starts and azimuths with distances spread
evenly in log10 from 1 m to 10,000 km (the range the method is meant for),
altitudes 0 or in [-400 m, 40 km], plus hand-picked rows: along the equator,
along a meridian, across the +-180 meridian, starts near a pole, a point on
the pole, and the largest distance. The inputs are written to the CSV exactly
as they were given to GeodSolve; angles in degrees, lengths in metres.
"""
import random
import subprocess
import sys

SEED = 20240921
FLATTENING = "1/298.257223563"
A = 6378137.0
PRECISION = "12"  # GeodSolve -p 12: metres to 1e-12, degrees to 1e-17


def geodsolve(extra, h, line):
    out = subprocess.run(["GeodSolve", "-p", PRECISION, "-e", repr(A + h), FLATTENING] + extra,
                         input=line + "\n", capture_output=True, text=True, check=True).stdout.split()
    if len(out) != 3:
        sys.exit("GeodSolve %s failed on %r: %r" % (extra, line, out))
    return out


def version():
    return subprocess.run(["GeodSolve", "--version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def num(v):
    return "%.12f" % v


def alt(h):
    return "%.3f" % h


def cases(rng):
    rows = []
    for _ in range(300):
        h = 0.0 if rng.random() < 0.5 else float(alt(rng.uniform(-400.0, 40000.0)))
        rows.append((rng.uniform(-89.0, 89.0), rng.uniform(-180.0, 180.0), rng.uniform(-180.0, 180.0),
                     10.0 ** rng.uniform(0.0, 7.0), h))
    rows += [
        (0.0, 0.0, 90.0, 1000000.0, 0.0),          # along the equator
        (0.0, 10.0, -90.0, 5000000.0, 0.0),
        (10.0, 20.0, 0.0, 2000000.0, 0.0),         # along a meridian, north
        (-30.0, -60.0, 180.0, 3000000.0, 1000.0),  # along a meridian, south
        (45.0, 179.5, 80.0, 200000.0, 0.0),        # across the 180 meridian eastward
        (-20.0, -179.9, -100.0, 50000.0, 0.0),     # and westward
        (89.9, 0.0, 45.0, 100000.0, 0.0),          # near the north pole
        (-89.5, 120.0, 170.0, 800000.0, 0.0),      # near the south pole
        (30.0, 40.0, 135.0, 10000000.0, 0.0),      # largest distance
        (-60.0, 100.0, -20.0, 10000000.0, 25000.0),
        (51.5, -0.1, 100.0, 1.0, 0.0),             # one metre
        (0.0, 0.0, 45.0, 0.5, 0.0),
    ]
    return rows


def drcr_cases(rng):
    """Targets built from a heading line: the foot point F lies on the geodesic that leaves the
    start with the yaw, at down-range x (behind the start when x < 0); the target lies at
    cross-range c along the geodesic that leaves F at right angles to the heading line (to the
    right of it, looking along the heading, when c > 0). So the target's down-range is x and its
    cross-range c by construction, on the WGS-84 ellipsoid enlarged by the start's altitude."""
    rows = []
    for i in range(60):
        h = 0.0 if i % 3 else float(alt(rng.uniform(0.0, 12000.0)))
        lat1, lon1, yaw = rng.uniform(-75.0, 75.0), rng.uniform(-180.0, 180.0), rng.uniform(0.0, 360.0)
        x = 10.0 ** rng.uniform(3.0, 6.0) * rng.choice((-1, 1))
        c = 10.0 ** rng.uniform(2.0, 5.5) * rng.choice((-1, 1))
        rows.append((lat1, lon1, h, yaw, x, c))
    return rows


def drcr_row(lat1, lon1, h, yaw, x, c):
    start = "%s %s" % (num(lat1), num(lon1))
    if x >= 0:
        flat, flon, fazi = geodsolve([], h, "%s %s %s" % (start, num(yaw), num(x)))
        heading = float(fazi)  # the heading line's direction at F
    else:
        flat, flon, fazi = geodsolve([], h, "%s %s %s" % (start, num(yaw + 180.0), num(-x)))
        heading = float(fazi) + 180.0
    side = heading + 90.0 if c >= 0 else heading - 90.0
    tlat, tlon, _ = geodsolve([], h, "%s %s %s %s" % (flat, flon, num(side), num(abs(c))))
    return ",".join([num(lat1), num(lon1), alt(h), num(yaw), tlat, tlon, num(x), num(c)])


def main():
    rng = random.Random(SEED)
    rows = cases(rng)
    tool = version()

    direct = []
    inverse = []
    for lat1, lon1, azi1, s12, h in rows:
        d_in = "%s %s %s %s" % (num(lat1), num(lon1), num(azi1), num(s12))
        lat2, lon2, azi2 = geodsolve([], h, d_in)
        direct.append(",".join([num(lat1), num(lon1), num(azi1), num(s12), alt(h), lat2, lon2, azi2]))
        # the inverse takes the end point as GeodSolve printed it
        i_in = "%s %s %s %s" % (num(lat1), num(lon1), lat2, lon2)
        a1, a2, s = geodsolve(["-i"], h, i_in)
        inverse.append(",".join([num(lat1), num(lon1), lat2, lon2, alt(h), s, a1, a2]))
    # a point on the pole: any longitude names the same point
    for lat1, lon1, lat2, lon2, h in [(90.0, 0.0, 80.0, 30.0, 0.0), (-45.0, 10.0, -90.0, -170.0, 0.0)]:
        a1, a2, s = geodsolve(["-i"], h, "%s %s %s %s" % (num(lat1), num(lon1), num(lat2), num(lon2)))
        inverse.append(",".join([num(lat1), num(lon1), num(lat2), num(lon2), alt(h), s, a1, a2]))

    drcr = [drcr_row(*r) for r in drcr_cases(rng)]

    common = [
        "# Source: %s" % tool,
        "# Made by gen_geodsolve.py in this folder (seed %d); ellipsoid -e (6378137 + h_m) %s," % (SEED, FLATTENING),
        "#   printed with -p %s. Inputs are written exactly as given to GeodSolve." % PRECISION,
    ]
    with open("geodsolve_direct.csv", "w") as f:
        f.write("# Geodesic direct problem on the WGS-84 ellipsoid enlarged by h_m.\n")
        f.write("\n".join(common) + "\n")
        f.write("# Command: GeodSolve -p 12 -e a f  with input 'lat1 lon1 azi1 s12'\n")
        f.write("# Columns: lat1_deg, lon1_deg, azi1_deg, s12_m, h_m (input); lat2_deg, lon2_deg, azi2_deg (GeodSolve;\n")
        f.write("#   azi2 is the forward azimuth at point 2, clockwise from north).\n")
        f.write("# Tests: Sodano's end point within 3e-7 * s12 + 1 mm of (lat2, lon2); its back azimuth within the angle\n")
        f.write("#   that this distance subtends at the polar axis, (3e-7 * s12 + 1 mm) / ((a + h) cos lat2) rad, of azi2 + 180.\n")
        f.write("lat1_deg,lon1_deg,azi1_deg,s12_m,h_m,lat2_deg,lon2_deg,azi2_deg\n")
        f.write("\n".join(direct) + "\n")
    with open("geodsolve_inverse.csv", "w") as f:
        f.write("# Geodesic inverse problem on the WGS-84 ellipsoid enlarged by h_m.\n")
        f.write("\n".join(common) + "\n")
        f.write("# Command: GeodSolve -i -p 12 -e a f  with input 'lat1 lon1 lat2 lon2'\n")
        f.write("# Columns: lat1_deg, lon1_deg, lat2_deg, lon2_deg, h_m (input); s12_m, azi1_deg, azi2_deg (GeodSolve;\n")
        f.write("#   azi1 forward azimuth at point 1, azi2 forward azimuth at point 2, clockwise from north).\n")
        f.write("# Tests: Sodano's distance within 5e-8 * s12 + 1 mm of s12, its azimuths within 2e-6 deg.\n")
        f.write("lat1_deg,lon1_deg,lat2_deg,lon2_deg,h_m,s12_m,azi1_deg,azi2_deg\n")
        f.write("\n".join(inverse) + "\n")
    with open("geodsolve_drcr.csv", "w") as f:
        f.write("# Geodesic down-range and cross-range on the WGS-84 ellipsoid enlarged by h_m.\n")
        f.write("\n".join(common) + "\n")
        f.write("# Each target is made with GeodSolve (direct problem) from its start: the foot point F at\n")
        f.write("#   down-range x along the heading geodesic (along yaw + 180 for x < 0), then the target at\n")
        f.write("#   |c| along the geodesic leaving F at right angles to the heading line, to its right for c > 0.\n")
        f.write("# Columns: lat_deg, lon_deg, h_m, yaw_deg (start and heading); target_lat_deg, target_lon_deg\n")
        f.write("#   (GeodSolve); downrange_m, crossrange_m (x and c, exact by construction).\n")
        f.write("# Tests: down-range and cross-range within 1e-6 * (|x| + |c|) + 1 cm.\n")
        f.write("lat_deg,lon_deg,h_m,yaw_deg,target_lat_deg,target_lon_deg,downrange_m,crossrange_m\n")
        f.write("\n".join(drcr) + "\n")


if __name__ == "__main__":
    main()

