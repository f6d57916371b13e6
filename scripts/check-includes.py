#!/usr/bin/env python3
"""Checks that every #include under src/ keeps to the layering in scripts/layers.txt.

Each folder of src/ has a level; a folder includes its own headers and those of lower
levels. The engine internals and the libraries the engine hides are for the trusted
folders only. Prints one line per breach ("FILE:LINE: why") and exits 1 when there is any.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def load_table(path):
    levels, internal, libraries, trusted, allowed = {}, [], [], [], []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            kind, args = line[0], line[1:]
            if kind == "level" and len(args) == 2:
                levels[args[1]] = int(args[0])
            elif kind == "internal" and len(args) == 1:
                internal.append(args[0])
            elif kind == "library" and args:
                libraries.extend(args)
            elif kind == "trusted" and args:
                trusted.extend(args)
            elif kind == "allow" and len(args) == 2:
                allowed.append((args[0], args[1]))
            else:
                sys.exit(f"{path}:{n}: cannot read \"{raw.strip()}\"")
    return (levels, internal, libraries, trusted), allowed


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    table = os.path.join(root, "scripts", "layers.txt")
    rules, allowed = load_table(table)
    levels = rules[0]
    src = os.path.join(root, "src")
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    problems = []
    for folder in folders:
        if folder not in levels:
            problems.append(f"src/{folder}: no level in scripts/layers.txt")
    used_allowances = set()
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".hpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            folder = rel.split("/", 1)[0]
            if folder not in levels:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    why = breach(folder, target, m.group(1) == "<", rules)
                    if not why:
                        continue
                    rule = next((a for a in allowed if rel.startswith(a[0]) and target.startswith(a[1])), None)
                    if rule:
                        used_allowances.add(rule)
                        continue
                    problems.append(f"src/{rel}:{n}: {why}")
    for a in allowed:
        if a not in used_allowances:
            problems.append(f"scripts/layers.txt: \"allow {a[0]} {a[1]}\" is no longer used: remove it")
    for p in problems:
        print(p)
    if problems:
        print(f"include check: {len(problems)} problem(s); the rules are in scripts/layers.txt")
        return 1
    print(f"include check: {len(folders)} folders keep to their layers")
    return 0


def breach(folder, target, angled, table):
    """Why `folder` may not include `target`, or None."""
    levels, internal, libraries, trusted = table
    if angled:
        lib = re.split(r"[/._]", target, 1)[0]
        if lib in libraries and folder not in trusted:
            return f"includes <{target}>: the engine hides that library; use the platform/ API"
        return None
    top = target.split("/", 1)[0]
    if "/" not in target or top not in levels or top == folder:
        return None  # a bare name is a header beside the file
    if folder not in trusted and any(target.startswith(i) for i in internal):
        return f"includes \"{target}\": an engine internal; app/ selects backends"
    if levels[top] > levels[folder]:
        return f"includes \"{target}\": {top}/ ({levels[top]}) stands above {folder}/ ({levels[folder]})"
    return None


if __name__ == "__main__":
    sys.exit(main())
