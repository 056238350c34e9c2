#!/usr/bin/env python3
"""Checks the links of the project's Markdown pages (README.md and docs/*.md by default).

Every link and picture [text](target) must name a file or folder of the repository and,
with #anchor, a heading of that page (GitHub's anchors: lower case, punctuation dropped,
blanks as hyphens). Paths of the repository quoted as code (`core/FileWrite.h`) must
exist too. Links to the web are not followed.

    python3 docs/check-links.py [FILE.md ...]

Prints one line per broken link and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(([^()\s]+)(?:\s+\"[^\"]*\")?\)")
CODE_SPAN = re.compile(r"`([^`\n]+)`")
FENCE = re.compile(r"^(\s*)(```|~~~)")
TOP_FOLDERS = {name for name in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, name))} - {"build"}


def slug(heading):
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found, seen, fenced = set(), {}, False
        for line in open(path, encoding="utf-8"):
            if FENCE.match(line):
                fenced = not fenced
            if fenced:
                continue
            m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
            if m:
                base = slug(m.group(1))
                n = seen.get(base, 0)
                seen[base] = n + 1
                found.add(base if n == 0 else "%s-%d" % (base, n))
        cache[path] = found
    return cache[path]


def check(page):
    problems = []
    here = os.path.dirname(page)
    # The page's prose: fenced blocks and commands indented by four blanks (list items here
    # continue by two) are blanked, line breaks kept, so that a link's text may span lines.
    prose, fenced = [], False
    for line in open(page, encoding="utf-8"):
        if FENCE.match(line):
            fenced = not fenced
            prose.append("\n")
        elif fenced or (line.startswith("    ") and not line.strip().startswith(("-", "|", "*", "[", "!"))):
            prose.append("\n")
        else:
            prose.append(line)
    text = "".join(prose)

    def where(offset):
        return "%s:%d" % (os.path.relpath(page, ROOT), text.count("\n", 0, offset) + 1)

    for m in LINK.finditer(text):
        target = m.group(1)
        if re.match(r"^[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        full = os.path.normpath(os.path.join(here, path)) if path else page
        if not os.path.exists(full):
            problems.append("%s: no such file: %s" % (where(m.start()), target))
        elif anchor and full.endswith(".md") and anchor not in anchors(full):
            problems.append("%s: no heading #%s in %s" % (where(m.start()), anchor, os.path.relpath(full, ROOT)))
    for m in CODE_SPAN.finditer(text):
        quoted = m.group(1).strip()
        if not re.fullmatch(r"[\w.\-]+(/[\w.\-]*)+", quoted) or quoted.split("/")[0] not in TOP_FOLDERS:
            continue
        if not os.path.exists(os.path.join(ROOT, quoted)):
            problems.append("%s: no such path: `%s`" % (where(m.start()), quoted))
    return problems


def main(argv):
    pages = [os.path.abspath(p) for p in argv] or [os.path.join(ROOT, "README.md")] + sorted(
        os.path.join(ROOT, "docs", name) for name in os.listdir(os.path.join(ROOT, "docs")) if name.endswith(".md"))
    problems = [problem for page in pages for problem in check(page)]
    for problem in problems:
        print(problem)
    print("check-links: %d pages, %s" % (len(pages), "%d broken" % len(problems) if problems else "every link works"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
