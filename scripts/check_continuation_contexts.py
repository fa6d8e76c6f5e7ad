#!/usr/bin/env python3
"""Finds future continuations that reach an object but name no context to run on.

A continuation attached without a context (`future.then([this] {...})`) runs on whichever thread finished
the future, at once: a worker's, when the work ran on one. One that reaches `this`, or captures everything
with `[=]` or `[&]`, may then touch a QObject, a widget or UI state off its thread. Such a continuation names
its context (`.then(this, ...)`, `.then(qApp, ...)`), so Qt runs it on that object's thread. The search looks
at the capture list of a lambda written as the first argument of then, onFailed or onCanceled.

usage: check_continuation_contexts.py [PATH...]   (default: src tools, from the source root)
Prints one line per finding, file:line: text, and exits 1 when there is any, or when an entry of ALLOWED no
longer matches anything (the list only shrinks).
"""
import os
import re
import sys

import source_walk

DEFAULT_PATHS = ["src", "tools"]
CONTINUATION = re.compile(r"\.(then|onFailed|onCanceled)\(\s*\[([^\]]*)\]")

# Every file that may hold such continuations, how many, and why none of them touches a QObject.
ALLOWED = {
    "src/ostrel/label_canvas_node.cpp": (1,
        "the continuation only wraps the node's paint in the drawing it returns; a node is no QObject and is "
        "drawn on the painters as well, so a UI context would stall the print"),
    "src/ostrel/lv_table_node.cpp": (1,
        "the continuation only wraps the table's paint in the drawing it returns; a node is no QObject and is "
        "drawn on the painters as well, so a UI context would stall the print"),
}


def reaches_everything(captures):
    items = [item.strip() for item in captures.split(",")]
    return any(item in ("this", "*this") for item in items) or (items and items[0] in ("=", "&"))


def hits(path):
    text = source_walk.read_text(path)
    if text is None:
        return
    for match in CONTINUATION.finditer(text):
        if reaches_everything(match.group(2)):
            number = text.count("\n", 0, match.start()) + 1
            yield number, text.splitlines()[number - 1].strip()


def main(paths):
    return source_walk.check(paths, DEFAULT_PATHS, hits, allowed=ALLOWED, suffixes=(".cpp", ".h", ".txt"),
                             over="may hold {allowed} such continuation(s) only",
                             stale="allowed {allowed} continuation(s) without a context but holds {held}",
                             summary="{found} continuation(s) reaching an object without a context",
                             script=os.path.basename(__file__))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
