#!/usr/bin/python3
"""Makes catalogue.tle, the element sets of the propagation benchmark, from the published
verification sets (SGP4-VER.TLE, shipped with Debian's python3-sgp4).

Run once from this folder with Debian's own interpreter:
    /usr/bin/python3 make_catalogue.py

Each set is re-dated to an epoch within one day of 2020 day 100.0 (columns 19-32 of line 1) and
its checksums (column 69, the sum of the digits plus one per minus sign, modulo 10) are fixed,
so that one SatrecArray call of python3-sgp4 covers every satellite at the same absolute times.
Sets that fail anywhere on the time grid (decayed, eccentricity out of range) are left out. The
header names the grid: Julian dates jd0 + t / 1440 for t from -1440 to 1440 minutes in steps of
10, and the class of each set (near-earth: period below 225 minutes, otherwise deep space).
"""
import math
import os

import sgp4
from sgp4.api import Satrec, WGS84

HERE = os.path.dirname(os.path.abspath(__file__))
EPOCH_FIELD = "20100.%08d"
GRID = (-1440, 1440, 10)
JD0 = 2458948.5  # 2020 April 9 00:00 UTC, day 100.0 of 2020


def checksum(line):
    total = sum(int(c) for c in line[:68] if c.isdigit()) + line[:68].count("-")
    return line[:68] + str(total % 10)


def main():
    path = os.path.join(os.path.dirname(sgp4.__file__), "SGP4-VER.TLE")
    lines = [l.rstrip("\r\n") for l in open(path)]
    raw = [(l[:69], lines[i + 1][:69]) for i, l in enumerate(lines) if l.startswith("1 ")]
    times = [JD0 + t / 1440.0 for t in range(GRID[0], GRID[1] + 1, GRID[2])]
    kept = []
    for k, (l1, l2) in enumerate(raw):
        fraction = (k * 37 % len(raw)) / float(len(raw))  # spread over the day
        epoch = EPOCH_FIELD % int(round(fraction * 1e8))
        l1 = checksum(l1[:18] + epoch + l1[32:])
        l2 = checksum(l2)
        sat = Satrec.twoline2rv(l1, l2, WGS84)
        if sat.error != 0:
            continue
        if any(sat.sgp4(jd, 0.0)[0] != 0 for jd in times):
            continue
        period = 2.0 * math.pi / sat.no_kozai
        kept.append(("deep" if period >= 225.0 else "near", l1, l2))
    with open(os.path.join(HERE, "catalogue.tle"), "w") as f:
        f.write("# Benchmark catalogue: SGP4-VER.TLE of python3-sgp4, re-dated, checksums fixed (make_catalogue.py)\n")
        f.write("# grid %.1f %d %d %d\n" % (JD0, GRID[0], GRID[1], GRID[2]))
        for kind, l1, l2 in kept:
            f.write("%s %s\n%s\n%s\n" % (kind, l1[2:7], l1, l2))
    print("kept %d of %d sets: %d near-earth, %d deep space" % (
        len(kept), len(raw), sum(k == "near" for k, _, _ in kept), sum(k == "deep" for k, _, _ in kept)))


if __name__ == "__main__":
    main()
