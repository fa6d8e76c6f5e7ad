#!/usr/bin/env python3
"""Finds a conditional expression (a ? b : c) inside a co_await expression.

GCC 12 destroys the object a conditional expression makes inside a co_await expression twice: a QString or
QByteArray so made gives up a reference it never held, and its text is freed while others still use it (the
editor's save as a cloud template corrupted the heap so on its second run, whose proposed title came from
such an expression). Compute the value into a named local before the co_await.

usage: check_await_conditionals.py [PATH...]   (default: src tools plugin native, from the source root)
Prints one line per finding, file:line: text, and exits 1 when there is any.
"""
import os
import re
import sys

import source_walk

DEFAULT_PATHS = ["src", "tools", "plugin", "native"]
# Comments, string and character literals, which may hold a "?" of their own.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blanked(text):
    # Keeps every line break, so that positions still give line numbers.
    return NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def findings(path):
    text = source_walk.read_text(path)
    if text is None:
        return
    code = blanked(text)
    lines = text.splitlines()
    for await_at in re.finditer(r"\bco_await\b", code):
        end = code.find(";", await_at.start())
        statement = code[await_at.start():end if end >= 0 else len(code)]
        if "?" in statement:
            number = code.count("\n", 0, await_at.start()) + 1
            yield number, lines[number - 1].strip()


def main(paths):
    return source_walk.check(paths, DEFAULT_PATHS, findings, suffixes=(".cpp", ".h"),
                             summary="{found} conditional expression(s) inside a co_await",
                             script=os.path.basename(__file__))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
