#!/bin/sh
# Runs the permission tests of a test program (those whose name holds "Unprivileged")
# as an unprivileged user: as root every file is readable and writable, so the access
# checks cannot fail. Needs root (to switch user with util-linux's setpriv); otherwise
# those tests ran in the program's own run already and this one is skipped (exit 77).
#
#   run-unprivileged.sh TEST_BINARY [gtest arguments...]
set -eu
binary="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the permission tests run in the program's own run"
  exit 77
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing" >&2; exit 1; }

user=65534
work="$(mktemp -d "${TMPDIR:-/tmp}/korv-unprivileged-XXXXXX")"
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/tmp" "$work/home"
# The X server's cookie, in a copy the user may read.
if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
  cp "$XAUTHORITY" "$work/Xauthority"
else
  : >"$work/Xauthority"
fi
chown -R "$user:$user" "$work"
chmod 700 "$work"

status=0
HOME="$work/home" TMPDIR="$work/tmp" XAUTHORITY="$work/Xauthority" \
  setpriv --reuid="$user" --regid="$user" --clear-groups \
  "$binary" --gtest_filter='*Unprivileged*' "$@" || status=$?
exit "$status"
