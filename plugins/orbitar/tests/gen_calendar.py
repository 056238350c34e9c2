#!/usr/bin/python3
"""Generates calendar.csv, the reference table of the DateTime tests, with Python's datetime.

Run once from this folder with Debian's python3:
    /usr/bin/python3 gen_calendar.py > calendar.csv

Each row is a date (year, month, day) with a number of seconds of day that may pass the end of
the day or lie before its start (fixed seed; quarter seconds, exact in binary), plus the edge
cases: 90000 s on 31 December, -1 s on 1 January, the first days of 1900, 1901 and 1970, 29
February of leap years and 1 February 2021 12:30:05.25. Python's answer is
datetime(year, month, day) + timedelta(seconds=s). Columns:
  year, month, day, seconds: the input;
  y, m, d: the resulting date; sod: seconds of that day;
  ref1900: seconds since 1900-01-01 00:00; epoch1970: seconds since 1970-01-01 00:00;
  yday: day of the year from 1; wday: tm_wday (Sunday 0); weekday: the English weekday name;
  month_name: the English month name.
Exact: every value is a multiple of 0.25 s.
"""
import calendar
import datetime
import random

SEED = 20261217
DAY = 86400


def cases(rng):
    rows = [(1900, 1, 1, 0.0), (1901, 1, 1, 0.0), (1900, 1, 2, 21600.0), (1970, 1, 1, 0.0),
            (2023, 12, 31, 90000.0), (2024, 1, 1, -1.0), (2024, 2, 29, 43200.5), (2000, 2, 29, 0.0),
            (2021, 2, 1, 45005.25), (1999, 12, 31, 86399.75), (2100, 3, 1, -0.25), (1960, 7, 15, 3 * DAY + 7.5)]
    for _ in range(150):
        year = rng.randint(1901, 2150)
        month = rng.randint(1, 12)
        day = rng.randint(1, calendar.monthrange(year, month)[1])
        seconds = rng.randint(-3 * DAY * 4, 4 * DAY * 4) / 4.0
        rows.append((year, month, day, seconds))
    return rows


def main():
    rng = random.Random(SEED)
    print("# DateTime reference from Python %s datetime (gen_calendar.py, seed %d); see the script's notes."
          % (".".join(map(str, __import__("sys").version_info[:3])), SEED))
    print("year,month,day,seconds,y,m,d,sod,ref1900,epoch1970,yday,wday,weekday,month_name")
    for year, month, day, seconds in cases(rng):
        dt = datetime.datetime(year, month, day) + datetime.timedelta(seconds=seconds)
        start = datetime.datetime(dt.year, dt.month, dt.day)
        sod = (dt - start).total_seconds()
        ref1900 = (dt - datetime.datetime(1900, 1, 1)).total_seconds()
        epoch1970 = (dt - datetime.datetime(1970, 1, 1)).total_seconds()
        yday = dt.timetuple().tm_yday
        wday = (dt.weekday() + 1) % 7
        print("%d,%d,%d,%r,%d,%d,%d,%r,%r,%r,%d,%d,%s,%s" % (
            year, month, day, seconds, dt.year, dt.month, dt.day, sod, ref1900, epoch1970, yday, wday,
            calendar.day_name[dt.weekday()], calendar.month_name[dt.month]))


if __name__ == "__main__":
    main()
