#!/usr/bin/env python3
"""Reads the message tables of the remote-control protocol reference (the Markdown
document that defines every schema file in tables) and writes schema_census.json:

  files   per schema file: its pool name, package, imports in order, and the
          declaration order of its messages and enums;
  enums   per enum: full name, file, whether aliases are allowed, values in
          declaration order;
  fields  per field: message, position in the message, number, name, label,
          type (full name for messages and enums), declared default (the text as
          written, or null) and oneof (or null).

The census test (SchemaCensusTest.cpp) compares this reading entry by entry with
the descriptors that protoc generated from RemoteApiLibrary/schema/*.proto, so the
fixture must come from the tables alone, never from the .proto files.

Usage: schema_census.py REFERENCE.md [OUT.json]
Written with Debian 12's python3 (3.11); standard library only.
"""
import json
import re
import sys

SCALARS = {"double", "float", "int32", "int64", "uint32", "uint64", "sint32", "sint64",
           "fixed32", "fixed64", "sfixed32", "sfixed64", "bool", "string", "bytes"}

FILE_LINE = re.compile(r"^\*\*Schema file `(?P<file>\w+)`(?P<cont> \(continued[^)]*\))?, "
                       r"package `(?P<pkg>[\w.]+)`(?:, imports: (?P<imports>[^*]*?))?\.\*\*\s*$")
ENUM_LINE = re.compile(r"^Enum `(?P<name>\w+)`(?P<alias> \(aliases allowed\))?: (?P<rest>.*)$")
MESSAGE_LINE = re.compile(r"^Message `(?P<name>\w+)`:")
VALUE = re.compile(r"`(\w+)` = (-?\d+)")
HEADING = re.compile(r"^# ")


def table_rows(lines, start):
    """Rows of the first Markdown table at or after `start` (header and rule dropped),
    and the index just past the table."""
    i = start
    while i < len(lines) and not lines[i].startswith("|"):
        if HEADING.match(lines[i]) or MESSAGE_LINE.match(lines[i]) or ENUM_LINE.match(lines[i]):
            raise ValueError("line %d: no table follows" % (start + 1))
        i += 1
    i += 2  # header row and rule
    rows = []
    while i < len(lines) and lines[i].startswith("|"):
        rows.append([cell.strip() for cell in lines[i].strip().strip("|").split("|")])
        i += 1
    return rows, i


def schema_lines(text):
    """Only the schema sections: from the first schema-file line to the first heading
    whose section holds no schema file any more (the command sections)."""
    lines = text.split("\n")
    keep = []
    inside = False
    section = []
    for line in lines:
        if HEADING.match(line):
            if inside and any(FILE_LINE.match(l) for l in section):
                keep.extend(section)
            section = [line]
            inside = True
            continue
        section.append(line)
    if any(FILE_LINE.match(l) for l in section):
        keep.extend(section)
    return keep


def read(text):
    lines = schema_lines(text)
    files = {}
    order = []          # file names in the order first met
    declared_order = {}  # file -> explicit message order, where the tables give one
    current = None
    i = 0
    while i < len(lines):
        line = lines[i]
        m = FILE_LINE.match(line)
        if m:
            name = m.group("file")
            if name not in files:
                imports = m.group("imports")
                names = [] if imports is None or imports.strip() == "none" else re.findall(r"`(\w+)`", imports)
                files[name] = {"package": m.group("pkg"), "imports": names, "enums": [], "messages": []}
                order.append(name)
            elif m.group("pkg") != files[name]["package"]:
                raise ValueError("file %s continued under another package" % name)
            current = name
            i += 1
            continue
        if line.startswith("Declaration order of the whole file") and current:
            head = line.split("messages", 1)[1]
            head = head.split(". Of these")[0]
            declared_order[current] = re.findall(r"`(\w+)`", head)
            i += 1
            continue
        m = ENUM_LINE.match(line)
        if m and current:
            values = VALUE.findall(m.group("rest"))
            if not values:  # values given in a table, one row per group
                rows, i = table_rows(lines, i + 1)
                for row in rows:
                    values.extend(VALUE.findall(row[-1]))
            else:
                i += 1
            files[current]["enums"].append({"name": m.group("name"), "allowAlias": bool(m.group("alias")),
                                            "values": [[n, int(v)] for n, v in values]})
            continue
        m = MESSAGE_LINE.match(line)
        if m and current:
            rows, i = table_rows(lines, i + 1)
            fields = []
            for row in rows:
                number, name, label, ftype, extra = row[0], row[1], row[2], row[3], row[4]
                default = None
                oneof = None
                dm = re.match(r"^default (.+)$", extra)
                om = re.match(r"^oneof `(\w+)`$", extra)
                if dm:
                    default = dm.group(1).strip("`")
                elif om:
                    oneof = om.group(1)
                elif extra:
                    raise ValueError("field %s: unreadable last column %r" % (name, extra))
                fields.append({"number": int(number), "name": name.strip("`"), "label": label,
                               "type": ftype.strip("`"), "default": default, "oneof": oneof})
            files[current]["messages"].append({"name": m.group("name"), "fields": fields})
            continue
        i += 1

    for name, wanted in declared_order.items():
        by_name = {msg["name"]: msg for msg in files[name]["messages"]}
        if sorted(by_name) != sorted(wanted) or len(by_name) != len(files[name]["messages"]):
            raise ValueError("%s: declared order does not name every message once" % name)
        files[name]["messages"] = [by_name[n] for n in wanted]

    return order, files


def census(order, files):
    out = {"files": [], "enums": [], "fields": []}
    for fname in order:
        f = files[fname]
        pkg = f["package"]
        local = {m["name"] for m in f["messages"]} | {e["name"] for e in f["enums"]}
        out["files"].append({"name": fname + ".proto", "package": pkg,
                             "imports": [n + ".proto" for n in f["imports"]],
                             "messages": [pkg + "." + m["name"] for m in f["messages"]],
                             "enums": [pkg + "." + e["name"] for e in f["enums"]]})
        for e in f["enums"]:
            out["enums"].append({"name": pkg + "." + e["name"], "file": fname + ".proto",
                                 "allowAlias": e["allowAlias"], "values": e["values"]})
        for m in f["messages"]:
            for position, field in enumerate(m["fields"]):
                t = field["type"]
                if t not in SCALARS:
                    if "." not in t:
                        if t not in local:
                            raise ValueError("%s.%s: type %s not in package %s" % (m["name"], field["name"], t, pkg))
                        t = pkg + "." + t
                out["fields"].append({"message": pkg + "." + m["name"], "position": position,
                                      "number": field["number"], "name": field["name"],
                                      "label": field["label"], "type": t,
                                      "default": field["default"], "oneof": field["oneof"]})
    return out


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("usage: schema_census.py REFERENCE.md [OUT.json]\n")
        return 2
    with open(argv[1], encoding="utf-8") as handle:
        order, files = read(handle.read())
    result = census(order, files)
    # One entry per line, so that a change to the tables shows as a small diff.
    parts = []
    for key in ("files", "enums", "fields"):
        entries = ",\n  ".join(json.dumps(entry) for entry in result[key])
        parts.append('"%s": [\n  %s\n ]' % (key, entries))
    text = "{\n " + ",\n ".join(parts) + "\n}\n"
    target = argv[2] if len(argv) > 2 else "schema_census.json"
    with open(target, "w", encoding="utf-8") as handle:
        handle.write(text)
    sys.stderr.write("%d files, %d messages, %d enums, %d fields\n" % (
        len(result["files"]), sum(len(f["messages"]) for f in result["files"]),
        len(result["enums"]), len(result["fields"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
