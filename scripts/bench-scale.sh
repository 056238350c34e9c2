#!/usr/bin/env bash
# The scale benchmark of the product: the real korvid-standin (Release, all twelve
# plug-ins loaded, --headless) receiving DIS 7 Entity State PDUs from the paced sender
# (plugins/kestrix/bench/dis_sender.c, sendmmsg) on 127.0.0.1, one run of the host per
# row of rates and entity counts. For each row it prints:
#   offered   the rate the sender kept (PDUs a second)
#   entities  how many entities the PDUs took turns over
#   lost      datagrams the kernel dropped at kestrix's socket (its "drops" in
#             /proc/net/udp), and as a share of those sent
#   cpu       the host's processor time while the PDUs came, % of one core
#   idle cpu  the same over the 2 s that follow the first 2 s after the PDUs stopped
#   rss       the host's resident memory when the PDUs stopped, and 4 s later
#   B/point   resident memory per point held, (rss at the stop - rss before the PDUs) /
#             PDUs received, where every PDU's point is held (entities x 600 >= PDUs)
# and ends with the highest rate that lost nothing. The machine's load is printed
# before and after (uptime): the figures mean little without it.
#
#   scripts/bench-scale.sh                    every row, 10 s of PDUs each
#   scripts/bench-scale.sh 50000x1000 ...     only these rows (RATExENTITIES)
# Environment: KORV_SCALE_SECONDS (10), KORV_SCALE_HOST_CPUS (2,3: the host's cores),
# KORV_SCALE_SENDER_CPU (4), KORV_JOBS (the build's jobs), KORV_BENCH_BUILD_DIR
# (build/bench), KORV_SCALE_NO_BUILD=1 (use the build as it is), KORV_SCALE_USER (run
# the host as this user, when the script runs as root: what a user without the right
# to raise the receive buffer past net.core.rmem_max gets).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/bench-build.sh"
if [ "${KORV_SCALE_NO_BUILD:-0}" != 1 ]; then
  bench_build korvid-standin korv_all_plugins dis_sender
fi

exec /usr/bin/python3 - "$root" "$build" "$@" <<'PY'
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

root, build = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(root, "scripts"))
from bench_host import PLUGINS, cpu_seconds, free_port, plugin, programs, rss_bytes, stop  # noqa: E402
wanted = sys.argv[3:]
seconds = int(os.environ.get("KORV_SCALE_SECONDS", "10"))
user = os.environ.get("KORV_SCALE_USER", "")
if user:
    import pwd
    try:
        account = pwd.getpwnam(user)
    except KeyError:
        sys.exit("bench-scale.sh: no user '%s'" % user)
    if os.geteuid() != 0:
        sys.exit("bench-scale.sh: KORV_SCALE_USER needs the script to run as root")
host_cpus = os.environ.get("KORV_SCALE_HOST_CPUS", "2,3")
sender_cpu = os.environ.get("KORV_SCALE_SENDER_CPU", "4")
history = 600  # DIS_PlatformDataLimit: points kept per platform

rows = [(25000, 1000), (25000, 10000), (25000, 50000), (50000, 1000), (50000, 10000), (50000, 50000),
        (100000, 1000), (200000, 1000)]
if wanted:
    chosen = []
    for w in wanted:
        m = re.fullmatch(r"(\d+)x(\d+)", w)
        if not m:
            sys.exit("bench-scale.sh: a row is RATExENTITIES, e.g. 50000x1000, not '%s'" % w)
        chosen.append((int(m.group(1)), int(m.group(2))))
    rows = chosen

standin, sender = programs(build, "bench-scale.sh", "KORV_SCALE_NO_BUILD")
plugins = PLUGINS


def udp_line(port):
    """kestrix's socket in /proc/net/udp: (rx_queue, drops), or None."""
    wanted_local = "0100007F:%04X" % port
    with open("/proc/net/udp") as f:
        next(f)
        for line in f:
            fields = line.split()
            if fields[1] == wanted_local:
                return int(fields[4].split(":")[1], 16), int(fields[-1])
    return None


def load():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def run_row(rate, entities):
    work = tempfile.mkdtemp(prefix="korv-scale-")
    port = free_port()
    config = os.path.join(work, "dis.cfg")
    with open(config, "w") as f:
        f.write("DIS_Ip 127.0.0.1\nDIS_Port %d\nDIS_PlatformTimeout 60\nDIS_PublisherTimeout 60\n"
                "DIS_PlatformDataLimit %d\nDIS_AppendScenario FALSE\nDIS_UseTimeOfArrival FALSE\n"
                "DIS_DebugOutput FALSE\nDIS_ReferenceYear %d\n" % (port, history, time.gmtime().tm_year))
    env = dict(os.environ, HOME=work, KORVID_HOME=work, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work)
    env.pop("DISPLAY", None)
    command = []
    if user:
        # The host's own files belong to that user; it runs without any capability.
        for d, _, files in os.walk(work):
            os.chown(d, account.pw_uid, account.pw_gid)
            for name in files:
                os.chown(os.path.join(d, name), account.pw_uid, account.pw_gid)
        command = ["setpriv", "--reuid=%d" % account.pw_uid, "--regid=%d" % account.pw_gid, "--clear-groups",
                   "--inh-caps=-all", "--bounding-set=-all"]
    command += ["taskset", "-c", host_cpus, standin, "--headless", "--duration", str(seconds + 60),
               "--registry", os.path.join(work, "registry")]
    for p in plugins:
        command += ["--plugin", plugin(build, p)]
    command += ["--", "kestrix:configFile=" + config, "kestrix:autoStart"]
    log = open(os.path.join(work, "host.log"), "w")
    host = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, cwd=root)
    result = {"rate": rate, "entities": entities}
    try:
        deadline = time.time() + 60
        while udp_line(port) is None:
            if host.poll() is not None or time.time() > deadline:
                raise RuntimeError("the host did not open port %d (see %s)" % (port, log.name))
            time.sleep(0.1)
        time.sleep(1.0)  # the plug-ins settle
        rss_before = rss_bytes(host.pid)
        cpu0 = cpu_seconds(host.pid)
        t0 = time.time()
        sent = subprocess.run(["taskset", "-c", sender_cpu, sender, "--port", str(port), "--rate", str(rate),
                               "--entities", str(entities), "--seconds", str(seconds)],
                              capture_output=True, text=True)
        t1 = time.time()
        cpu1 = cpu_seconds(host.pid)
        m = re.search(r"sent (\d+) in ([0-9.]+) s", sent.stdout)
        if not m:
            raise RuntimeError("the sender said: " + sent.stdout + sent.stderr)
        result["sent"] = int(m.group(1))
        result["offered"] = int(m.group(1)) / float(m.group(2))
        # What the socket still holds is read at once; then its drops stay put.
        while True:
            queued, drops = udp_line(port)
            if queued == 0 or time.time() > t1 + 10:
                break
            time.sleep(0.05)
        result["lost"] = drops
        result["rss"] = rss_bytes(host.pid)
        result["cpu"] = 100.0 * (cpu1 - cpu0) / (t1 - t0)
        time.sleep(max(0.0, t1 + 2.0 - time.time()))
        cpu2 = cpu_seconds(host.pid)
        time.sleep(2.0)
        result["idle"] = 100.0 * (cpu_seconds(host.pid) - cpu2) / 2.0
        result["rss_later"] = rss_bytes(host.pid)
        received = result["sent"] - drops
        if received > 0 and entities * history >= received:
            result["per_point"] = (result["rss"] - rss_before) / received
    finally:
        stop(host)
        log.close()
        shutil.rmtree(work, ignore_errors=True)
    return result


print("load before: " + load())
print("host on cores %s, sender on core %s, %d s of PDUs a row%s" %
      (host_cpus, sender_cpu, seconds, ", host as user " + user if user else ""))
print("%9s %8s %16s %7s %9s %8s %8s %8s" % ("offered", "entities", "lost", "cpu %", "idle cpu", "rss MB",
                                             "4 s on", "B/point"))
results = []
for rate, entities in rows:
    try:
        r = run_row(rate, entities)
    except Exception as e:  # a row that failed says why; the others still run
        print("%9d %8d  failed: %s" % (rate, entities, e))
        continue
    results.append(r)
    share = 100.0 * r["lost"] / r["sent"] if r["sent"] else 0.0
    print("%9.0f %8d %8d %6.2f%% %7.1f %9.1f %8.0f %8.0f %8s" %
          (r["offered"], r["entities"], r["lost"], share, r["cpu"], r["idle"], r["rss"] / 1e6, r["rss_later"] / 1e6,
           "%.0f" % r["per_point"] if "per_point" in r else "-"))
    sys.stdout.flush()
lossless = [r for r in results if r["lost"] == 0]
if lossless:
    best = max(lossless, key=lambda r: r["offered"])
    print("highest lossless rate: %.0f PDUs a second (%d entities)" % (best["offered"], best["entities"]))
else:
    print("highest lossless rate: none of the rows lost nothing")
print("load after: " + load())
PY
