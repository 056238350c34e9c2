#!/usr/bin/env bash
# Runs the plug-in as a user would: korvid-standin loads libravelin.so and starts the
# server on loopback for python_peer.py, which starts this script as its harness.
# Prints "PORT <n>" first (what the peer reads); the host's own output goes to
# standard error.
#   KORV_STANDIN=<korvid-standin> KORV_RAVELIN=<libravelin.so> standin_harness.sh SECONDS
set -euo pipefail
seconds="${1:-20}"
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
echo "PORT $port"
exec "$KORV_STANDIN" --plugin "$KORV_RAVELIN" --duration "$seconds" -- --autoStart --iface 127.0.0.1 --port "$port" >&2
