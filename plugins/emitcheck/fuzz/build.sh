#!/usr/bin/env bash
# Builds the report readers' fuzz programs with clang-14 and libFuzzer (with AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz, e.g.
#
#   plugins/emitcheck/fuzz/build.sh
#   build/fuzz/plugins/emitcheck/fuzz/emitcheck_fuzz_racket -max_total_time=60 corpus/
#
# Needs clang-14 and libfuzzer-14-dev. KORV_JOBS sets the build parallelism.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
jobs="${KORV_JOBS:-$(nproc)}"
build="${KORV_FUZZ_BUILD_DIR:-$root/build/fuzz}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORV_SANITIZE=ON -DKORV_TSAN=OFF -DKORV_BUILD_TESTS=OFF -DKORV_BUILD_BENCH=OFF -DKORV_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target emitcheck_fuzz_racket emitcheck_fuzz_emitter emitcheck_fuzz_debrief \
  emitcheck_fuzz_band
