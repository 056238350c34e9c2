#!/usr/bin/python3
"""Writes timeformat_reference.csv, the reference texts of the time formatters.

Reference: Python's datetime module (proleptic Gregorian calendar, UTC, no
leap seconds) for every calendar field: day of year, month, day of month,
weekday, and the carry of a rounded time into the next day or year. It shares
no code with the library under test. Numbers of the plain seconds layout are
written with Python's '%.*f', which rounds the binary double exactly, as the C
library's fixed notation does.

Run once with /usr/bin/python3 from this directory; the output is committed.

Times are whole microseconds, so rounding to 0 .. 6 decimals is exact integer
arithmetic here. The rounding rules written into this script are the library's
documented ones:
  - seconds layout: the double whole + 1e-9 * nanoseconds in fixed notation;
  - every other layout: the value rounded half up (toward positive infinity)
    to the precision before it is split, so 23:59:59.9996 at precision 3 is
    00:00:00.000 of the next day;
  - minutes/hours: "-" when the unrounded value is negative, then the rounded
    magnitude; the wrapped variants show the rounded magnitude modulo one hour
    or one day, keeping the sign.

Columns (one row per case; texts hold no commas):
  year, secs, micros   the stamp: reference year, whole seconds and
                       microseconds since the start of that year (secs + micros
                       in [0, length of year))
  ref_year             the reference year of the elapsed layouts (seconds,
                       minutes, hours and their wrapped forms); elapsed time is
                       the stamp minus 1 January of ref_year, negative when the
                       stamp lies before it
  precision            decimals of the seconds field, 0 .. 6
  seconds, minutes, minutes_wrapped, hours, hours_wrapped
                       elapsed-time texts
  ordinal, monthday, dtg
                       calendar texts of the stamp
  ddd                  day-of-year text with the stamp's own year as reference
                       year (the ordinal text when rounding carries into the
                       next year)
  ddd_yyyy, wkd_yyyy, wkd, mon_md_yyyy, md_mon_yyyy
                       the older calendar layouts (wkd with the stamp's own
                       year as reference year, the text with the year when
                       rounding carries into the next year)
All texts are compared exactly.
"""

import datetime
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]  # datetime.weekday() order
US = 10**6
DAY_US = 86400 * US


def year_start(year):
    return datetime.datetime(year, 1, 1)


def year_us(year):
    return (year_start(year + 1) - year_start(year)) // datetime.timedelta(microseconds=1)


def round_half_up(us, precision):
    unit = 10 ** (6 - precision)
    return ((us + unit // 2) // unit) * unit


def seconds_field(us, precision):
    """A non-negative multiple of the precision's unit, two integer digits."""
    whole, frac = divmod(us, US)
    text = "%02d" % whole
    if precision:
        text += "." + ("%06d" % frac)[:precision]
    return text


def seconds_text(elapsed_us, precision):
    whole, micros = divmod(elapsed_us, US)
    value = float(whole) + float(micros * 1000) * 1e-9
    return "%.*f" % (precision, value)


def minutes_text(elapsed_us, precision, wrap_us=None):
    magnitude = abs(round_half_up(elapsed_us, precision))
    if wrap_us:
        magnitude %= wrap_us
    minutes, rest = divmod(magnitude, 60 * US)
    sign = "-" if elapsed_us < 0 else ""
    return "%s%d:%s" % (sign, minutes, seconds_field(rest, precision))


def hours_text(elapsed_us, precision, wrap_us=None, pad_hours=False):
    magnitude = abs(round_half_up(elapsed_us, precision))
    if wrap_us:
        magnitude %= wrap_us
    hours, rest = divmod(magnitude, 3600 * US)
    minutes, rest = divmod(rest, 60 * US)
    sign = "-" if elapsed_us < 0 else ""
    hour_text = ("%02d" % hours) if pad_hours else ("%d" % hours)
    return "%s%s:%02d:%s" % (sign, hour_text, minutes, seconds_field(rest, precision))


def time_of_day(moment, precision, pad_hours=True):
    us = (moment.hour * 3600 + moment.minute * 60 + moment.second) * US + moment.microsecond
    return hours_text(us, precision, pad_hours=pad_hours)


def row(year, us_in_year, ref_year, precision):
    stamp = year_start(year) + datetime.timedelta(microseconds=us_in_year)
    elapsed = (stamp - year_start(ref_year)) // datetime.timedelta(microseconds=1)
    rounded = year_start(year) + datetime.timedelta(
        microseconds=round_half_up(us_in_year, precision))
    yday = rounded.timetuple().tm_yday
    tod = time_of_day(rounded, precision)
    ordinal = "%03d %d %s" % (yday, rounded.year, tod)
    monthday = "%s %d %d %s" % (MONTHS[rounded.month - 1], rounded.day, rounded.year, tod)
    dtg_seconds = rounded.second * US + rounded.microsecond
    dtg = "%02d%02d%02d:%s Z %s%02d" % (rounded.day, rounded.hour, rounded.minute,
                                        seconds_field(dtg_seconds, precision),
                                        MONTHS[rounded.month - 1], rounded.year % 100)
    ddd_body = "%03d %s" % (yday, time_of_day(rounded, precision, pad_hours=False))
    ddd = ddd_body if rounded.year == year else ordinal
    ddd_yyyy = "%s %d" % (ddd_body, rounded.year)
    wkd_body = "%s %s %d %s" % (WEEKDAYS[rounded.weekday()], MONTHS[rounded.month - 1],
                                rounded.day, tod)
    wkd_yyyy = "%s %d" % (wkd_body, rounded.year)
    wkd = wkd_body if rounded.year == year else wkd_yyyy
    mon_md_yyyy = "%s %d %s %d" % (MONTHS[rounded.month - 1], rounded.day, tod, rounded.year)
    md_mon_yyyy = "%d %s %d %s" % (rounded.day, MONTHS[rounded.month - 1], rounded.year, tod)
    secs, micros = divmod(us_in_year, US)
    return [str(year), str(secs), str(micros), str(ref_year), str(precision),
            seconds_text(elapsed, precision), minutes_text(elapsed, precision),
            minutes_text(elapsed, precision, 3600 * US), hours_text(elapsed, precision),
            hours_text(elapsed, precision, DAY_US), ordinal, monthday, dtg, ddd, ddd_yyyy,
            wkd_yyyy, wkd, mon_md_yyyy, md_mon_yyyy]


def edge_rows():
    d = DAY_US
    return [
        (2020, 31 * d + 3723_500_000, 2020, 1),     # 032 2020 01:02:03.5
        (2020, 59 * d + 23405_250_000, 2020, 2),    # 290630:05.25 Z Feb20
        (2020, 59 * d + 21600 * US, 2020, 0),       # Feb 29 2020 06:00:00
        (2019, 365 * d - 400, 2019, 3),             # rounds into 2020
        (2019, 365 * d - 500_000, 2019, 0),         # half-way, rounds up into 2020
        (2020, d - 400, 2020, 3),                   # rounds to the next midnight
        (2019, 5 * d + 32707_250_000, 2019, 3),     # Sun Jan 6 09:05:07.250 2019
        (1970, 0, 1970, 0),
        (2021, 0, 2021, 1),
        (2000, 59 * d + 1, 2000, 6),                # 29 February 2000
        (2100, 59 * d, 2100, 0),                    # 1 March 2100 (no leap day)
        (2020, 366 * d - 40_000, 2021, 1),          # elapsed -0.04 s
        (2020, 366 * d - 3599_500_000, 2021, 1),    # elapsed -3599.5 s
        (2020, 366 * d - 3725_500_000, 2021, 0),    # elapsed -3725.5 s
        (2020, 366 * d - 3700_500_000, 2021, 1),    # elapsed -3700.5 s
        (2020, 366 * d - 12_250_000, 2021, 1),      # elapsed -12.25 s
        (2020, 86399_960_000, 2020, 0),             # elapsed 86399.96 s
        (2020, 3599_960_000, 2020, 1),              # elapsed 3599.96 s
        (2020, 90061_250_000, 2020, 1),             # elapsed 90061.25 s
    ]


def main():
    rng = random.Random(20240612)
    rows = [row(*case) for case in edge_rows()]
    for _ in range(400):
        year = rng.randint(1971, 2199)
        length = year_us(year)
        if rng.random() < 0.25:
            # Close to the end of a day, to exercise the carries of rounding.
            day = rng.randrange(length // DAY_US)
            us = (day + 1) * DAY_US - rng.randint(1, 600_000)
        else:
            us = rng.randrange(length)
        ref_year = year + rng.choice([-1, 0, 0, 1])
        precision = rng.choice([0, 1, 2, 3, 6])
        rows.append(row(year, us, ref_year, precision))
    out = sys.stdout
    out.write("# generated by timeformat_gen.py (Python %d.%d.%d datetime)\n"
              % sys.version_info[:3])
    out.write("year,secs,micros,ref_year,precision,seconds,minutes,minutes_wrapped,hours,"
              "hours_wrapped,ordinal,monthday,dtg,ddd,ddd_yyyy,wkd_yyyy,wkd,mon_md_yyyy,"
              "md_mon_yyyy\n")
    for cells in rows:
        out.write(",".join(cells) + "\n")


if __name__ == "__main__":
    main()
