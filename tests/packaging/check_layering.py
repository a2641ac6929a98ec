#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_layering.py README SRC: the arrows between the libraries that the README's
Contributing section draws are the links of the CMake files, no more and no fewer.

Each folder of SRC builds taviq_<folder>; the folders of the core (and taviq_core itself) are
one node, "core". An arrow a -> b of the README holds when taviq_a links taviq_b; the README
may leave out an arrow that follows from others (app -> shell through app -> dialogs -> ...),
so what is compared is what each library reaches."""
import pathlib
import re
import sys

readme, src = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
CORE = {"common", "settings", "script", "qso", "written_tests", "sender", "copy_check", "lesson", "course", "core",
        "audio_export"}
# The loadable modules, the command line's library and the resources: described in words.
IGNORED = {"gui", "audio", "cli", "resources"}


def node(library):
    name = library.removeprefix("taviq_")
    return "core" if name in CORE else name


# The links of the CMake files: target_link_libraries(taviq_<x> ... taviq_<y> ...).
links = {}
for cmake in src.glob("*/CMakeLists.txt"):
    text = cmake.read_text()
    for target, body in re.findall(r"target_link_libraries\(\s*(taviq_\w+)([^)]*)\)", text):
        if node(target) in IGNORED:
            continue
        for used in re.findall(r"\btaviq_\w+", body):
            if node(used) != node(target) and node(used) not in IGNORED:
                links.setdefault(node(target), set()).add(node(used))

# The README's arrows: list items of the Layout part such as "- `app` → `scoring` → core".
section = readme.read_text().split("### Layout", 1)[1].split("\n### ", 1)[0]
drawn = {}
for line in section.splitlines():
    if line.startswith("- ") and "→" in line:
        chain = [node(n) for n in re.findall(r"`(\w+)`|\b(core)\b", line) for n in n if n]
        for a, b in zip(chain, chain[1:]):
            drawn.setdefault(a, set()).add(b)
if not drawn:
    sys.exit(f"{readme}: no arrows found in the Layout part")


def reach(graph):
    closure = {}
    for start in set(graph) | {b for bs in graph.values() for b in bs}:
        seen, todo = set(), [start]
        while todo:
            for b in graph.get(todo.pop(), ()):
                if b not in seen:
                    seen.add(b)
                    todo.append(b)
        closure[start] = seen
    return closure


built, told = reach(links), reach(drawn)
faults = []
for lib in sorted(set(built) | set(told)):
    for missing in sorted(built.get(lib, set()) - told.get(lib, set())):
        faults.append(f"taviq_{lib} links {missing}, which the README's arrows do not show")
    for extra in sorted(told.get(lib, set()) - built.get(lib, set())):
        faults.append(f"the README draws {lib} → {extra}, which no CMake link makes")
    if lib in built.get(lib, set()):
        faults.append(f"taviq_{lib} reaches itself: the links make a circle")
if faults:
    sys.exit("\n".join(faults))
print("the README's arrows match the CMake links")
