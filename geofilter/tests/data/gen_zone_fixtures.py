#!/usr/bin/python3
"""Generates the reference tables of the zone containment and box-fit tests.

Run once from this folder (needs Debian's geographiclib-tools and python3-numpy):
    /usr/bin/python3 gen_zone_fixtures.py
Writes
  zone_shapes.csv     the test zones: one row per circle, one row per vertex
                      zone,kind,radius_m,lat_deg,lon_deg,alt_m
  zone_positions.csv  positions and whether they lie in the zone's region
                      zone,lat_deg,lon_deg,alt_m,in_region,reference
  box_fit.csv         the oriented box of the volume "volume8"
                      what,i,x,y,z  (metres in the X-East tangent plane of the
                      volume's first vertex; axes are unit vectors)

References, all independent of the code under test:
  * GeodSolve (the direct geodesic problem on WGS-84, decimal degrees, -p 9)
    places positions at a given azimuth and distance from a centre; a circle's
    expectation is distance <= radius.
  * CartConvert -l (geodetic -> local east, north, up at an origin; -r back)
    gives tangent-plane positions; a polygon's expectation comes from a
    point-in-convex-polygon test on those positions (boundary inside), and
    every position not on an edge by construction is kept more than 1 m from
    every edge, so the answer cannot hang on rounding.
  * numpy fits the volume's box: mean, covariance (numpy.cov, bias=True),
    eigenvectors by numpy.linalg.eigh (ascending eigenvalues), extents from
    the smallest and largest projections. Tests compare axes within 1e-9 (up
    to sign), centre and extents within 1e-6 m (CartConvert prints 1e-9 m).
Angles are written as given to the tools; the tests turn degrees to radians.
"""
import subprocess

import numpy

PRECISION = "9"
HARBOUR = (36.85, -76.29)
SQUARE_CENTRE = (36.9, -76.2)
VOLUME_CENTRE = (35.0, 139.0)
FAR_SIDE_DEPTH = 9567205.5


def run(args, lines):
    text = "".join(" ".join(str(v) for v in line) + "\n" for line in lines)
    out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout
    return [[float(v) for v in row.split()] for row in out.strip().split("\n")]


def direct(start, azimuth, distance):
    lat, lon, _ = run(["GeodSolve", "-p", PRECISION], [(start[0], start[1], azimuth, distance)])[0]
    return lat, lon


def local(origin, points):
    return run(["CartConvert", "-p", PRECISION, "-l", str(origin[0]), str(origin[1]), str(origin[2])], points)


def geodetic(origin, points):
    return run(["CartConvert", "-p", PRECISION, "-l", str(origin[0]), str(origin[1]), str(origin[2]), "-r"],
               points)


def version(tool):
    return subprocess.run([tool, "--version"], capture_output=True, text=True).stdout.strip()


def edge_distances(poly, p):
    """Signed distances of p from the edges of a counter-clockwise polygon."""
    out = []
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        ex, ey = b[0] - a[0], b[1] - a[1]
        out.append((ex * (p[1] - a[1]) - ey * (p[0] - a[0])) / (ex * ex + ey * ey) ** 0.5)
    return out


shapes = []     # zone, kind, radius, lat, lon, alt
positions = []  # zone, lat, lon, alt, in, reference

# Circles around the harbour: 999 m in, 1001 m out, at several azimuths and altitudes.
for zone, radius in [("circle1000", 1000.0), ("circle0", 0.0), ("circle_neg5", -5.0)]:
    shapes.append((zone, "circle", radius, HARBOUR[0], HARBOUR[1], 0.0))
for azimuth in [0.0, 73.5, 181.0, 262.25, 330.0]:
    for distance in [999.0, 1001.0]:
        lat, lon = direct(HARBOUR, azimuth, distance)
        for alt in ([0.0, 25000.0, -500.0] if azimuth == 73.5 else [0.0]):
            ref = "GeodSolve az %g s12 %g" % (azimuth, distance)
            positions.append(("circle1000", lat, lon, alt, distance <= 1000.0, ref))
            positions.append(("circle0", lat, lon, alt, True, ref))
            positions.append(("circle_neg5", lat, lon, alt, True, ref))
for azimuth, distance in [(10.0, 50000.0), (200.0, 5.0e6)]:
    lat, lon = direct(HARBOUR, azimuth, distance)
    ref = "GeodSolve az %g s12 %g" % (azimuth, distance)
    positions.append(("circle1000", lat, lon, 0.0, False, ref))
    positions.append(("circle0", lat, lon, 0.0, True, ref))
    positions.append(("circle_neg5", lat, lon, 0.0, True, ref))

# A square of 2 km sides, corners 1414.2 m from its centre: SW, SE, NE, NW is
# counter-clockwise; the clockwise square lists the same corners SW, NW, NE, SE.
corners = {az: direct(SQUARE_CENTRE, az, 1414.2) for az in (225.0, 135.0, 45.0, 315.0)}
ccw = [corners[a] for a in (225.0, 135.0, 45.0, 315.0)]
cw = [corners[a] for a in (225.0, 315.0, 45.0, 135.0)]
for zone, corners_in_order in [("square_ccw", ccw), ("square_cw", cw)]:
    for lat, lon in corners_in_order:
        shapes.append((zone, "polygon", "", lat, lon, 0.0))
origin = (ccw[0][0], ccw[0][1], 0.0)
square_local = [(x, y) for x, y, _ in local(origin, [(lat, lon, 0.0) for lat, lon in ccw])]
samples = [(0.0, 0.0), (45.0, 1000.0), (200.0, 900.0), (90.0, 990.0), (300.0, 700.0),
           (90.0, 1010.0), (0.0, 1010.0), (45.0, 1500.0), (180.0, 5000.0), (270.0, 1003.0)]
for azimuth, distance in samples:
    lat, lon = (SQUARE_CENTRE if distance == 0.0 else direct(SQUARE_CENTRE, azimuth, distance))
    x, y, z = local(origin, [(lat, lon, 0.0)])[0]
    distances = edge_distances(square_local, (x, y))
    if min(abs(d) for d in distances) <= 1.0:
        raise SystemExit("sample %r too close to an edge" % ((azimuth, distance),))
    inside = min(distances) > 0.0 and abs(z) <= FAR_SIDE_DEPTH
    ref = "GeodSolve az %g s12 %g; CartConvert x %.3f y %.3f" % (azimuth, distance, x, y)
    for zone in ("square_ccw", "square_cw"):
        positions.append((zone, lat, lon, 0.0, inside, ref))

# A square with its first vertex at (0, 0): points of the equator and of the
# meridian 0 lie exactly on its edges (y = 0 and x = 0 in the tangent plane).
edge = [(0.0, 0.0), (0.0, 0.01), (0.01, 0.01), (0.01, 0.0)]
for lat, lon in edge:
    shapes.append(("edge_square", "polygon", "", lat, lon, 0.0))
for lat, lon, inside, why in [(0.0, 0.005, True, "on the equator edge"),
                              (0.005, 0.0, True, "on the meridian edge"),
                              (0.0, 0.0, True, "the first vertex"),
                              (0.005, 0.005, True, "inside"),
                              (-0.001, 0.005, False, "south of the square"),
                              (0.005, -0.001, False, "west of the square"),
                              (0.005, 179.995, False, "on the far side")]:
    x, y, z = local((0.0, 0.0, 0.0), [(lat, lon, 0.0)])[0]
    ref = "%s; CartConvert x %.9f y %.9f z %.3f" % (why, x, y, z)
    positions.append(("edge_square", lat, lon, 0.0, inside, ref))

# A tilted volume: a rectangle of corners 1500 m from its centre, the lower
# face rising from 0 to 400 m across it, the upper face 400 m above it.
base = [direct(VOLUME_CENTRE, az, 1500.0) for az in (30.0, 150.0, 210.0, 330.0)]
low = [0.0, 200.0, 400.0, 200.0]
volume = [(lat, lon, alt) for (lat, lon), alt in zip(base, low)] + \
         [(lat, lon, alt + 400.0) for (lat, lon), alt in zip(base, low)]
for lat, lon, alt in volume:
    shapes.append(("volume8", "volume", "", lat, lon, alt))
vorigin = volume[0]
pts = numpy.array(local(vorigin, volume))
mean = pts.mean(axis=0)
values, vectors = numpy.linalg.eigh(numpy.cov(pts.T, bias=True))
proj = (pts - mean) @ vectors
lo, hi = proj.min(axis=0), proj.max(axis=0)
centre = mean + vectors @ ((lo + hi) / 2.0)
extent = (hi - lo) / 2.0
box_rows = [("centre", 0) + tuple(centre)]
for i in range(3):
    box_rows.append(("axis", i) + tuple(vectors[:, i]))
box_rows.append(("extent", 0) + tuple(extent))
box_rows.append(("eigenvalue", 0) + tuple(values))

probes = [("centre", centre, True)]
for i in range(3):
    axis = vectors[:, i]
    probes.append(("face %d" % i, centre + axis * extent[i], True))
    probes.append(("1 m inside face %d" % i, centre - axis * (extent[i] - 1.0), True))
    probes.append(("1 m beyond face %d" % i, centre + axis * (extent[i] + 1.0), False))
back = geodetic(vorigin, [tuple(p) for _, p, _ in probes])
for (why, p, inside), (lat, lon, alt) in zip(probes, back):
    ref = "%s; numpy box, CartConvert -r of %.6f %.6f %.6f" % (why, p[0], p[1], p[2])
    positions.append(("volume8", lat, lon, alt, inside, ref))
lat, lon, alt = volume[2]
positions.append(("volume8", lat, lon, alt, True, "a vertex, on the box"))

header = "# generated by gen_zone_fixtures.py; %s; %s; numpy %s\n" % (
    version("GeodSolve"), version("CartConvert"), numpy.__version__)
with open("zone_shapes.csv", "w") as f:
    f.write(header)
    f.write("zone,kind,radius_m,lat_deg,lon_deg,alt_m\n")
    for row in shapes:
        f.write("%s,%s,%s,%r,%r,%r\n" % row)
with open("zone_positions.csv", "w") as f:
    f.write(header)
    f.write("zone,lat_deg,lon_deg,alt_m,in_region,reference\n")
    for zone, lat, lon, alt, inside, ref in positions:
        f.write("%s,%r,%r,%r,%d,%s\n" % (zone, lat, lon, alt, 1 if inside else 0, ref))
with open("box_fit.csv", "w") as f:
    f.write(header)
    f.write("# box of volume8 in the X-East plane of its first vertex (m)\n")
    f.write("what,i,x,y,z\n")
    for row in box_rows:
        f.write("%s,%d,%r,%r,%r\n" % row)
