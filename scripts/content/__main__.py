"""Entry point: python3 -m content --root REPO [--check]."""
import argparse
import os
import sys

from . import checks, fighters, layouts, picker_map, root_images, scenery, sounds
from .bundle import Bundle


def generate():
    bundle = Bundle()
    root_images.make(bundle)
    layouts.make(bundle, scenery.menu_background())
    picker_map.make(bundle)
    fighters.make(bundle)
    sounds.make(bundle)
    return bundle


def main():
    parser = argparse.ArgumentParser(description="Write the game's bundle into resources/.")
    parser.add_argument("--root", required=True, help="the repository")
    parser.add_argument("--check", action="store_true", help="only tell whether resources/ is current")
    args = parser.parse_args()
    folder = os.path.join(args.root, "resources")
    bundle = generate()
    problems = checks.problems(bundle.files)
    for problem in problems:
        print("make-content: " + problem, file=sys.stderr)
    if problems:
        return 2
    if args.check:
        changed, stale = bundle.differences(folder)
        for path in changed:
            print("out of date: " + path)
        for path in stale:
            print("not generated: " + path)
        return 1 if changed or stale else 0
    changed, stale = bundle.write(folder)
    size = sum(len(data) for data in bundle.files.values())
    print("make-content: %d files, %.1f MB; %d written, %d removed"
          % (len(bundle.files), size / 1e6, len(changed), len(stale)))
    return 0


sys.exit(main())
