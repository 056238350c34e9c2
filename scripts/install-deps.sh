#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the stand-in host need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # toolchain and build
  build-essential cmake ninja-build ccache pkg-config mold
  # clang 14 with its sanitizer runtimes and symbolizer (the test command's ASan+UBSan
  # build, the fuzz build)
  clang-14 libclang-rt-14-dev llvm-14
  # tests, benchmarks, project tooling
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  xvfb xauth
  # a window manager and X property tool for the always-on-top check of the FOX widgets
  openbox x11-utils
  # real X input (keys, clicks, typing) for the stand-in host's tests as a person
  xdotool
  # real TrueType fonts (and fontconfig's fc-scan) for the font selector's tests
  fonts-dejavu-core fonts-dejavu-extra fontconfig
  # libraries the suite links
  libfox-1.6-dev qtbase5-dev libprotobuf-dev protobuf-compiler
  libzmq3-dev cppzmq-dev libpcre3-dev libexpat1-dev libaudiofile-dev
  libopenal-dev libftgl-dev libfreetype-dev libx11-dev libgeographiclib-dev
  libopenthreads-dev libgl-dev libglu1-mesa-dev
  # the main context of Qt's event loop, whose wake-up the stand-in host's loop waits for
  libglib2.0-dev
  # software OpenGL (Mesa llvmpipe) for the GL tests under Xvfb
  libgl1-mesa-dri
  # the stand-in's plan view: GSHHG shorelines (netCDF) and their reader
  gmt-gshhg-low libnetcdf-dev
  # fonts the font-name tests read
  fonts-dejavu-core
  # independent references used by the fixture scripts
  geographiclib-tools python3-sgp4 python3-numpy libxml2-utils pcregrep
  # the remote-control protocol's peer test and golden bytes
  python3-zmq python3-protobuf
  # comma-decimal and Turkish locales: readers and writers of numbers and keywords are tested under them too
  locales
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Generates the locales the tests run under (de_DE.UTF-8, fr_FR.UTF-8: a decimal comma;
# tr_TR.UTF-8: letter case that is not ASCII's) when missing.
generate_locales() {
  local wanted=(de_DE fr_FR tr_TR) have name
  have="$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')"
  for name in "${wanted[@]}"; do
    if ! grep -qxiE "${name}\.utf-?8" <<<"$have"; then
      echo "install-deps: generating the locale ${name}.UTF-8" >&2
      $SUDO localedef -i "$name" -f UTF-8 "${name}.UTF-8"
    fi
  done
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  generate_locales
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
generate_locales
