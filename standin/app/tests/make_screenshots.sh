#!/usr/bin/env bash
# Writes the screenshots of docs/screenshots: runs the stand-in's tests as a person
# (standin_app_tests, Desktop*) on a private X server with a window manager, so
# the windows have their title bars, and lets them save what they open.
#   standin/app/tests/make_screenshots.sh [BUILD_DIR]    (default build/test, built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
out="$root/docs/screenshots"
mkdir -p "$out"
# An X server of its own: it picks a free display and says which once it takes
# connections (a display number picked here may be another's on a shared machine).
numbers="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
xvfb=$!
openbox=""
trap 'kill $openbox $xvfb 2>/dev/null || true; rm -f "$numbers"' EXIT
for _ in $(seq 1 300); do
  [ -s "$numbers" ] && break
  sleep 0.1
done
[ -s "$numbers" ] || { echo "make_screenshots.sh: Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$numbers")"
DISPLAY="$display" openbox >/dev/null 2>&1 &
openbox=$!
sleep 1
export DISPLAY="$display" KORV_SCREENSHOT_DIR="$out"
export KORV_PLUGIN_DIR="$build/plugins"
export KORV_STANDIN_PROGRAM="$build/standin/app/korvid-standin"
export KORV_SCREENSHOT_PROGRAM="$build/standin/app/korv_screenshot"
export KORV_EXAMPLES_DIR="$root/examples"
# The map (OpenGL) is in the screenshots; its software driver's blocks are not leaks of ours.
export ASAN_OPTIONS="detect_leaks=0"
unset QT_QPA_PLATFORM
"$build/standin/app/standin_app_tests" --gtest_filter='Desktop*'
echo "screenshots in $out"
