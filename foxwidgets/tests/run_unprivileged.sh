#!/bin/sh
# Runs the permission tests of the FOX widgets as an unprivileged user: as root every
# file is readable and writable, so the access checks cannot fail. Needs root (to
# switch user with util-linux's setpriv); otherwise those tests ran in the main test
# binary already and this one is skipped (exit 77).
#
#   run_unprivileged.sh TEST_BINARY [gtest arguments...]
set -eu
binary="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the permission tests run in foxwidgets_tests"
  exit 77
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing" >&2; exit 1; }

user=65534
work="$(mktemp -d "${TMPDIR:-/tmp}/korv-foxwidgets-unprivileged-XXXXXX")"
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
