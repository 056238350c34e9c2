#!/usr/bin/python3
"""Generates dis_tshark_fixtures.inc: DIS PDUs built here from IEEE 1278.1 layouts,
and every field Wireshark's DIS dissector finds in them, for the decoder tests
(dis_wire_test.cpp).

Run once from this folder:  /usr/bin/python3 gen_dis_tshark_fixtures.py
Needs tshark (Debian package tshark). The PDUs are written as a capture of UDP
datagrams to port 3000, which the DIS dissector claims, and read back with
tshark -T pdml. Each field is kept as its position in the PDU (bytes), its size,
its name and its raw bytes in hexadecimal: the tests compare raw bytes by
position, never the numbers tshark shows (it rounds the time stamp and names some
fields after others).
"""
import os
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ET

UDP_PAYLOAD = 42  # Ethernet 14 + IPv4 20 + UDP 8


def header(version, exercise, pdu_type, family, time, absolute, length, status=0):
    return struct.pack(">BBBBIHBB", version, exercise, pdu_type, family, (time << 1) | absolute, length, status, 0)


def entity_id(site, app, entity):
    return struct.pack(">HHH", site, app, entity)


def entity_type(kind, domain, country, category, subcategory, specific, extra):
    return struct.pack(">BBHBBBB", kind, domain, country, category, subcategory, specific, extra)


def variable_parameter(i):
    # Articulated part: record type 0, change, id, parameter type, value.
    return struct.pack(">BBHIQ", 0, i, 0x100 + i, 4096 + i, 0x3FF0000000000000 + i)


def entity_state(version, marking, params, exercise=1, time=0x12345678):
    body = entity_id(2, 3, 7) + struct.pack(">BB", 1, len(params))
    body += entity_type(1, 2, 225, 1, 3, 5, 7) + entity_type(1, 2, 222, 2, 1, 0, 0)
    body += struct.pack(">fff", 120.5, -33.25, 4.0)
    body += struct.pack(">ddd", 1113194.9079327357, -4842942.214, 3985519.5)
    body += struct.pack(">fff", 0.75, -0.125, 3.0)
    body += struct.pack(">I", 0x00800018)
    body += struct.pack(">B15s", 4, bytes(range(1, 16))) + struct.pack(">fff", 0.5, 0.25, 0.125)
    body += struct.pack(">fff", 0.01, 0.02, 0.03)
    body += struct.pack(">B11s", 1, marking.encode("ascii"))
    body += struct.pack(">I", 0x0000000F)
    body += b"".join(variable_parameter(i) for i in params)
    return header(version, exercise, 1, 1, time, 1, 12 + len(body)) + body


def warfare_ids():
    return entity_id(1, 3, 7) + entity_id(1, 4, 9) + entity_id(1, 3, 40000) + entity_id(1, 3, 17)


def munition_descriptor(warhead):
    return entity_type(2, 1, 225, 2, 1, 0, 0) + struct.pack(">HHHH", warhead, 5000, 2, 600)


def expendable_descriptor():
    return entity_type(8, 2, 225, 1, 2, 0, 0) + bytes(8)


def explosion_descriptor():
    return entity_type(5, 1, 225, 9, 0, 0, 0) + struct.pack(">HHf", 3, 0, 125.5)


def fire(version, status, descriptor, time=0x00F00001):
    body = warfare_ids() + struct.pack(">I", 42)
    body += struct.pack(">ddd", 1113000.25, -4843000.5, 3985500.75)
    body += descriptor + struct.pack(">fff", 300.0, -20.5, 15.25) + struct.pack(">f", 12500.0)
    return header(version, 2, 2, 2, time, 0, 12 + len(body), status) + body


def detonation(version, status, descriptor, params, time=0x7FFFFFFF):
    body = warfare_ids() + struct.pack(">fff", 250.0, 1.5, -9.75)
    body += struct.pack(">ddd", 1113100.5, -4842900.25, 3985510.0)
    body += descriptor + struct.pack(">fff", 1.0, -2.0, 0.5)
    body += struct.pack(">BBH", 5, len(params), 0)
    body += b"".join(variable_parameter(i) for i in params)
    return header(version, 2, 3, 2, time, 1, 12 + len(body), status) + body


def beam(beam_id, targets, status):
    head_rest = struct.pack(">H", 7 + beam_id)
    head_rest += struct.pack(">ffffffffff", 9.4e9, 2.5e7, 80.5, 1000.0, 1.0,
                             0.25, 0.5, -0.125, 0.0625, 50.0)
    head_rest += struct.pack(">BBBBI", 6, len(targets), 0, status, 0x00010203)
    body = b"".join(struct.pack(">HHHBB", *t) for t in targets)
    length = 2 + len(head_rest) + len(body)
    return struct.pack(">BB", length // 4, beam_id) + head_rest + body


def system(emitter_id, function, location, beams):
    body = b"".join(beams)
    head = struct.pack(">HBB", 101 + emitter_id, function, emitter_id) + struct.pack(">fff", *location)
    length = 4 + len(head) + len(body)
    return struct.pack(">BBH", length // 4, len(beams), 0) + head + body


def emission(version, beam_status):
    targets = [(1, 4, 9, 1, 1), (1, 4, 10, 0, 0), (2, 5, 11, 3, 2)]
    systems = [
        system(1, 6, (10.0, 0.0, -2.5), [beam(1, [], beam_status), beam(2, targets[:1], 0)]),
        system(2, 64, (0.0, 5.0, 5.0), [beam(1, targets[:2], 0), beam(3, targets, beam_status)]),
    ]
    body = entity_id(2, 3, 7) + entity_id(2, 3, 99) + struct.pack(">BBH", 1, len(systems), 0)
    body += b"".join(systems)
    return header(version, 1, 23, 6, 0x00ABCDEF, 1, 12 + len(body)) + body


FIXTURES = [
    ("es6_plain", entity_state(6, "", [], exercise=1, time=0x7FFFFFFF)),
    ("es7_marking", entity_state(7, "ALPHA", [0, 1], exercise=3)),
    ("es6_full_marking", entity_state(6, "ELEVENCHARS", [5], exercise=1)),
    ("fire7_munition", fire(7, 0x00, munition_descriptor(1000))),
    ("fire7_expendable", fire(7, 0x10, expendable_descriptor())),
    ("fire6_munition", fire(6, 0, munition_descriptor(1300))),
    ("det7_munition", detonation(7, 0x00, munition_descriptor(1000), [2])),
    ("det7_expendable", detonation(7, 0x10, expendable_descriptor(), [])),
    ("det7_explosion", detonation(7, 0x20, explosion_descriptor(), [0, 1, 2])),
    ("ee6", emission(6, 1)),
    ("ee7", emission(7, 1)),
]


def write_pcap(path, payloads):
    with open(path, "wb") as f:
        f.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 1))
        for i, payload in enumerate(payloads):
            udp = struct.pack(">HHHH", 3000, 3000, 8 + len(payload), 0) + payload
            ip = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), i, 0, 64, 17, 0,
                             bytes([127, 0, 0, 1]), bytes([127, 0, 0, 1]))
            frame = bytes(12) + b"\x08\x00" + ip + udp
            f.write(struct.pack("<IIII", i, 0, len(frame), len(frame)))
            f.write(frame)


def fields(proto):
    """Every leaf field of the DIS tree: (position in the PDU, size, name, raw hex)."""
    out = []
    for f in proto.iter("field"):
        if len(f) or f.get("value") is None:
            continue
        name = f.get("name") or f.get("show")
        # A bit field's "value" is the masked number; its raw byte is "unmaskedvalue".
        raw = f.get("unmaskedvalue") or f.get("value")
        out.append((int(f.get("pos")) - UDP_PAYLOAD, int(f.get("size")), name, raw))
    return out


def main():
    version = subprocess.run(["tshark", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    with tempfile.TemporaryDirectory() as tmp:
        capture = os.path.join(tmp, "dis_fixtures.pcap")
        write_pcap(capture, [pdu for _, pdu in FIXTURES])
        pdml = subprocess.run(["tshark", "-r", capture, "-T", "pdml"], capture_output=True, text=True,
                              check=True).stdout
    packets = ET.fromstring(pdml).findall("packet")
    assert len(packets) == len(FIXTURES), "tshark read every datagram"
    lines = ["// Generated by gen_dis_tshark_fixtures.py; do not edit.",
             "// Source: " + version + ", command: tshark -r dis_fixtures.pcap -T pdml",
             "// (UDP datagrams to port 3000). Per PDU: its name, its bytes in hexadecimal, then",
             "// every leaf field of the DIS dissector's tree as {position in the PDU in bytes, size in",
             "// bytes, field name, raw bytes in hexadecimal}.",
             "// A field name is the dissector's own, which for some fields is another field's."]
    for (name, pdu), packet in zip(FIXTURES, packets):
        proto = next(p for p in packet.findall("proto") if p.get("name") == "dis")
        lines.append('{"%s", "%s", {' % (name, pdu.hex()))
        for pos, size, field, value in fields(proto):
            lines.append('  {%d, %d, "%s", "%s"},' % (pos, size, field, value))
        lines.append("}},")
    with open("dis_tshark_fixtures.inc", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
