#!/usr/bin/env python3
"""Finds pool work started outside the hand-back module (src/async), whose futures end on the starting thread.

Qt 6.4 runs a continuation twice when it is attached while a pool thread finishes the future (a crash, or a
coroutine resumed twice; src/async/handed_back.h tells the whole story). runHandedBack and mapHandedBack finish
their futures on the starting thread, so anything may continue or await them there. Work started any other way
(QtConcurrent, or a lambda handed to a pool's start) gives a future a pool thread finishes, or a promise one
fulfils, and the safety of every `.then`, `exclusively` and `whenFinished` on it would depend on which thread
wins a race. So such a start is refused outside src/async, and with it every continuation or await of such a
future, which can only begin with one.

Comments and string literals are not read. A file may hold a finding only when it is listed in ALLOWED below
with the reason, and with no more matching lines than listed.

usage: check_pool_work.py [PATH...]   (default: src plugin tools, from the source root; native/ is the print
and SQL peers' own code, which makes no future)
Prints one line per finding, file:line: text, and exits 1 when there is any, or when an entry of ALLOWED no
longer matches as much (the list only shrinks).
"""
import os
import re
import sys

import source_walk

DEFAULT_PATHS = ["src", "plugin", "tools"]
# The module that may start pool work.
MODULE = os.path.normpath("src/async")
PATTERN = re.compile(
    r"\bQtConcurrent\b"                           # run, mapped, filtered, ... and their headers
    r"|(?:->|\.)\s*(?:start|tryStart)\s*\(\s*\["  # a lambda started on a pool (QThreadPool::start)
    r"|\bQThread::create\s*\("                    # a thread of its own running a function
    r"|\bstd::async\s*\(")
# Comments and string literals; an include's <header> is code and stays.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

# Every file that may start pool work itself, how many matching lines it may hold, and why.
ALLOWED = {
    "tools/tagwell-dev/pdf_labels_command.cpp": (2,
        "a command-line program with no event loop to hand work back to: it reads each page's future with a "
        "blocking result(), in order, and never continues or awaits one"),
}


def blanked(text):
    # Keeps every line break, so that positions still give line numbers.
    return NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def hits(path):
    text = source_walk.read_text(path)
    if text is None:
        return
    lines = text.splitlines()
    for number, line in enumerate(blanked(text).splitlines(), 1):
        if PATTERN.search(line):
            yield number, lines[number - 1].strip()


def in_module(name):
    return name == MODULE or name.startswith(MODULE + os.sep)


def main(paths):
    return source_walk.check(paths, DEFAULT_PATHS, hits, allowed=ALLOWED, suffixes=(".cpp", ".h"), skip=in_module,
                             over="may start pool work in {allowed} line(s) only",
                             stale="allowed {allowed} line(s) of pool work but holds {held}",
                             summary="{found} start(s) of pool work outside src/async "
                                     "(use runHandedBack or mapHandedBack)",
                             script=os.path.basename(__file__))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
