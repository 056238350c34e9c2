#!/bin/sh
# Writes tangent_plane.csv, the reference of the tangent-plane conversions of the GOG
# library (convertTanPlane2LLA, the extents of absolute shapes, "xy" and "centerxy").
#
#     sh gog/tests/data/gen_tangent_plane.sh > gog/tests/data/tangent_plane.csv
#
# Needs Debian's geographiclib-tools (CartConvert); the tests need neither.
# Each row: the reference latitude and longitude (degrees) and altitude (metres), the
# offsets x east, y north, z up (metres) in the local Cartesian (X-East tangent) plane
# of the reference, and CartConvert -l lat0 lon0 h0 -r -p 9 of them: latitude and
# longitude (degrees, 1e-14) and height (metres, 1e-9) on WGS-84.
set -eu
echo "# generator: $(CartConvert --version 2>&1 | head -n 1); command: CartConvert -l lat0 lon0 h0 -r -p 9"
echo "ref_lat,ref_lon,ref_alt,x,y,z,lat,lon,h"
while read -r lat0 lon0 h0 x y z; do
  out=$(echo "$x $y $z" | CartConvert -l "$lat0" "$lon0" "$h0" -r -p 9)
  set -- $out
  echo "$lat0,$lon0,$h0,$x,$y,$z,$1,$2,$3"
done <<'ROWS'
22.1194392 -159.9194988 0 1000 1000 0
22.1194392 -159.9194988 0 91.439997 182.879994 0
22.1194392 -159.9194988 100 91.439997 182.879994 30.479999
0 0 0 1000 1000 0
45 0 0 500 250 0
-33.5 151.25 0 2000 1500 300
60 179.99 0 1000 1000 0
22.1194392 -159.9194988 0 1000 1000 2000
ROWS
