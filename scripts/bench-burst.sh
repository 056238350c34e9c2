#!/usr/bin/env bash
# The burst benchmark of the product: the real korvid-standin (Release) on an X server of
# its own (cmake/own-display.sh) with its windows and map, all twelve plug-ins loaded with
# the options of their pages' examples and nine plug-in windows open (those of the idle
# step, Platform Configuration, the Overlay Editor and Remote API), kestrix timing a
# platform out after 15 s (longer where the arrival of more platforms takes longer: 15 s
# for every 50,000). For each size of KORV_BURST_SIZES (12,500, 50,000 and 100,000) the
# paced sender (plugins/kestrix/bench/dis_sender) sends KORV_BURST_RATE (50,000) PDUs a
# second over that many entities for 4 s (or as long as each entity takes to be heard
# twice) and stops: every platform appears at once. 1 s after the time-out entity 1
# speaks again, 20 PDUs a second: kestrix looks for silent platforms as PDUs come, and
# every other platform times out at once.
# From the host's processor time, sampled every 0.1 s, it prints for each size:
#   appear      s from the sender's end until the host is settled (under half a core:
#               50,000 platforms on the map and in the windows cost some 20-30 %)
#   go          s from the start of the time-outs' burst (the host a fifth of a core
#               above the most it took before, nine tenths at most) until the host is
#               idle again (goal at 50,000: at most 2 s), and what it took a thousand
#               platforms
#   memory      the host's resident memory before the first PDU and after each of
#               KORV_BURST_WAVES (2) waves of the platforms coming and timing out, 2 s
#               after the host said the burst of removals was over (a rise of the host's
#               share that no such line follows within 4 s of idle was the map's frames:
#               the script waits for the next) and once it no longer falls (unchanged over
#               2 s, 10 s at most; goal: at most 1.5 times what it was before), and the
#               part of it no file backs (the heaps and the threads' arenas: what the
#               libraries' code and data are not)
#   sigterm     s from a SIGTERM sent 0.3 s into the time-outs' burst (a second run)
#               until the host's loop ended and its exit began (the scenario's summary,
#               its first words at exit; goal: at most 1 s), and until it ended
#   duration    s from the end of the host's --duration, set to fall 1 s after the
#               sender's end, while the platforms' arrival keeps the host busy (a third
#               run), until its exit began (goal: at most 1 s), and until it ended
# and then how the figures grow from the smallest size to each larger one: the time of
# the time-outs' burst a platform (a ratio near 1 is a burst whose cost grows with its
# platforms alone), SIGTERM's and --duration's, and the memory after the waves.
# The host is idle when it took less than a quarter of a core over the last 0.5 s. A
# goal is a figure to compare: the script exits 0 when every figure was measured, 1 when
# a run failed.
#
#   scripts/bench-burst.sh          (also run by scripts/bench.sh, or alone as scripts/bench.sh burst)
# Environment: KORV_BURST_SIZES ("12500 50000 100000"), KORV_BURST_RATE, KORV_BURST_WAVES,
# KORV_BURST_RUNS (the runs of each size, "go sigterm duration": "go" alone measures the
# bursts and the memory without the other two), KORV_JOBS (the build's jobs),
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
from bench_host import anonymous_bytes, cpu_seconds, desktop, free_port, programs, rss_bytes, stop  # noqa: E402
sizes = [int(n) for n in os.environ.get("KORV_BURST_SIZES", "12500 50000 100000").split()]
rate = int(os.environ.get("KORV_BURST_RATE", "50000"))
waves = max(1, int(os.environ.get("KORV_BURST_WAVES", "2")))
kinds = os.environ.get("KORV_BURST_RUNS", "go sigterm duration").split()
if "go" not in kinds or any(k not in ("go", "sigterm", "duration") for k in kinds):
    sys.exit("bench-burst.sh: KORV_BURST_RUNS names \"go\" and may add \"sigterm\" and \"duration\"")
busy_share = 25.0     # % of a core over the last 0.5 s: busy
# With 50,000 platforms on the map and in the windows the host takes some 20-30 % of a
# core between the bursts (the map's frames, the windows' update passes): the arrival
# is over when it takes less than half a core.
settled_share = 50.0
# The time-outs' burst begins when the host takes that much more of a core than before,
# and at the most that much.
burst_rise = 20.0
burst_share = 90.0
goals = {"go": (2.0, 50000), "sigterm": (1.0, None), "duration": (1.0, None)}
memory_goal = 1.5     # resident memory after the waves against before them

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

    def share(self, span):
        """% of a core over the last `span` seconds (None before that long)."""
        t1, c1 = self.samples[-1]
        for t0, c0 in reversed(self.samples):
            if t1 - t0 >= span:
                return 100.0 * (c1 - c0) / (t1 - t0)
        return None

    def highest(self, span, over):
        """The highest % of a core over `span` seconds among the samples of the last
        `over` seconds."""
        t1 = self.samples[-1][0]
        best = 0.0
        for i in range(len(self.samples) - 1, -1, -1):
            ti, ci = self.samples[i]
            if t1 - ti > over:
                break
            for j in range(i - 1, -1, -1):
                tj, cj = self.samples[j]
                if ti - tj >= span:
                    best = max(best, 100.0 * (ci - cj) / (ti - tj))
                    break
        return best

    def busy(self, share=busy_share):
        taken = self.share(0.5)
        return taken is None or taken >= share

    def until(self, done, limit):
        """Steps until done() holds; the time it took, or None past `limit` seconds."""
        start = time.time()
        while not done():
            if time.time() - start > limit:
                return None
            self.step()
        return time.time() - start


class Size:
    """What one size's runs send and wait for."""

    def __init__(self, entities):
        self.entities = entities
        # Each entity heard at least twice.
        self.sending = max(4, -(-2 * entities // rate))
        # Long enough for the arrival to be over first.
        self.timeout = max(15, -(-15 * entities // 50000))


def start(size, work, port, extra=()):
    command, env = desktop(root, build, standin, work, port, windows, timeout=size.timeout, extra=extra)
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


def send(size, port):
    """The platforms' PDUs; the time they ended."""
    sent = subprocess.run([sender, "--port", str(port), "--rate", str(rate), "--entities", str(size.entities),
                           "--seconds", str(size.sending)], capture_output=True, text=True)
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


class BurstsOver:
    """The host's lines saying a burst of removals is over, read as the log grows (the
    log is not read again from its start at every look: Geo Alerts writes a line for
    each alert a burst ends)."""

    def __init__(self, log_name):
        self.log = open(log_name)
        self.partial = ""
        self.count = 0

    def said(self, count, limit):
        """Whether the host said within `limit` s that `count` bursts were over."""
        end_at = time.time() + limit
        while True:
            lines = (self.partial + self.log.read()).split("\n")
            self.partial = lines.pop()
            self.count += sum(1 for text in lines if "removals is over (" in text)
            if self.count >= count:
                return True
            if time.time() >= end_at:
                return False
            time.sleep(0.1)

    def close(self):
        self.log.close()


def speak_again(port):
    """Entity 1 alone at 20 PDUs a second (to be ended); the time its first PDU went."""
    trickle = subprocess.Popen([sender, "--port", str(port), "--rate", "20", "--entities", "1", "--seconds", "120"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return trickle, time.time()


def end(trickle):
    if trickle is not None and trickle.poll() is None:
        trickle.terminate()
        trickle.wait()


def arrive(size, sampler, port):
    """One arrival of the platforms, until it is over; when the PDUs ended and how long
    it took after."""
    stopped = send(size, port)
    if sampler.until(lambda: not sampler.busy(settled_share), 120) is None:
        raise RuntimeError("the host was still busy 120 s after the sender's end")
    appear = time.time() - stopped
    if appear > size.timeout - 0.5:
        raise RuntimeError("the platforms' arrival took %.1f s: the time-outs cannot be told from it" % appear)
    return stopped, appear


def time_out(size, sampler, port, stopped):
    """The time-outs: the first PDU after every platform fell silent for longer than the
    time-out has kestrix look for the silent ones; the trickle and the time their burst
    began: the host's share of a core over 0.3 s a fifth of a core above the most it
    took over 0.3 s in the 2 s before (the platforms on the map and in the windows),
    nine tenths of a core at most. (Kestrix takes the silent platforms some seconds
    after the first PDU at the larger sizes: the burst is not timed from that PDU.)"""
    while time.time() < stopped + size.timeout + 1.0:
        sampler.step()
    settled = sampler.highest(0.3, 2.0)
    trickle, _ = speak_again(port)
    rise = min(burst_share, settled + burst_rise)
    if sampler.until(lambda: (sampler.share(0.3) or 0.0) >= rise, size.timeout + 5) is None:
        end(trickle)
        raise RuntimeError("no burst of time-outs came (the host above %.0f %% of a core)" % rise)
    return trickle, time.time() - 0.3


def run(size, kind, loading=None):
    """One run of the host; its figures (and the seconds from its first turn to the
    start of the PDUs)."""
    work = tempfile.mkdtemp(prefix="korv-burst-")
    port = free_port()
    figures = {}
    extra = []
    if kind == "duration":
        duration = loading + size.sending + 1.0
        extra = ["--duration", "%g" % duration]
    host, log, first_turn = start(size, work, port, extra)
    bursts = BurstsOver(log.name)
    ok = False
    trickle = None
    try:
        sampler = Sampler(host.pid)
        figures["rss before"] = rss_bytes(host.pid)
        figures["anonymous before"] = anonymous_bytes(host.pid)
        if kind == "duration":
            stopped = send(size, port)
            figures["loading"] = stopped - size.sending - first_turn
            end_at = first_turn + duration
            while time.time() < end_at - 0.5:
                sampler.step()
            figures["busy at the end"] = sampler.busy()
            began = exit_began(log.name, end_at, 60)
            host.wait(timeout=60)
            if began is None:
                raise RuntimeError("the host did not end within a minute of its --duration")
            figures["duration"] = began - end_at
            figures["exit"] = time.time() - end_at
            ok = True
            return figures
        stopped, figures["appear"] = arrive(size, sampler, port)
        figures["loading"] = stopped - size.sending - first_turn
        trickle, burst = time_out(size, sampler, port, stopped)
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
        figures["rss after"] = []
        figures["anonymous after"] = []
        for wave in range(waves):
            if wave > 0:
                end(trickle)
                trickle = None
                time.sleep(1.0)
                stopped, _ = arrive(size, sampler, port)
                trickle, burst = time_out(size, sampler, port, stopped)
            for attempt in range(3):
                # Busy as the burst begins: the idle test looks at the half second before.
                while time.time() < burst + 0.5:
                    sampler.step()
                if sampler.until(lambda: not sampler.busy(), 600) is None:
                    raise RuntimeError("the host was still busy 600 s after the time-outs began")
                idle = time.time()
                # The host says when a burst of removals is over (2 s after the last):
                # without that, what looked like the burst was the map's frames between
                # bursts (100,000 platforms take 10-90 % of a core), and the time-outs
                # are still to come.
                if bursts.said(wave + 1, 4.0):
                    break
                if attempt == 2:
                    raise RuntimeError("the host said no burst of removals was over")
                rise = min(burst_share, sampler.highest(0.3, 2.0) + burst_rise)
                if sampler.until(lambda: (sampler.share(0.3) or 0.0) >= rise or bursts.said(wave + 1, 0.0),
                                 size.timeout + 5) is None:
                    raise RuntimeError("no burst of time-outs came (the host above %.0f %% of a core)" % rise)
                if bursts.said(wave + 1, 0.0):
                    raise RuntimeError("the time-outs' burst came unseen while the script waited after a rise it "
                                       "took for it: run again")
                burst = time.time() - 0.3
            if wave == 0:
                # The 0.5 s window that found it idle began in the burst's last work.
                figures["go"] = max(0.0, idle - 0.5 - burst)
            # The host gave back what the burst left it once it said so: the memory 2 s
            # on, once it no longer falls (unchanged over 2 s), 10 s at most.
            time.sleep(2.0)
            readings = [rss_bytes(host.pid)]
            settle_end = time.time() + 8.0
            while time.time() < settle_end and (len(readings) < 5 or readings[-1] < readings[-5]):
                time.sleep(0.5)
                readings.append(rss_bytes(host.pid))
            figures["rss after"].append(readings[-1])
            figures["anonymous after"].append(anonymous_bytes(host.pid))
        ok = True
        return figures
    finally:
        end(trickle)
        if host.poll() is None:
            stop(host)
        log.close()
        bursts.close()
        if ok:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("  the run's files: " + work)


def line(name, value, entities, note=""):
    goal, at = goals.get(name, (None, None))
    verdict = ""
    if goal is not None and (at is None or at == entities):
        verdict = "  goal <= %g s: %s" % (goal, "met" if value <= goal else "NOT met")
    print("  %-40s %6.2f s%s%s" % (name, value, verdict, note))


def mb(n):
    return "%.0f MB" % (n / 1e6)


print("load before: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
results = []
try:
    for entities in sizes:
        size = Size(entities)
        print("%d platforms, %d PDUs a second for %d s, timed out after %d s" % (entities, rate, size.sending,
                                                                              size.timeout))
        figures = run(size, "go")
        line("appear", figures["appear"], entities)
        line("go", figures["go"], entities, "  (%.1f ms a thousand platforms)" % (1e6 * figures["go"] / entities))
        before, after = figures["rss before"], figures["rss after"]
        worst = max(after) / before
        print("  %-40s %s before, %s after %d wave(s)  goal <= %gx: %s" % (
            "memory", mb(before), ", ".join(mb(a) for a in after), len(after), memory_goal,
            "met (%.2fx)" % worst if worst <= memory_goal else "NOT met (%.2fx)" % worst))
        print("  %-40s %s before, %s after" % ("of it anonymous (heaps, arenas)", mb(figures["anonymous before"]),
                                                ", ".join(mb(a) for a in figures["anonymous after"])))
        sigterm = duration = float("nan")
        if "sigterm" in kinds:
            t = run(size, "sigterm")
            sigterm = t["sigterm"]
            line("sigterm", sigterm, entities, "  (ended after %.2f s)" % t["exit"])
        if "duration" in kinds:
            d = run(size, "duration", figures["loading"])
            duration = d["duration"]
            line("duration", duration, entities, "  (ended after %.2f s%s)" % (
                d["exit"], "" if d["busy at the end"] else "; the host was not busy at its end"))
        results.append((entities, figures["go"], sigterm, duration, worst))
except (RuntimeError, subprocess.TimeoutExpired) as e:
    sys.exit("bench-burst.sh: %s" % e)
if len(results) > 1:
    base = results[0]
    print("growth against %d platforms:" % base[0])
    for entities, go, sigterm, duration, worst in results[1:]:
        per = (go / entities) / (base[1] / base[0]) if base[1] > 0 else float("inf")
        print("  %-10d the time-outs' burst a platform %.2fx (%.1f against %.1f ms a thousand); sigterm %.2f"
              " against %.2f s, duration %.2f against %.2f s; memory after the waves %.2fx of before (%.2fx)"
              % (entities, per, 1e6 * go / entities, 1e6 * base[1] / base[0], sigterm, base[2], duration, base[3],
                 worst, base[4]))
print("load after: " + subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
PY
