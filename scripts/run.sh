#!/usr/bin/env bash
# Installs what is missing, builds the suite optimised, and runs the stand-in
# Korvid host with all twelve plug-ins. Arguments go to korvid-standin, e.g.
#   scripts/run.sh --duration 10 -- --port 9000
# Without --duration it runs until Ctrl-C. KORV_JOBS=N limits the build's parallelism.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORV_RUN_BUILD_DIR:-$root/build/release}"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

if [ -x "$build/standin/app/korvid-standin" ]; then
  echo "run.sh: bringing $build up to date (seconds when nothing changed)"
else
  echo "run.sh: first start, building the suite in $build: some 14 CPU-minutes of compiling (2 minutes on 8 idle cores), longer on fewer or busy ones; later starts take seconds"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_SANITIZE=OFF -DKORV_BUILD_TESTS=OFF >/dev/null
# The whole tree (the host, the plug-ins, korvid-screenshot and the header check), so that a
# second start, or ninja run by hand in the same folder, finds nothing left to do.
cmake --build "$build" -j "${KORV_JOBS:-$(nproc)}"

plugins=()
for p in ravelin kestrix zonwarden shapewright emitcheck orbitar rulesmith proximap pairmeter lagwatch panekeys kindtagger; do
  plugins+=(--plugin "$build/plugins/lib$p.so")
done

# Plug-in options (after "--") are passed through; the host's own come first.
own=()
rest=()
seen_sep=0
for a in "$@"; do
  if [ "$seen_sep" = 0 ] && [ "$a" = "--" ]; then seen_sep=1; continue; fi
  if [ "$seen_sep" = 0 ]; then own+=("$a"); else rest+=("$a"); fi
done
exec "$build/standin/app/korvid-standin" "${plugins[@]}" "${own[@]}" -- "${rest[@]}"
