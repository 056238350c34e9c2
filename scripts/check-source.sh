#!/usr/bin/env bash
# Checks the project's C and C++ sources (libraries, plug-ins, the stand-in, their
# tests, benchmarks and fuzz entry points) for the C library's letter-case functions:
# tolower, toupper, _tolower, _toupper, towlower, towupper, strcasecmp, strncasecmp,
# strcasestr, wcscasecmp and wcsncasecmp, with or without std:: or ::, and the flags
# that fold through them: fnmatch's FNM_CASEFOLD, regcomp's REG_ICASE and the
# standard library's icase (std::regex::icase, std::regex_constants::icase). They
# follow the process locale: under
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
#   scripts/check-source.sh              prints every finding and exits 1 when there is one
#   scripts/check-source.sh --self-test  checks a made-up tree of every form it looks for
#                                        (and of look-alikes it must pass) and exits 1 when
#                                        one is missed or one is found wrongly
# scripts/test.sh runs it before building; a finding fails the run. The self-test is the
# ctest source_check_self_test.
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

mode=check
case "${1:-}" in
  "") ;;
  --self-test) mode=self-test ;;
  *) echo "check-source: unknown option '$1' (use --self-test, or nothing)" >&2; exit 2 ;;
esac

cd "$root"
ALLOWED="$ALLOWED" MODE="$mode" /usr/bin/python3 - <<'PY'
import os
import re
import subprocess
import sys
import tempfile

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
                   r'(tolower|toupper|_tolower|_toupper|towlower|towupper|strcasecmp|strncasecmp|strcasestr|'
                   r'wcscasecmp|wcsncasecmp|FNM_CASEFOLD|REG_ICASE)\b'
                   # The standard library's regular expressions fold through the locale too.
                   r'|(?<!\w)(?:std\s*::\s*)?(?:w?regex|regex_constants|basic_regex\s*<[^;{}]*?>)\s*::\s*icase\b')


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


def read_allowed(text):
    allowed = []
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        parts = line.split('|')
        if len(parts) != 3 or not all(p.strip() for p in parts):
            print(f'check-source: a line of ALLOWED is not "path|text|why": {line}', file=sys.stderr)
            sys.exit(2)
        allowed.append([parts[0].strip(), parts[1].strip(), parts[2].strip(), 0])
    return allowed


def check(paths, allowed):
    """The findings ("path:line: text") of the files, and the entries of allowed that
    matched nothing."""
    findings = []
    for path in paths:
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
    return findings, [a for a in allowed if a[3] == 0]


# Each line of FOUND is to be found, no line of PASSED; the list's entry allows one.
SELF_TEST_FOUND = [
    'int a = tolower(c);',
    'int b = std::toupper(c);',
    'int c = ::towlower(w);',
    'int d = towupper(w);',
    'int e = _tolower(c);',
    'int f = _toupper(c);',
    'if (strcasecmp(x, y) == 0) {}',
    'if (std::strncasecmp(x, y, 3) == 0) {}',
    'const char* g = strcasestr(text, "LINE");',
    'int h = wcscasecmp(p, q) + wcsncasecmp(p, q, 2);',
    'int i = fnmatch("*.GOG", name, FNM_CASEFOLD);',
    'int j = regcomp(&re, "^line", REG_EXTENDED | REG_ICASE);',
    'std::regex k("line", std::regex::icase);',
    'std::regex l("line", std::regex_constants::icase | std::regex_constants::ECMAScript);',
    'std::wregex m(L"line", std::wregex::icase);',
    'auto n = std::basic_regex<char>::icase;',
    'int o = std :: tolower (c);',
]
SELF_TEST_PASSED = [
    'char p = korvCore::asciiLower(c);  // not tolower(c)',
    'const char* q = "strcasecmp and REG_ICASE in a text";',
    'int my_tolower = 0, tolowered = 1, icase = 2, FNM_CASEFOLDED = 3;',
    'bool r = options.icase;',
    'int s = toupperCount + x__toupper;',
    '/* std::regex::icase */',
    "char t = 'tolower';",
    'int allowed = std::tolower(first);',
]


def self_test():
    with tempfile.TemporaryDirectory(prefix='korv-check-source-') as folder:
        name = os.path.join(folder, 'sample.cpp')
        with open(name, 'w', encoding='utf-8') as f:
            f.write('\n'.join(SELF_TEST_FOUND + SELF_TEST_PASSED) + '\n')
        allowed = read_allowed(f'{name}|std::tolower(first)|a window text\n'
                               f'{name}|no such call|an entry that matches nothing')
        findings, stale = check([name], allowed)
    expected = [f'{name}:{n}: {line}' for n, line in enumerate(SELF_TEST_FOUND, start=1)]
    missed = [e for e in expected if e not in findings]
    wrong = [f for f in findings if f not in expected]
    ok = True
    for m in missed:
        print(f'check-source self-test: not found: {m}')
        ok = False
    for w in wrong:
        print(f'check-source self-test: found, but is no use of a case function: {w}')
        ok = False
    if [a[1] for a in stale] != ['no such call']:
        print(f'check-source self-test: the entry that matches nothing was not told: {stale}')
        ok = False
    if not ok:
        sys.exit(1)
    print(f'check-source self-test: {len(expected)} uses found, {len(SELF_TEST_PASSED)} look-alikes passed')


if os.environ.get('MODE') == 'self-test':
    self_test()
    sys.exit(0)

findings, stale = check(sources(), read_allowed(os.environ.get('ALLOWED', '')))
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
