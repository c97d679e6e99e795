#!/usr/bin/env python3
"""Checks the package's Depends and Recommends against what the program was seen to load.

Usage: check_loaded.py DEB X11_LOADED WAYLAND_LOADED

Each LOADED file lists the shared libraries and Qt plugins that one run of the unpacked program had
loaded, one path a line: a run on X, where Depends alone must bring all of them, and a run on
Wayland, where Depends with Recommends must. Every path is mapped to the installed package that owns
it (dpkg -S). It fails when an owner is not among the packages that those fields install, directly
or through their own dependencies, and when a package named in Depends (or Recommends) owns nothing
that the program loaded, and so is there for nothing.
"""

import re
import subprocess
import sys


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def relations(field):
    """A Depends-like field as its groups of alternatives: [['a', 'b'], ['c']] for 'a (>= 1) | b, c'."""
    groups = []
    for group in field.split(","):
        names = [re.sub(r"[\s(\[<].*$", "", a.strip()).split(":")[0] for a in group.split("|")]
        names = [n for n in names if n]
        if names:
            groups.append(names)
    return groups


class Installed:
    """The machine's installed packages, their dependencies and what they provide."""

    def __init__(self):
        self.depends = {}
        self.providers = {}
        listing = run("dpkg-query", "-W", "-f",
                      "${Package}\t${db:Status-Abbrev}\t${Provides}\t${Pre-Depends}, ${Depends}\n")
        for line in listing.splitlines():
            package, status, provides, depends = line.split("\t")
            if not status.startswith("ii"):
                continue
            self.depends[package] = relations(depends)
            for group in relations(provides):
                self.providers.setdefault(group[0], set()).add(package)

    def choices(self, name):
        """The installed packages that satisfy a relation on `name`: itself, or what provides it."""
        return ({name} if name in self.depends else set()) | self.providers.get(name, set())

    def closure(self, groups):
        """Every installed package that installing `groups` brings, with all their dependencies."""
        seen = set()
        todo = [choice for group in groups for name in group for choice in self.choices(name)]
        while todo:
            package = todo.pop()
            if package in seen:
                continue
            seen.add(package)
            todo.extend(choice for group in self.depends[package] for name in group
                        for choice in self.choices(name))
        return seen


def owners(paths):
    """The owning packages of each path. dpkg's database may hold a library under /lib rather than
    /usr/lib, where the merged /usr finds it, so both spellings are asked for."""
    spellings = {p: {p, re.sub(r"^/usr(?=/(lib|lib64|bin|sbin)/)", "", p)} for p in paths}
    found = {}
    asked = sorted(set().union(*spellings.values())) if paths else []
    for line in run("dpkg", "-S", *asked).splitlines():
        if line.startswith("diversion ") or ": " not in line:
            continue
        packages, path = line.split(": ", 1)
        found.setdefault(path, set()).update(p.strip().split(":")[0] for p in packages.split(","))
    return {p: set().union(*(found.get(s, set()) for s in spellings[p])) for p in paths}


def read_loaded(file):
    with open(file, encoding="utf-8") as lines:
        return sorted({line.strip() for line in lines if line.strip()})


def main():
    deb, x11_file, wayland_file = sys.argv[1:]
    field = lambda name: run("dpkg-deb", "--field", deb, name).strip()
    depends, recommends = relations(field("Depends")), relations(field("Recommends"))
    installed = Installed()
    for group in depends + recommends:
        if not any(installed.choices(name) for name in group):
            fail(f"{' | '.join(group)} is named by the package but not installed here")

    runs = [("X", read_loaded(x11_file), depends),
            ("Wayland", read_loaded(wayland_file), depends + recommends)]
    loaded_by = {}  # package: the runs that loaded a file of it
    for name, loaded, fields in runs:
        if not loaded:
            fail(f"the run on {name} recorded nothing loaded")
        brought = installed.closure(fields)
        for path, packages in owners(loaded).items():
            if not packages:
                fail(f"on {name} the program loaded {path}, which no package owns")
            for package in packages:
                loaded_by.setdefault(package, set()).add(name)
            if not packages & brought:
                fail(f"on {name} the program loaded {path} of {', '.join(sorted(packages))}, "
                     f"which the package's {'Depends' if fields is depends else 'Depends and Recommends'} "
                     "do not bring")

    for label, groups, wanted in (("Depends", depends, {"X", "Wayland"}), ("Recommends", recommends, {"Wayland"})):
        for group in groups:
            if not any(loaded_by.get(choice, set()) & wanted
                       for name in group for choice in installed.choices(name)):
                fail(f"{label} names {' | '.join(group)}, which owns nothing that the program loaded")

    counts = ", ".join(f"{len(loaded)} on {name}" for name, loaded, _ in runs)
    print(f"loaded files ({counts}) all come from what Depends and Recommends bring, and each of those "
          "packages brings some of them")


if __name__ == "__main__":
    main()
