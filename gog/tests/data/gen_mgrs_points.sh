#!/bin/sh
# Writes mgrs_points.csv, the reference of the GOG "mgrs" keyword.
#
#     sh gog/tests/data/gen_mgrs_points.sh > gog/tests/data/mgrs_points.csv
#
# Needs Debian's geographiclib-tools (GeoConvert); the tests need neither.
# Each row: an MGRS text and GeoConvert -n -g -p 9 of it: latitude and longitude
# (degrees, 1e-14) of the south-west corner of its square (-n), the convention of the
# MGRS reader.
set -eu
echo "# generator: $(GeoConvert --version 2>&1 | head -n 1); command: GeoConvert -n -g -p 9"
echo "mgrs,lat,lon"
for m in 4QFJ1234567890 4QFJ12345678 33UXP0450001500 18SUJ2348306479 31NAA6602100000 \
         60XWG1000010000 ZAH1234512345 AKQ9000090000 4QFJ1256; do
  out=$(echo "$m" | GeoConvert -n -g -p 9)
  set -- $out
  echo "$m,$1,$2"
done
