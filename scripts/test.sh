#!/usr/bin/env bash
# The whole test suite, as CI runs it: dependencies, a clang sanitizer build with warnings
# as errors, and every test executable through ctest, which also replays each libFuzzer
# target's seed corpus; then the demo as a new user runs it, the example program built by
# other projects from the installed package and by add_subdirectory, and every source file
# checked on its own by GCC, which builds the release program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

# The sectioned class headers must say truthfully which file defines each operation.
python3 scripts/check-sections.py
# The grids' structure may only get plainer: each figure has a bound it must not pass.
python3 scripts/structure-figures.py --check > /dev/null

build=${BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}
# clang compiles the tree about twice as fast as GCC, its UndefinedBehaviorSanitizer also
# checks the values loaded into enums, and the same build links the fuzz targets, so its
# ctest replays their corpora under the same sanitizers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON -DVD_WERROR=ON \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
cmake --build "$build" -j "$jobs"
# Each test's sanitizer options come with it from ctest; their reports go to files under
# the build's sanitizer/ folder, shown here when a test fails.
ctest_with_reports() {
  local dir=$1
  shift
  find "$dir/sanitizer" -type f -delete 2>/dev/null || true
  (cd "$dir" && ctest --output-on-failure "$@") && return 0
  local report
  for report in $(find "$dir/sanitizer" -type f 2>/dev/null | sort); do
    printf '\n===== sanitizer report %s\n' "$report" >&2
    cat "$report" >&2
  done
  return 1
}
ctest_with_reports "$build" -j "$jobs"

# The demo as a new user without a display runs it: a virtual display, the first slide saved.
# It runs with a settings file of its own: the user's file beside the program may hold
# anything (another slide, another service).
demo_settings=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY -u BUILD_DIR CLINIC_DISPLAY_SETTINGS="$demo_settings/clinic_display.ini" scripts/run.sh
rm -rf "$demo_settings"
for f in out/screen.png out/page.html; do
  [ -s "$f" ] || { echo "scripts/run.sh left no $f (or an empty one)" >&2; exit 1; }
done
# Морозова leads the sample clinic's week (the first speciality, "Врач УЗИ"), so she is on
# the first slide whatever the day.
grep -q "Морозова" out/page.html || {
  echo "out/page.html does not show the double's doctors" >&2
  exit 1
}
echo "scripts/run.sh: out/screen.png and out/page.html written with the sample doctors"

# The component library as other projects take it, from empty folders: the installed
# package (from the release build run.sh made) through CMake and pkg-config, and
# add_subdirectory, each building and running the example program once without a screen.
env -u BUILD_DIR bash scripts/consumers.sh

# Every source file must compile on its own, though the test build compiles them in
# unity batches: a file leaning on what another of its batch included would show here.
bash scripts/check-standalone.sh
