#!/usr/bin/python3
"""Generates wmm_synthesis.csv: declinations of the four older magnetic models
carried by korvCore (WMM-85, WMM-90, WMM-95, WMM-2000), computed straight from
their .COF files by a short spherical-harmonic synthesis written here, apart
from the library's code.

    /usr/bin/python3 core/tests/data/gen_wmm_synthesis.py

Standard library only. The synthesis follows the textbook form of the model
(NOAA's WMM technical report): Gauss coefficients g, h plus (t - epoch) times
their secular variation; geodetic to geocentric coordinates on the WGS-84
ellipsoid; Schmidt semi-normalised associated Legendre functions of the
geocentric colatitude and their derivatives, built by the usual degree
recursions (not the reference software's normalised-table recursion that the
library uses); the north, east and down field sums; the north component turned
back to the geodetic frame; D = atan2(east, north).

Before writing anything the script checks itself on the newer models, whose
references are independent of it: NOAA's WMM2020 test values (all 100 points,
declination within 0.01 degree, their printed precision) and every row of
wmm_geographiclib.csv away from the geographic poles (GeographicLib's
MagneticField, within 1e-8 degree). A mistake in the synthesis cannot pass
unnoticed.

Rows: for each older epoch, seven points with dates spread over its five
years (one at the epoch itself, one in the last days before the next epoch),
latitudes within +-80 degrees, heights 0 to 100 km; and dates before 1985,
which the library evaluates with WMM-85 extrapolated back with its secular
variation. The geographic poles are left out: there the east sum needs its
limit, which this short synthesis does not take.

Columns: epoch (model year), decimal year, latitude (deg), longitude (deg),
height above the WGS-84 ellipsoid (m), declination (deg, positive east, 10
decimals). Tolerance used by the test: 1e-8 degree.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COF_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "data", "wmm"))
OUTPUT = os.path.join(HERE, "wmm_synthesis.csv")
N = 12
A = 6378.137  # WGS-84 semi-major axis (km)
B = 6356.7523142  # semi-minor axis (km), as in the model's report
RE = 6371.2  # geomagnetic reference radius (km)


def read_cof(year):
    path = os.path.join(COF_DIR, "WMM%d.COF" % year)
    coefficients = {}
    with open(path) as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        text = line.strip()
        if not text or set(text) == {"9"}:
            break
        n, m, g, h, dg, dh = text.split()
        coefficients[(int(n), int(m))] = (float(g), float(h), float(dg), float(dh))
    if len(coefficients) != 90:
        sys.exit("%s: %d coefficient lines" % (path, len(coefficients)))
    return coefficients


def legendre(theta):
    """Schmidt semi-normalised P[n][m](cos theta) and dP[n][m]/dtheta, n, m <= N."""
    c, s = math.cos(theta), math.sin(theta)
    p = [[0.0] * (N + 1) for _ in range(N + 1)]
    dp = [[0.0] * (N + 1) for _ in range(N + 1)]
    p[0][0] = 1.0
    for n in range(1, N + 1):
        # sectoral terms: P(1,1) = sin; P(n,n) = sqrt((2n - 1) / 2n) sin P(n-1,n-1) beyond
        k = 1.0 if n == 1 else math.sqrt((2.0 * n - 1.0) / (2.0 * n))
        p[n][n] = k * s * p[n - 1][n - 1]
        dp[n][n] = k * (c * p[n - 1][n - 1] + s * dp[n - 1][n - 1])
        for m in range(0, n):
            a = (2.0 * n - 1.0) / math.sqrt(n * n - m * m)
            b = math.sqrt(((n - 1.0) ** 2 - m * m) / (n * n - m * m)) if n - 2 >= m else 0.0
            older = p[n - 2][m] if n - 2 >= m else 0.0
            older_d = dp[n - 2][m] if n - 2 >= m else 0.0
            p[n][m] = a * c * p[n - 1][m] - b * older
            dp[n][m] = a * (c * dp[n - 1][m] - s * p[n - 1][m]) - b * older_d
    return p, dp


def declination(coefficients, epoch, t, lat_deg, lon_deg, height_m):
    phi = math.radians(lat_deg)
    lam = math.radians(lon_deg)
    h = height_m / 1000.0
    # geodetic to geocentric
    e2 = 1.0 - (B * B) / (A * A)
    sin_phi, cos_phi = math.sin(phi), math.cos(phi)
    rc = A / math.sqrt(1.0 - e2 * sin_phi * sin_phi)
    x = (rc + h) * cos_phi
    z = (rc * (1.0 - e2) + h) * sin_phi
    r = math.hypot(x, z)
    phi_c = math.atan2(z, x)
    theta = math.pi / 2.0 - phi_c
    p, dp = legendre(theta)
    dt = t - epoch
    north = east = down = 0.0
    for n in range(1, N + 1):
        ratio = (RE / r) ** (n + 2)
        for m in range(0, n + 1):
            g0, h0, dg, dh = coefficients[(n, m)]
            g = g0 + dt * dg
            hh = h0 + dt * dh
            cm, sm = math.cos(m * lam), math.sin(m * lam)
            north += ratio * (g * cm + hh * sm) * dp[n][m]
            east += ratio * m * (g * sm - hh * cm) * p[n][m]
            down -= ratio * (n + 1) * (g * cm + hh * sm) * p[n][m]
    east /= math.sin(theta)
    # back to the geodetic frame (the east component is the same in both)
    psi = phi_c - phi
    north_geodetic = north * math.cos(psi) - down * math.sin(psi)
    return math.degrees(math.atan2(east, north_geodetic))


def check_against_noaa():
    model = read_cof(2020)
    worst = 0.0
    count = 0
    with open(os.path.join(HERE, "wmm_2020_test_values.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            v = [float(x) for x in line.split()]
            d = declination(model, 2020, v[0], v[2], v[3], v[1] * 1000.0)
            worst = max(worst, abs(d - v[4]))
            count += 1
    if count != 100 or worst > 0.01:
        sys.exit("the synthesis disagrees with NOAA's WMM2020 test values: %d points, worst %g deg" % (count, worst))
    print("NOAA's 100 WMM2020 test values: worst difference %.4f deg" % worst)


def check_against_geographiclib():
    models = {}
    worst = 0.0
    count = 0
    with open(os.path.join(HERE, "wmm_geographiclib.csv")) as f:
        for line in f:
            if line.startswith("#") or line.startswith("epoch"):
                continue
            epoch, t, lat, lon, h, d = (float(x) for x in line.split(","))
            epoch = int(epoch)
            if abs(lat) > 89.0:
                continue
            if epoch not in models:
                models[epoch] = read_cof(epoch)
            diff = abs((declination(models[epoch], epoch, t, lat, lon, h) - d + 180.0) % 360.0 - 180.0)
            worst = max(worst, diff)
            count += 1
    if count < 90 or worst > 1e-8:
        sys.exit("the synthesis disagrees with GeographicLib: %d rows, worst %g deg" % (count, worst))
    print("%d GeographicLib rows of the newer models: worst difference %.2g deg" % (count, worst))


# (decimal year, latitude, longitude, height in metres); the epoch is the band's
POINTS = {
    1985: [(1985.0, 51.5, -0.1, 0.0), (1985.75, -33.9, 151.2, 100.0), (1986.5, 64.1, -21.9, 0.0),
           (1987.25, 0.0, 0.0, 0.0), (1988.0, 40.0, -105.0, 1600.0), (1989.5, -60.0, 140.0, 50000.0),
           (1989.997, 35.7, 139.7, 0.0)],
    1990: [(1990.0, 51.5, -0.1, 0.0), (1990.6, 19.4, -99.1, 2240.0), (1991.3, -54.8, -68.3, 0.0),
           (1992.5, 78.2, 15.6, 0.0), (1993.1, -1.3, 36.8, 1700.0), (1994.2, 21.3, -157.9, 100000.0),
           (1994.997, -77.8, 166.7, 0.0)],
    1995: [(1995.0, 51.5, -0.1, 0.0), (1995.9, 55.8, 37.6, 150.0), (1996.4, -23.5, -46.6, 800.0),
           (1997.7, 61.2, -149.9, 0.0), (1998.3, -45.0, 170.0, 30000.0), (1999.1, 10.0, 77.0, 900.0),
           (1999.997, -34.6, -58.4, 0.0)],
    2000: [(2000.0, 51.5, -0.1, 0.0), (2000.8, 30.0, 31.2, 20.0), (2001.6, -12.0, -77.0, 100.0),
           (2002.4, 70.0, -150.0, 0.0), (2003.2, -70.0, 0.0, 3000.0), (2004.0, 45.0, -75.0, 70000.0),
           (2004.997, 64.1, -21.9, 0.0)],
}
# before the oldest epoch: WMM-85 extrapolated back
BEFORE = [(1980.0, 51.5, -0.1, 0.0), (1970.5, 0.0, 0.0, 0.0), (1984.9, -33.9, 151.2, 100.0)]


def main():
    check_against_noaa()
    check_against_geographiclib()
    rows = []
    for epoch in sorted(POINTS):
        model = read_cof(epoch)
        points = POINTS[epoch] + (BEFORE if epoch == 1985 else [])
        for t, lat, lon, h in points:
            rows.append((epoch, t, lat, lon, h, declination(model, epoch, t, lat, lon, h)))
    with open(OUTPUT, "w") as f:
        f.write("# Declinations of WMM-85, WMM-90, WMM-95 and WMM-2000 by the spherical-harmonic synthesis of\n")
        f.write("# gen_wmm_synthesis.py over the .COF files in core/data/wmm (see its notes). Tolerance 1e-8 deg.\n")
        f.write("epoch,year,lat_deg,lon_deg,height_m,declination_deg\n")
        for r in rows:
            f.write("%d,%r,%r,%r,%r,%.10f\n" % r)
    print("wrote %s (%d rows)" % (OUTPUT, len(rows)))


if __name__ == "__main__":
    main()
