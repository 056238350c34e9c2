#!/usr/bin/python3
"""Runs the example client (examples/ravelin) against korvid-standin with ravelin loaded.

    example_client_check.py PROGRAM PLUGIN CLIENT

The host runs headless with --autoStart on a free loopback port, in a temporary folder that
is also its HOME. The client is run three times:
  - the first run finds the server, opens a session, lists no platform, creates "Harbour
    launch" at 36.85 N 75.98 W and closes its session;
  - the second and the third list that platform and move it 0.01 degrees north each, at the
    scenario's time (the host's clock stands at 0 s: a headless host does not play it);
  - a run against a port where nothing listens ends with status 1 and says so.
Then the host is stopped with SIGTERM; its --scenario-json file holds the platform with the
points the client sent, and where the map shows the platform at the scenario's time (its last
point at or before that time; of points of one time, the one that came last) is where the last
run said it moved it. Exit status 0 when all holds, 1 with the reasons otherwise.
"""
import json
import math
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

PATIENCE_S = 120
NAME = "Harbour launch"
# The scenario's time all along: a headless host's clock stands where it starts.
SCENARIO_TIME = 0.0


def free_port():
    """A loopback port nothing listens on now, outside the range of outgoing connections"""
    while True:
        port = random.randint(20000, 30000)
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
            try:
                probe.bind(("127.0.0.1", port))
                return port
            except OSError:
                continue


def start_host(program, plugin, folder, env):
    """The host and its port, once its server says it is bound (another port when the
    chosen one was taken meanwhile)"""
    text = ""
    for _ in range(10):
        port = free_port()
        err = open(os.path.join(folder, "host.err"), "w+")
        host = subprocess.Popen([program, "--plugin", plugin, "--headless", "--duration", str(PATIENCE_S * 3),
                                 "--scenario-json", os.path.join(folder, "scenario.json"),
                                 "--registry", os.path.join(folder, "registry"),
                                 "--", "--autoStart", "--port", str(port)],
                                cwd=folder, env=env, stdout=subprocess.PIPE, stderr=err, text=True)
        deadline = time.monotonic() + PATIENCE_S
        while time.monotonic() < deadline and host.poll() is None:
            err.seek(0)
            text = err.read()
            if "Successfully bound Remote API Connection Server to tcp://127.0.0.1:%d" % port in text:
                return host, port
            if "Unable to bind" in text:
                break
            time.sleep(0.05)
        host.kill()
        host.wait()
    sys.exit("the host's server did not start:\n" + text)


def run_client(client, port, *extra):
    return subprocess.run([client, "--address", "127.0.0.1", "--port", str(port), "--name", NAME] + list(extra),
                          capture_output=True, text=True, timeout=PATIENCE_S)


def expect(run, status, lines, faults, what):
    """The run ended with the status and its output holds each pattern, in order"""
    if run.returncode != status:
        faults.append("%s: status %d, not %d\n%s%s" % (what, run.returncode, status, run.stdout, run.stderr))
        return
    text = run.stdout + run.stderr
    at = 0
    for pattern in lines:
        found = re.compile(pattern, re.M).search(text, at)
        if not found:
            faults.append("%s: no line %r after what came before in:\n%s" % (what, pattern, text))
            return
        at = found.end()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, plugin, client = sys.argv[1:]
    faults = []
    with tempfile.TemporaryDirectory(prefix="ravelin-example-") as folder:
        env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, ".config"))
        host, port = start_host(program, plugin, folder, env)
        said = None
        try:
            session = r"Opened session \d+ \(commands on port \d+, responses on port \d+\)\.$"
            first = run_client(client, port)
            expect(first, 0, [r"^Found the Remote API server at 127\.0\.0\.1:%d\.$" % port, session, r"^0 platforms\.$",
                              r'^Created platform "%s" \(id (\d+)\) at 36\.85000 N, 75\.98000 W, 0 m at 0\.0 s\.$' % NAME,
                              r"^Closed session \d+\.$"], faults, "first run")
            created = re.search(r"\(id (\d+)\)", first.stdout)
            moved = r'^Moved platform "%s" \(id \d+\) to (%s) N, (75\.98000) W, (0) m at (0\.0) s\.$'
            for run, latitude in (("second run", r"36\.86000"), ("third run", r"36\.87000")):
                again = run_client(client, port)
                expect(again, 0, [session, r"^1 platform:$",
                                  r"^  %s  %s$" % (created.group(1) if created else r"\d+", NAME),
                                  moved % (NAME, latitude), r"^Closed session \d+\.$"], faults, run)
            said = re.search(moved % (re.escape(NAME), r"[0-9.]+"), again.stdout, re.M)
            nobody = free_port()
            alone = run_client(client, nobody, "--timeout", "300")
            expect(alone, 1, [r"^ravelin-client: no Remote API server at 127\.0\.0\.1:%d: " % nobody], faults,
                   "run without a server")
            wrong = subprocess.run([client, "--port", "70000"], capture_output=True, text=True, timeout=PATIENCE_S)
            expect(wrong, 2, [r'^ravelin-client: --port "70000" is not understood$'], faults, "a port out of range")
            unknown = subprocess.run([client, "--bogus"], capture_output=True, text=True, timeout=PATIENCE_S)
            expect(unknown, 2, [r'^ravelin-client: unknown argument "--bogus"$', r"^usage: ravelin-client "], faults,
                   "an unknown argument")
        finally:
            host.send_signal(signal.SIGTERM)
            try:
                out, _ = host.communicate(timeout=PATIENCE_S)
            except subprocess.TimeoutExpired:
                host.kill()
                out, _ = host.communicate()
                faults.append("the host did not end on SIGTERM")
        with open(os.path.join(folder, "host.err")) as f:
            err = f.read()
        if host.returncode != 0:
            faults.append("the host ended with status %d:\n%s%s" % (host.returncode, out, err))
        with open(os.path.join(folder, "scenario.json")) as f:
            scenario = json.load(f)

    platforms = [e for e in scenario["entities"] if e["kind"] == "platform" and e["name"] == NAME]
    if len(platforms) != 1:
        faults.append("%d platforms named %r in the scenario" % (len(platforms), NAME))
    else:
        points = [(p["time"], math.degrees(p["position"][0]), math.degrees(p["position"][1]), p["position"][2])
                  for p in platforms[0]["points"]]
        wanted = [(0.0, 36.85, -75.98, 0.0), (0.0, 36.86, -75.98, 0.0), (0.0, 36.87, -75.98, 0.0)]
        if len(points) != 3 or any(abs(a - b) > 1e-9 for p, w in zip(points, wanted) for a, b in zip(p, w)):
            faults.append("the platform's points are %r, not %r" % (points, wanted))
        if not said:
            faults.append("the third run did not say where it moved the platform")
        else:
            now = SCENARIO_TIME
            shown = [p for p in points if p[0] <= now]
            where = (float(said.group(1)), -float(said.group(2)), float(said.group(3)))
            if not shown or any(abs(a - b) > 1e-5 for a, b in zip(shown[-1][1:], where)):
                faults.append("at %.1f s the map shows the platform at %r, not where the client said: %r"
                              % (now, shown[-1][1:] if shown else None, where))
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print("the example client created and moved %r on port %d, where the map shows it" % (NAME, port))


if __name__ == "__main__":
    main()
