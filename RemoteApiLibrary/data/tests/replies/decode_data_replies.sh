#!/usr/bin/env bash
# The replies of four data-store commands (see WriteDataReplies.cpp), decoded by
# protoc itself: each must read exactly as the committed text.
#   decode_data_replies.sh WRITER PROTOC SCHEMA_DIR EXPECTED_DIR
set -euo pipefail
writer="$1" protoc="$2" schema="$3" expected="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$writer" "$work"
status=0
for name in create addData getData getHeader; do
  "$protoc" -I "$schema" --decode=RemoteApi.Response RemoteApi.proto < "$work/$name.bin" > "$work/$name.txt"
  if ! diff -u "$expected/$name.txt" "$work/$name.txt"; then
    echo "reply to the $name command differs" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "4 passed, 0 failed"
exit "$status"
