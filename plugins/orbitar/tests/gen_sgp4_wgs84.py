#!/usr/bin/python3
"""Generates the WGS-84 fixtures of the plug-in's SGP4 tests with Debian's python3-sgp4 and
GeographicLib's CartConvert (geographiclib-tools).

Run once from this folder with Debian's own interpreter (python3-sgp4 loads only there):
    /usr/bin/python3 gen_sgp4_wgs84.py

Writes sgp4_wgs84.tle (the element sets used, a name line and both lines each) and
sgp4_wgs84.csv: element sets of the published verification file (SGP4-VER.TLE, shipped
with python3-sgp4; lines cut to their 69 columns) read with sgp4.io.twoline2rv(l1, l2, wgs84,
mode) and propagated with sgp4.propagation.sgp4 at negative, zero and positive times. Columns:
  satnum; mode ('i', or 'a' for one set); t_min (minutes since the epoch);
  error (python's satrec.error; the state columns are empty when it is not 0);
  r_km x y z, v_kms x y z: TEME state;
  gst_rad: sgp4.propagation.gstime(jdsatepoch + t_min / 1440);
  ecef_m x y z, ecef_ms x y z: the TEME state rotated about z by gst_rad, in metres, the velocity
    less the earth's rotation (7.2921151467e-5 rad/s) crossed with the Earth-fixed position;
  lat_rad, lon_rad, h_m: CartConvert -r -p 10 of the Earth-fixed position (WGS-84 geodetic).
Tolerances used by the tests: 1e-6 km and 1e-9 km/s for the TEME state, 1 mm and 1 um/s for
the Earth-fixed state, 1e-10 rad and 1 mm for the geodetic position.

Also writes sgp4_instants.csv: satellites at fixed instants of the system clock, as the plug-in
flies them (sgp4.io.twoline2rv with wgs84 and mode 'i'; t_min from jdsatepoch to the instant;
rotated by gstime; CartConvert -r -p 10). Columns: satnum; unix_s (seconds since 1970, UTC);
t_min; lat_rad, lon_rad, h_m. The plug-in's tests allow 1 m.
"""
import math
import os
import subprocess
import sys

import sgp4
from sgp4 import io, propagation
from sgp4.earth_gravity import wgs84

HERE = os.path.dirname(os.path.abspath(__file__))
OMEGA = 7.2921151467e-5

# near-earth: 00005 06251 22312 28057 29238; deep space: 04632 08195 09880 14128 20413 23599
# 26900 28626 (the last two geostationary); 28872 and 29141 decay (error 6) at their last time.
# Times in minutes.
TIMES = [-1440.0, -90.0, 0.0, 45.5, 720.0, 1440.0, 4320.0]
SETS = [(n, TIMES) for n in ["00005", "06251", "22312", "28057", "29238", "04632", "08195", "09880",
                             "14128", "20413", "23599", "26900", "28626"]]
SETS += [("28872", [0.0, 50.0, 55.0]), ("29141", [0.0, 430.0, 440.0])]


def read_sets():
    path = os.path.join(os.path.dirname(sgp4.__file__), "SGP4-VER.TLE")
    lines = [l.rstrip("\r\n") for l in open(path)]
    sets = {}
    for i, l in enumerate(lines):
        if l.startswith("1 ") and i + 1 < len(lines):
            sets[l[2:7]] = (l[:69], lines[i + 1][:69])
    return sets


def cartconvert(points):
    text = "".join("%.6f %.6f %.6f\n" % p for p in points)
    out = subprocess.run(["CartConvert", "-r", "-p", "10"], input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    if len(out) != len(points):
        sys.exit("CartConvert answered %d lines for %d points" % (len(out), len(points)))
    return [tuple(float(x) for x in line.split()) for line in out]


def main():
    sets = read_sets()
    rows = []
    for satnum, times in SETS:
        l1, l2 = sets[satnum]
        modes = ["i", "a"] if satnum == "23599" else ["i"]
        for mode in modes:
            for t in times:
                satrec = io.twoline2rv(l1, l2, wgs84, mode)
                r, v = propagation.sgp4(satrec, t)
                if satrec.error != 0:
                    rows.append((satnum, mode, t, satrec.error, None))
                    continue
                gst = propagation.gstime(satrec.jdsatepoch + t / 1440.0)
                c, s = math.cos(gst), math.sin(gst)
                x = 1000.0 * (c * r[0] + s * r[1])
                y = 1000.0 * (-s * r[0] + c * r[1])
                z = 1000.0 * r[2]
                vx = 1000.0 * (c * v[0] + s * v[1]) + OMEGA * y
                vy = 1000.0 * (-s * v[0] + c * v[1]) - OMEGA * x
                vz = 1000.0 * v[2]
                rows.append((satnum, mode, t, 0, (r, v, gst, (x, y, z), (vx, vy, vz))))
    geodetic = cartconvert([row[4][3] for row in rows if row[4]])
    version = subprocess.run(["CartConvert", "--version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    with open(os.path.join(HERE, "sgp4_wgs84.csv"), "w") as f:
        f.write("# SGP4 with WGS-84 by Debian's python3-sgp4 %s (sgp4.io.twoline2rv, sgp4.propagation.sgp4,\n"
                % getattr(sgp4, "__version__", "2.15"))
        f.write("#   accelerated=%s); geodetic by %s. Made by gen_sgp4_wgs84.py (see its notes).\n"
                % (sgp4.api.accelerated if hasattr(sgp4, "api") else "?", version))
        f.write("# Element sets: SGP4-VER.TLE of the same package, lines cut to 69 columns.\n")
        f.write("satnum,mode,t_min,error,rx_km,ry_km,rz_km,vx_kms,vy_kms,vz_kms,gst_rad,"
                "x_m,y_m,z_m,vx_ms,vy_ms,vz_ms,lat_rad,lon_rad,h_m\n")
        g = iter(geodetic)
        for satnum, mode, t, error, state in rows:
            if not state:
                f.write("%s,%s,%r,%d%s\n" % (satnum, mode, t, error, "," * 16))
                continue
            r, v, gst, pos, vel = state
            lat, lon, h = next(g)
            values = list(r) + list(v) + [gst] + list(pos) + list(vel) + \
                [math.radians(lat), math.radians(lon), h]
            f.write("%s,%s,%r,0,%s\n" % (satnum, mode, t, ",".join("%.17g" % x for x in values)))
    with open(os.path.join(HERE, "sgp4_wgs84.tle"), "w") as f:
        for satnum, _ in SETS:
            l1, l2 = sets[satnum]
            f.write("SGP4-VER %s\n%s\n%s\n" % (satnum, l1, l2))
    print("wrote sgp4_wgs84.csv (%d rows) and sgp4_wgs84.tle" % len(rows))
    write_instants(version)


# The ISS set of the tests (OrbitarTestSupport.h), at instants of the system clock (UTC seconds)
ISS = ("1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537")
INSTANTS = [("25544", ISS, 1222000000.0), ("25544", ISS, 1222000061.5)]
JD_1970 = 2440587.5


def write_instants(version):
    rows = []
    for satnum, (l1, l2), unix in INSTANTS:
        satrec = io.twoline2rv(l1, l2, wgs84, "i")
        jd = JD_1970 + unix / 86400.0
        t = (jd - satrec.jdsatepoch) * 1440.0
        r, _ = propagation.sgp4(satrec, t)
        gst = propagation.gstime(jd)
        c, s = math.cos(gst), math.sin(gst)
        pos = (1000.0 * (c * r[0] + s * r[1]), 1000.0 * (-s * r[0] + c * r[1]), 1000.0 * r[2])
        rows.append((satnum, unix, t, pos))
    geodetic = cartconvert([row[3] for row in rows])
    with open(os.path.join(HERE, "sgp4_instants.csv"), "w") as f:
        f.write("# Satellites at instants of the system clock: Debian's python3-sgp4 (wgs84, mode 'i',\n")
        f.write("#   gstime rotation), geodetic by %s. Made by gen_sgp4_wgs84.py.\n" % version)
        f.write("satnum,unix_s,t_min,lat_rad,lon_rad,h_m\n")
        for (satnum, unix, t, _), (lat, lon, h) in zip(rows, geodetic):
            f.write("%s,%.3f,%.17g,%.17g,%.17g,%.17g\n" % (satnum, unix, t, math.radians(lat), math.radians(lon), h))
    print("wrote sgp4_instants.csv (%d rows)" % len(rows))


if __name__ == "__main__":
    import sgp4.api  # noqa: F401  (for the accelerated flag in the header)
    main()
