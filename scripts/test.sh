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

# Tests are off there: the fuzz build needs neither GoogleTest nor the test main.
fuzz_build=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_FUZZ=ON \
  -DVD_TESTS=OFF -DVD_WERROR=ON
cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
ctest_with_reports "$fuzz_build" -j "$jobs"

# Every source file must compile on its own, though the test build compiles them in
# unity batches: a file leaning on what another of its batch included would show here.
# The main branch checks every file (about half of this script's time on two cores); a
# branch checks what it changed since it left main and what includes that, as main passed
# the whole check there. STANDALONE=all checks every file on a branch too.
standalone_base=
if [ "${STANDALONE:-}" != all ]; then
  main=$(git rev-parse -q --verify origin/main 2>/dev/null || git rev-parse -q --verify main 2>/dev/null || true)
  if [ -n "$main" ]; then standalone_base=$(git merge-base HEAD "$main" || true); fi
  if [ "$standalone_base" = "$(git rev-parse HEAD)" ]; then standalone_base=; fi
fi
bash scripts/check-standalone.sh $standalone_base
