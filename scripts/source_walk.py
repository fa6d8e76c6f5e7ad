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


def check(paths, default_paths, hits, *, allowed=None, suffixes=None, skip=lambda name: False,
          over="may hold {allowed} matching line(s) only", stale="allowed {allowed} line(s) but holds {held}",
          summary="{found} finding(s)", script=""):
    """Runs a check over the sources and prints what it found; returns the exit code (1 when anything was found).

    `hits(path)` gives (line number, text) for each finding in a file. A file named in `allowed` (its normalised
    path: (lines, reason)) may hold up to that many findings; past it, each of its lines is a finding with the
    reason. An entry that no longer holds as many is stale, and fails a run over the default paths too, so the
    list only shrinks. `over`, `stale` and `summary` word the lines for the check at hand (`script` names it).
    """
    allowed = allowed or {}
    explicit = bool(paths)
    found, counts = [], {}
    for path in sources(paths or default_paths, suffixes=suffixes):
        name = os.path.normpath(path)
        if skip(name):
            continue
        lines = [f"{name}:{number}: {text}" for number, text in hits(path)]
        counts[name] = len(lines)
        if name not in allowed:
            found += lines
        elif len(lines) > allowed[name][0]:
            note = over.format(allowed=allowed[name][0])
            found += [f"{line}\n    {name} {note} ({allowed[name][1]})" for line in lines]
    for finding in found:
        print(finding)
    outdated = [] if explicit else [name for name in sorted(allowed) if counts.get(name, 0) < allowed[name][0]]
    for name in outdated:
        print(f"{name}: {stale.format(allowed=allowed[name][0], held=counts.get(name, 0))}; "
              f"lower its entry in {script}")
    print(summary.format(found=len(found)))
    return 1 if found or outdated else 0
