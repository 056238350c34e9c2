#!/usr/bin/python3
"""Reference of the propagation benchmark: python3-sgp4's SatrecArray over the benchmark
catalogue, near-earth and deep-space sets apart, one call per class covering every satellite
at every time of the catalogue's grid. Prints, one per line:
    accelerated <sgp4.api.accelerated>
    near_us <microseconds per propagation>
    deep_us <microseconds per propagation>
Each figure is the median of five calls, in CPU time of this process (the benchmark's own
rate is in CPU time too, so a busy machine slows neither side more than the other; in wall
time the ratio moved with the load), and the benchmark's own figure is a mean over many calls,
so neither side counts only its luckiest run. Run by the benchmark with Debian's
/usr/bin/python3.
"""
import sys
import time

import numpy as np
from sgp4 import api
from sgp4.api import Satrec, SatrecArray, WGS84


def main(path):
    lines = [l.rstrip("\r\n") for l in open(path)]
    grid = next(l.split() for l in lines if l.startswith("# grid"))
    jd0, t0, t1, dt = float(grid[2]), int(grid[3]), int(grid[4]), int(grid[5])
    minutes = np.arange(t0, t1 + 1, dt, dtype=float)
    jd = np.full(minutes.shape, jd0)
    fr = minutes / 1440.0
    groups = {"near": [], "deep": []}
    body = [l for l in lines if not l.startswith("#")]
    for i in range(0, len(body) - 2, 3):
        groups[body[i].split()[0]].append(Satrec.twoline2rv(body[i + 1], body[i + 2], WGS84))
    print("accelerated %s" % api.accelerated)
    for kind in ("near", "deep"):
        array = SatrecArray(groups[kind])
        times = []
        for _ in range(5):
            start = time.process_time()
            e, r, v = array.sgp4(jd, fr)
            times.append(time.process_time() - start)
        if np.any(e != 0):
            sys.exit("propagation failed in the %s group" % kind)
        median = sorted(times)[len(times) // 2]
        print("%s_us %.6f" % (kind, median * 1e6 / (len(groups[kind]) * len(minutes))))


if __name__ == "__main__":
    main(sys.argv[1])
