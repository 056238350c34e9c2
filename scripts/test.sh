#!/usr/bin/env bash
# Installs what is missing, checks the sources (scripts/check-source.sh: no C-library
# letter-case function outside its list of window-text places), builds every library,
# plug-in and test with AddressSanitizer and UndefinedBehaviorSanitizer (clang 14), and
# runs the whole test suite under a Turkish locale (LC_ALL=tr_TR.UTF-8: letter case
# that is not ASCII's and a decimal comma; the programs with a locale run once more
# under de_DE.UTF-8); then builds the tests labelled "threads" with ThreadSanitizer
# (GCC) in a second build folder and runs them there under the "C" locale. Every build
# here makes compiler warnings errors. A failed source check fails the run; the builds
# and tests still run.
#
#   scripts/test.sh            every test (ASan + UBSan), then the threads tests
#                              under ThreadSanitizer (what CI runs)
#   scripts/test.sh --asan     only the ASan + UBSan run
#   scripts/test.sh --tsan     only the tests labelled "threads", under ThreadSanitizer
#   scripts/test.sh --plain    every test in a plain optimised build (GCC, RelWithDebInfo,
#                              no sanitizers, the "C" locale), which finds faults that
#                              ASan's address quarantine hides and GCC's warnings in every
#                              file; not part of the default run
#   scripts/test.sh -- ARGS    extra arguments for ctest (e.g. -R korvCore)
# KORV_JOBS sets the build and test parallelism (default: the number of cores).
# The total time is printed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KORV_JOBS:-$(nproc)}"
started=$SECONDS

modes=(asan tsan)
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --asan) modes=(asan); shift ;;
    --tsan) modes=(tsan); shift ;;
    --plain) modes=(plain); shift ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "test.sh: unknown option '$1' (use --asan, --tsan, --plain, or -- followed by ctest arguments)" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"

status=0
source_check=passed
if ! "$root/scripts/check-source.sh"; then
  status=1
  source_check=FAILED
fi

# The cache is shared between clones: paths are made relative to the source root.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Precompiled headers are cached too (the time macros are not used in them).
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

# clang's sanitizers name the frames of their reports with LLVM's symbolizer.
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# Qt code runs on the offscreen platform; FOX code gets a real X server (Xvfb).
export QT_QPA_PLATFORM=offscreen
run_ctest() {
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     ctest -j "$jobs" --output-on-failure --timeout 600 "${@:2}")
}

# A build with nothing changed does nothing: once a tree is built, a dry run of ninja in it
# finds no work. When it finds some, a configure changed a command line or a file that the
# next configure changes again; the command fails and names what would rebuild.
check_nothing_left() {
  local build="$1" plan
  shift
  plan="$(ninja -C "$build" -n -d explain "$@" 2>&1)" || true
  if grep -q '^\[[0-9]*/[0-9]*\]' <<<"$plan"; then
    echo "test.sh: $build is not up to date after its build; ninja would still do:" >&2
    grep -v '^ninja: Entering' <<<"$plan" | head -n 40 >&2
    return 1
  fi
}

for mode in "${modes[@]}"; do
  if [ "$mode" = tsan ]; then
    build="${KORV_TSAN_BUILD_DIR:-$root/build/tsan}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=OFF -DKORV_TSAN=ON \
          -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=OFF -DKORV_WERROR=ON -DKORV_UNITY_TESTS=ON -DKORV_UNITY_LIBS=ON \
          -DKORV_UNITY_ALL=ON -DKORV_TEST_LOCALE=C >/dev/null
    # Only the test programs labelled "threads" (and what they link) are built here; a test
    # program's target carries the test's name (korv_add_gtest).
    targets="$(cd "$build" && ctest -N -L threads --show-only=json-v1 2>/dev/null | /usr/bin/python3 -c '
import json, sys
print(" ".join(sorted({t["name"] for t in json.load(sys.stdin).get("tests", [])})))')"
    if [ -z "$targets" ]; then
      echo "test.sh: no tests labelled threads"
      continue
    fi
    echo "test.sh: ThreadSanitizer build of: $targets"
    # shellcheck disable=SC2086
    cmake --build "$build" -j "$jobs" --target $targets
    # shellcheck disable=SC2086
    check_nothing_left "$build" $targets || status=1
    run_ctest "$build" -L threads "${ctest_args[@]}" || status=1
  elif [ "$mode" = plain ]; then
    build="${KORV_PLAIN_BUILD_DIR:-$root/build/plain}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_SANITIZE=OFF -DKORV_TSAN=OFF \
          -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=ON -DKORV_WERROR=ON -DKORV_UNITY_TESTS=OFF -DKORV_UNITY_LIBS=OFF \
          -DKORV_TEST_LOCALE=C >/dev/null
    cmake --build "$build" -j "$jobs"
    check_nothing_left "$build" || status=1
    run_ctest "$build" "${ctest_args[@]}" || status=1
  else
    # clang 14: its AddressSanitizer and UndefinedBehaviorSanitizer instrumentation
    # compiles in half the time GCC's takes at -O0 (GCC's UBSan checks alone double a
    # file's compile time), it checks more (enum values, calls through mistyped function
    # pointers), and its warnings are made errors here as GCC's are in the other builds.
    build="${KORV_TEST_BUILD_DIR:-$root/build/test}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
          -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON -DKORV_TSAN=OFF \
          -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=OFF -DKORV_WERROR=ON -DKORV_UNITY_TESTS=ON -DKORV_UNITY_LIBS=ON \
          -DKORV_UNITY_ALL=ON -DKORV_TEST_LOCALE=tr_TR.UTF-8 >/dev/null
    cmake --build "$build" -j "$jobs"
    check_nothing_left "$build" || status=1
    run_ctest "$build" "${ctest_args[@]}" || status=1
  fi
done
elapsed=$((SECONDS - started))
if [ "$source_check" != passed ]; then
  echo "test.sh: the source check failed (scripts/check-source.sh, at the start of this run)"
fi
printf 'test.sh: %s in %dm%02ds\n' "$([ $status = 0 ] && echo passed || echo FAILED)" $((elapsed / 60)) $((elapsed % 60))
exit $status
