#!/usr/bin/env python3
"""A remote-control client written from the protocol alone, in Debian's python3
with python3-zmq and python3-protobuf, on modules made by protoc --python_out.

Usage: python_peer.py HARNESS PROTOC SCHEMA_DIR
Starts the harness (a server manager on 127.0.0.1 that prints "PORT <n>"),
then: a discovery heartbeat, an open request, empty frames every 250 ms until
the response socket is readable, sequenced commands answered by number, a
1-byte frame that gets no reply, NO_RESPONSES that gets none, a close with the
wrong server id (202) and a close (0). Prints "N passed, M failed".
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

import zmq

checks = {"passed": 0, "failed": 0}

# How long a wait for something that should come may last: it ends as soon as it
# comes, and a loaded machine can be slow.
PATIENCE_MS = 60000


def check(condition, what):
    if condition:
        checks["passed"] += 1
    else:
        checks["failed"] += 1
        print("FAILED: " + what, file=sys.stderr)


def main():
    harness, protoc, schema = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as modules:
        protos = sorted(f for f in os.listdir(schema) if f.endswith(".proto"))
        subprocess.run([protoc, "-I", schema, "--python_out=" + modules] + protos, check=True)
        sys.path.insert(0, modules)
        import RemoteApi_pb2 as api
        import Connection_pb2 as connection

        server = subprocess.Popen([harness, "600"], stdout=subprocess.PIPE, text=True)
        try:
            port = int(server.stdout.readline().split()[1])
            run(api, connection, port)
        finally:
            server.terminate()
            server.wait()
    print("%d passed, %d failed" % (checks["passed"], checks["failed"]))
    return 0 if checks["failed"] == 0 else 1


def request(context, port, payload):
    req = context.socket(zmq.REQ)
    req.setsockopt(zmq.LINGER, 0)
    req.connect("tcp://127.0.0.1:%d" % port)
    req.send(payload)
    if not req.poll(PATIENCE_MS):
        req.close()
        raise RuntimeError("no discovery reply")
    reply = req.recv()
    req.close()
    return reply


def run(api, connection, port):
    context = zmq.Context()

    check(request(context, port, b"") == b"", "a discovery heartbeat is answered empty")

    command = connection.Command()
    command.open.clientDescription = "python peer"
    reply = connection.Response()
    reply.ParseFromString(request(context, port, command.SerializeToString()))
    ports = reply.ports
    check(ports.commandPort != 0 and ports.responsePort != 0, "open gives two ports")
    check(ports.clientId >= 1, "open gives a client id")

    push = context.socket(zmq.PUSH)
    push.setsockopt(zmq.LINGER, 0)
    push.connect("tcp://127.0.0.1:%d" % ports.commandPort)
    pull = context.socket(zmq.PULL)
    pull.setsockopt(zmq.LINGER, 0)
    pull.connect("tcp://127.0.0.1:%d" % ports.responsePort)

    deadline = time.time() + PATIENCE_MS / 1000
    while not pull.poll(250):
        push.send(b"")
        check(time.time() < deadline, "the heartbeat is echoed")
        if time.time() >= deadline:
            return
    push.send(b"")

    def send(sequence, message):
        push.send(struct.pack(">H", sequence) + message.SerializeToString())

    def next_reply(timeout_ms=PATIENCE_MS):
        while pull.poll(timeout_ms):
            frame = pull.recv()
            if len(frame) == 0:
                continue  # echoed heartbeats
            sequence = struct.unpack(">H", frame[:2])[0]
            response = api.Response()
            response.ParseFromString(frame[2:])
            return sequence, response
        return None, None

    create = api.Command()
    create.piData.platform.create.header.name = "p1"
    point = create.piData.platform.create.points.add()
    point.time = 0
    point.position.x, point.position.y, point.position.z = 1, 2, 3
    send(1, create)
    sequence, response = next_reply()
    check(sequence == 1 and response.piData.platform.uniqueId == 7, "a created platform answers id 7 under 1")

    add = api.Command()
    add.piData.platform.addData.id = 7
    point = add.piData.platform.addData.points.add()
    point.time = 1
    point.position.x, point.position.y, point.position.z = 1, 2, 3
    send(2, add)
    sequence, response = next_reply()
    check(sequence == 2 and response.response.returnCode == api.RETURN_INVALID_ARGUMENTS, "refused data answers 200")

    push.send(b"\x07")  # one byte: no number, no reply
    send(3, api.Command())  # an empty command
    sequence, response = next_reply()
    check(sequence == 3, "the frame after a 1-byte frame is answered, the 1-byte frame is not")
    check(response.response.returnCode == api.RETURN_INVALID_MESSAGE, "an empty command answers 100")

    quiet = api.Command()
    quiet.configuration.responseSetting = 1  # NO_RESPONSES
    send(4, quiet)
    send(5, create)
    sequence, _ = next_reply(500)
    check(sequence is None, "NO_RESPONSES gets no reply")
    loud = api.Command()
    loud.configuration.responseSetting = 0  # ALL_RESPONSES
    send(6, loud)
    sequence, response = next_reply()
    check(sequence == 6 and response.response.returnCode == api.RETURN_OK, "ALL_RESPONSES is answered")

    close = connection.Command()
    close.close.closeClientId = ports.clientId
    close.close.closeServerId = (ports.serverId + 1) & 0xFFFFFFFF
    reply = connection.Response()
    reply.ParseFromString(request(context, port, close.SerializeToString()))
    check(reply.response.returnCode == api.RETURN_INVALID_HOST, "a close with another server id answers 202")
    close.close.closeServerId = ports.serverId
    reply.ParseFromString(request(context, port, close.SerializeToString()))
    check(reply.response.returnCode == api.RETURN_OK, "a close answers 0")

    push.close()
    pull.close()
    context.term()


if __name__ == "__main__":
    sys.exit(main())
