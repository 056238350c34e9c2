#!/usr/bin/env bash
# Builds the benchmarks optimised (Release, KORV_BUILD_BENCH=ON, in build/bench) and runs every
# benchmark program (<library>/bench/*_bench). Each program names its targets in its context as
#   "target <benchmark>" = "<reference benchmark> <goal>"
# (the reference is measured in the same run); this script prints each target's speed as a
# ratio against its reference (reference time / target time, per item when both count items)
# beside its goal. A benchmark reports; the goals are not pass/fail.
#
#   scripts/bench.sh                 every benchmark program
#   scripts/bench.sh orbitar         only programs whose name contains "orbitar"
#   scripts/bench.sh -- ARGS         extra arguments for every program (e.g. --benchmark_filter=Sgp4)
#   scripts/bench.sh scale [ROWS]    the scale benchmark of the running host (scripts/bench-scale.sh)
# KORV_JOBS sets the build parallelism (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" = scale ]; then
  shift
  exec "$root/scripts/bench-scale.sh" "$@"
fi
jobs="${KORV_JOBS:-$(nproc)}"

pattern=""
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; bench_args=("$@"); break ;;
    -*) echo "bench.sh: unknown option '$1'" >&2; exit 2 ;;
    *) pattern="$1"; shift ;;
  esac
done

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="${KORV_BENCH_BUILD_DIR:-$root/build/bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_SANITIZE=OFF -DKORV_TSAN=OFF \
      -DKORV_BUILD_TESTS=OFF -DKORV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
while IFS= read -r program; do
  name="$(basename "$program")"
  case "$name" in *"$pattern"*) ;; *) continue ;; esac
  echo "== $name"
  if ! "$program" --benchmark_out="$out/$name.json" --benchmark_out_format=json "${bench_args[@]}"; then
    echo "bench.sh: $name failed" >&2
    status=1
    continue
  fi
  /usr/bin/python3 - "$out/$name.json" <<'PY'
import json
import sys

data = json.load(open(sys.argv[1]))
runs = {b["name"]: b for b in data.get("benchmarks", []) if b.get("run_type", "iteration") == "iteration"}
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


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


for key, value in sorted(data.get("context", {}).items()):
    if not key.startswith("target "):
        continue
    target = key[len("target "):]
    words = value.split()
    reference, goal = words[0], (float(words[1]) if len(words) > 1 else None)
    t, r = find(target), find(reference)
    if not t or not r or t.get("error_occurred") or r.get("error_occurred"):
        print("  %-40s no ratio (target or reference did not run)" % target)
        continue
    ratio = per_item_seconds(r) / per_item_seconds(t)
    verdict = "" if goal is None else ("  goal >= %g: %s" % (goal, "met" if ratio >= goal else "NOT met"))
    print("  %-40s %8.2fx %s%s" % (target, ratio, reference, verdict))
PY
done < <(find "$build" -type f -executable -name '*_bench' | sort)
exit $status
