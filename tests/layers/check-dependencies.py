#!/usr/bin/env python3
"""Checks the link graph CMake draws (cmake --graphviz) against the layers.

Each of our targets has a layer; a target may link only targets of lower layers, so the graph
points down only. The core, which runs without a display, reaches no Qt GUI module through
any chain of links, and gdfont with all it links reaches no Qt module at all, so that it starts
as fast as the C++ library allows. The tests have no layer; those written with GoogleTest, the
tests of the libraries without Qt, reach no Qt module either, so that they build and run where
Qt is not installed. Inside the folders of INCLUDES_POINT_DOWN, the files include one another
down only: no file includes a header whose own files include it back, through any chain. The
library table of docs/architecture.md names the same libraries as the graph, its "May use"
column the links each one has in CMake, and the picture of the graph it shows is up to date.
Usage:
check-dependencies.py GRAPH.dot [GUI]

GUI is ON (the default) or OFF, the GDF_BUILD_GUI the graph was drawn with; without it the
libraries that need Qt are not built, and must not be in the graph.
"""
import os
import re
import sys

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

LAYERS = {
    "files": 0,
    "codepage": 0,
    "gdfont": 1,
    "text": 1,
    "platform_core": 1,
    "platform_inifile": 2,
    "platform_version": 2,
    "platform_version_encoder": 3,
    "converter_core": 3,
    "generator_core": 3,
    "generator_settings": 3,
    "platform_widgets": 3,
    "encode-version-block": 4,
    "converter_about": 4,
    "cli_core": 4,
    "converter_app": 5,
    "generator_app": 5,
    "tavrel": 6,
    "ondrix": 6,
    "gdfont_cli": 6,
}
CORE = ["files", "codepage", "gdfont", "text", "platform_core", "platform_inifile",
        "platform_version", "converter_core", "generator_core", "generator_settings", "cli_core",
        "platform_version_encoder"]
# gdfont and every library it links.
WITHOUT_QT = ["files", "codepage", "gdfont", "text", "platform_core", "converter_core",
              "generator_core", "cli_core", "gdfont_cli"]
GUI = {"Qt6::Gui", "Qt6::Widgets", "Qt6::OpenGL", "Qt6::WaylandClient"}
# What GDF_BUILD_GUI=OFF leaves out.
NEEDS_QT = {"platform_widgets", "converter_about",
            "converter_app", "generator_app", "tavrel", "ondrix"}
GOOGLE_TEST = {"GTest::gtest", "GTest::gtest_main"}
# Folders whose files form layers of their own: X.h and X.cpp are one unit, and the units'
# includes of one another make no circle.
INCLUDES_POINT_DOWN = ["text"]
# The page whose library table lists each library and what it may use, and the names its
# "May use" column gives the libraries of the system.
PAGE = "docs/architecture.md"
PAGE_TABLE = "## What each library holds and may use"
SYSTEM_NAMES = {
    "iconv": "Iconv::Iconv",
    "FreeType": "Freetype::Freetype",
    "fontconfig": "Fontconfig::Fontconfig",
    "libpng": "PNG::PNG",
    "threads": "Threads::Threads",
    "Qt Widgets": "Qt6::Widgets",
}
NOTHING_LINKED = "C++ and POSIX only"
# The picture of the graph the page shows, drawn by scripts/draw-dependencies with the GUI.
PICTURE = "docs/dependencies.dot"


def include_circles(folder):
    """The circles of includes among the units of a folder, each as its units in order."""
    uses = {}
    include = re.compile(r'^#include "' + re.escape(folder) + r'/(\w+)\.h"', re.MULTILINE)
    for file in sorted(os.listdir(os.path.join(SOURCE, folder))):
        unit, extension = os.path.splitext(file)
        if extension not in (".h", ".cpp"):
            continue
        with open(os.path.join(SOURCE, folder, file), encoding="utf-8") as source:
            for used in include.findall(source.read()):
                if used != unit:
                    uses.setdefault(unit, set()).add(used)
    circles, state, path = [], {}, []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for used in sorted(uses.get(unit, ())):
            if state.get(used) == "open":
                circles.append(path[path.index(used):] + [used])
            elif used not in state:
                visit(used)
        path.pop()
        state[unit] = "done"

    for unit in sorted(uses):
        if unit not in state:
            visit(unit)
    return circles


def page_links(page):
    """The libraries of the page's table, each with the CMake targets its "May use" column
    names, and the faults found reading it."""
    lines = open(os.path.join(SOURCE, page), encoding="utf-8").read().split("\n")
    if PAGE_TABLE not in lines:
        return {}, [f"{page} has no heading \"{PAGE_TABLE}\""]
    rows = []
    for line in lines[lines.index(PAGE_TABLE) + 1:]:
        if line.startswith("|"):
            rows.append(line)
        elif rows:
            break
    uses, faults = {}, []
    for row in rows[2:]:
        cells = [cell.strip() for cell in row.strip("|").split("|")]
        library, column = cells[0].strip("`"), cells[-1]
        if len(cells) != 5:
            faults.append(f"{page}: the row of {library} has {len(cells)} columns, not 5")
            continue
        names = [] if column == NOTHING_LINKED else [name.strip() for name in column.split(",")]
        if "" in names:
            faults.append(f"{page}: the \"May use\" of {library} has an empty name; "
                          f"one that links nothing says \"{NOTHING_LINKED}\"")
        uses[library] = {SYSTEM_NAMES.get(name, name) for name in names}
    return uses, faults


def compare_with_page(libraries, links, all_targets, page, gui):
    """Where the page's table and CMake's graph differ, each named by its library."""
    uses, faults = page_links(page)
    for name in sorted(libraries - uses.keys()):
        faults.append(f"{name} is a library in CMake's graph but has no row in {page}")
    for name in sorted(uses.keys() - libraries):
        if gui == "ON" or name not in NEEDS_QT:
            faults.append(f"{name} has a row in {page} but is no library in CMake's graph")
    for name in sorted(libraries & uses.keys()):
        linked = links.get(name, set())
        for target in sorted(linked - uses[name]):
            faults.append(f"{name} links {target}, which its \"May use\" in {page} leaves out")
        # A library of the system left out of this configuration (fontconfig in a build without
        # it) is not in the graph at all.
        for target in sorted((uses[name] - linked) & all_targets):
            faults.append(f"the \"May use\" of {name} in {page} names {target}, "
                          "which it does not link")
        known = all_targets | set(LAYERS) | set(SYSTEM_NAMES.values()) | {""}
        for target in sorted(uses[name] - known):
            faults.append(f"the \"May use\" of {name} in {page} names {target}, which is no "
                          "library of the tree nor one of SYSTEM_NAMES")
    return faults


def read_graph(path):
    """The nodes of a graph cmake --graphviz drew, as (id, name, shape), and its edges by name."""
    graph = open(path, encoding="utf-8").read()
    nodes = re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+)', graph)
    names = {node: name for node, name, _ in nodes}
    edges = [(names[a], names[b]) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', graph)]
    return nodes, edges


def ours_without_tests(name):
    return "::" not in name and not name.startswith("test_")


def compare_with_picture(edges, picture):
    """The links of our libraries and programs the picture lacks or has in excess."""
    _, drawn = read_graph(os.path.join(SOURCE, picture))
    linked = {edge for edge in edges if ours_without_tests(edge[0])}
    drawn = {edge for edge in drawn if ours_without_tests(edge[0])}
    return ([f"{a} links {b}, which {picture} does not show; run scripts/draw-dependencies"
             for a, b in sorted(linked - drawn)] +
            [f"{picture} shows {a} linking {b}, which it does not; run scripts/draw-dependencies"
             for a, b in sorted(drawn - linked)])


def main(path, gui="ON"):
    nodes, edges = read_graph(path)
    names = {node: name for node, name, _ in nodes}
    programs = {name for _, name, shape in nodes if shape == "egg"}
    links = {}
    for source, target in edges:
        links.setdefault(source, set()).add(target)

    faults = []
    ours = {name for name in names.values() if "::" not in name and not name.startswith("legend")}
    tests = {name for name in ours if name.startswith("test_")}
    for name in sorted(ours - LAYERS.keys() - tests):
        faults.append(f"{name} has no layer; give it one in {sys.argv[0]}")
    for source, target in edges:
        if source in LAYERS and target in LAYERS and LAYERS[target] >= LAYERS[source]:
            faults.append(f"{source} (layer {LAYERS[source]}) links {target} "
                          f"(layer {LAYERS[target]}), which is not below it")
    def reached(start):
        seen, stack = set(), [start]
        while stack:
            for target in links.get(stack.pop(), ()):
                if target not in seen:
                    seen.add(target)
                    stack.append(target)
        return seen

    for core in CORE:
        for gui in sorted(reached(core) & GUI):
            faults.append(f"{core} reaches {gui}; the core links no Qt GUI module")
    for name in WITHOUT_QT:
        for qt in sorted(target for target in reached(name) if target.startswith("Qt6::")):
            faults.append(f"{name} reaches {qt}; gdfont and what it links use no Qt")
    for name in sorted(tests):
        if links.get(name, set()) & GOOGLE_TEST:
            for qt in sorted(target for target in reached(name) if target.startswith("Qt6::")):
                faults.append(f"{name} reaches {qt}; the GoogleTest programs link no Qt")
    for qt in sorted(target for target in reached("test_support_core") if target.startswith("Qt6::")):
        faults.append(f"test_support_core reaches {qt}; the tests' support without Qt links none")
    expected = LAYERS.keys() if gui == "ON" else LAYERS.keys() - NEEDS_QT
    missing = [name for name in expected if name not in ours]
    for name in missing:
        faults.append(f"{name} is not in the graph; is {path} the graph of this tree?")
    if "test_support_core" not in ours:
        faults.append(f"test_support_core is not in the graph; is {path} the graph of this tree?")
    if gui != "ON":
        for name in sorted(ours & NEEDS_QT):
            faults.append(f"{name} is built without GDF_BUILD_GUI; it needs Qt")

    # The links of a library are those to other libraries; a program a library depends on
    # (moc) is a tool of its build.
    libraries = {name for _, name, shape in nodes if shape == "octagon"} & (ours - tests)
    library_links = {name: links.get(name, set()) - programs for name in libraries}
    faults += compare_with_page(libraries, library_links, set(names.values()), PAGE, gui)
    if gui == "ON":
        faults += compare_with_picture(edges, PICTURE)

    for folder in INCLUDES_POINT_DOWN:
        for circle in include_circles(folder):
            faults.append(f"{folder}/: the includes run in a circle, " + " -> ".join(circle) +
                          "; move what both need into a header below them")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
