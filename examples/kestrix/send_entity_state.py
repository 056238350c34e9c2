#!/usr/bin/env python3
"""Sends DIS Entity State PDUs (IEEE 1278.1, version 7) of two platforms moving near
36.85 N 75.98 W, once a second, so that kestrix has something to show:

    python3 examples/kestrix/send_entity_state.py [--host 127.0.0.1] [--port 3000] [--seconds 10]

The entity types are those of examples/kestrix/models.dis: an F-16 (1.2.225.1.1.3.0)
and a destroyer (1.3.225.1.2.0.0). Standard library only."""

import argparse
import math
import socket
import struct
import time

A = 6378137.0               # WGS-84 semi-major axis (m)
E2 = 6.69437999014e-3       # first eccentricity squared


def ecef(lat_deg, lon_deg, alt):
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    n = A / math.sqrt(1 - E2 * math.sin(lat) ** 2)
    return ((n + alt) * math.cos(lat) * math.cos(lon),
            (n + alt) * math.cos(lat) * math.sin(lon),
            (n * (1 - E2) + alt) * math.sin(lat))


def timestamp(now):
    """Absolute DIS time stamp: units of 3600 / 2^31 s past the hour, low bit set."""
    units = int((now % 3600.0) / 3600.0 * (1 << 31)) & 0x7FFFFFFF
    return (units << 1) | 1


def entity_state(entity, entity_type, marking, lat, lon, alt, heading_deg, now):
    body = struct.pack(">HHHBB", 1, 1, entity, 1, 0)              # id, force, parameters
    body += struct.pack(">BBHBBBB", *entity_type) * 2             # type, alternative type
    body += struct.pack(">fff", 0.0, 0.0, 0.0)                    # velocity
    body += struct.pack(">ddd", *ecef(lat, lon, alt))             # location (ECEF, m)
    body += struct.pack(">fff", math.radians(heading_deg), 0.0, 0.0)
    body += struct.pack(">I", 0)                                  # appearance
    body += bytes(1 + 15 + 12 + 12)                               # dead reckoning
    body += bytes([1]) + marking.encode("ascii")[:11].ljust(11, b"\0")
    body += struct.pack(">I", 0)                                  # capabilities
    length = 12 + len(body)
    header = struct.pack(">BBBBIHBB", 7, 1, 1, 1, timestamp(now), length, 0, 0)
    return header + body


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=3000)
    parser.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    for step in range(args.seconds):
        now = time.time()
        pdus = [entity_state(1, (1, 2, 225, 1, 1, 3, 0), "VIPER 1", 36.85 + 0.01 * step, -75.98, 3000.0, 0.0, now),
                entity_state(2, (1, 3, 225, 1, 2, 0, 0), "DDG 51", 36.80, -75.95 + 0.001 * step, 0.0, 90.0, now)]
        for pdu in pdus:
            sock.sendto(pdu, (args.host, args.port))
        print("sent %d Entity State PDUs to %s:%d" % (len(pdus), args.host, args.port), flush=True)
        time.sleep(1.0)


if __name__ == "__main__":
    main()
