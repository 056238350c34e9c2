#!/usr/bin/env bash
# The idle benchmark of the product: the real korvid-standin (Release) on an X server of
# its own (cmake/own-display.sh) with its windows and map, all twelve plug-ins loaded with
# the options of their pages' examples (kestrix listening for DIS, orbitar's satellites,
# ravelin's server, rulesmith's tabs, proximap's and lagwatch's settings, panekeys' file,
# zonwarden's zones as its auto-save), and nothing coming in. It prints the host's
# processor time, % of one core, over KORV_IDLE_SECONDS (5):
#   idle                 the run as it starts, nothing on the network
#   idle after traffic   from 2 s after DIS traffic stopped (the paced sender,
#                        plugins/kestrix/bench/dis_sender: 2,000 PDUs a second over 500
#                        entities for 5 s), its platforms still on the map
#   idle with windows    the same with six plug-in windows open (Geo Alerts, Racket
#                        Validation, Smart Range Tool, Time Late, DIS, TLE)
#   idle without the map the first again with --no-map: what the map's frames cost
# each with the goal: at most 5 % of a core. The examples keep the map moving a little:
# orbitar's camera follows a satellite, and zonwarden's keep-in zone flashes while the
# satellites are outside it; so the first lines include the frames those draw (with
# Mesa's software renderer, whose threads take part of it). A goal is a figure to compare: the script
# exits 0 when every figure was measured, 1 when a run failed.
#
#   scripts/bench-idle.sh          (also run by scripts/bench.sh, or alone as scripts/bench.sh idle)
# Environment: KORV_IDLE_SECONDS (5), KORV_JOBS (the build's jobs), KORV_BENCH_BUILD_DIR
# (build/bench), KORV_IDLE_NO_BUILD=1 (use the build as it is).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/bench-build.sh"
if [ "${KORV_IDLE_NO_BUILD:-0}" != 1 ]; then
  bench_build korvid-standin korv_all_plugins dis_sender
fi

# Qt's windows go to the X server too.
unset QT_QPA_PLATFORM
exec sh "$root/cmake/own-display.sh" /usr/bin/python3 - "$root" "$build" <<'PY'
import os
import shutil
import subprocess
import sys
import tempfile
import time

root, build = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(root, "scripts"))
from bench_host import cpu_seconds, desktop, free_port, programs, stop  # noqa: E402
seconds = float(os.environ.get("KORV_IDLE_SECONDS", "5"))
goal = 5.0  # % of one core

standin, sender = programs(build, "bench-idle.sh", "KORV_IDLE_NO_BUILD")
windows = ["Show Geo Alerts Plug-in", "Racket Validation", "Show Smart Range Tool", "Show Time Late Dialog",
           "Show DIS", "Show TLE"]


def share(pid, span):
    """The host's processor time over the next `span` seconds, % of one core."""
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(span)
    return 100.0 * (cpu_seconds(pid) - c0) / (time.time() - t0)


def run(actions, traffic, extra=()):
    work = tempfile.mkdtemp(prefix="korv-idle-")
    port = free_port()
    command, env = desktop(root, build, standin, work, port, actions,
                           extra=["--duration", str(4 * seconds + 60)] + list(extra))
    log = open(os.path.join(work, "host.log"), "w")
    host = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, cwd=root)
    figures = []
    try:
        deadline = time.time() + 60
        while "korvid-standin: loaded" not in open(log.name).read():
            if host.poll() is not None or time.time() > deadline:
                raise RuntimeError("the host did not start (see %s)" % log.name)
            time.sleep(0.1)
        time.sleep(6.0)  # the plug-ins settle, the windows open and draw
        figures.append(share(host.pid, seconds))
        if traffic:
            sent = subprocess.run([sender, "--port", str(port), "--rate", "2000", "--entities", "500",
                                   "--seconds", "5"], capture_output=True, text=True)
            if sent.returncode != 0:
                raise RuntimeError("the sender said: " + sent.stdout + sent.stderr)
            time.sleep(2.0)
            figures.append(share(host.pid, seconds))
        if host.poll() is not None:
            raise RuntimeError("the host ended early (see %s)" % log.name)
    finally:
        stop(host)
        log.close()
        if host.returncode == 0:
            shutil.rmtree(work, ignore_errors=True)
    return figures


def line(name, figure):
    verdict = "met" if figure <= goal else "NOT met"
    print("  %-40s %5.1f %% of a core  goal <= %g: %s" % (name, figure, goal, verdict))


print("load before: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
try:
    idle, after = run([], True)
    line("idle", idle)
    line("idle after traffic", after)
    line("idle with windows", run(windows, False)[0])
    line("idle without the map", run([], False, ["--no-map"])[0])
except RuntimeError as e:
    sys.exit("bench-idle.sh: %s" % e)
print("load after: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
PY
