#!/bin/sh
# Configures the project once more from a path through folders named tests, testing,
# fuzz and bench (a link to the checkout in the test's own temporary folder), and
# checks that it configures and that its header check holds the same headers as the
# build's own: what the build leaves out of its sources is matched below the source
# root, never on the whole path. Only a configure, no build.
#
#   configure-from-any-folder.sh SOURCE_DIR HEADER_CHECK_FILE CMAKE C_COMPILER CXX_COMPILER
set -eu
source="$1"
headers="$2"
cmake="$3"
cc="$4"
cxx="$5"
work="$(mktemp -d "${TMPDIR:-/tmp}/korv-any-folder-XXXXXX")"
trap 'rm -rf "$work"' EXIT INT TERM
checkout="$work/tests/testing/fuzz/bench/checkout"
mkdir -p "$(dirname "$checkout")"
ln -s "$source" "$checkout"
if ! "$cmake" -S "$checkout" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
     -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
     -DKORV_BUILD_TESTS=ON -DKORV_BUILD_BENCH=ON >"$work/configure.log" 2>&1; then
  echo "configure-from-any-folder: the project does not configure from $checkout:" >&2
  tail -n 40 "$work/configure.log" >&2
  exit 1
fi
if ! cmp -s "$headers" "$work/build/header_check/all_headers.cpp"; then
  echo "configure-from-any-folder: from $checkout the header check holds other headers:" >&2
  diff "$headers" "$work/build/header_check/all_headers.cpp" >&2 || true
  exit 1
fi
echo "configure-from-any-folder: configured from $checkout, with the same headers checked"
