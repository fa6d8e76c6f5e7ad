#!/usr/bin/env python3
"""Holds the number of source files that reach the process-wide hubs themselves to a ceiling.

Screens get the event bus, the service locator, the settings and the overlay manager from what the
composition root hands them (AppServices); a file that calls the global accessor instead adds to its count
here. The ceilings are today's counts: lower one when a file stops reaching for a hub, never raise one to
let a new caller in.

usage: check_screen_hubs.py [FOLDER] [--ceiling N]
  FOLDER defaults to src; files are counted as `grep -rlF TEXT FOLDER` would. --ceiling puts one ceiling
  on every hub (the check's own test uses it on a sample).
Prints each hub's count against its ceiling and the files over it, and exits 1 when a count is over.
"""
import sys

import source_walk

CEILINGS = {
    "eventBus()": 14,
    "AppSettings::": 12,
    "OverlayManager::instance()": 10,
    "ServiceLocator::instance()": 7,
}


def main(argv):
    args = argv[1:]
    ceilings = dict(CEILINGS)
    if "--ceiling" in args:
        at = args.index("--ceiling")
        ceilings = {text: int(args[at + 1]) for text in CEILINGS}
        del args[at:at + 2]
    folder = args[0] if args else "src"
    files = {text: [] for text in ceilings}
    for path in source_walk.sources([folder]):
        source = source_walk.read_text(path)
        if source is None:
            continue
        for text, found in files.items():
            if text in source:
                found.append(path)
    over = 0
    for text, ceiling in ceilings.items():
        count = len(files[text])
        print(f"{text} {count} of at most {ceiling}")
        if count > ceiling:
            over += 1
            for path in files[text]:
                print(f"  {path}")
    if over:
        print(f"{over} hub(s) reached from more files than allowed; hand it to the screen instead")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
