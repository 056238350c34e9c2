#!/usr/bin/env bash
# Makes the README's pictures of korvid-standin's plan view under a private Xvfb:
#   orbitar.png  the satellites of orbitar's SGP4 verification element sets, live
# Needs a build (scripts/run.sh or build/test) with the plug-ins and korvid-screenshot.
#   docs/screenshots/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/test}"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" KORVID_HOME="$work" ASAN_OPTIONS=detect_leaks=0

shot() {  # shot NAME SECONDS -- korvid-standin arguments
  local name="$1" wait="$2"
  shift 3
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    "$1" "${@:4}" > "$3/run.log" 2>&1 &
    pid=$!
    sleep "$2"
    "'"$build"'/standin/view/korvid-screenshot" "'"$out"'/'"$name"'.png" "Korvid (stand-in)"
    wait $pid' _ "$build/standin/app/korvid-standin" "$wait" "$work" "$@"
}

sed "s|^TLE_TLEFile.*|TLE_TLEFile $root/plugins/orbitar/tests/sgp4_wgs84.tle|" \
  "$root/plugins/orbitar/tests/data/defaults.cfg" > "$work/tle.cfg"
shot orbitar 8 -- --no-qt-application --plugin "$build/plugins/liborbitar.so" --duration 10 \
  -- --configFile "$work/tle.cfg" --autoStart
echo "make-screenshots: wrote $out/orbitar.png"
