#!/usr/bin/env bash
# Every source file compiled on its own, as it would be without unity batches, warnings as
# errors, so a file that leans on what another file of its batch included or defined is
# found. scripts/test.sh runs it after the suite; the test build itself compiles in batches
# (cmake/modules.cmake).
#
# Each file is only checked, not compiled into code (scripts/syntax-only.sh): the test
# build has already compiled and linked every line, and what a file of a batch could hide
# from its neighbours shows in the check (an undeclared name, a missing include, a function
# declared but defined only in another file of the batch, which is reported as never
# defined). That saves most of a build's time; nothing is linked.
#
# Checking all of the tree's files takes longer than the test build itself, so by default
# only what changed is checked: the files changed since the base, a commit at which every
# file compiled on its own (scripts/standalone-base), every file that includes a changed
# header, directly or not, and every file whose compile command differs from the base's
# (scripts/standalone-commands; scripts/standalone-files.py says what checks all).
# FULL=1 checks every file. RECORD=1, on a clean tree, records HEAD and its commands as the
# new base when the check passes (commit scripts/standalone-base and
# scripts/standalone-commands afterwards), which keeps the checks of later runs short: what
# the check passed over is unchanged since a base where it compiled, so HEAD is one too.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/standalone}
launcher="$PWD/scripts/syntax-only.sh"
# No optimisation and no debug information; the checking launcher instead of ccache, which
# keeps nothing of a check (ninja's own record keeps a second run in the same folder short).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DVD_UNITY=OFF -DVD_WERROR=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >/dev/null

base=$(cat scripts/standalone-base 2>/dev/null || true)
objects=all
if [ "${FULL:-0}" != 1 ] && [ -n "$base" ]; then
  objects=$(python3 scripts/standalone-files.py "$base" "$build/compile_commands.json")
fi
if [ "$objects" = all ]; then
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
  echo "check-standalone.sh: every source file compiles on its own"
elif [ -z "$objects" ]; then
  echo "check-standalone.sh: no source file changed since the base ($base)"
else
  count=$(printf '%s\n' "$objects" | wc -l)
  printf '%s\n' "$objects" | python3 scripts/standalone-files.py --check "${JOBS:-$(nproc)}" \
    "$build/compile_commands.json"
  echo "check-standalone.sh: the $count files changed since the base ($base), including a" \
    "changed header or compiled by a changed command compile on their own"
fi
if [ "${RECORD:-0}" = 1 ]; then
  if [ -n "$(git status --porcelain)" ]; then
    echo "check-standalone.sh: the tree has changes; the base is not recorded" >&2
    exit 1
  fi
  git rev-parse HEAD >scripts/standalone-base
  python3 scripts/standalone-files.py --record "$build/compile_commands.json"
  echo "check-standalone.sh: recorded $(cat scripts/standalone-base) and its compile commands as the base"
fi
