#!/usr/bin/python3
"""Writes time_fixtures.csv: report time texts with their seconds past the start of a
reference year, computed with Python's datetime (proleptic Gregorian calendar, no leap
seconds, no time zones).

    /usr/bin/python3 plugins/emitcheck/tests/data/gen_time_fixtures.py > plugins/emitcheck/tests/data/time_fixtures.csv

Columns:
  kind            racket: the entry time column "DDD HH:MM:SS[.f]", read with the report's
                  COMEX year appended; debrief: the on-time column "HHMMz" read with the
                  DATE "DD-MON" completed by the year of the data
  reference_year  the scenario's reference year
  report_year     the year of the COMEX value / the year of the data
  text            the time text as written in the report
  date            debrief only: the DATE value
  seconds         seconds from 1 January 00:00 of reference_year (exact: the texts carry
                  whole, half or quarter seconds)
"""
import datetime
import random

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def seconds_since(reference_year, moment):
    delta = moment - datetime.datetime(reference_year, 1, 1)
    return delta.days * 86400 + delta.seconds + delta.microseconds / 1e6


def racket_row(reference_year, year, day, hour, minute, second, quarter):
    moment = datetime.datetime(year, 1, 1) + datetime.timedelta(days=day - 1, hours=hour, minutes=minute,
                                                                seconds=second + quarter / 4)
    fraction = ["", ".25", ".5", ".75"][quarter]
    text = "%03d %02d:%02d:%02d%s" % (day, hour, minute, second, fraction)
    return ["racket", reference_year, year, text, "", repr(seconds_since(reference_year, moment))]


def debrief_row(reference_year, year, month, day, hour, minute):
    moment = datetime.datetime(year, month, day, hour, minute)
    text = "%02d%02dz" % (hour, minute)
    date = "%02d-%s" % (day, MONTHS[month - 1])
    return ["debrief", reference_year, year, text, date, repr(seconds_since(reference_year, moment))]


def main():
    rows = [
        racket_row(2020, 2020, 1, 0, 0, 0, 0),
        racket_row(2020, 2020, 60, 12, 0, 0, 0),    # 29 February of a leap year
        racket_row(2020, 2020, 366, 23, 59, 59, 3),  # the last quarter second of 2020
        racket_row(2019, 2020, 60, 0, 0, 0, 0),      # a report year after the reference year
        racket_row(1999, 2000, 60, 6, 30, 15, 2),    # 2000 is a leap year
        racket_row(2099, 2100, 60, 0, 0, 0, 0),      # 2100 is not: day 60 is 1 March
        debrief_row(2020, 2020, 2, 29, 12, 0),
        debrief_row(2019, 2020, 2, 29, 0, 50),
        debrief_row(2020, 2020, 12, 31, 23, 59),
        debrief_row(2016, 2021, 3, 1, 1, 10),
    ]
    rng = random.Random(24)
    for _ in range(40):
        reference_year = rng.randint(1990, 2030)
        year = reference_year + rng.randint(0, 3)
        days = 366 if (year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)) else 365
        rows.append(racket_row(reference_year, year, rng.randint(1, days), rng.randint(0, 23), rng.randint(0, 59),
                               rng.randint(0, 59), rng.randint(0, 3)))
        month = rng.randint(1, 12)
        month_days = (datetime.date(year + (month == 12), month % 12 + 1, 1) - datetime.date(year, month, 1)).days
        rows.append(debrief_row(reference_year, year, month, rng.randint(1, month_days), rng.randint(0, 23),
                                rng.randint(0, 59)))
    print("kind,reference_year,report_year,text,date,seconds")
    for row in rows:
        print(",".join(str(v) for v in row))


if __name__ == "__main__":
    main()
