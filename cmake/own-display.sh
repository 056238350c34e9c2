#!/bin/sh
# Runs a test program on an X server of its own (Xvfb; the server picks a free display
# and says which), so that tests running side by side never meet each other's windows,
# focus or input. Without Xvfb the program runs on whatever display it was given.
#
#   own-display.sh PROGRAM [ARGS...]
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
# -noreset: the server does not start over when its last client leaves; a SIGTERM that
# came while it started over would be forgotten, and it would run on for ever.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
# The server writes its display number once it takes connections.
i=0
until [ -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$i" -ge 600 ]; then
    echo "own-display: Xvfb did not start: $(cat "$dir/log")" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  i=$((i + 1))
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
# The program's output goes on as it comes, and is kept to be looked at.
run() {
  { "$@"; echo $? >"$dir/status"; } 2>&1 | tee "$dir/output"
  status=$(cat "$dir/status" 2>/dev/null || echo 1)
}
run "$@"
# LeakSanitizer looks for leaks at the program's exit after stopping its threads, and on a
# busy machine its own tracer now and then crashes doing so ("Tracer caught signal"); that
# says nothing of the program, which is run once more.
if [ "$status" -ne 0 ] && grep -q "^Tracer caught signal" "$dir/output" &&
   grep -q "LeakSanitizer has encountered a fatal error" "$dir/output"; then
  echo "own-display: LeakSanitizer's tracer failed at the exit; running the program once more" >&2
  run "$@"
fi
# The server is asked to end, and made to when it has not within 10 s.
kill "$server" 2>/dev/null
i=0
while kill -0 "$server" 2>/dev/null && [ "$i" -lt 100 ]; do
  i=$((i + 1))
  sleep 0.1
done
kill -9 "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
