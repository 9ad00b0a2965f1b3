#!/usr/bin/env python3
"""Checks that the large classes' headers say truthfully where each operation lives.

A class body may be cut into sections by lines of the form

    // --- grid_keys.cpp: what the section is about

and every member function declared below such a line (up to the next one) must be defined,
when it is defined outside the class, in the file the section names. A class that uses
sections must declare every member defined out of line inside one. Run from the top of the
tree (scripts/test.sh does); it prints each mismatch and exits 1 when there is one."""
import os
import re
import sys

ROOTS = ("components", "grids")
MARKER = re.compile(r"^\s*// --- ([\w.]+\.cpp):")
ACCESS = re.compile(r"^\s*(public|protected|private)\s*:")
MACRO_LINE = re.compile(r"^\s*[A-Z][A-Z0-9_]*\(.*\)\s*$")
CLASS_HEAD = re.compile(r"^(?:class|struct)\s+(\w+)\b[^;{]*\{", re.M)


def walk(ext):
    for root in ROOTS:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith(ext):
                    yield os.path.join(folder, name)


def strip_templates(text):
    """Drops <...> argument lists, so a function type inside one reads as no call."""
    out, depth = [], 0
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(ch)
    return "".join(out)


def declared_name(head):
    """The member function a class-level declaration head declares, or None for data."""
    head = re.sub(r"\s+", " ", head).strip()
    if not head or re.match(r"(using|friend|enum|struct|class|typedef|static_assert)\b", head):
        return None
    head = strip_templates(re.sub(r"operator\s*\(\)", "operator_call", head))
    call = head.find("(")
    if call < 0 or "=" in head[:call]:
        return None
    m = re.search(r"(~?\w+)\s*$", head[:call])
    return m.group(1) if m else None


def class_sections(lines, start):
    """Walks one class body from the line after its head: the names it declares with the
    section each stands in, and the line where the body ends."""
    sections, declared = [], {}
    section = None
    depth, head, head_line = 1, [], start
    i = start
    while i < len(lines) and depth > 0:
        line = lines[i]
        marker = MARKER.match(line)
        if marker and depth == 1:
            section = marker.group(1)
            sections.append((section, i + 1))
            i += 1
            continue
        code = line.split("//", 1)[0]
        if depth == 1 and (ACCESS.match(code) or MACRO_LINE.match(code)):
            code = ACCESS.sub("", code) if ACCESS.match(code) else ""
        for ch in code:
            if depth == 1:
                if ch == ";":
                    name = declared_name("".join(head))
                    if name:
                        declared.setdefault(name, []).append((section, head_line + 1, False))
                    head = []
                    continue
                if ch == "{":
                    name = declared_name("".join(head))
                    if name:
                        declared.setdefault(name, []).append((section, head_line + 1, True))
                    head = []
                    depth += 1
                    continue
                if ch == "}":
                    depth -= 1
                    break
                if not head and ch.isspace():
                    continue
                if not head:
                    head_line = i
                head.append(ch)
            else:
                if ch == "{":
                    depth += 1
                elif ch == "}":
                    depth -= 1
                    if depth == 1:
                        head = []
        else:
            if depth == 1 and head:
                head.append(" ")
        i += 1
    return sections, declared, i


def sectioned_classes():
    for header in walk(".h"):
        with open(header, encoding="utf-8") as f:
            text = f.read()
        if not re.search(MARKER.pattern, text, re.M):
            continue
        lines = text.splitlines()
        for n, line in enumerate(lines):
            m = CLASS_HEAD.match(line.strip() + ("{" if "{" not in line else ""))
            if not m or not line.startswith(("class ", "struct ")) or line.rstrip().endswith(";"):
                continue
            sections, declared, _ = class_sections(lines, n + 1)
            if sections:
                yield header, m.group(1), sections, declared


def definitions(cls, sources):
    pattern = re.compile(r"^[^\s#/][^;{}]*?\b" + cls + r"::(~?\w+|operator\S*)\s*\(", re.M)
    for path, text in sources:
        for m in pattern.finditer(text):
            yield path, text.count("\n", 0, m.start()) + 1, m.group(1)


def main():
    sources = []
    for path in walk(".cpp"):
        with open(path, encoding="utf-8") as f:
            sources.append((path, f.read()))
    files = {os.path.basename(p) for p, _ in sources}
    problems = []
    checked = 0
    for header, cls, sections, declared in sectioned_classes():
        checked += 1
        for name, line in sections:
            if name not in files:
                problems.append(f"{header}:{line}: section names {name}, which does not exist")
        for path, line, name in definitions(cls, sources):
            places = declared.get(name)
            if not places:
                continue
            allowed = {s for s, _, inline in places if not inline}
            if not allowed:
                continue
            if None in allowed:
                problems.append(f"{path}:{line}: {cls}::{name} is declared outside any section of {header}")
            elif os.path.basename(path) not in allowed:
                where = ", ".join(sorted(allowed))
                problems.append(f"{path}:{line}: {cls}::{name} is defined here, but {header} puts it in {where}")
    for p in problems:
        print(p)
    print(f"check-sections: {checked} sectioned classes, {len(problems)} misplaced operations")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
