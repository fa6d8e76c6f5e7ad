#!/usr/bin/env python3
"""Finds waits that would block the UI thread: nested event loops, socket and process waits, sleeps.

The screens, the foundation, the print manager, the utilities and the page stream to the print library run
on the UI thread, where a nested QEventLoop re-enters every handler behind the caller's back and a
waitFor*/msleep freezes the window. Work that takes time reports by signals or QFuture continuations instead.
The search is a plain text match (as `grep -rnE` would do it, comments included), so a file may hold such a
word only when it is listed in ALLOWED below with the reason the wait cannot be avoided.

usage: check_ui_waits.py [PATH...]   (default: src/app src/views src/plugins src/utils src/bospry src/async, from the
source root)
Prints one line per finding, file:line: text, and exits 1 when there is any, or when an entry of ALLOWED no
longer matches anything (the list only shrinks).
"""
import os
import re
import sys

import source_walk

PATTERN = re.compile(r"QEventLoop|waitFor(Connected|Finished|ReadyRead|BytesWritten)|msleep")
DEFAULT_PATHS = ["src/app", "src/views", "src/plugins", "src/utils", "src/bospry", "src/async"]

# Every file that may wait, how many matching lines it may hold, and why. Keep it short: each entry is a
# wait nobody found a way around.
ALLOWED = {
    "src/app/utils/single_instance_guard.cpp": (2,
        "the hand-off to a running instance happens in main() before the event loop starts and decides "
        "whether this process opens a window at all; there is no loop yet to re-enter"),
    "src/async/future_await.h": (3,
        "an awaited or settled future is read only once it has finished (the awaiter resumes on its end, "
        "valueOf is handed finished futures); the call returns at once and only rethrows the failure, which "
        "QFuture gives no other way to read"),
}

sources = source_walk.sources


def hits(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                if PATTERN.search(line):
                    yield number, line.strip()
    except OSError:
        return


def main(paths):
    explicit = bool(paths)
    paths = paths or DEFAULT_PATHS
    allowed = ALLOWED
    found, counts = [], {}
    for path in sources(paths):
        name = os.path.normpath(path)
        lines = [f"{name}:{number}: {text}" for number, text in hits(path)]
        counts[name] = len(lines)
        if name not in allowed:
            found += lines
        elif len(lines) > allowed[name][0]:
            found += [f"{line}\n    {name} may wait in {allowed[name][0]} line(s) only ({allowed[name][1]})"
                      for line in lines]
    for finding in found:
        print(finding)
    stale = [] if explicit else [name for name in sorted(ALLOWED) if counts.get(name, 0) < ALLOWED[name][0]]
    for name in stale:
        print(f"{name}: allowed {ALLOWED[name][0]} waiting line(s) but holds {counts.get(name, 0)}; "
              f"lower its entry in {os.path.basename(__file__)}")
    print(f"{len(found)} wait(s) on the UI thread outside the allow-list")
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
