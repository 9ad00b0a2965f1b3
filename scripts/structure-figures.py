#!/usr/bin/env python3
"""Prints the structural figures of the component library's grids and edits: how long
their message decoding is and how many files it spans, how their state is kept, and the
habits (friends, rethrowing catches, kind switches, hand-written frees, upward includes)
that a giant control would multiply, and the figures of the data grid's reshaping into parts
(the largest class, long functions, messages answered twice, flat folders, the grid header's
includers and the include loop). Run from the top of the tree; it reads, never writes. With
--check it exits 1 when a figure passes its bound (BOUNDS below), as scripts/test.sh runs it."""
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


# --- A small C++ reader: enough to find classes, their members and function bodies in this
# project's sources (no macros that open braces, no raw strings).

def strip_code(text):
    """Comments and string/char literals blanked (kept the same length and lines)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c == '"' or c == "'":
            # raw strings are rare here; plain literals with escapes
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c); i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)

def class_statements(code, open_brace):
    """Yields (depth, statement) for the statements inside the class body starting at open_brace."""
    depth = 0
    stmt = []
    i = open_brace
    n = len(code)
    paren = 0
    while i < n:
        c = code[i]
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        if c == "{" and paren == 0:
            s = "".join(stmt).strip()
            depth += 1
            if depth >= 2:
                yield depth - 1, s + " {"
            stmt = []
        elif c == "}" and paren == 0:
            depth -= 1
            stmt = []
            if depth == 0:
                return
        elif c == ";" and paren == 0:
            yield depth, "".join(stmt).strip() + ";"
            stmt = []
        elif c == ":" and paren == 0 and re.fullmatch(r"\s*(public|protected|private)\s*", "".join(stmt)):
            stmt = []
        else:
            stmt.append(c)
        i += 1

TYPE_KW = re.compile(r"^(?:template\s*<[^>]*>\s*)?(struct|class|union|enum)\b")

def match_brace(code, i):
    depth = 0
    for j in range(i, len(code)):
        if code[j] == "{": depth += 1
        elif code[j] == "}":
            depth -= 1
            if depth == 0: return j
    return len(code) - 1

def scan_body(code, open_brace, nested=False):
    """(functions, fields) declared in the body at open_brace. A nested struct the class keeps
    as a member of its own is state grouped by concern: its fields count, the member holding
    it does not. A nested struct the class only passes around (a step's parameters) is no
    state of the class."""
    functions, fields = [], []
    grouped = {}
    end = match_brace(code, open_brace)
    i = open_brace + 1
    start = i
    paren = 0
    while i < end:
        c = code[i]
        if c == "(": paren += 1
        elif c == ")": paren -= 1
        elif paren == 0 and c in "{;":
            s = " ".join(code[start:i].split())
            s = re.sub(r"^(?:(?:public|protected|private)\s*:\s*)+", "", s)
            if c == "{":
                close = match_brace(code, i)
                if TYPE_KW.match(s):
                    if TYPE_KW.match(s).group(1) in ("struct", "class", "union"):
                        name = re.match(r"(?:template\s*<[^>]*>\s*)?(?:struct|class|union)\s+(\w+)", s)
                        grouped[name.group(1) if name else ""] = scan_body(code, i, True)[1]
                    i = code.find(";", close)
                elif "(" in s.split("=")[0] and not s.startswith(("using", "typedef")):
                    functions.append(s); i = close
                else:
                    # a field with a brace initialiser
                    if s: fields.append(s)
                    i = code.find(";", close)
            else:
                if s and not re.match(r"(using|typedef|friend|static_assert|enum|struct|class|template)\b", s) \
                        and not s.startswith(("RTL_", "DECLARE")):
                    if "(" in s.split("=")[0] and not re.search(r"\(\s*\*", s):
                        functions.append(s)
                    elif not s.startswith("static constexpr") and not s.startswith("static const"):
                        fields.append(s)
            start = i + 1
        i += 1
    state = []
    for field in fields:
        kind = field.split()[0]
        state += grouped[kind] if kind in grouped else [field]
    return functions, state

def classes_in(path):
    text = open(path, encoding="utf-8").read()
    code = strip_code(text)
    for m in re.finditer(r"^(?:class|struct) (\w+)\b[^;{()]*\{", code, re.M):
        yield m.group(1), scan_body(code, m.end() - 1)

def functions_with_lengths(path):
    """(name, first line, lines) of every function body in the file, at any nesting of
    namespaces and classes; lambdas and blocks inside a function belong to it."""
    code = strip_code(open(path, encoding="utf-8").read())
    code = re.sub(r"(?m)^[ \t]*#.*$", lambda m: " " * len(m.group(0)), code)
    out = []
    def walk(i, end):
        start = i
        paren = 0
        while i < end:
            c = code[i]
            if c == "(": paren += 1
            elif c == ")": paren -= 1
            elif paren == 0 and c == ";": start = i + 1
            elif paren == 0 and c == "}": start = i + 1
            elif paren == 0 and c == "{":
                s = code[start:i]
                close = match_brace(code, i)
                head = " ".join(s.split())
                head = re.sub(r"^(?:(?:public|protected|private)\s*:\s*)+", "", head)
                if re.match(r"(?:inline\s+)?namespace\b|extern\s*$", head) or TYPE_KW.match(head):
                    if not head.startswith("enum"):
                        walk(i + 1, close)
                elif "(" in head.split("=")[0] and not re.match(r"[A-Z_]+\(", head):
                    first = code.count("\n", 0, start + len(s) - len(s.lstrip())) + 1
                    last = code.count("\n", 0, close) + 1
                    m = re.search(r"([\w:~]+(?:operator\S+)?)\s*\(", head)
                    out.append((m.group(1) if m else head[:40], first, last - first + 1))
                i = close
                start = i + 1
            i += 1
    walk(0, len(code))
    return out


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


def largest_class():
    """The class of grids/ with the most member functions, and its fields: its data members,
    those of the state structs nested in it counted one by one."""
    best = None
    for path in sources("grids"):
        if not path.endswith(".h"):
            continue
        for name, (functions, fields) in classes_in(path):
            if best is None or len(functions) > best[1]:
                best = (name, len(functions), len(fields), path)
    return best


def long_functions(limit=100):
    found = []
    for path in sources(*ROOTS):
        for name, first, lines in functions_with_lengths(path):
            if lines > limit:
                found.append((lines, f"{path}:{first} {name}"))
    return sorted(found, reverse=True)


MESSAGE_LAYER = re.compile(r"^void (\w+)::(?:Dispatch|WndProc)\((?:ui::|win::)?TMessage& \w+\)[^{;]*\{", re.M)


def two_layer_messages():
    """Messages a class of the library decodes although a class of the library it derives
    from already decodes them (the framework's own layering under them is its business). A case whose line, or the line above, says
    "both layers:" with its reason is counted apart, as documented."""
    bases, layers = {}, {}
    for path in sources("components", "grids", "platform/ui"):
        text = read(path)
        if path.endswith(".h"):
            for m in re.finditer(r"^class (\w+)\s*(?:final\s*)?:\s*public ([\w:]+)", text, re.M):
                bases[m.group(1)] = m.group(2).split("::")[-1]
            continue
        if path.startswith("platform/"):
            continue
        for m in MESSAGE_LAYER.finditer(text):
            body = body_at(text, m.start())
            if not re.search(r"switch \(\w+\.Msg\)", body):
                continue
            lines = body.splitlines()
            for n, line in enumerate(lines):
                c = re.match(r"\s*case (?:\w+::)?(\w+):", line)
                if c:
                    documented = "both layers:" in line or (n > 0 and "both layers:" in lines[n - 1])
                    layers.setdefault(m.group(1), {})[c.group(1)] = (path, documented)
    plain, documented = [], []
    for cls, labels in sorted(layers.items()):
        base = bases.get(cls)
        below = set()
        while base:
            below |= set(layers.get(base, {}))
            base = bases.get(base)
        for label in sorted(set(labels) & below):
            path, doc = labels[label]
            (documented if doc else plain).append(f"{cls}:{label}")
    return plain, documented


def largest_flat_folder():
    best = (0, "")
    for root in ROOTS:
        for folder, _, names in os.walk(root):
            count = sum(1 for n in names if n.endswith((".cpp", ".h")))
            best = max(best, (count, folder))
    return best


def includers_of(header, roots=ROOTS):
    return [p for p in sources(*roots) if f'#include "{header}"' in read(p)]


def include_loop(folder="grids/dbgrid"):
    """The largest set of rooms (a header and its .cpp, by name) of the folder and its
    subfolders that all reach each other by includes: a loop the reader cannot enter at one
    end. Tarjan's strongly connected components over the room graph."""
    rooms, edges = set(), {}
    for path in sources(folder):
        room = os.path.splitext(path)[0]
        rooms.add(room)
        for inc in re.findall(r'#include "([^"]+)\.h"', read(path)):
            if inc.startswith(folder + "/") and inc != room:
                edges.setdefault(room, set()).add(inc)
    index, low, stack, on, best = {}, {}, [], set(), []
    counter = [0]
    sys.setrecursionlimit(10000)

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > len(best):
                best[:] = part
    for room in sorted(rooms):
        if room not in index:
            strong(room)
    return len(best), len(rooms)


# The bounds CI holds the tree to. Each is today's figure or the goal, whichever is lower
# once reached: a change may lower a bound, never raise it without a reason in its commit.
BOUNDS = {
    # They leave as the parts take the grid's areas over; the grid's state is out of its
    # header (grids/dbgrid/dbgrid_state.h), one field per concern.
    "largest class members": 737,
    "largest class fields": 43,
    "functions over 100 lines": 0,
    "friend lines in grids/": 0,
    "two-layer messages": 0,
    "GetBarType() outside the kind table": 0,
    "includes from grids/axis into dbgrid/addons": 0,
    # grids/axis, since grids/dbgrid and components/tools, edit and grid stand in folders by
    # concern.
    "largest flat folder": 38,
    # The grid's own files and the satellites that call the grid: the private state header
    # (dbgrid_state.h) and the title header's and filter row's parts added three, while the
    # grid's header stopped pulling 32 headers into every file that includes it.
    "files including grids/dbgrid/dbgrid.h": 126,
    # No loop: the grid's header declares its columns, a column's header its title, footers
    # and filter, and the private state header the objects it owns; the grid's answers and
    # start-up steps live in the grid's own files, not in the rooms they answer for. A room of
    # one is no loop.
    "rooms in the largest include loop of grids/dbgrid": 1,
}


def main():
    check = "--check" in sys.argv[1:]
    decode_figures()
    state_figures()
    friends = count_lines(r"^\s*friend\b")
    grid_friends = [h for h in friends if h.startswith("grids/")]
    print(f"friend declarations in components/ and grids/: {len(friends)} ({len(grid_friends)} in grids/)")
    print(f"rethrowing catches in components/ and grids/: {rethrowing_catches()}")
    # The kind table itself asks the bar's kind; every other place asks the table.
    kinds = [h for h in count_lines(r"\bGetBarType\(\)", exclude=r"virtual|GetBarType\(\) const")
             if not h.startswith("grids/axis/bars/bar_kinds.")]
    print(f"calls of GetBarType() outside the kind table: {len(kinds)} in {len({h.split(':')[0] for h in kinds})} files")
    print(f"FreeAndNil in the grids' Destroys: {destroy_frees()}")
    axis, base = upward_includes()
    print(f"includes from grids/axis into grids/dbgrid, grids/addons or grids/memtable: {len(axis)} {' '.join(axis)}")
    print(f"includes from components/base into the other component folders: {len(base)} {' '.join(base)}")
    name, members, fields, path = largest_class()
    print(f"largest class of grids/: {name} ({path}): {members} member functions, {fields} fields")
    long = long_functions()
    print(f"functions over 100 lines in components/ and grids/: {len(long)}")
    for lines, where in long:
        print(f"  {lines:4} {where}")
    plain, documented = two_layer_messages()
    grid = [p for p in plain if p.startswith("TCustomDBGridVd:")]
    print(f"messages answered in two layers: {len(plain)}, {len(grid)} of them by the data grid "
          f"({len(documented)} more with a documented reason)")
    for item in plain:
        print(f"  {item}")
    files, folder = largest_flat_folder()
    print(f"largest flat folder: {folder}, {files} files")
    dbgrid = includers_of("grids/dbgrid/dbgrid.h")
    print(f"files of components/ and grids/ including grids/dbgrid/dbgrid.h: {len(dbgrid)}")
    loop, rooms = include_loop()
    print(f"rooms of grids/dbgrid in its largest include loop: {loop} of {rooms}")
    if not check:
        return 0
    figures = {
        "largest class members": members,
        "largest class fields": fields,
        "functions over 100 lines": len(long),
        "friend lines in grids/": len(grid_friends),
        "two-layer messages": len(plain),
        "GetBarType() outside the kind table": len(kinds),
        "includes from grids/axis into dbgrid/addons": len(axis),
        "largest flat folder": files,
        "files including grids/dbgrid/dbgrid.h": len(dbgrid),
        "rooms in the largest include loop of grids/dbgrid": loop,
    }
    over = [f"{k}: {v} (bound {BOUNDS[k]})" for k, v in figures.items() if v > BOUNDS[k]]
    for line in over:
        print(f"above its bound: {line}", file=sys.stderr)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
