#!/usr/bin/env python3
"""Prints the structural figures of the component library's grids and edits: how long
their message decoding is and how many files it spans, how their state is kept, and the
habits (friends, rethrowing catches, kind switches, hand-written frees, upward includes)
that a giant control would multiply. Run from the top of the tree; it reads, never writes."""
import os
import re
import sys

ROOTS = ("components", "grids")


def sources(*roots):
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def body_at(text, start):
    """The text from the first '{' at or after start to its matching '}'."""
    open_at = text.index("{", start)
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at : i + 1]
    return text[open_at:]


def functions_taking_messages(path):
    """Every out-of-line function of the file that decodes a message by a switch on it."""
    text = read(path)
    found = []
    for m in re.finditer(r"^[\w:<>*& ]*?(\w+)::(\w+)\((?:ui|win)::TMessage& \w+\)[^;{]*\{", text, re.M):
        body = body_at(text, m.start())
        if re.search(r"switch \(\w+\.Msg\)", body):
            found.append((m.group(1), m.group(2), body.count("\n") + 1))
    return found


def decode_figures():
    layers = {
        "base grid (components/grid, TCustomGridVd)": ("components/grid", "TCustomGridVd"),
        "axis grid (grids/axis, TCustomDBAxisGridVd)": ("grids", "TCustomDBAxisGridVd"),
        "edit (components/edit, TCustomDBEditVd)": ("components/edit", "TCustomDBEditVd"),
    }
    for title, (root, cls) in layers.items():
        longest = (0, "")
        files = set()
        for path in sources(root):
            for klass, name, lines in functions_taking_messages(path):
                if klass != cls:
                    continue
                files.add(path)
                if lines > longest[0]:
                    longest = (lines, f"{klass}::{name} ({path})")
        print(f"{title}: longest message switch {longest[0]} lines {longest[1]}; "
              f"files decoding its messages {len(files)}: {', '.join(sorted(files))}")


FIELD = re.compile(r"^\s+(?!return|using|friend|virtual|static|typedef)[\w:<>,*& ]+?\b(F[A-Z]\w*)\s*(?:=[^;]*|\{[^;]*\})?;\s*(//.*)?$")


def class_fields(header, cls):
    text = read(header)
    m = re.search(r"^class " + cls + r"\b[^;{]*\{", text, re.M)
    body = body_at(text, m.start())
    loose, grouped = 0, 0
    depth = 0
    for line in body.splitlines()[1:]:
        # Fields of nested structs count as grouped state, the struct member as one field.
        if depth == 0 and FIELD.match(line):
            name = FIELD.match(line).group(1)
            decl = line.split(name)[0]
            if re.search(r"\bT\w*(State|Data|Look|Sizing|Move|HotTrack|Editor|Colors|ScrollBars)\w*\b", decl) and "*" not in decl:
                grouped += 1
            else:
                loose += 1
        depth += line.count("{") - line.count("}")
    return loose, grouped


def state_figures():
    for header, cls in (("components/grid/grid.h", "TCustomGridVd"),
                        ("grids/axis/axis_grid.h", "TCustomDBAxisGridVd"),
                        ("grids/axis/axis_bar.h", "TAxisBarVd")):
        for candidate in (header, header.replace("grids/axis/", "grids/axis/bars/")):
            if os.path.exists(candidate):
                loose, grouped = class_fields(candidate, cls)
                print(f"fields of {cls} ({candidate}): {loose} loose, {grouped} grouped members")
                break


def count_lines(pattern, roots=ROOTS, exclude=None):
    hits = []
    for path in sources(*roots):
        for n, line in enumerate(read(path).splitlines(), 1):
            if re.search(pattern, line) and not (exclude and re.search(exclude, line)):
                hits.append(f"{path}:{n}")
    return hits


def rethrowing_catches():
    count = 0
    for path in sources(*ROOTS):
        text = read(path)
        for m in re.finditer(r"catch \([^)]*\) \{", text):
            if re.search(r"\bthrow;", body_at(text, m.start())):
                count += 1
    return count


def destroy_frees():
    count = 0
    for path in sources("grids", "components/grid"):
        text = read(path)
        for m in re.finditer(r"::Destroy\(\) \{", text):
            count += body_at(text, m.start()).count("FreeAndNil(")
    return count


def upward_includes():
    axis = count_lines(r'#include "grids/(dbgrid|addons|memtable)/', roots=("grids/axis",))
    base = count_lines(r'#include "components/(?!base/)', roots=("components/base",))
    return axis, base


def main():
    decode_figures()
    state_figures()
    friends = count_lines(r"^\s*friend\b")
    print(f"friend declarations in components/ and grids/: {len(friends)}")
    print(f"rethrowing catches in components/ and grids/: {rethrowing_catches()}")
    # The kind table itself asks the bar's kind; every other place asks the table.
    kinds = [h for h in count_lines(r"\bGetBarType\(\)", exclude=r"virtual|GetBarType\(\) const")
             if not h.startswith("grids/axis/bars/bar_kinds.")]
    print(f"calls of GetBarType() outside the kind table: {len(kinds)} in {len({h.split(':')[0] for h in kinds})} files")
    print(f"FreeAndNil in the grids' Destroys: {destroy_frees()}")
    axis, base = upward_includes()
    print(f"includes from grids/axis into grids/dbgrid, grids/addons or grids/memtable: {len(axis)} {' '.join(axis)}")
    print(f"includes from components/base into the other component folders: {len(base)} {' '.join(base)}")


if __name__ == "__main__":
    sys.exit(main())
