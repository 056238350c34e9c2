#!/usr/bin/env bash
# Checks the project's C and C++ sources (libraries, plug-ins, the stand-in, their
# tests, benchmarks and fuzz entry points) for the C library's letter-case functions:
# tolower, toupper, towlower, towupper, strcasecmp, strncasecmp, wcscasecmp and
# wcsncasecmp, with or without std:: or ::. They follow the process locale: under
# tr_TR.UTF-8 tolower('I') is 'I' and strcasecmp("LINE", "line") is not 0, so a
# keyword, unit, colour or name of a file, an option, the registry or a protocol
# read through them is lost in a Turkish session. Such texts fold through core/String.h
# (korvCore::asciiLower, lowerCase, caseCompare, caseEqual, caseStartsWith,
# stringCaseFind), which fold A-Z only, whatever the locale. (Note that the
# sanitizers' own strcasecmp folds ASCII only: a test of such a call passes in the
# test command's builds while the product fails, hence this check.)
#
# Comments and string literals are not looked at. A call on a text shown to a person
# (a window's label, a search typed into a list) may follow the locale: such a place is
# named in ALLOWED below, with the reason, and a line of the list that no longer
# matches any call fails the check too, so the list stays true.
#
#   scripts/check-source.sh        prints every finding and exits 1 when there is one
# scripts/test.sh runs it before building; a finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The window-text places: "path|text of the line (a part of it)|why", one a line (lines
# starting with '#' are comments). Keep it short; every entry says which text a person
# sees there. A use in a test, benchmark or fuzz folder is listed only with its reason.
ALLOWED=$(cat <<'LIST'
# Not a window text, but a test's own check that the Turkish locale is the one whose C
# library folds no 'I' (else the tests run under it would show nothing).
core/tests/ScopedLocale.h|std::tolower('I')|the tests' proof that the locale breaks the C library's folding
LIST
)

cd "$root"
ALLOWED="$ALLOWED" /usr/bin/python3 - <<'PY'
import os
import re
import subprocess
import sys

SUFFIXES = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hh', '.hpp', '.inl')


def sources():
    """The C and C++ files of the tree: git's tracked and new files (ignored build
    folders left out), or every file outside build folders without git."""
    try:
        listed = subprocess.run(['git', 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                                check=True, capture_output=True).stdout.decode('utf-8', 'surrogateescape')
        names = [n for n in listed.split('\0') if n]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for top, dirs, files in os.walk('.'):
            dirs[:] = sorted(d for d in dirs if d != '.git' and d != 'build' and not d.startswith('build-'))
            names += [os.path.relpath(os.path.join(top, f)) for f in sorted(files)]
    return sorted(n for n in names if n.endswith(SUFFIXES) and os.path.isfile(n))


WORDS = re.compile(r'(?<!\w)(?:std\s*::\s*|::\s*)?'
                   r'(tolower|toupper|towlower|towupper|strcasecmp|strncasecmp|wcscasecmp|wcsncasecmp)\b')


def code_only(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            # A digit separator (1'000'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() \
                    and re.match(r"[0-9a-fA-FxX.]", text[i - 1]):
                out.append(' ')
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


allowed = []
for raw in os.environ.get('ALLOWED', '').splitlines():
    line = raw.strip()
    if not line or line.startswith('#'):
        continue
    parts = line.split('|')
    if len(parts) != 3 or not all(p.strip() for p in parts):
        print(f'check-source: a line of ALLOWED is not "path|text|why": {line}', file=sys.stderr)
        sys.exit(2)
    allowed.append([parts[0].strip(), parts[1].strip(), parts[2].strip(), 0])

findings = []
for path in sources():
    try:
        with open(path, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read()
    except OSError:
        continue
    if not WORDS.search(text):
        continue
    original = text.split('\n')
    for number, line in enumerate(code_only(text).split('\n'), start=1):
        if not WORDS.search(line):
            continue
        source = original[number - 1].strip()
        match = next((a for a in allowed if a[0] == path and a[1] in source), None)
        if match:
            match[3] += 1
        else:
            findings.append(f'{path}:{number}: {source}')

stale = [a for a in allowed if a[3] == 0]
if findings:
    print(f'check-source: {len(findings)} use(s) of the C library\'s letter-case functions, which follow the '
          'locale (fold keywords, units, colours and names with korvCore::lowerCase, caseCompare, caseEqual... '
          'of core/String.h; a text shown to a person goes in the list of scripts/check-source.sh):')
    for f in findings:
        print('  ' + f)
for a in stale:
    print(f'check-source: the window-text place "{a[0]}|{a[1]}" of the list matches no call any more: '
          'take it out of scripts/check-source.sh')
if findings or stale:
    sys.exit(1)
print('check-source: no C-library letter-case function outside the list of window-text places')
PY
