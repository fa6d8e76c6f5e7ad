#!/usr/bin/env python3
"""Finds waits that would block the UI thread: nested event loops, socket, process and thread waits, sleeps,
and flushes to the disk.

Every folder with UI code (the screens, the editor, the kits, the foundation, print, the print manager, the
utilities and the bridges to the print and SQL libraries) runs on the UI thread, where a nested QEventLoop re-enters every handler behind the caller's back and a
waitFor*/msleep freezes the window. Work that takes time reports by signals or QFuture continuations instead.
The search is a plain text match (as `grep -rnE` would do it, comments included), so a file may hold such a
word only when it is listed in ALLOWED below with the reason the wait cannot be avoided.

usage: check_ui_waits.py [PATH...]   (default: DEFAULT_PATHS below, from the source root)
Prints one line per finding, file:line: text, and exits 1 when there is any, or when an entry of ALLOWED no
longer matches anything (the list only shrinks).
"""
import os
import re
import sys

import source_walk

PATTERN = re.compile(r"QEventLoop|waitFor(Connected|Finished|ReadyRead|BytesWritten)|msleep"
                     r"|QThread::wait\b|->wait\(|waitForDone|\bf(data)?sync\b")
DEFAULT_PATHS = ["src/app", "src/views", "src/plugins", "src/utils", "src/bospry", "src/async", "src/vevuzevido",
                 "src/design", "src/fluent_controls", "src/canvas_view", "src/ostrel_view", "src/main", "src/print",
                 "src/kesql"]

# Every file that may wait, how many matching lines it may hold, and why. Keep it short: each entry is a
# wait nobody found a way around.
ALLOWED = {
    "src/app/utils/single_instance_guard.cpp": (2,
        "the hand-off to a running instance happens in main() before the event loop starts and decides "
        "whether this process opens a window at all; there is no loop yet to re-enter"),
    "src/app/utils/cache/folder_sync.cpp": (1,
        "the stores' writes call it on a pool thread (json_file_store.cpp writes behind); on the UI thread only "
        "at the end of the run, after the event loop has ended, when what is still pending is written so that "
        "a change made just before the end is the one found at the next start"),
    "src/kesql/kesql_nanny.cpp": (1,
        "only in the starter's destructor, at the process's end after the event loop has ended: a server "
        "thread still inside a database call is given a few seconds to return before the objects it uses go; "
        "stopping the server while the application runs does not wait"),
    "src/plugins/printer/print_page_builder.cpp": (1,
        "only in a post routine, as the application object is destroyed after the event loop has ended: the "
        "print road's painters finish the page they draw before the fonts and objects it uses go"),
    "src/async/future_await.h": (3,
        "an awaited or settled future is read only once it has finished (the awaiter resumes on its end, "
        "valueOf is handed finished futures); the call returns at once and only rethrows the failure, which "
        "QFuture gives no other way to read"),
}

def hits(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                if PATTERN.search(line):
                    yield number, line.strip()
    except OSError:
        return


def main(paths):
    return source_walk.check(paths, DEFAULT_PATHS, hits, allowed=ALLOWED,
                             over="may wait in {allowed} line(s) only",
                             stale="allowed {allowed} waiting line(s) but holds {held}",
                             summary="{found} wait(s) on the UI thread outside the allow-list",
                             script=os.path.basename(__file__))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
