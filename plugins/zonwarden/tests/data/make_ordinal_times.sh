#!/bin/sh
# Ordinal time texts ("DDD YYYY HH:MM:SS") as GNU date gives them, for the disk
# log's two time columns. Columns: reference year, seconds since the start of that
# year (whole seconds; the tests add 0.5 s and expect ".5"), the text.
# Generated with: sh make_ordinal_times.sh > ordinal_times.csv  (GNU coreutils date)
set -e
for row in "1970 1781740800" "1970 1704067199" "1970 1709208000" "2024 2721600" "2025 0" "2023 31535999"; do
  set -- $row
  start=$(date -u -d "$1-01-01 00:00:00" +%s)
  echo "$1,$2,$(date -u -d "@$((start + $2))" +"%j %Y %H:%M:%S")"
done
