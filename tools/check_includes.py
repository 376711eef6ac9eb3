#!/usr/bin/env python3
"""Checks that every include points down the library order, and that window, GL and
audio headers stay in the folders allowed to talk to the platform.

    vd_platform < vd_core < vd_resources < vd_rules < vd_view < app

A file may include headers of its own library and of the libraries below it. Tests
count as the library of the folder they mirror; tests/support serves every folder and
is not ranked. Exits 1 and lists each offending line when anything points upward.

    tools/check_includes.py [--root DIR]
"""
import argparse
import os
import re
import sys

# Library rank of each folder under src/.
LIBRARY_OF = {
    "platform": ("vd_platform", 0),
    "core": ("vd_core", 1),
    "resources": ("vd_resources", 2),
    "catalogue": ("vd_rules", 3),
    "world": ("vd_rules", 3),
    "objects": ("vd_rules", 3),
    "game": ("vd_rules", 3),
    "battle": ("vd_rules", 3),
    "ai": ("vd_rules", 3),
    "mapview": ("vd_view", 4),
    "ui": ("vd_view", 4),
    "screens": ("vd_view", 4),
}
APP = ("app", 5)
# Test folders that mirror no src/ folder.
TEST_LIBRARY = {"support": APP, "app": APP}
# Folders that may include SDL, EGL and GL headers.
PLATFORM_HEADER_FOLDERS = {"platform", "mapview", "ui", "screens"}
PLATFORM_HEADER = re.compile(r'#\s*include\s*[<"](SDL2?/|SDL[_.]|EGL/|GLES2?/|GL/|KHR/)')
QUOTED = re.compile(r'#\s*include\s*"([^"]+)"')
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".c")


def library_of_file(rel):
    """(name, rank, folder) of a file's library, or None for a file outside the check."""
    parts = rel.split(os.sep)
    if parts[0] == "src" and len(parts) > 2:
        lib = LIBRARY_OF.get(parts[1])
        return (*lib, parts[1]) if lib else None
    if parts[0] == "app":
        return (*APP, "app")
    if parts[0] in ("tests", "bench") and len(parts) > 2:
        folder = parts[1]
        lib = TEST_LIBRARY.get(folder) or LIBRARY_OF.get(folder)
        return (*lib, folder) if lib else None
    return None


def library_of_include(path):
    top = path.split("/", 1)[0]
    lib = LIBRARY_OF.get(top)
    return (*lib, top) if lib else None


def check(root):
    problems = []
    for top in ("src", "app", "tests"):
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root)
                owner = library_of_file(rel)
                if owner is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if PLATFORM_HEADER.search(line) and owner[2] not in PLATFORM_HEADER_FOLDERS and \
                                owner[0] != "app" and not rel.startswith("tests" + os.sep):
                            problems.append("%s:%d: platform header outside the platform and view folders: %s"
                                            % (rel, number, line.strip()))
                        match = QUOTED.search(line)
                        if not match:
                            continue
                        target = library_of_include(match.group(1))
                        if target and target[1] > owner[1]:
                            problems.append("%s:%d: %s includes %s of %s, above it" %
                                            (rel, number, owner[0], match.group(1), target[0]))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    problems = check(os.path.abspath(args.root))
    for p in problems:
        print(p)
    if problems:
        print("include check: %d problem(s)" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
