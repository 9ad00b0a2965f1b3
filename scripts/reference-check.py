#!/usr/bin/env python3
"""Checks the API reference Doxygen made (scripts/reference.sh runs it on its output):

  - every class and struct says what it is for (a brief description);
  - every public member of the data grid, its columns, titles, footers, search panel,
    grouping and exporters but its destructor has a line of text (docs/reference/comments.awk
    gives an override without one "As the base.", linked to what it reimplements, and a
    setter right after its getter "Sets what X() answers.");
  - no text begins with an implementation file's name: that is the sectioned headers'
    bookkeeping (`// --- file.cpp: ...`), which docs/reference/comments.awk keeps out;
  - every name the guide's code calls is in the reference: a member called as `->Name(` or
    `.Name(` a member of some class there, a name qualified by a namespace or a class,
    `ns::Name`, a member of that scope (inherited ones too) (the examples' own
    names, the standard library's and lower-case ones aside);
  - every page's links to its own sections land, and no namespace page is empty;
  - the guide's table of headers by task names headers that exist, each in the reference's
    input, so a header that moves changes the table in the same commit.

  scripts/reference-check.py XML_DIR HTML_DIR [--names]

--names prints the guide's names and whether the reference has each. Exits 1 on any fault,
naming each."""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUIDE = os.path.join(ROOT, "docs", "guide.md")
DOXYFILE = os.path.join(ROOT, "docs", "reference", "Doxyfile")

# The classes a program works with through the grid: each public member of these has a line.
DOCUMENTED_IN_FULL = [
    "vd::TCustomDBGridVd",
    "vd::TDBGridColumnsVd",
    "vd::TColumnVd",
    "vd::TColumnTitleVd",
    "vd::TColumnFooterVd",
    "vd::TColumnFootersVd",
    "vd::TDBGridSearchPanelVd",
    "vd::TDBGridVdDataGroupsVd",
    "vd::TDBGridVdDataGroupLevelVd",
    "vd::TDBGridVdExport",
    "vd::TDBGridVdExportAsText",
    "vd::TDBGridVdExportAsUnicodeText",
    "vd::TDBGridVdExportAsCSV",
    "vd::TDBGridVdExportAsRTF",
    "vd::TDBGridVdExportAsXMLSpreadsheet",
    "vd::TDBGridVdExportAsVCLDBIF",
]
PUBLIC_SECTIONS = ("public-type", "public-func", "public-attrib", "public-static-func", "public-static-attrib")
LIBRARY_NAMESPACES = ("vd", "db", "rtl", "ui", "gfx", "win", "sys")
FILE_NAME_TEXT = re.compile(r"^\W*[\w./-]+\.(cpp|h)\b")


def text(node):
    return "" if node is None else re.sub(r"\s+", " ", "".join(node.itertext())).strip()


def described(node):
    return text(node.find("briefdescription")) or text(node.find("detaileddescription"))


def load(xml_dir):
    index = ET.parse(os.path.join(xml_dir, "index.xml")).getroot()
    compounds = {}
    for compound in index.findall("compound"):
        if compound.get("kind") in ("file", "dir", "page"):
            continue
        path = os.path.join(xml_dir, compound.get("refid") + ".xml")
        compounds[compound.find("name").text] = (compound, ET.parse(path).getroot().find("compounddef"))
    return compounds


def where(node):
    location = node.find("location")
    if location is None:
        return "?"
    return "%s:%s" % (os.path.relpath(location.get("file"), ROOT), location.get("line"))


def check_classes(compounds, faults):
    for name, (compound, definition) in sorted(compounds.items()):
        if compound.get("kind") not in ("class", "struct") or definition.get("prot") == "private":
            continue
        if not text(definition.find("briefdescription")):
            faults.append("%s: the class %s does not say what it is for" % (where(definition), name))


def check_members(compounds, faults):
    for name in DOCUMENTED_IN_FULL:
        if name not in compounds:
            faults.append("the reference has no class %s" % name)
            continue
        definition = compounds[name][1]
        for section in definition.findall("sectiondef"):
            if section.get("kind") not in PUBLIC_SECTIONS:
                continue
            for member in section.findall("memberdef"):
                # A destructor says nothing a reader needs: objects go by rtl::Free or their owner.
                if member.find("name").text.startswith("~"):
                    continue
                if not described(member):
                    faults.append("%s: %s::%s has no line saying what it does"
                                  % (where(member), name, member.find("name").text))


def check_file_names(compounds, faults):
    for name, (_, definition) in sorted(compounds.items()):
        for node in [definition] + definition.findall(".//memberdef"):
            for kind in ("briefdescription", "detaileddescription"):
                said = text(node.find(kind))
                if FILE_NAME_TEXT.match(said):
                    faults.append("%s: the text of %s begins with a file's name: %s"
                                  % (where(node), node.findtext("name") or name, said[:60]))


def guide_code():
    """The C++ blocks of the guide."""
    blocks, block = [], None
    for line in open(GUIDE, encoding="utf-8"):
        if block is None:
            if line.startswith("```cpp"):
                block = []
        elif line.startswith("```"):
            blocks.append("".join(block))
            block = None
        else:
            block.append(line)
    return "\n".join(blocks)


def own_names():
    """The names the example programs declare themselves: their functions, types, fields
    and namespaces."""
    names = set()
    folder = os.path.join(ROOT, "examples")
    for file in os.listdir(folder):
        if not file.endswith((".cpp", ".h")):
            continue
        code = open(os.path.join(folder, file), encoding="utf-8").read()
        names.update(re.findall(r"^\s*(?:inline\s+|static\s+)?[\w:<>*&, ]+?[\s*&](\w+)\s*\([^;]*\)\s*(?:const\s*)?\{",
                                code, re.M))
        names.update(re.findall(r"\b(?:struct|class|namespace)\s+(\w+)", code))
    return names


def guide_names(code):
    """The library's names the guide's code calls, each with how it was called: "member" for
    a call on an object, else the scope it was qualified by."""
    code = re.sub(r"//[^\n]*", "", code)
    code = re.sub(r'u?"(?:[^"\\]|\\.)*"', '""', code)
    own = own_names()
    found = {}
    for m in re.finditer(r"(?:->|\.)\s*([A-Z]\w*)\s*(?:<[^;()]*>)?\s*\(", code):
        found.setdefault(m.group(1), "member")
    for m in re.finditer(r"\b((?:\w+::)+)(\w+)", code):
        scopes = m.group(1).split("::")[:-1]
        if scopes[0] in ("std", "example") or scopes[0] in own:
            continue
        if scopes[0] not in LIBRARY_NAMESPACES and not scopes[0][:1].isupper():
            continue
        parts = scopes + [m.group(2)]
        for k in range(1, len(parts)):
            found.setdefault(parts[k], "::".join(parts[:k]))
    return {n: k for n, k in found.items() if n not in own}


def reference_scopes(compounds):
    """Each class's, struct's and namespace's names, inherited members included, by the
    compound's full name; and the names of every class's members."""
    scopes, members = {}, set()
    for name, (compound, definition) in compounds.items():
        names = {m.find("name").text for m in compound.findall("member")}
        names.update(m.findtext("name") for m in definition.findall("listofallmembers/member"))
        names.update(c.text.split("::")[-1] for c in definition.findall("innerclass"))
        scopes[name] = names
        if compound.get("kind") in ("class", "struct"):
            members |= names
    return scopes, members


def known(name, how, scopes, members):
    if how == "member":
        return name in members
    # A scope as the guide writes it (gfx, Variant, vd::TColumnVd) is the compound of that
    # full name or the one whose name ends with it.
    for full, names in scopes.items():
        if (full == how or full.endswith("::" + how)) and (name in names or full + "::" + name in scopes):
            return True
    return False


def check_guide(compounds, faults, show):
    scopes, members = reference_scopes(compounds)
    names = guide_names(guide_code())
    missing = sorted(n for n, how in names.items() if not known(n, how, scopes, members))
    if show:
        for name in sorted(names):
            print("%-40s %-34s %s" % (name, names[name], "missing" if name in missing else "ok"))
    for name in missing:
        how = names[name]
        faults.append("the guide's code calls %s%s, which the reference lacks"
                      % ("" if how == "member" else how + "::", name))
    return len(names), len(missing)


def check_pages(html_dir, faults):
    for file in sorted(os.listdir(html_dir)):
        if not file.endswith(".html"):
            continue
        page = open(os.path.join(html_dir, file), encoding="utf-8").read()
        anchors = set(re.findall(r'(?:name|id)="([^"]+)"', page))
        for target in sorted(set(re.findall(r'href="#([^"]+)"', page))):
            if target not in anchors:
                faults.append("%s links to #%s, which it does not have" % (file, target))
        if file.startswith("namespace") and not file.startswith("namespacemembers") and file != "namespaces.html":
            if 'class="memberdecls"' not in page:
                faults.append("%s: the namespace's page is empty" % file)


def check_header_table(faults):
    """The guide's last section, the headers by task: each named header exists and is in
    the reference's input."""
    guide = open(GUIDE, encoding="utf-8").read()
    heading = re.search(r"^## \d+\. Which header has what$", guide, re.M)
    start = heading.start() if heading else -1
    if start < 0:
        faults.append("docs/guide.md has no section \"Which header has what\"")
        return
    doxyfile = open(DOXYFILE, encoding="utf-8").read()
    inputs = set(re.findall(r"([\w/]+\.h)\b", doxyfile))
    folder = None
    for row in guide[start:].split("\n"):
        if not row.startswith("|"):
            continue
        for path in re.findall(r"`([\w/]+\.h)`", row):
            # A bare file name is in the folder of the path before it in the row.
            if "/" in path:
                folder = os.path.dirname(path)
            elif folder:
                path = folder + "/" + path
            if not os.path.isfile(os.path.join(ROOT, path)):
                faults.append("docs/guide.md names the header %s, which is not in the tree" % path)
            elif path not in inputs:
                faults.append("docs/guide.md names the header %s, which docs/reference/Doxyfile leaves out" % path)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    show = "--names" in sys.argv[1:]
    if len(args) != 2:
        raise SystemExit(__doc__)
    compounds = load(args[0])
    faults = []
    check_classes(compounds, faults)
    check_members(compounds, faults)
    check_file_names(compounds, faults)
    called, missing = check_guide(compounds, faults, show)
    check_pages(args[1], faults)
    check_header_table(faults)
    print("reference-check: the guide's code calls %d names of the library, %d not in the reference"
          % (called, missing))
    if faults:
        print("reference-check: %d faults:" % len(faults), file=sys.stderr)
        print("\n".join("  " + f for f in faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
