#!/usr/bin/env python3
"""Generates label_codes.json, the label codes a display-fields tab must write for
a table of category names.

The code is written here independently of the plug-in, then checked with Python
itself: it must compile as the body of a function, and evaluated with a stub
categoryData (which answers "<name>") it must give one "name: <name>" piece per
category, the pieces joined by a backslash and the letter n (the code writes
'\\n', which Python reads as those two characters). Names holding an apostrophe
or a backslash must come back exactly.

Run once with python3 (tested with 3.11) from this folder; the tests read the
committed JSON and need no Python:
    python3 gen_label_codes.py
"""
import json

CASES = [
    ["Call Sign"],
    ["Call Sign", "Hull"],
    ["A", "B", "C"],
    ["Pilot's Name"],
    ["Path\\Segment", "It's"],
    ["\\'", "''", "\\\\"],
    ["Trailing\\", "Ünïcode Näme"],
    ["with \"double\" quote"],
]


def quoted(name):
    return name.replace("\\", "\\\\").replace("'", "\\'")


def label_code(names):
    code = "return "
    for k, name in enumerate(names):
        q = quoted(name)
        code += (" '" if k == 0 else " + '\\\\n' + '") + q + ": ' + categoryData('" + q + "')"
    return code


def check(names, code):
    scope = {"categoryData": lambda name: "<" + name + ">"}
    exec(compile("def label():\n    " + code + "\n", "<label code>", "exec"), scope)
    expected = "\\n".join(name + ": <" + name + ">" for name in names)
    got = scope["label"]()
    assert got == expected, (names, code, got, expected)


def main():
    rows = []
    for names in CASES:
        code = label_code(names)
        check(names, code)
        rows.append({"names": names, "code": code})
    # The two-name example: one line, two blanks after "return".
    assert rows[1]["code"] == ("return  'Call Sign: ' + categoryData('Call Sign') + '\\\\n' + "
                               "'Hull: ' + categoryData('Hull')")
    with open("label_codes.json", "w", encoding="utf-8") as out:
        json.dump(rows, out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
