#!/usr/bin/env bash
# The build as it would be without unity batches: every source file compiled on its own,
# warnings as errors, so a file that leans on what another file of its batch included or
# defined is found. scripts/test.sh runs it after the suite; the test build itself compiles in
# batches (cmake/modules.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/standalone}
# No optimisation and no debug information: only whether each file compiles and links.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DVD_UNITY=OFF -DVD_WERROR=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
echo "check-standalone.sh: every source file compiles on its own"
