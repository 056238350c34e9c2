#!/usr/bin/env bash
# Installs what is missing, builds every library, plug-in and test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORV_TEST_BUILD_DIR:-$root/build/test}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# The cache is shared between clones: paths are made relative to the source root.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON -DKORV_BUILD_TESTS=ON \
      -DKORV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Qt code runs on the offscreen platform; FOX code gets a real X server (Xvfb).
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     ctest -j "$jobs" --output-on-failure --timeout 600
