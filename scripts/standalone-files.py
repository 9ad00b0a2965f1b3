#!/usr/bin/env python3
"""The objects scripts/check-standalone.sh must check after the changes since BASE.

Usage: standalone-files.py BASE COMPILE_COMMANDS
       standalone-files.py --check JOBS COMPILE_COMMANDS < OBJECTS
       standalone-files.py --record COMPILE_COMMANDS

Prints "all" when every file must be checked (no usable BASE, or a change to the build's
own configuration); otherwise one object path per line: the sources changed since BASE
(committed or not), every source that includes a changed header, directly or through
other headers, and every object whose compile command differs from the one recorded with
BASE (scripts/standalone-commands). Includes are resolved as the build resolves them: from
the tree's top folder, else beside the including file.

A folder's CMakeLists.txt changes often (a test's peer, a definition for one file) and
changes the commands of few files or none, so it is judged by the commands it makes; the
project's own cmake/ modules and the checking scripts can change what the commands do not
show, and a change to them checks all. Without a record of the base's commands, a changed
CMakeLists.txt checks all too.

With --record, writes the record of each object's compile command for the current tree to
scripts/standalone-commands (check-standalone.sh does, when it records a new base).

With --check, syntax-checks the objects read from standard input (one path per line)
straight from their compile commands, JOBS at a time, and prints the errors of each file
that fails. Through ninja each object would first wait for every library its target links
to be checked, which for a changed test file is most of the tree.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

# A change to any of these can change how every file compiles in ways its command does not
# show.
BUILD_CONFIG = ("cmake/", "scripts/check-standalone.sh", "scripts/syntax-only.sh",
                "scripts/standalone-files.py")
COMMANDS_RECORD = "scripts/standalone-commands"
SOURCE_EXT = (".cpp", ".cc", ".cxx", ".c")
HEADER_EXT = (".h", ".hpp", ".inc")


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True,
                          text=True).stdout


def changed_files(base):
    names = set(git("diff", "--name-only", base).split())
    names |= set(git("ls-files", "--others", "--exclude-standard").split())
    return names


def include_graph(files):
    """Maps each tracked file to the tracked files it includes with quotes."""
    tracked = set(files)
    graph = {}
    for name in files:
        if not name.endswith(SOURCE_EXT + HEADER_EXT) or not os.path.isfile(name):
            continue
        found = []
        with open(name, encoding="utf-8", errors="replace") as f:
            for line in f:
                stripped = line.lstrip()
                if not stripped.startswith("#"):
                    continue
                rest = stripped[1:].lstrip()
                if not rest.startswith("include"):
                    continue
                quote = rest.find('"')
                end = rest.find('"', quote + 1)
                if quote < 0 or end < 0:
                    continue
                target = rest[quote + 1:end]
                beside = os.path.normpath(os.path.join(os.path.dirname(name), target))
                if target in tracked:
                    found.append(target)
                elif beside in tracked:
                    found.append(beside)
        graph[name] = found
    return graph


def object_of(command):
    """The object a compile command writes (its -o argument)."""
    words = shlex.split(command)
    for i, word in enumerate(words[:-1]):
        if word == "-o":
            return words[i + 1]
    return None


def command_digests(compile_commands):
    """Maps each object to a digest of its compile command, with the build and source
    folders replaced by names of their own, so that another clone in another folder gets
    the same digests."""
    import hashlib
    top = os.getcwd()
    with open(compile_commands, encoding="utf-8") as f:
        commands = json.load(f)
    digests = {}
    for entry in commands:
        output = entry.get("output") or object_of(entry["command"])
        if not output:
            continue
        build = entry["directory"]
        command = entry["command"].replace(build, "@BUILD@").replace(top, "@TOP@")
        digests[output] = hashlib.sha1(command.encode("utf-8")).hexdigest()[:16]
    return digests


def recorded_digests():
    """The record of the base's commands, or None when there is none."""
    if not os.path.isfile(COMMANDS_RECORD):
        return None
    digests = {}
    with open(COMMANDS_RECORD, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                digests[parts[1]] = parts[0]
    return digests


def record(compile_commands):
    digests = command_digests(compile_commands)
    with open(COMMANDS_RECORD, "w", encoding="utf-8") as f:
        for output in sorted(digests):
            f.write("%s %s\n" % (digests[output], output))


def check(jobs, compile_commands):
    wanted = set(line.strip() for line in sys.stdin if line.strip())
    with open(compile_commands, encoding="utf-8") as f:
        commands = json.load(f)
    runs = []
    for entry in commands:
        output = entry.get("output") or object_of(entry["command"])
        if output in wanted:
            runs.append((entry["directory"], shlex.split(entry["command"]) + ["-fsyntax-only"]))
            wanted.discard(output)
    if wanted:
        sys.stderr.write("no compile command writes %s\n" % ", ".join(sorted(wanted)))
        sys.exit(1)

    def run(item):
        directory, words = item
        return subprocess.run(words, cwd=directory, capture_output=True, text=True)

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for (directory, words), result in zip(runs, pool.map(run, runs)):
            if result.returncode != 0:
                failed += 1
                sys.stderr.write(result.stdout + result.stderr)
    if failed:
        sys.stderr.write("%d of %d files do not compile on their own\n" % (failed, len(runs)))
        sys.exit(1)


def main():
    if sys.argv[1] == "--check":
        check(int(sys.argv[2]), sys.argv[3])
        return
    if sys.argv[1] == "--record":
        record(sys.argv[2])
        return
    base, compile_commands = sys.argv[1], sys.argv[2]
    try:
        git("cat-file", "-e", base + "^{commit}")
    except subprocess.CalledProcessError:
        print("all")
        return
    changed = changed_files(base)
    if any(n == c or (c.endswith("/") and n.startswith(c))
           for n in changed for c in BUILD_CONFIG):
        print("all")
        return
    recorded = recorded_digests()
    if recorded is None and any(n == "CMakeLists.txt" or n.endswith("/CMakeLists.txt")
                                for n in changed):
        print("all")
        return

    tracked = git("ls-files").split() + git("ls-files", "--others",
                                            "--exclude-standard").split()
    graph = include_graph(tracked)
    included_by = {}
    for name, targets in graph.items():
        for target in targets:
            included_by.setdefault(target, []).append(name)

    affected = set(n for n in changed if os.path.isfile(n))
    queue = list(affected)
    while queue:
        for parent in included_by.get(queue.pop(), []):
            if parent not in affected:
                affected.add(parent)
                queue.append(parent)

    top = os.getcwd()
    digests = command_digests(compile_commands) if recorded is not None else {}
    with open(compile_commands, encoding="utf-8") as f:
        commands = json.load(f)
    for entry in commands:
        source = os.path.relpath(os.path.join(entry["directory"], entry["file"]), top)
        output = entry.get("output") or object_of(entry["command"])
        if not output:
            continue
        if source in affected or (recorded is not None and
                                  recorded.get(output) != digests.get(output)):
            print(output)


if __name__ == "__main__":
    main()
