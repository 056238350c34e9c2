#!/usr/bin/python3
"""Turns the World Magnetic Model coefficient files beside this script into
core/WmmCoefficients.cpp, the tables compiled into korvCore.

Run from anywhere, with the standard library only:

    /usr/bin/python3 core/data/wmm/gen_wmm_coefficients.py

and commit the regenerated core/WmmCoefficients.cpp with the data.

Each WMM<year>.COF is checked before use: the header epoch matches the file
name, there are exactly 90 lines "n m g h dg dh" for n = 1..12, m = 0..n in that
order, h = dh = 0 when m = 0, and the data end with a line of 9s. Values
printed as -0.0 are read as zero of either sign; both give the same products.

The tables follow the layout of NOAA's reference synthesis routine, indexed
[m][n]: for 0 <= m <= n <= 12 entry [m][n] holds g(n, m), for 1 <= m <= n entry
[n][m - 1] holds h(n, m), and [0][0] is 0. Every value is multiplied by its
Schmidt quasi-normalisation factor, computed here in IEEE double arithmetic in
the same order of operations as the routine (so the C++ test that redoes the
products from the .COF files gets the very same bits). Numbers are written
with repr(), which round-trips every double exactly.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "WmmCoefficients.cpp"))
MAXDEG = 12
SIZE = MAXDEG + 1

# The coefficient files compiled in, oldest first. The original December 2014
# release is the one used for 2015 (not the 2018 out-of-cycle WMM2015v2). The
# four older files have no release date in their header (two fields).
EPOCHS = [1985, 1990, 1995, 2000, 2005, 2010, 2015, 2020]


def fail(path, message):
    sys.exit("%s: %s" % (path, message))


def read_cof(year):
    path = os.path.join(HERE, "WMM%d.COF" % year)
    with open(path, "r", newline="") as f:
        lines = [line.rstrip("\r\n") for line in f.read().split("\n")]
    if not lines or not lines[0].strip():
        fail(path, "empty file or blank header")
    header = lines[0].split()
    if len(header) < 2 or float(header[0]) != float(year):
        fail(path, "header %r does not name epoch %d" % (lines[0], year))
    rows = []
    end_seen = False
    for number, line in enumerate(lines[1:], start=2):
        text = line.strip()
        if not text:
            continue
        if set(text) == {"9"}:
            end_seen = True
            break
        fields = text.split()
        if len(fields) != 6:
            fail(path, "line %d: expected 6 fields, got %r" % (number, text))
        n, m = int(fields[0]), int(fields[1])
        g, h, dg, dh = (float(x) for x in fields[2:])
        if not all(math.isfinite(v) for v in (g, h, dg, dh)):
            fail(path, "line %d: value that is not finite" % number)
        rows.append((n, m, g, h, dg, dh))
    if not end_seen:
        fail(path, "no closing line of 9s")
    expected = [(n, m) for n in range(1, MAXDEG + 1) for m in range(0, n + 1)]
    if [(r[0], r[1]) for r in rows] != expected:
        fail(path, "coefficient lines are not n = 1..12, m = 0..n in order (%d lines)" % len(rows))
    for n, m, g, h, dg, dh in rows:
        if m == 0 and (h != 0.0 or dh != 0.0):
            fail(path, "h or dh not zero for n = %d, m = 0" % n)
    return header[1], rows


def schmidt_factors():
    """Factors at index n + 13 m, as the reference routine builds them."""
    snorm = [0.0] * (SIZE * SIZE)
    snorm[0] = 1.0
    for n in range(1, MAXDEG + 1):
        snorm[n] = snorm[n - 1] * float(2 * n - 1) / float(n)
        j = 2
        for m in range(1, n + 1):
            flnmj = float((n - m + 1) * j) / float(n + m)
            snorm[n + m * SIZE] = snorm[n + (m - 1) * SIZE] * math.sqrt(flnmj)
            j = 1
    return snorm


def k_coefficients():
    k = [[0.0] * SIZE for _ in range(SIZE)]
    for n in range(2, MAXDEG + 1):
        for m in range(0, n + 1):
            k[m][n] = float((n - 1) * (n - 1) - m * m) / float((2 * n - 1) * (2 * n - 3))
    return k


def tables(rows, snorm):
    c = [[0.0] * SIZE for _ in range(SIZE)]
    cd = [[0.0] * SIZE for _ in range(SIZE)]
    for n, m, g, h, dg, dh in rows:
        s = snorm[n + m * SIZE]
        c[m][n] = s * g
        cd[m][n] = s * dg
        if m != 0:
            c[n][m - 1] = s * h
            cd[n][m - 1] = s * dh
    return c, cd


def number(x):
    if x == 0.0:
        return "0.0"
    return repr(x)


def table_text(name, table):
    out = ["const double %s[13][13] = {" % name]
    for row in table:
        out.append("  { " + ", ".join(number(v) for v in row) + " },")
    out.append("};")
    return "\n".join(out)


def main():
    snorm = schmidt_factors()
    parts = []
    models = []
    for year in EPOCHS:
        model, rows = read_cof(year)
        models.append((year, model))
        c, cd = tables(rows, snorm)
        parts.append("// %s, main field (nT, Schmidt factors applied)\n%s" % (model, table_text("WMM%d_C" % year, c)))
        parts.append("// %s, secular variation (nT per year, Schmidt factors applied)\n%s"
                     % (model, table_text("WMM%d_CD" % year, cd)))

    k = k_coefficients()
    body = []
    body.append("// Generated by core/data/wmm/gen_wmm_coefficients.py from the WMM<year>.COF files in\n"
                "// core/data/wmm (provenance in core/data/wmm/README.md). Do not edit by hand: change\n"
                "// the script or the data and run it again.\n")
    body.append('#include "core/WmmCoefficients.h"\n')
    body.append("namespace korvCore\n{\n")
    body.append("const double SNORM_COEFF[169] = {\n  " +
                ",\n  ".join(", ".join(number(v) for v in snorm[i:i + SIZE]) for i in range(0, SIZE * SIZE, SIZE)) +
                "\n};\n")
    body.append("const double FM_COEFF[13] = { " + ", ".join(number(float(m)) for m in range(SIZE)) + " };\n")
    body.append("const double FN_COEFF[13] = { " +
                ", ".join(number(0.0 if n == 0 else float(n + 1)) for n in range(SIZE)) + " };\n")
    body.append(table_text("K_COEFF", k) + "\n")
    body.extend(p + "\n" for p in parts)
    body.append("const WmmEpoch WMM_EPOCHS[WMM_EPOCH_COUNT] = {\n" +
                "".join('  { %d, "%s", WMM%d_C, WMM%d_CD },\n' % (y, m, y, y) for y, m in models) + "};\n")
    body.append("}\n")
    text = "\n".join(body)
    with open(OUTPUT, "w", newline="\n") as f:
        f.write(text)
    print("wrote %s (%s)" % (OUTPUT, ", ".join(m for _, m in models)))


if __name__ == "__main__":
    main()
