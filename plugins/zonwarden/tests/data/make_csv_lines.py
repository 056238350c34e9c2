# Disk-log lines as Python's csv module writes them (RFC 4180 quoting of fields
# with a comma, a double quote, CR or LF), for the fields of the tests.
# Generated with: /usr/bin/python3 make_csv_lines.py > csv_lines.txt
import csv, sys
rows = [
    ["Fault", "A,B", "Harbor"],
    ["OK", 'Say "hi"', "Reef"],
    ["Fault", "Line1\nLine2", "Cove"],
    ["OK", "Plain", "Bay"],
]
writer = csv.writer(sys.stdout, lineterminator="\n", quoting=csv.QUOTE_MINIMAL)
for row in rows:
    writer.writerow(row)
