#!/usr/bin/env python3
"""The guide's code is the examples' code: each block of docs/guide.md under a line
`<!-- snippet: FILE#REGION -->` must be the region of FILE between the comment lines
`// [REGION]` (or `# [REGION]`) and `// [end]`, less their common indentation; without
#REGION, the whole file. The examples are compiled and run by the tests, so the guide shows
code that builds and works.

  scripts/guide-snippets.py           checks, naming each block that differs (exit 1)
  scripts/guide-snippets.py --write   writes the regions into the guide
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUIDE = os.path.join(ROOT, "docs", "guide.md")
MARK = re.compile(r"^<!-- snippet: (?P<file>[^#\s]+)(?:#(?P<region>[\w-]+))? -->$")
FENCE = re.compile(r"^```")


def region(path, name):
    lines = open(os.path.join(ROOT, path), encoding="utf-8").read().split("\n")
    if name is None:
        while lines and lines[-1] == "":
            lines.pop()
        return lines
    start = re.compile(r"^\s*(//|#) \[%s\]$" % re.escape(name))
    end = re.compile(r"^\s*(//|#) \[end\]$")
    found = [i for i, line in enumerate(lines) if start.match(line)]
    if len(found) != 1:
        raise SystemExit("guide-snippets: %s has %d regions named %s" % (path, len(found), name))
    body = []
    for line in lines[found[0] + 1:]:
        if end.match(line):
            break
        body.append(line)
    else:
        raise SystemExit("guide-snippets: the region %s of %s has no end" % (name, path))
    indent = min((len(l) - len(l.lstrip(" ")) for l in body if l.strip()), default=0)
    return [l[indent:] for l in body]


def main():
    write = sys.argv[1:] == ["--write"]
    lines = open(GUIDE, encoding="utf-8").read().split("\n")
    out, stale, i = [], [], 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        out.append(lines[i])
        i += 1
        if not mark:
            continue
        if i >= len(lines) or not FENCE.match(lines[i]):
            raise SystemExit("guide-snippets: line %d: a snippet mark must be followed by a code block" % i)
        fence = lines[i]
        close = i + 1
        while close < len(lines) and lines[close] != "```":
            close += 1
        if close == len(lines):
            raise SystemExit("guide-snippets: line %d: the code block is not closed" % (i + 1))
        want = region(mark.group("file"), mark.group("region"))
        if lines[i + 1:close] != want:
            stale.append("docs/guide.md:%d: %s" % (i, mark.group(0)[14:-4]))
        out += [fence] + want + ["```"]
        i = close + 1
    if write:
        open(GUIDE, "w", encoding="utf-8").write("\n".join(out))
    elif stale:
        print("guide-snippets: these blocks of the guide differ from the examples' code "
              "(scripts/guide-snippets.py --write brings them over):", file=sys.stderr)
        print("\n".join("  " + s for s in stale), file=sys.stderr)
        sys.exit(1)


main()
