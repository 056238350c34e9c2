#!/usr/bin/env bash
# The burst benchmark of the product: the real korvid-standin (Release) on an X server of
# its own (cmake/own-display.sh) with its windows and map, all twelve plug-ins loaded with
# the options of their pages' examples and nine plug-in windows open (those of the idle
# step, Platform Configuration, the Overlay Editor and Remote API), kestrix timing a
# platform out after 15 s (long enough for their arrival to be over first). The paced
# sender (plugins/kestrix/bench/dis_sender) sends KORV_BURST_RATE (50,000) PDUs a second
# over KORV_BURST_ENTITIES (50,000) entities for 4 s and stops: every platform appears at
# once. 1 s after the time-out entity 1 speaks again, 20 PDUs a second (kestrix looks
# for silent platforms as PDUs come): every platform times out at once. From the host's processor time, sampled every 0.1 s, it prints:
#   appear      s from the sender's end until the host is settled (under half a core:
#               50,000 platforms on the map and in the windows cost some 20-30 %)
#   go          s from the start of the time-outs' burst until the host is idle again
#               (goal: at most 2 s)
#   sigterm     s from a SIGTERM sent 0.3 s into the time-outs' burst (a second run)
#               until the host's loop ended and its exit began (the scenario's summary,
#               its first words at exit; goal: at most 1 s), and until it ended
#   duration    s from the end of the host's --duration, set to fall 1 s after the
#               sender's end, while the platforms' arrival keeps the host busy (a third
#               run), until its exit began (goal: at most 1 s), and until it ended
# The host is idle when it took less than a quarter of a core over the last 0.5 s. A
# goal is a figure to compare: the script exits 0 when every figure was measured, 1 when
# a run failed.
#
#   scripts/bench-burst.sh          (also run by scripts/bench.sh, or alone as scripts/bench.sh burst)
# Environment: KORV_BURST_RATE, KORV_BURST_ENTITIES, KORV_JOBS (the build's jobs),
# KORV_BENCH_BUILD_DIR (build/bench), KORV_BURST_NO_BUILD=1 (use the build as it is).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/bench-build.sh"
if [ "${KORV_BURST_NO_BUILD:-0}" != 1 ]; then
  bench_build korvid-standin korv_all_plugins dis_sender
fi

# Qt's windows go to the X server too.
unset QT_QPA_PLATFORM
exec sh "$root/cmake/own-display.sh" /usr/bin/python3 - "$root" "$build" <<'PY'
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

root, build = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(root, "scripts"))
from bench_host import cpu_seconds, desktop, free_port, programs, stop  # noqa: E402
rate = int(os.environ.get("KORV_BURST_RATE", "50000"))
entities = int(os.environ.get("KORV_BURST_ENTITIES", "50000"))
sending = 4           # s of PDUs
timeout = 15          # DIS_PlatformTimeout: long enough for the arrival to be over
busy_share = 25.0     # % of a core over the last 0.5 s: busy
# With 50,000 platforms on the map and in the windows the host takes some 20-30 % of a
# core between the bursts (the map's frames, the windows' update passes): the arrival
# is over when it takes less than half a core.
settled_share = 50.0
# The time-outs' burst begins when the host takes nine tenths of a core (the one entity
# that speaks again keeps the map and the windows busy with the 50,000 platforms until
# then: some 60 %).
burst_share = 90.0
goals = {"go": 2.0, "sigterm": 1.0, "duration": 1.0}

standin, sender = programs(build, "bench-burst.sh", "KORV_BURST_NO_BUILD")
windows = ["Show Geo Alerts Plug-in", "Racket Validation", "Show Smart Range Tool", "Show Time Late Dialog",
           "Show DIS", "Show TLE", "Show Platform Configuration Plug-in", "Overlay Editor Dialog",
           "Show Remote API Server Plug-in"]


class Sampler:
    """The host's processor time every 0.1 s; whether it is busy over the last 0.5 s."""

    def __init__(self, pid):
        self.pid = pid
        self.samples = [(time.time(), cpu_seconds(pid))]

    def step(self):
        time.sleep(0.1)
        self.samples.append((time.time(), cpu_seconds(self.pid)))

    def busy(self, share=busy_share):
        t1, c1 = self.samples[-1]
        for t0, c0 in reversed(self.samples):
            if t1 - t0 >= 0.5:
                return 100.0 * (c1 - c0) / (t1 - t0) >= share
        return True

    def until(self, done, limit):
        """Steps until done() holds; the time it took, or None past `limit` seconds."""
        start = time.time()
        while not done():
            if time.time() - start > limit:
                return None
            self.step()
        return time.time() - start


def start(work, port, extra=()):
    command, env = desktop(root, build, standin, work, port, windows, timeout=timeout, extra=extra)
    log = open(os.path.join(work, "host.log"), "w")
    host = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, cwd=root)
    # The host's first turn runs the actions: its --duration counts from then.
    deadline = time.time() + 60
    while "korvid-standin: action" not in open(log.name).read():
        if host.poll() is not None or time.time() > deadline:
            log.close()
            raise RuntimeError("the host did not start (see %s)" % log.name)
        time.sleep(0.05)
    first_turn = time.time()
    time.sleep(6.0)  # the plug-ins settle, the windows open and draw
    return host, log, first_turn


def send(port):
    """The burst; the time it ended."""
    sent = subprocess.run([sender, "--port", str(port), "--rate", str(rate), "--entities", str(entities),
                           "--seconds", str(sending)], capture_output=True, text=True)
    if sent.returncode != 0:
        raise RuntimeError("the sender said: " + sent.stdout + sent.stderr)
    return time.time()


def exit_began(log_name, after, limit):
    """When the host's exit began (its summary's first line in the log), at most `limit`
    s after `after`; None when it did not."""
    while time.time() < after + limit:
        with open(log_name) as f:
            if "korvid-standin: scenario:" in f.read():
                return time.time()
        time.sleep(0.02)
    return None


def speak_again(port):
    """Entity 1 alone at 20 PDUs a second (to be ended)."""
    return subprocess.Popen([sender, "--port", str(port), "--rate", "20", "--entities", "1", "--seconds", "120"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run(kind, loading=None):
    """One run of the host; its figures (and the seconds from its first turn to the
    start of the PDUs)."""
    work = tempfile.mkdtemp(prefix="korv-burst-")
    port = free_port()
    figures = {}
    extra = []
    if kind == "duration":
        duration = loading + sending + 1.0
        extra = ["--duration", "%g" % duration]
    host, log, first_turn = start(work, port, extra)
    ok = False
    trickle = None
    try:
        sampler = Sampler(host.pid)
        stopped = send(port)
        figures["loading"] = stopped - sending - first_turn
        if kind == "duration":
            end = first_turn + duration
            while time.time() < end - 0.5:
                sampler.step()
            figures["busy at the end"] = sampler.busy()
            began = exit_began(log.name, end, 60)
            host.wait(timeout=60)
            if began is None:
                raise RuntimeError("the host did not end within a minute of its --duration")
            figures["duration"] = began - end
            figures["exit"] = time.time() - end
            ok = True
            return figures
        appear = sampler.until(lambda: not sampler.busy(settled_share), 120)
        if appear is None:
            raise RuntimeError("the host was still busy 120 s after the sender's end")
        figures["appear"] = time.time() - stopped
        if figures["appear"] > timeout - 0.5:
            raise RuntimeError("the platforms' arrival took %.1f s: the time-outs cannot be told from it"
                               % figures["appear"])
        # The time-outs: the first PDU after every platform fell silent for longer than
        # the time-out has kestrix look for the silent ones.
        while time.time() < stopped + timeout + 1.0:
            sampler.step()
        trickle = speak_again(port)
        if sampler.until(lambda: sampler.busy(burst_share), timeout + 5) is None:
            raise RuntimeError("no burst of time-outs came")
        # The 0.5 s window that found it busy began with the burst.
        burst = time.time() - 0.5
        if kind == "sigterm":
            time.sleep(max(0.0, burst + 0.3 - time.time()))
            asked = time.time()
            host.send_signal(signal.SIGTERM)
            began = exit_began(log.name, asked, 600)
            host.wait(timeout=600)
            if began is None:
                raise RuntimeError("the host did not end within 10 minutes of SIGTERM")
            figures["sigterm"] = began - asked
            figures["exit"] = time.time() - asked
            ok = True
            return figures
        if sampler.until(lambda: not sampler.busy(), 600) is None:
            raise RuntimeError("the host was still busy 600 s after the time-outs began")
        # The 0.5 s window that found it idle began in the burst's last work.
        figures["go"] = max(0.0, time.time() - burst - 0.5)
        figures["until the burst"] = burst - stopped
        ok = True
        return figures
    finally:
        if trickle is not None and trickle.poll() is None:
            trickle.terminate()
            trickle.wait()
        if host.poll() is None:
            stop(host)
        log.close()
        if ok:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("  the run's files: " + work)


def line(name, value, note=""):
    goal = goals.get(name)
    verdict = "" if goal is None else "  goal <= %g s: %s" % (goal, "met" if value <= goal else "NOT met")
    print("  %-40s %6.2f s%s%s" % (name, value, verdict, note))


print("load before: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
print("%d platforms, %d PDUs a second for %d s, timed out after %d s" % (entities, rate, sending, timeout))
try:
    figures = run("go")
    line("appear", figures["appear"])
    line("go", figures["go"])
    t = run("sigterm")
    line("sigterm", t["sigterm"], "  (ended after %.2f s)" % t["exit"])
    d = run("duration", figures["loading"])
    line("duration", d["duration"], "  (ended after %.2f s%s)" % (d["exit"], "" if d["busy at the end"]
                                                                  else "; the host was not busy at its end"))
except (RuntimeError, subprocess.TimeoutExpired) as e:
    sys.exit("bench-burst.sh: %s" % e)
print("load after: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
PY
