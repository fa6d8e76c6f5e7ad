#!/usr/bin/env python3
"""Finds data members named in the old `m_` style outside the folders that still keep it.

The README's rule is a trailing underscore (`offset_`); design, fluent_controls, nubo, kesql and framing
came before it and keep `m_`. Anything else that names `m_something` in code (string literals and //
comments are skipped) is reported, so the old style does not creep back into the newer folders.

usage: check_member_names.py PATH...   (folders are searched for C++ sources)
Prints one line per finding, file:line: text, and exits 1 when there is any.
"""
import re
import sys

import source_walk

OLDER_FOLDERS = {"design", "fluent_controls", "nubo", "kesql", "framing"}
SOURCE_SUFFIXES = (".h", ".cpp", ".hpp", ".cc")
OLD_STYLE = re.compile(r"\bm_[A-Za-z]\w*")
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def sources(paths):
    return source_walk.sources(paths, SOURCE_SUFFIXES, lambda name: name in OLDER_FOLDERS or name.startswith("."))


def findings(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            code = STRING.sub('""', line).split("//", 1)[0]
            if OLD_STYLE.search(code):
                yield f"{path}:{number}: {line.strip()}"


def main(paths):
    found = [line for file in sources(paths) for line in findings(file)]
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} member(s) in the old m_ style")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
