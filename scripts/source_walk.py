"""The files the source checks read: each path given, or every file below a folder, in a stable order.

A folder whose name `skip_folder` accepts is not entered (by default hidden ones); with `suffixes`, only
files ending in one of them are listed from folders (a file named outright is always listed).
"""
import os


def sources(paths, suffixes=None, skip_folder=lambda name: name.startswith(".")):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not skip_folder(d))
            yield from (os.path.join(folder, f) for f in sorted(files)
                        if suffixes is None or f.endswith(suffixes))


def read_text(path):
    """The file's text, or None when it cannot be read (a check goes on with the other files)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return source.read()
    except OSError:
        return None
