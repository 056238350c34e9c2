#!/usr/bin/env bash
# Builds the readers' fuzz programs with clang 14 and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer, every library instrumented for coverage) in build/fuzz, and runs
# them: each until it has made RUNS executions or spent MAX_SECONDS, two at a time. Each program
# starts from its committed corpus and seeds (what CTest replays) and keeps what it finds in
# build/fuzz/corpus/<program>; a crash, leak, time-out or memory excess stops that program and
# leaves its input in build/fuzz/findings/<program>. docs/fuzzing.md says more.
#
#   scripts/fuzz.sh                     every fuzz program
#   scripts/fuzz.sh gog_reader_fuzzer   the named programs only
# RUNS (default 1000000), MAX_SECONDS (default 1800) and KORV_JOBS (build parallelism, default 2);
# NO_BUILD=1 runs the programs as they are built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KORV_JOBS:-2}"
runs="${RUNS:-1000000}"
max_seconds="${MAX_SECONDS:-1800}"
build="${KORV_FUZZ_BUILD_DIR:-$root/build/fuzz}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
[ -n "${NO_BUILD:-}" ] || CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORV_SANITIZE=ON -DKORV_FUZZ=ON -DKORV_TSAN=OFF -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=OFF >/dev/null

# The programs (CTest's fuzz tests are "fuzz_<program>"), built first: CTest names a test's
# command only once its program exists.
mapfile -t programs < <(cd "$build" && ctest -N -L fuzz | sed -n 's/^ *Test *#[0-9]*: fuzz_//p')
targets=()
for program in "${programs[@]}"; do
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$program"; then
    targets+=("$program")
  fi
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz program selected" >&2; exit 2; }
if [ -z "${NO_BUILD:-}" ]; then
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi

# Their inputs, as CTest replays them.
mapfile -t lines < <(cd "$build" && ctest -N -L fuzz --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    if t.get("command"):
        print(" ".join(t["command"]))')
selected=()
for line in "${lines[@]}"; do
  if printf '%s\n' "${targets[@]}" | grep -qx "$(basename "${line%% *}")"; then
    selected+=("$line")
  fi
done

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp"
run_one() {
  local line="$1" program exe corpus findings work log
  exe="${line%% *}"
  program="$(basename "$exe")"
  corpus="$build/corpus/$program"
  findings="$build/findings/$program"
  work="$build/work/$program"
  log="$build/logs/$program.log"
  local seeds="$build/seeds/$program"
  mkdir -p "$corpus" "$findings" "$work" "$seeds" "$(dirname "$log")"
  # The committed corpus and seeds, as one folder libFuzzer reads.
  local input
  for input in ${line#* }; do cp -f "$input" "$seeds/" 2>/dev/null || true; done
  (cd "$work" && "$exe" -runs="$runs" -max_total_time="$max_seconds" -timeout=10 -rss_limit_mb=2048 \
     -malloc_limit_mb=1024 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
     "$corpus" "$seeds" >"$log" 2>&1) && status=ok || status=FAULT
  local execs seconds rate
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  seconds="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo '?')"
  rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  echo "$program: $status, $execs executions, ${seconds}s, $rate/s (log $log)"
}
# Two programs at a time.
for line in "${selected[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
  run_one "$line" &
done
wait
