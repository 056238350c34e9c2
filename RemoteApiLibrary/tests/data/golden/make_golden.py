#!/usr/bin/env python3
"""Writes the golden wire bytes that SchemaGoldenTest.cpp decodes with the C++
message classes and writes back byte for byte.

An independent encoder: Debian 12's python3 with python3-protobuf 3.21
(apt-get install python3-protobuf), on modules made by the build's protoc
(protobuf-compiler 3.21) with --python_out from RemoteApiLibrary/schema.

Usage, from this folder:  /usr/bin/python3 make_golden.py
Each case is written as <name>.bin; the values below are repeated in the test.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "schema"))


def load_modules(out_dir):
    protos = sorted(f for f in os.listdir(SCHEMA) if f.endswith(".proto"))
    subprocess.run(["protoc", "-I", SCHEMA, "--python_out=" + out_dir] + protos, check=True)
    sys.path.insert(0, out_dir)
    import RemoteApi_pb2
    import Connection_pb2
    return RemoteApi_pb2, Connection_pb2


def cases(api, connection):
    out = {}

    # A platform "p1" with supplied id 7 and one point: time 0, position 1, 2, 3.
    c = api.Command()
    create = c.piData.platform.create
    create.header.name = "p1"
    point = create.points.add()
    point.time = 0.0
    point.position.x, point.position.y, point.position.z = 1.0, 2.0, 3.0
    create.suppliedId = 7
    out["platform_create"] = c

    # A beam whose type is the aliased 9, its status off, one point.
    c = api.Command()
    create = c.piData.beam.create
    create.hostPlatform = 4294967296
    create.header.name = "b"
    create.header.azimuthOffset = -0.5
    create.header.type = 9  # BEAMTYPE_ABSOLUTE, also BEAMTYPE_LINEAR
    create.header.missileOffset = True
    create.status = False
    p = create.points.add()
    p.time, p.azimuth, p.elevation, p.length = 1.5, 0.1, 0.2, 1000.0
    out["beam_create"] = c

    # Platform points in an LLA frame, with orientation and velocity (floats).
    c = api.Command()
    add = c.piData.platform.addData
    add.id = 7
    add.frame.system = 3  # COORDSYS_LLA
    add.frame.originLla.x, add.frame.originLla.y, add.frame.originLla.z = 0.1, 0.2, 3.0
    add.frame.vertical = 2  # VERTDATA_MSL
    add.frame.tpAngle = 1.25
    p = add.points.add()
    p.time = 2.0
    p.position.x, p.position.y, p.position.z = 0.5, -1.0, 120.0
    p.orientation.psi_yaw, p.orientation.theta_pitch, p.orientation.phi_roll = 0.5, -0.25, 0.125
    p.velocity.vx, p.velocity.vy, p.velocity.vz = 1.0, 2.0, 3.0
    out["platform_add_data"] = c

    # Generic data on the scenario (id 0), UTF-8 text, one point with defaults.
    c = api.Command()
    generic = c.piData.scenario.addGeneric
    generic.hostObjectOrScenario = 0
    g = generic.points.add()
    g.time, g.tag, g.data = 1.0, "t", "\u00fcn\u00efcode"
    g = generic.points.add()
    g.time, g.expireTime = 2.0, 10.0
    out["scenario_generic"] = c

    # Plot-pair settings: 199 (PAIRSET_ICON_FLIPVERT) and a colour.
    c = api.Command()
    pair = c.piTavlix.setPairOption
    pair.pairId = 3
    o = pair.opt.add()
    o.opt, o.valueBool = 199, True
    o = pair.opt.add()
    o.opt, o.valueColor = 4, 0xFF00FF00  # PAIRSET_LINECOLOR
    out["tavlix_pair_options"] = c

    # An array row: repeated doubles (not packed in proto2).
    c = api.Command()
    row = c.piTavlix.addArrayData
    row.dataObject, row.arrayNum, row.time, row.startX, row.stepX = 1, 2, 3.0, 0.0, 0.5
    row.dataVec.extend([1.0, 2.0, 3.0])
    out["tavlix_array_data"] = c

    # Settings values with oneof members, and a landmark with a negative int64 id.
    c = api.Command()
    settings = c.piKorvid.setSettingsValues
    settings.names.extend(["a", "b"])
    settings.settingsOneOfs.add().intValue = -5
    settings.settingsOneOfs.add().doubleValue = 2.5
    update = c.piKorvid.landmark.updateKorv3dLandmark
    update.whichMarker = -2
    update.landmark.labelString = "L"
    update.landmark.textSettings.scale = 2.0
    out["korvid_settings_landmark"] = c

    # A texture from pixels (bytes), and RF propagation floats.
    c = api.Command()
    tex = c.piKorvid.texture.add
    tex.target, tex.level, tex.internalFormat = 3553, 0, 6408
    tex.width, tex.height, tex.border, tex.format, tex.type = 1, 1, 0, 6408, 5121
    tex.name = "tex"
    tex.pixels = bytes([0x00, 0xFF, 0x10, 0x80])
    tex.suppliedId = 12
    snr = c.piKorvid.rfprop.getSNR
    snr.beamId, snr.azimRad, snr.slantRngMeters, snr.rcsSqm = 5, 0.25, 1500.5, -3.0
    out["korvid_texture_rfprop"] = c

    # A reply: a failed command with its text and a common-API value.
    r = api.Response()
    r.response.returnCode = 201  # RETURN_COMMAND_FAILED
    r.response.description = "Failed to run; check console"
    r.piCommon.rangeCalculation = 12.5
    out["response_failed"] = r

    # A command-log record.
    log = api.CommandLog()
    log.command.configuration.timeout = 60
    log.clientId = 3
    log.time = 1584109501.0
    out["command_log"] = log

    # The handshake: an open request and its ports.
    cmd = connection.Command()
    cmd.open.clientHostname = "h"
    cmd.open.clientIpAddress = "127.0.0.1"
    cmd.open.clientDescription = "d"
    out["connection_open"] = cmd
    reply = connection.Response()
    reply.ports.commandPort, reply.ports.responsePort = 40001, 40002
    reply.ports.clientId, reply.ports.serverId = 1, 0xDEADBEEF
    out["connection_ports"] = reply
    return out


def main():
    with tempfile.TemporaryDirectory() as tmp:
        api, connection = load_modules(tmp)
        for name, message in cases(api, connection).items():
            data = message.SerializeToString()
            with open(os.path.join(HERE, name + ".bin"), "wb") as handle:
                handle.write(data)
            print("%-28s %4d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
