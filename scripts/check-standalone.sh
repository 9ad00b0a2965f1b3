#!/usr/bin/env bash
# Every source file compiled on its own, as it would be without unity batches, warnings as
# errors, so a file that leans on what another file of its batch included or defined is
# found. scripts/test.sh runs it after the suite; the test build itself compiles in batches
# (cmake/modules.cmake).
#
#   scripts/check-standalone.sh            every source file
#   scripts/check-standalone.sh REF        the sources changed since REF (a commit), and
#                                          every source that includes, directly or through
#                                          other headers, a header changed since REF
#
# A file can only come to lean on its batch by a change to it or to what it includes, so a
# branch that passed the whole check at REF needs no more than the second form.
#
# Each file is only checked, not compiled into code (scripts/syntax-only.sh): the test
# build has already compiled and linked every line, and what a file of a batch could hide
# from its neighbours shows in the check (an undeclared name, a missing include, a function
# declared but defined only in another file of the batch, which is reported as never
# defined). That saves most of a build's time; nothing is linked.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/standalone}
launcher="$PWD/scripts/syntax-only.sh"
# No optimisation and no debug information; the checking launcher instead of ccache, which
# keeps nothing of a check (ninja's own record keeps a second run in the same folder short).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DVD_UNITY=OFF -DVD_WERROR=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >/dev/null

if [ $# -eq 0 ]; then
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
  echo "check-standalone.sh: every source file compiles on its own"
  exit 0
fi

ref=$1
# A renamed file counts as deleted and added, so what included its old name is found too.
changed=$(git diff --name-only --no-renames "$ref" -- '*.cpp' '*.h')
sources=$(git diff --name-only --no-renames --diff-filter=d "$ref" -- '*.cpp')
# The headers changed (deleted ones too), then the headers that include them, until no new
# one is found; the sources that include any of them are checked too.
headers=$(printf '%s\n' "$changed" | grep -E '\.h$' || true)
new=$headers
while [ -n "$new" ]; do
  patterns=$(printf '#include "%s"\n' $new)
  includers=$(git grep -l -F -f <(printf '%s\n' "$patterns") -- '*.cpp' '*.h' || true)
  sources=$(printf '%s\n%s\n' "$sources" "$(printf '%s\n' "$includers" | grep -E '\.cpp$' || true)")
  new=$(comm -13 <(printf '%s\n' "$headers" | sort -u) <(printf '%s\n' "$includers" | grep -E '\.h$' | sort -u) || true)
  headers=$(printf '%s\n%s\n' "$headers" "$new")
done
sources=$(printf '%s\n' "$sources" | grep -v '^$' | sort -u || true)

# The object each source compiles to in this build; a source no target builds has none.
objects=()
for src in $sources; do
  obj=$(grep -E "^build [^:]+\.o: CXX_COMPILER[^ ]* $PWD/$src( |$)" "$build/build.ninja" | head -n1 |
    sed -E 's/^build ([^:]+): .*/\1/' || true)
  [ -n "$obj" ] && objects+=("$obj")
done
if ((${#objects[@]})); then
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${objects[@]}"
fi
echo "check-standalone.sh: the ${#objects[@]} source files changed since $ref, or including what changed, compile on their own"
