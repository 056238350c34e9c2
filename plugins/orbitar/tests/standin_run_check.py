#!/usr/bin/python3
"""Runs korvid-standin with the orbitar plug-in for a few seconds and checks the scenario it
leaves against Debian's python3-sgp4 and GeographicLib's CartConvert (geographiclib-tools).

    standin_run_check.py PROGRAM PLUGIN ELEMENT_FILE

The plug-in starts from a configuration file naming ELEMENT_FILE, with --autoStart, for
--duration 5, in the locale of the environment (the test command runs it under de_DE.UTF-8
too, where numbers must still read and write with a decimal point). Then, from --scenario-json:
  - the run ended cleanly (exit status 0), its summary's clock line writes its seconds with a
    decimal point, and the registry holds the plug-in's 18 keys;
  - one platform per element set that propagates at the time of loading (sgp4.io.twoline2rv
    with wgs84 and mode 'i'; error 0), named by its name line, with original id number + 4000000;
  - each platform has points from the propagation thread, and every point agrees within 1 m
    with the reference at the point's own time (seconds from the start of the scenario's
    reference year): sgp4.propagation.sgp4 at the minutes since the epoch the line writes, the
    TEME position rotated by gstime into the Earth-fixed frame, converted to geodetic latitude,
    longitude and height by CartConvert -r -p 10.
Exit status 0 when all holds, 1 with the reasons otherwise.
"""
import calendar
from fractions import Fraction
import json
import locale
import math
import os
import re
import subprocess
import sys
import tempfile

from sgp4 import io, propagation
from sgp4.earth_gravity import wgs84

TOLERANCE_M = 1.0
KEYS = ["TLE_PlatformDataLimit", "TLE_ConfigurationFile", "TLE_TLEFile", "TLE_RuleFile", "TLE_DebugOutput",
        "TLE_Append", "TLE_CenterSatellite", "TLE_Classification", "TLE_ClassificationColor", "TLE_DefaultModel",
        "TLE_ThreadTimer", "TLE_AddFootprint", "TLE_FootprintFile", "TLE_RadarFreq", "TLE_AntHgt", "TLE_AntLen",
        "TLE_AntAzim", "TLE_AntElev"]


def read_sets(path):
    lines = [l.rstrip() for l in open(path) if l.strip()]
    sets = []
    for i in range(0, len(lines) - 2, 3):
        sets.append((lines[i], lines[i + 1], lines[i + 2]))
    return sets


def epoch_unix(line1):
    """The element set's epoch in seconds since 1970, exactly as the line writes it"""
    field = line1[18:32].strip()
    year = int(field[:2])
    year += 2000 if year < 57 else 1900
    return calendar.timegm((year, 1, 1, 0, 0, 0)) + (Fraction(field[2:]) - 1) * 86400


def ecef(satrec, epoch, unix):
    """Earth-fixed position (m) at a time (s since 1970), or None when it does not propagate: the
    minutes since the epoch from the exact epoch, the rotation by gstime of the epoch's Julian
    date plus those minutes"""
    t = float((Fraction(unix) - epoch) / 60)
    r, _ = propagation.sgp4(satrec, t)
    if satrec.error != 0:
        return None
    gst = propagation.gstime(satrec.jdsatepoch + t / 1440.0)
    c, s = math.cos(gst), math.sin(gst)
    return (1000.0 * (c * r[0] + s * r[1]), 1000.0 * (-s * r[0] + c * r[1]), 1000.0 * r[2])


def cartconvert(points):
    text = "".join("%.6f %.6f %.6f\n" % p for p in points)
    out = subprocess.run(["CartConvert", "-r", "-p", "10"], input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return [tuple(float(x) for x in line.split()) for line in out]


def separation(a, b):
    """Metres between two close geodetic positions (degrees, degrees, metres)"""
    lat = math.radians(a[0])
    radius = 6378137.0 + a[2]
    north = math.radians(b[0] - a[0]) * radius
    east = math.radians((b[1] - a[1] + 180.0) % 360.0 - 180.0) * radius * math.cos(lat)
    return math.sqrt(north * north + east * east + (b[2] - a[2]) ** 2)


def registry_keys(path):
    keys = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f.read().splitlines()[1:]:
            keys.add(line.split("\t", 1)[0])
    return keys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, plugin, elements = sys.argv[1:]
    wanted = os.environ.get("KORV_TEST_LOCALE")
    if wanted:
        # A run that is to test a locale must have it: without it korvid-standin stays in "C"
        try:
            locale.setlocale(locale.LC_ALL, wanted)
        except locale.Error:
            sys.exit("the locale %s is not installed (scripts/install-deps.sh generates it)" % wanted)
    faults = []
    with tempfile.TemporaryDirectory(prefix="orbitar-standin-") as tmp:
        config = os.path.join(tmp, "tle.cfg")
        with open(config, "w") as f:
            f.write("TLE_TLEFile %s\nTLE_AddFootprint TRUE\nTLE_ThreadTimer 4\n" % elements)
        scenario_file = os.path.join(tmp, "scenario.json")
        registry = os.path.join(tmp, "registry")
        run = subprocess.run([program, "--plugin", plugin, "--duration", "5", "--headless", "--scenario-json",
                              scenario_file, "--registry", registry, "--", "--configFile", config, "--autoStart"],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(run.stdout)
            print(run.stderr)
            sys.exit("korvid-standin ended with status %d" % run.returncode)
        clock = re.search(r"clock: .*", run.stdout)
        if not clock or not re.search(r"[0-9]\.[0-9]{3}", clock.group(0)) or re.search(r"[0-9],[0-9]", clock.group(0)):
            faults.append("the summary's clock time is not written with a decimal point:\n" + run.stdout)
        missing = [k for k in KEYS if k not in registry_keys(registry)]
        if missing:
            faults.append("registry keys missing at close: %s" % ", ".join(missing))
        with open(scenario_file) as f:
            report = json.load(f)

    data = report
    year = data["scenario"]["referenceYear"]
    year_start = calendar.timegm((year, 1, 1, 0, 0, 0))
    platforms = {e["originalId"]: e for e in data["entities"] if e["kind"] == "platform"}
    if not platforms:
        sys.exit("no platform in the scenario")
    load_time = min(e["points"][0]["time"] for e in platforms.values())

    expected = 0
    references, measured = [], []
    for name, l1, l2 in read_sets(elements):
        satrec = io.twoline2rv(l1, l2, wgs84, "i")
        original = satrec.satnum + 4000000
        epoch = epoch_unix(l1)
        propagable = ecef(io.twoline2rv(l1, l2, wgs84, "i"), epoch, year_start + load_time) is not None
        platform = platforms.get(original)
        if not propagable:
            if platform:
                faults.append("%s does not propagate at loading, yet has a platform" % name)
            continue
        expected += 1
        if not platform:
            faults.append("%s has no platform" % name)
            continue
        if platform["name"] != name:
            faults.append("platform %d is named %r, not %r" % (original, platform["name"], name))
        if len(platform["points"]) < 2:
            faults.append("%s has no point from the propagation thread" % name)
        for point in platform["points"]:
            position = ecef(io.twoline2rv(l1, l2, wgs84, "i"), epoch, year_start + point["time"])
            if position is None:
                faults.append("%s at %.3f: the reference does not propagate" % (name, point["time"]))
                continue
            references.append((name, point["time"], position))
            lat, lon, h = point["position"]
            measured.append((math.degrees(lat), math.degrees(lon), h))
    if len(platforms) != expected:
        faults.append("%d platforms for %d propagable element sets" % (len(platforms), expected))

    worst = 0.0
    for (name, time, _), geodetic, own in zip(references, cartconvert([r[2] for r in references]), measured):
        error = separation(geodetic, own)
        worst = max(worst, error)
        if error > TOLERANCE_M:
            faults.append("%s at %.3f s: %.3f m from the reference" % (name, time, error))
    print("%d platforms, %d points checked, largest difference %.6f m" % (len(platforms), len(references), worst))
    if faults:
        print("\n".join(faults))
        sys.exit(1)


if __name__ == "__main__":
    main()
