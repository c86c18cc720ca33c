#!/usr/bin/env python3
"""platform/ names no program: the adapters (console, Win32, web page) serve
whatever program fills them, so none of their files may name a program, its
folder or what it writes beyond its fields.

usage: check_platform_names.py ROOT

What is looked for comes from the programs themselves where it can:
- the programs' names: the leading word of every target their CMakeLists.txt
  builds (pelvarin_logic, Pelvarin, quostel-cli, ...), in any case, anywhere;
- their folders, as a path: "backwater/", "calculator/";
- their console options beyond the fields ("--csv", ...), as written;
- the elements of their page texts ("#summary", id="outputs", ...) and the
  functions of their page scripts, which only their own code may touch;
- the names of their outputs, which no source spells out as one list:
  the report (Bericht), the summary, the march, the longitudinal section
  (profile, Laengsschnitt) as CSV and SVG, and the rating table.
Each must occur in the programs' own folders, so that a check that finds
nothing to look for fails rather than passes. No platform file is excepted.

Before the tree, the check runs on made-up platform files with one
violation of each kind, each of which it must find.
"""
import os
import re
import shutil
import sys
import tempfile

PROGRAM_DIRS = ('backwater', 'calculator')
OUTPUT_WORDS = ('report', 'bericht', 'summary', 'march', 'profile', 'laengsschnitt', 'csv', 'svg', 'rating')


def read(path):
    with open(path, encoding='latin-1') as f:
        return f.read()


def program_files(root, ext):
    for folder in PROGRAM_DIRS:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith(ext):
                yield os.path.join(root, folder, name)


def forbidden(root):
    """The patterns platform files must not match: (what, compiled regex)."""
    patterns = []
    names = set()
    for folder in PROGRAM_DIRS:
        text = read(os.path.join(root, folder, 'CMakeLists.txt'))
        for target in re.findall(r'add_(?:web_page|windows_program|windows_console_program|executable|library)\(([\w-]+)',
                                 text):
            names.add(re.match(r'[A-Za-z]+', target).group(0).lower())
    patterns += [('program name %s' % n, re.compile(re.escape(n), re.I)) for n in sorted(names)]
    patterns += [('program folder %s/' % d, re.compile(r'\b' + d + '/')) for d in PROGRAM_DIRS]
    options = set()
    for path in program_files(root, '.cpp'):
        options.update(re.findall(r'"(--[a-z][\w-]*)"', read(path)))
    patterns += [('console option %s' % o, re.compile(re.escape(o) + r'\b')) for o in sorted(options)]
    ids = set()
    for path in program_files(root, '.html'):
        ids.update(re.findall(r'\bid="([\w-]+)"', read(path)))
    patterns += [('page element %s' % i, re.compile(r'(#|[\'"])' + re.escape(i) + r'\b')) for i in sorted(ids)]
    functions = set()
    for path in program_files(root, '.js'):
        functions.update(re.findall(r'^  (\w+): function', read(path), re.M))
    patterns += [('page function %s' % f, re.compile(r'\b' + f + r'\b')) for f in sorted(functions)]
    patterns += [('output %s' % w, re.compile(r'\b' + w + r's?\b', re.I)) for w in OUTPUT_WORDS]
    return patterns


def unfound(root, patterns):
    """The patterns that the programs' own files never match: a check for
    nothing."""
    texts = [read(os.path.join(root, folder, name)) for folder in PROGRAM_DIRS
             for name in sorted(os.listdir(os.path.join(root, folder)))
             if os.path.isfile(os.path.join(root, folder, name))]
    return [what for what, pattern in patterns if not any(pattern.search(t) for t in texts)]


def violations(root, patterns):
    """Every line of a file under ROOT/platform that names a program: 'FILE:LINE: what'."""
    found = []
    platform = os.path.join(root, 'platform')
    for folder, _, files in sorted(os.walk(platform)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            for number, line in enumerate(read(path).splitlines(), 1):
                for what, pattern in patterns:
                    if pattern.search(line):
                        found.append('%s:%d: %s: %s' % (os.path.relpath(path, root), number, what, line.strip()))
    return found


# Made-up platform files: each line must be found as (at least) what it shows;
# the clean ones not at all.
VIOLATIONS = [
    ('page.js', "ccall(Page.program + 'Calculate')  // Pelvarin's", 'program name pelvarin'),
    ('page.html', '<a href="quostel.html">', 'program name quostel'),
    ('dialog.cpp', '#include "backwater/report_file.h"', 'program folder backwater/'),
    ('dialog.cpp', '#include "calculator/uniform_flow.h"', 'program folder calculator/'),
    ('console.h', 'const char* name;  // "--svg"', 'console option --svg'),
    ('page.js', "document.getElementById('summary')", 'page element summary'),
    ('page.html', '#picture svg { max-width: 100%; }', 'page element picture'),
    ('page.js', 'showBackwaterOutputs();', 'page function showBackwaterOutputs'),
    ('web.cpp', 'constexpr const char* MARCH = "/.page/march";', 'output march'),
    ('page.js', '// What the console writes beyond the Report', 'output report'),
    ('page.js', 'link.textContent = "1-m-Schritte als CSV";', 'output csv'),
]
CLEAN = [
    ('page.js', "Promise.resolve(ccall('pageCalculate', 'number', [], [], { async: true }));"),
    ('page.html', '<div id="closed" hidden>@TITLE@ wurde beendet.</div>'),
    ('console.h', '// An option beyond the fields: "--NAME" alone, or "--NAME VALUE".'),
]


def self_test(root, patterns):
    """Failures of the check on made-up platform files, as lines."""
    failures = []
    work = tempfile.mkdtemp()
    try:
        for folder in PROGRAM_DIRS:
            os.symlink(os.path.join(root, folder), os.path.join(work, folder))
        cases = [(f, line, [what]) for f, line, what in VIOLATIONS] + [(f, line, []) for f, line in CLEAN]
        for file, line, expected in cases:
            os.makedirs(os.path.join(work, 'platform', 'made-up'), exist_ok=True)
            with open(os.path.join(work, 'platform', 'made-up', file), 'w') as f:
                f.write('// a made-up file\n' + line + '\n')
            found = [v.split(': ')[1] for v in violations(work, patterns)]
            if (not set(expected) <= set(found)) if expected else found:
                failures.append('made-up %s line %r: found %s, expected %s' % (file, line, found, expected or 'none'))
            shutil.rmtree(os.path.join(work, 'platform'))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
    patterns = forbidden(root)
    failures = ['looks for %s, which the programs never name' % what for what in unfound(root, patterns)]
    failures += self_test(root, patterns)
    failures += violations(root, patterns)
    for failure in failures:
        print('FAIL ' + failure)
    print('%d patterns looked for in platform/: %s' % (len(patterns), 'names no program' if not failures else
                                                       '%d failures' % len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
