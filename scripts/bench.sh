#!/usr/bin/env bash
# Builds the benchmarks optimised (Release, KORV_BUILD_BENCH=ON, in build/bench) and runs every
# benchmark program (<library>/bench/*_bench), each on an X server of its own as the tests are
# (cmake/own-display.sh: FOX and OpenGL benchmarks need one; no display of the caller's is used),
# so the script runs the same on a desktop, over ssh and in CI.
#
# Each program names what it measures in its context:
#   "target <benchmark>" = "<reference> [<goal>]"
#       the target's speed as a ratio against the reference measured in the same run (reference
#       time / target time, per item when both count items); <reference> is another benchmark of
#       the program, or a counter of the target that holds the ratio itself (e.g. "of_plain_map")
#   "goal <benchmark>"   = "<counter> <= <value>" or ">=", or free text shown with the figure
#   "noisy <benchmark>"  = why its reference (or figure) moves from run to run with the load
# and this script prints one line per target and goal. A goal is a figure to compare, not a
# pass/fail test: the script exits 0 when every benchmark program ran and every target and
# reference produced a figure, and 1 otherwise (a program that failed, a benchmark that
# reported an error).
#
# After the programs come the idle step (scripts/bench-idle.sh): the host's processor time
# on a desktop with all twelve plug-ins and nothing to do, with its goal; and the burst
# step (scripts/bench-burst.sh): 50,000 platforms appearing and timing out at once on
# that desktop with the plug-ins' windows open, how soon the host is idle again and how
# soon it obeys SIGTERM and its --duration, with their goals.
#
#   scripts/bench.sh                 every benchmark program, then the idle step
#   scripts/bench.sh orbitar         only programs whose name contains "orbitar"
#   scripts/bench.sh zonwarden       the memory of large alerts configurations (peak and kept),
#                                    and the check of a platform against 100,000 whitelisted names
#                                    (zonwarden_whitelist_check_bench: goal 100x the scan of every name)
#   scripts/bench.sh emitcheck_table the validation window at 100,000 rows: open, sort, reopen (seconds)
#   scripts/bench.sh -- ARGS         extra arguments for every program (e.g. --benchmark_filter=Sgp4)
#   scripts/bench.sh scale [ROWS]    the scale benchmark of the running host (scripts/bench-scale.sh)
#   scripts/bench.sh idle            the idle step alone
#   scripts/bench.sh burst           the burst step alone
# KORV_JOBS sets the build parallelism (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" = scale ]; then
  shift
  exec "$root/scripts/bench-scale.sh" "$@"
fi
if [ "${1:-}" = idle ]; then
  shift
  exec "$root/scripts/bench-idle.sh" "$@"
fi
if [ "${1:-}" = burst ]; then
  shift
  exec "$root/scripts/bench-burst.sh" "$@"
fi
. "$root/scripts/bench-build.sh"

pattern=""
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; bench_args=("$@"); break ;;
    -*) echo "bench.sh: unknown option '$1'" >&2; exit 2 ;;
    *) pattern="$1"; shift ;;
  esac
done

bench_build
# Qt code runs on the offscreen platform, as in the tests.
export QT_QPA_PLATFORM=offscreen

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
programs=0
failed=()
while IFS= read -r program; do
  name="$(basename "$program")"
  case "$name" in *"$pattern"*) ;; *) continue ;; esac
  programs=$((programs + 1))
  echo "== $name"
  if ! sh "$root/cmake/own-display.sh" "$program" --benchmark_out="$out/$name.json" --benchmark_out_format=json \
         "${bench_args[@]}"; then
    echo "bench.sh: $name failed" >&2
    failed+=("$name")
    status=1
    continue
  fi
  echo "-- $name: targets"
  if ! /usr/bin/python3 - "$out/$name.json" <<'PY'
import json
import re
import sys

data = json.load(open(sys.argv[1]))
runs = {b["name"]: b for b in data.get("benchmarks", []) if b.get("run_type", "iteration") == "iteration"}
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
context = data.get("context", {})
problems = 0


def per_item_seconds(b):
    if "items_per_second" in b and b["items_per_second"] > 0:
        return 1.0 / b["items_per_second"]
    return b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-9)


def find(name):
    if name in runs:
        return runs[name]
    for key, b in runs.items():  # names carry suffixes such as "/iterations:1000/manual_time"
        if key.split("/")[0] == name:
            return b
    return None


def figure(b):
    """The benchmark's own figure: its rate when it counts items, else its time per iteration."""
    if "items_per_second" in b and b["items_per_second"] > 0:
        rate = b["items_per_second"]
        for limit, unit in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
            if rate >= limit:
                return "%.3g %s/s" % (rate / limit, unit)
        return "%.3g /s" % rate
    return "%.4g %s" % (b["real_time"], b.get("time_unit", "ns"))


def ran(b):
    return b is not None and not b.get("error_occurred")


noted = set()


def note(target):
    """The benchmark's noisy-reference note, once, under its first line."""
    text = context.get("noisy " + target)
    if text and target not in noted:
        noted.add(target)
        print("      noisy: " + text)


for key in sorted(context):
    if not key.startswith("target "):
        continue
    target = key[len("target "):]
    words = context[key].split()
    reference, goal = words[0], (float(words[1]) if len(words) > 1 else None)
    t = find(target)
    r = find(reference)
    if ran(t) and r is None and reference in t:
        ratio, against = t[reference], "(its counter %s)" % reference
    elif ran(t) and ran(r):
        ratio, against = per_item_seconds(r) / per_item_seconds(t), reference
    else:
        print("  %-40s no figure: %s did not run" % (target, target if not ran(t) else reference))
        problems += 1
        continue
    verdict = "" if goal is None else ("  goal >= %g: %s" % (goal, "met" if ratio >= goal else "NOT met"))
    # three significant digits, so a ratio just under its goal does not print as the goal itself
    print("  %-40s %#8.3gx %s%s  [%s]" % (target, ratio, against, verdict, figure(t)))
    note(target)

for key in sorted(context):
    if not key.startswith("goal "):
        continue
    bench = key[len("goal "):]
    text = context[key]
    b = find(bench)
    if not ran(b):
        print("  %-40s no figure: %s did not run" % (bench, bench))
        problems += 1
        continue
    m = re.fullmatch(r"\s*(\w+)\s*(<=|>=)\s*([-+0-9.eE]+)\s*", text)
    if m and m.group(1) in b:
        value, bound = float(b[m.group(1)]), float(m.group(3))
        met = value <= bound if m.group(2) == "<=" else value >= bound
        print("  %-40s %s = %.4g  goal %s: %s" % (bench, m.group(1), value, text.strip(), "met" if met else "NOT met"))
    else:
        print("  %-40s %s  goal: %s" % (bench, figure(b), text))
    note(bench)
sys.exit(1 if problems else 0)
PY
  then
    failed+=("$name (a target or reference gave no figure)")
    status=1
  fi
done < <(find "$build" -type f -executable -name '*_bench' | sort)

if [ "$programs" = 0 ]; then
  echo "bench.sh: no benchmark program matches '$pattern'" >&2
  exit 2
fi
if [ -z "$pattern" ]; then
  echo "== idle"
  if ! KORV_IDLE_NO_BUILD=1 KORV_BENCH_BUILD_DIR="$build" "$root/scripts/bench-idle.sh"; then
    echo "bench.sh: the idle step failed" >&2
    failed+=("idle")
    status=1
  fi
  echo "== burst"
  if ! KORV_BURST_NO_BUILD=1 KORV_BENCH_BUILD_DIR="$build" "$root/scripts/bench-burst.sh"; then
    echo "bench.sh: the burst step failed" >&2
    failed+=("burst")
    status=1
  fi
fi
if [ $status = 0 ]; then
  if [ -z "$pattern" ]; then
    echo "bench.sh: all $programs benchmark programs ran, and the idle and burst steps"
  else
    echo "bench.sh: all $programs benchmark programs ran"
  fi
else
  echo "bench.sh: $programs benchmark programs, not complete: ${failed[*]}" >&2
fi
exit $status
