#!/usr/bin/env bash
# Installs what is missing, builds every library, plug-in and test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole test suite.
#
#   scripts/test.sh            every test, ASan + UBSan (what CI runs)
#   scripts/test.sh --tsan     the tests labelled "threads", under ThreadSanitizer
#   scripts/test.sh -- ARGS    extra arguments for ctest (e.g. -R korvCore)
# KORV_JOBS sets the build and test parallelism (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KORV_JOBS:-$(nproc)}"

mode=asan
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tsan) mode=tsan; shift ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "test.sh: unknown option '$1' (use --tsan, or -- followed by ctest arguments)" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"

# The cache is shared between clones: paths are made relative to the source root.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

if [ "$mode" = tsan ]; then
  build="${KORV_TSAN_BUILD_DIR:-$root/build/tsan}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=OFF -DKORV_TSAN=ON \
        -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=OFF >/dev/null
  ctest_args=(-L threads "${ctest_args[@]}")
else
  build="${KORV_TEST_BUILD_DIR:-$root/build/test}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON -DKORV_TSAN=OFF \
        -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$jobs"

# Qt code runs on the offscreen platform; FOX code gets a real X server (Xvfb).
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     ctest -j "$jobs" --output-on-failure --timeout 600 "${ctest_args[@]}"
