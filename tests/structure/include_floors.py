#!/usr/bin/env python3
"""Checks that every include in src/ points down the program's floors.

The platform layer (src/platform) is built in floors, lowest first:

  0  foundation                       run loop, clocks, store, files, threads
  1  device, images, media, services  each over foundation alone
  2  ui                               views and the window, over floors 0 and 1
  3  automation                       the headless driver, over all of them

A folder includes its own headers and those of lower floors, never a higher
floor nor a sibling of its own floor, so that no two folders depend on each
other. The platform never includes the application (src/app), and the
application and main.cpp never include the libraries the platform wraps:
their types stay below src/platform.

Usage: include_floors.py SRC_DIR. Prints every include that breaks a rule
and exits 1 when there is one.
"""
import pathlib
import re
import sys

FLOORS = {
    "foundation": 0,
    "device": 1,
    "images": 1,
    "media": 1,
    "services": 1,
    "ui": 2,
    "automation": 3,
}

# Headers of the libraries linked privately to the platform layer.
LIBRARY_HEADERS = [
    ("SDL", re.compile(r"^SDL")),
    ("SQLite", re.compile(r"^sqlite3")),
    ("curl", re.compile(r"^curl/")),
    ("sd-bus", re.compile(r"^systemd/")),
    ("Xlib", re.compile(r"^X11/")),
    ("TagLib", re.compile(r"^taglib/")),
    ("OpenSSL", re.compile(r"^openssl/")),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1) == '"', match.group(2)


def platform_problem(folder, quoted, header):
    if not quoted:
        return None
    if not header.startswith("platform/"):
        if header.startswith("app/"):
            return "the platform includes the application"
        return "a project header is included by its path under src/"
    parts = header.split("/")
    target = parts[1] if len(parts) > 2 else None
    if target not in FLOORS:
        return "no such platform folder"
    if target == folder or FLOORS[target] < FLOORS[folder]:
        return None
    if FLOORS[target] == FLOORS[folder]:
        return f"{folder} and {target} share floor {FLOORS[folder]}: neither includes the other"
    return f"{folder} (floor {FLOORS[folder]}) includes the higher floor {target} ({FLOORS[target]})"


def application_problem(quoted, header):
    if quoted:
        if header.startswith(("platform/", "app/")):
            return None
        return "a project header is included by its path under src/"
    for library, pattern in LIBRARY_HEADERS:
        if pattern.match(header):
            return f"a header of {library} above src/platform"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = pathlib.Path(sys.argv[1])
    platform = src / "platform"
    if not platform.is_dir() or not (src / "main.cpp").is_file():
        sys.exit(f"{src} is not the source folder")
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src)
        in_platform = relative.parts[0] == "platform"
        folder = relative.parts[1] if in_platform and len(relative.parts) > 2 else None
        if in_platform and folder not in FLOORS:
            problems.append(f"{relative}: a platform file outside the floors {sorted(FLOORS)}")
            continue
        for number, quoted, header in includes(path):
            why = platform_problem(folder, quoted, header) if in_platform else application_problem(quoted, header)
            if why:
                problems.append(f"{relative}:{number}: {header}: {why}")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"every include under {src} points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
