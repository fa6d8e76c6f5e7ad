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
    explicit = bool(paths)
    paths = paths or DEFAULT_PATHS
    found, counts = [], {}
    for path in source_walk.sources(paths, suffixes=(".cpp", ".h", ".txt")):
        name = os.path.normpath(path)
        lines = [f"{name}:{number}: {text}" for number, text in hits(path)]
        counts[name] = len(lines)
        if name not in ALLOWED:
            found += lines
        elif len(lines) > ALLOWED[name][0]:
            found += [f"{line}\n    {name} may hold {ALLOWED[name][0]} such continuation(s) only "
                      f"({ALLOWED[name][1]})" for line in lines]
    for finding in found:
        print(finding)
    stale = [] if explicit else [name for name in sorted(ALLOWED) if counts.get(name, 0) < ALLOWED[name][0]]
    for name in stale:
        print(f"{name}: allowed {ALLOWED[name][0]} continuation(s) without a context but holds "
              f"{counts.get(name, 0)}; lower its entry in {os.path.basename(__file__)}")
    print(f"{len(found)} continuation(s) reaching an object without a context")
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
