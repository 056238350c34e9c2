#!/bin/sh
# Writes dejavu_names.txt: for every DejaVu TrueType file of Debian's fonts-dejavu-core
# and fonts-dejavu-extra, "file|family style" as fontconfig's fc-scan reads them, with
# a style of exactly "Regular" left out (the font selector shows names that way).
# Generated once; the tests compare the font selector's item texts with it.
#
#   make_dejavu_names.sh [/usr/share/fonts/truetype/dejavu] > dejavu_names.txt
set -eu
dir="${1:-/usr/share/fonts/truetype/dejavu}"
echo "# fc-scan $(fc-scan --version 2>&1 | head -n 1) on $dir (fonts-dejavu $(dpkg-query -W -f='${Version}' fonts-dejavu-core 2>/dev/null || echo '?'))"
for f in "$dir"/*.ttf; do
  name=$(fc-scan --format '%{family[0]}|%{style[0]}' "$f")
  family=${name%%|*}
  style=${name#*|}
  if [ "$style" = "Regular" ]; then
    echo "$(basename "$f")|$family"
  else
    echo "$(basename "$f")|$family $style"
  fi
done
