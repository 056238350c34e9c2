# Sourced by the bench scripts: the Release build with the benchmarks and without the
# tests or sanitizers, in $KORV_BENCH_BUILD_DIR (build/bench), with ccache keyed to the
# source root. Needs `root` set; sets `build` and `jobs`.
#   bench_build [TARGET...]     what is missing installed, then the targets built (all without any)
build="${KORV_BENCH_BUILD_DIR:-$root/build/bench}"
jobs="${KORV_JOBS:-$(nproc)}"

bench_build() {
  "$root/scripts/install-deps.sh"
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=1
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_SANITIZE=OFF -DKORV_TSAN=OFF \
        -DKORV_BUILD_TESTS=OFF -DKORV_BUILD_BENCH=ON >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$jobs" --target "$@"
  else
    cmake --build "$build" -j "$jobs"
  fi
}
