#!/usr/bin/env python3
"""Writes scenario.json: the recorded scenario the example reports of this folder
belong to, as korvid-standin writes a scenario (--scenario-json) and reads one
(--scenario, File > Open Scenario...).

The exercise EX1 on 1 January 2020 (reference year 2020; the clock runs from
00:00:00 to 02:00:00 UTC, 0 to 7200 s):
  SHIP1    a ship holding station at 0N 0E;
  BANDIT1  a fighter flying due south at 6000 m along 1E, from 0.5N at 00:00 to
           0.5S at 02:00 (15.4 m/s), so that SHIP1 sees it at 090 degrees at 01:00,
           092 at 01:05 and 102 at 01:25, as racket.csv reports.
Each has a point every 5 minutes (LLA: latitude and longitude in radians, altitude
in metres; orientation yaw, pitch, roll in radians; velocity east, north, up in m/s),
the category data "Side" and "Type", and the scenario holds the generic data
"Exercise" = "EX1".

Run from anywhere: python3 examples/emitcheck/make-scenario.py
The output is written the way the stand-in writes JSON (keys sorted, two-space
indent, numbers in their shortest form rounded to 12 significant digits), so that
reading it and writing it again gives the same file; the emitcheck tests check that.
"""

import json
import math
import os

STEP = 300.0  # seconds between points
END = 7200.0
INVALID = -999999999.0  # the host's "no value"


def num(value):
    """A float rounded to 12 significant digits: written the same by every writer."""
    return float("%.12g" % value)


def frame():
    return {
        "coordSystem": 3,  # LLA
        "magneticVariance": 1,  # true north
        "originLla": [INVALID, INVALID, INVALID],
        "referenceTimeEci": 0.0,
        "tpAngle": 0.0,
        "tpXOffset": 0.0,
        "tpYOffset": 0.0,
        "userMagVarValue": 0.0,
        "userVertOffsetValue": 0.0,
        "verticalDatum": 1,  # WGS-84
    }


def point(time, lat_deg, lon_deg, alt, yaw_deg, east, north):
    rad = math.pi / 180.0
    return {
        "frame": frame(),
        "orientation": [num(yaw_deg * rad), 0.0, 0.0],
        "position": [num(lat_deg * rad), num(lon_deg * rad), num(alt)],
        "time": num(time),
        "velocity": [num(east), num(north), 0.0],
    }


def attributes():
    return {
        "azimuthOffset": 0.0,
        "colors": [],
        "elevationOffset": 0.0,
        "historyPoints": 0,
        "historySeconds": 0.0,
        "interpolate": True,
        "orientationOffset": [0.0, 0.0, 0.0],
        "rcsPatternFile": "",
        "scale": [1.0, 1.0, 1.0],
        "statuses": [],
        "targets": [],
        "trackingStatuses": [],
    }


def platform(entity_id, name, icon, original_id, points, categories):
    return {
        "alias": "",
        "attributes": attributes(),
        "categoryData": [{"category": c, "time": 0.0, "value": v} for c, v in categories],
        "children": [],
        "committed": False,
        "header": {"iconName": icon, "name": name, "originalId": original_id},
        "hostId": 0,
        "id": entity_id,
        "initialStatus": 0,
        "kind": "platform",
        "kindCode": 1,
        "name": name,
        "offset": {"x": 0.0, "y": 0.0, "z": 0.0},
        "originalId": original_id,
        "points": points,
    }


def main():
    times = [i * STEP for i in range(int(END / STEP) + 1)]
    ship = [point(t, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0) for t in times]
    # 1 degree of latitude (111,320 m near the equator) in 7200 s.
    speed = 111320.0 / END
    bandit = [point(t, 0.5 - t / END, 1.0, 6000.0, 180.0, 0.0, -speed) for t in times]
    scenario = {
        "clock": {
            "begin": 0.0,
            "end": END,
            "mode": "step",
            "modeCode": 0,
            "playing": False,
            "step": 1.0,
            "talo": 0.0,
            "time": 0.0,
            "timeFormat": 0,
            "userControlsDisabled": False,
        },
        "dataCallbacks": [],
        "dataTables": {"iterators": {"open": 0, "released": 0}, "tables": []},
        "entities": [
            platform(1, "SHIP1", "ship.png", 101, ship, [("Side", "Blue"), ("Type", "Ship")]),
            platform(2, "BANDIT1", "fighter.png", 201, bandit, [("Side", "Red"), ("Type", "Fighter")]),
        ],
        "genericData": [{"holder": 0, "items": [{"data": "EX1", "expireTime": -1.0, "tag": "Exercise", "time": 0.0}]}],
        "scenario": {
            "classification": "UNCLASSIFIED",
            "classificationColor": 4278255360,  # 0xff00ff00
            "description": "Exercise EX1: SHIP1 hears BANDIT1 (recorded 1 January 2020)",
            "fileName": "scenario.json",
            "initialized": True,
            "loadedDataFiles": [],
            "origin": {"altMeters": 0.0, "latRad": 0.0, "lonRad": 0.0},
            "referenceYear": 2020,
            "source": {"filenameOrServer": "scenario.json", "live": False, "port": 0, "protocol": 0},
            "tangentPlane": {"angle": 0.0, "x": 0.0, "y": 0.0},
            "wind": {"direction": 0.0, "speed": 0.0},
        },
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenario.json")
    text = json.dumps(scenario, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    temporary = out + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, out)
    print("wrote", out)


if __name__ == "__main__":
    main()
