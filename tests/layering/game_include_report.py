#!/usr/bin/env python3
"""Reports on the includes between the folders of game/.

Prints the folder-to-folder includes, those of them that point up (from a
folder to a folder of a higher rank, or between two folders of one rank),
and the largest include cycle between modules (a module is a header and its
source). The ranks are read from check_includes.sh.

Usage: game_include_report.py [ROOT] [--list]
"""

import os
import re
import sys

# The ranks of game/'s folders, as check_includes.sh enforces them.
def ranks(root):
    with open(os.path.join(root, "tests", "layering", "check_includes.sh"), encoding="utf-8") as script:
        line = next(l for l in script if '"world:0' in l)
    pairs = line.split('"')[1].split()
    return {name: int(rank) for name, rank in (pair.split(":") for pair in pairs)}


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def game_files(root):
    for folder, _, names in os.walk(os.path.join(root, "game")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), os.path.join(root, "game"))


def folder_of(path):
    head = os.path.dirname(path)
    return head if head else "."


def module_of(path):
    return os.path.splitext(path)[0]


def includes(root):
    """(file, line number, included game file) for every include of a game file."""
    known = set(game_files(root))
    for path in sorted(known):
        with open(os.path.join(root, "game", path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in known:
                    yield path, number, match.group(1)


def largest_cycle(edges):
    """The largest strongly connected component of the module graph."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    index, low, stack, on_stack, best = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > len(best):
                    best[:] = component

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(best) if len(best) > 1 else []


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    listing = "--list" in sys.argv
    rank = ranks(os.path.dirname(os.path.abspath(__file__)) + "/../..")
    between_folders, upward, edges = 0, [], set()
    for path, number, target in includes(root):
        edges.add((module_of(path), module_of(target)))
        own, other = folder_of(path), folder_of(target)
        if own == other:
            continue
        between_folders += 1
        if rank.get(other, 99) >= rank.get(own, 99):
            upward.append(f"game/{path}:{number}: {own} includes {target}")
    cycle = largest_cycle(edges)
    if listing:
        print("\n".join(upward))
    print(f"folder-to-folder includes: {between_folders}")
    print(f"pointing up: {len(upward)}")
    print(f"largest include cycle: {len(cycle)} modules")
    if cycle:
        print("  " + ", ".join(cycle))


if __name__ == "__main__":
    main()
