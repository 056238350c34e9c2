#!/bin/sh
# Checks with a real window manager (openbox) that a window asked to stay on top
# gets the EWMH state _NET_WM_STATE_ABOVE, read back independently with xprop.
# Runs on an X server of its own (cmake/own-display.sh: Xvfb picks a free display itself,
# which xvfb-run -a does not do safely beside other tests starting servers).
#
#   run_ontop_check.sh PROBE_PROGRAM
set -eu
probe="$1"
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "run_ontop_check: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# The part that runs inside the X server.
inner='
set -eu
wmlog=$(mktemp)
openbox --sm-disable >"$wmlog" 2>&1 &
wm=$!
out=$(mktemp)
probe_pid=""
cleanup() { [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null; kill "$wm" 2>/dev/null; rm -f "$out" "$wmlog"; }
trap cleanup EXIT
# Wait until the window manager has announced itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  kill -0 "$wm" 2>/dev/null || { echo "openbox ended at its start: $(cat "$wmlog")" >&2; exit 1; }
  i=$((i + 1)); [ "$i" -lt 600 ] || { echo "openbox did not start: $(cat "$wmlog")" >&2; exit 1; }
  sleep 0.1
done
"$0" 15 >"$out" &
probe_pid=$!
i=0
until [ -s "$out" ]; do
  i=$((i + 1)); [ "$i" -lt 600 ] || { echo "the probe printed no window id" >&2; exit 1; }
  sleep 0.1
done
id=$(head -n 1 "$out")
i=0
while :; do
  state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null || true)
  case "$state" in *_NET_WM_STATE_ABOVE*) echo "window $id: $state"; exit 0 ;; esac
  i=$((i + 1)); [ "$i" -lt 600 ] || { echo "window $id never got _NET_WM_STATE_ABOVE: $state" >&2; exit 1; }
  sleep 0.1
done
'
exec "$(dirname "$0")/../../cmake/own-display.sh" sh -c "$inner" "$probe"
