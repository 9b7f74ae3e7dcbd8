#!/usr/bin/python3
"""Every Python script of the tree compiles, also those that only make bench, make web-screenshot
or a measure by hand run, so that none stops working unseen. Nothing is written: no byte-code
cache is left in the tree.

Usage: python_scripts_check.py SOURCE_DIR
"""

import os
import sys

# Folders that hold no script of ours: builds, the players' run folders, git's own.
SKIPPED = {".git", "build", "run", "run-windows", "__pycache__"}


def scripts(top):
    for folder, subfolders, files in os.walk(top):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED)
        for name in sorted(files):
            if name.endswith(".py"):
                yield os.path.join(folder, name)


def main():
    top = os.path.abspath(sys.argv[1])
    failures, count = [], 0
    for path in scripts(top):
        count += 1
        try:
            with open(path, encoding="utf-8") as f:
                compile(f.read(), path, "exec")
        except (SyntaxError, UnicodeDecodeError, ValueError) as error:
            failures.append("%s: %s" % (os.path.relpath(path, top), error))
    for failure in failures:
        print("python_scripts_check:", failure, file=sys.stderr)
    if count == 0:
        print("python_scripts_check: no Python script found under %s" % top, file=sys.stderr)
        return 1
    print("python_scripts_check: %d scripts compile" % count if not failures else
          "python_scripts_check: FAILED: %d of %d scripts do not compile" % (len(failures), count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
