#!/usr/bin/env bash
# Makes the README's pictures of korvid-standin's plan view under a private Xvfb:
#   dis.png      kestrix showing live DIS traffic (examples/kestrix/send_entity_state.py)
#   zones.png    zonwarden's zones of examples/zonwarden/harbour.alert, the same traffic
#                breaking their rules
#   orbitar.png  the satellites of orbitar's SGP4 verification element sets, live
# Needs a build with the plug-ins and korvid-screenshot (scripts/run.sh makes build/release,
# scripts/test.sh build/test; without BUILD_DIR the first of those two that has them), and
# xdotool (scripts/install-deps.sh), which moves the view as a hand would.
#   docs/screenshots/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-}"
if [ -z "$build" ]; then
  for candidate in "$root/build/release" "$root/build/test"; do
    if [ -x "$candidate/standin/app/korvid-standin" ] && [ -x "$candidate/standin/view/korvid-screenshot" ]; then
      build="$candidate"
      break
    fi
  done
fi
if [ -z "$build" ] || [ ! -x "$build/standin/view/korvid-screenshot" ] || [ ! -x "$build/standin/app/korvid-standin" ]; then
  echo "make-screenshots: no build with korvid-standin and korvid-screenshot${build:+ in $build}; run scripts/run.sh first (or name a build folder)" >&2
  exit 1
fi
out="$root/docs/screenshots"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
export ASAN_OPTIONS=detect_leaks=0
cd "$root"

# A fresh home (settings, registry) for the next picture's run.
fresh() {
  work="$(mktemp -d "$base/home.XXXXXX")"
  export HOME="$work" KORVID_HOME="$work"
}

# shot NAME SECONDS PLACE -- korvid-standin arguments
#   PLACE "LAT LON ZOOMS": the view centred there and zoomed in ZOOMS times (each
#   halving the scale) from the whole earth; "-": the view as the run leaves it.
# The picture is taken SECONDS seconds into the run.
shot() {
  local name="$1" wait="$2" place="$3" started status=0
  started="$(date +%s)"
  shift 4
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    build="$1" work="$2" wait="$3" place="$4" png="$5"
    shift 5
    "$build/standin/app/korvid-standin" "$@" > "$work/run.log" 2>&1 &
    pid=$!
    title="Korvid (stand-in)"
    sleep 3
    if [ "$place" != "-" ]; then
      read -r lat lon zooms <<< "$place"
      read -r cx cy cw ch < <("$build/standin/view/korvid-screenshot" --canvas "$title")
      # Focus the canvas and show the whole earth: centre 0 0, the larger of 360 / width
      # and 180 / height degrees a pixel. Then point at the place and centre on it
      # ("c"), zoom in half way, centre again on the place (now finer than a pixel of
      # the whole earth), and zoom in the rest of the way; pixel (x, y) of the view
      # lies at latitude centre - (y - (h - 1) / 2) * scale, longitude centre + (x -
      # (w - 1) / 2) * scale, and "+" halves the scale about the centre.
      xdotool mousemove $((cx + cw / 2)) $((cy + ch / 2)) click 1
      xdotool key Home
      read -r x1 y1 k1 x2 y2 k2 < <(python3 -c "
w, h, lat, lon, zooms = $cw, $ch, $lat, $lon, $zooms
s, clat, clon = max(360.0 / w, 180.0 / h), 0.0, 0.0
moves = []
for k in (zooms // 2, zooms - zooms // 2):
    x = round((w - 1) / 2 + (lon - clon) / s)
    y = round((h - 1) / 2 - (lat - clat) / s)
    clat, clon = clat - (y - (h - 1) / 2) * s, clon + (x - (w - 1) / 2) * s
    s /= 2 ** k
    moves += [x, y, k]
print(*moves)")
      xdotool mousemove $((cx + x1)) $((cy + y1)) sleep 0.3 key c
      for _ in $(seq "$k1"); do xdotool key plus sleep 0.1; done
      xdotool mousemove $((cx + x2)) $((cy + y2)) sleep 0.3 key c
      for _ in $(seq "$k2"); do xdotool key plus sleep 0.1; done
      # The pointer off the view, so that the status line shows no cursor.
      xdotool mousemove 0 0
    fi
    sleep "$wait"
    "$build/standin/view/korvid-screenshot" "$png" "$title"
    wait $pid' _ "$build" "$work" "$wait" "$place" "$out/$name.png" "$@" || status=$?
  if [ ! -s "$out/$name.png" ] || [ "$(stat -c %Y "$out/$name.png")" -lt "$started" ]; then
    echo "make-screenshots: no picture $name; the run said:" >&2
    tail -n 30 "$work/run.log" >&2
    return 1
  fi
  echo "make-screenshots: wrote $out/$name.png"
  if [ "${status:-0}" -ne 0 ]; then
    # The picture was taken; the program failed later (at its end). Say so.
    echo "make-screenshots: but korvid-standin ended with status $status; the run said:" >&2
    grep -v '^ *#[0-9]' "$work/run.log" | tail -n 8 >&2
  fi
}

# Two platforms of the DIS example sender, 13 seconds of traffic.
dis() {
  (sleep 2; python3 examples/kestrix/send_entity_state.py --seconds 13 > /dev/null) &
}

fresh
dis
shot dis 9 "36.85 -75.97 9" -- --no-qt-application --plugin "$build/plugins/libkestrix.so" --duration 16 \
  -- --configFile examples/kestrix/dis.cfg --autoStart
wait

fresh
cp examples/zonwarden/harbour.alert "$work/geoalertsplugin.prefs"
dis
shot zones 9 "36.85 -75.975 10" -- --no-qt-application --plugin "$build/plugins/libkestrix.so" \
  --plugin "$build/plugins/libzonwarden.so" --duration 16 \
  -- kestrix:configFile=examples/kestrix/dis.cfg kestrix:autoStart
wait

fresh
sed "s|^TLE_TLEFile.*|TLE_TLEFile $root/plugins/orbitar/tests/sgp4_wgs84.tle|" \
  "$root/plugins/orbitar/tests/data/defaults.cfg" > "$work/tle.cfg"
shot orbitar 5 - -- --no-qt-application --plugin "$build/plugins/liborbitar.so" --duration 10 \
  -- --configFile "$work/tle.cfg" --autoStart
