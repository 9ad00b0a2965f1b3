#!/usr/bin/env bash
# The whole test suite, as CI runs it: dependencies, a sanitizer build with warnings as
# errors, and every test executable through ctest; then a clang build of the libFuzzer
# targets, whose ctest replays each seed corpus and fuzzes each target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON -DVD_WERROR=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build" && ctest --output-on-failure -j "$jobs")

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

# Tests are off there: the fuzz build needs neither GoogleTest nor the test main.
fuzz_build=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_FUZZ=ON \
  -DVD_TESTS=OFF -DVD_WERROR=ON
cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
(cd "$fuzz_build" && ctest --output-on-failure -j "$jobs")
