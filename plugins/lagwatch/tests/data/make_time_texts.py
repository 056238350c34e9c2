#!/usr/bin/env python3
"""Writes time_late_texts.txt: the text the time-late lists show for a time late.

Each line holds a time late in seconds (as Python prints the float, so the test
reads back the same double) and its text: whole hours (not wrapped at a day),
two-digit minutes and two-digit seconds, the value rounded half up to a whole
second. Python's datetime.timedelta does the exact arithmetic: the time late
becomes a timedelta (exact to the microsecond for these values), is rounded half
up to whole seconds, and is split into days, hours, minutes and seconds; below a
day the text is str(timedelta) itself.

Generated with Python 3 (datetime from the standard library):

    python3 make_time_texts.py > time_late_texts.txt

The values are binary fractions, so the stand-in's clock time minus the time of
the platform's latest point gives exactly the value listed.
"""
from datetime import timedelta

VALUES = [0.0, 0.25, 0.5, 0.75, 1.0, 59.5, 60.0, 187.0, 599.75, 3599.5, 3600.0, 45296.25,
          86399.25, 86399.5, 86400.0, 90061.0, 359999.5, 3600000.0, 31622400.0]


def text(seconds):
    whole = timedelta(seconds=seconds)
    whole = timedelta(seconds=(whole // timedelta(microseconds=1) + 500000) // 1000000)
    if whole.days == 0:
        return str(whole)
    minutes, rest = divmod(whole.seconds, 60)
    hours, minutes = divmod(minutes, 60)
    return "%d:%02d:%02d" % (whole.days * 24 + hours, minutes, rest)


if __name__ == "__main__":
    print("# time late (s)\ttext")
    for value in VALUES:
        print("%r\t%s" % (value, text(value)))
