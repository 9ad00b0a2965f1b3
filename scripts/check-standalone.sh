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
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/standalone}
launcher="$PWD/scripts/syntax-only.sh"
# No optimisation and no debug information; the checking launcher instead of ccache, which
# keeps nothing of a check (ninja's own record keeps a second run in the same folder short).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DVD_UNITY=OFF -DVD_WERROR=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
echo "check-standalone.sh: every source file compiles on its own"
