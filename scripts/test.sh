#!/usr/bin/env bash
# The whole test suite, as CI runs it: dependencies, a clang sanitizer build with warnings
# as errors, and every test executable through ctest, which also replays each libFuzzer
# target's seed corpus; then the demo as a new user runs it, the example programs built by
# other projects from the installed package and by add_subdirectory, the API reference
# built by Doxygen, and every source file checked on its own by GCC, which builds the
# release program.
#
# The demo's build and the consumers' builds need nothing of the sanitizer build, so they
# run beside it and its tests: a build keeps both cores busy only most of the time (a
# configure, the last links, a test waiting on a peer program), and what runs beside it
# takes up the rest. During the tests it runs at the lowest priority, so the tests keep
# the time they had alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

# The compilers' heaps in 2 MB pages where the kernel offers them on request (transparent
# huge pages in "madvise" mode, as on the CI machine): a unity batch of clang otherwise
# takes about 270,000 page faults, and its compile ran 15-25 % longer that way. The
# sanitized tests keep their own allocator, which this setting does not reach; a glibc
# without the setting ignores it.
export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1

# The sectioned class headers must say truthfully which file defines each operation.
python3 scripts/check-sections.py
# The grids' structure may only get plainer: each figure has a bound it must not pass.
python3 scripts/structure-figures.py --check > /dev/null

build=${BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}

# Beside the sanitizer build: the build the demo runs from (scripts/run.sh makes it, and
# makes it the same way when the demo runs), then the consumers, which take the package
# from it and add_subdirectory of the checkout. Its output is shown when it is waited for.
# It runs as a job of its own process group, stopped with the script on any failure.
# What these builds check is that the demo runs and that other projects build against the
# package, not its speed (the benchmarks build their own optimised tree), so they compile
# unoptimised ("None", no flags, as the add_subdirectory consumer does): the optimiser
# took about half of the suite's compile time on two cores. Their own folder keeps them
# apart from a developer's optimised build/release.
demo_build=build/demo
beside_log=$(mktemp)
set -m
{
  # The API reference first: a few seconds of Doxygen, failing on any warning.
  bash scripts/reference.sh
  BUILD_DIR=$demo_build BUILD_TYPE=None bash scripts/run.sh --build-only
  BUILD_DIR=$demo_build JOBS="$jobs" bash scripts/consumers.sh package subdirectory
} >"$beside_log" 2>&1 </dev/null &
beside=$!
set +m
beside_running=1
stop_beside() {
  [ -z "$beside_running" ] || kill -TERM -- "-$beside" 2>/dev/null || true
  rm -f "$beside_log"
}
trap stop_beside EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Every process of the job, for renice: ninja starts each command in a process group of
# its own, so the job's group alone would miss the compilers running.
beside_processes() {
  local pid
  for pid in $(ps -o pid= --ppid "$1" 2>/dev/null || true); do
    printf '%s\n' "$pid"
    beside_processes "$pid"
  done
}
# clang compiles the tree about twice as fast as GCC, its UndefinedBehaviorSanitizer also
# checks the values loaded into enums, and the same build links the fuzz targets, so its
# ctest replays their corpora under the same sanitizers. A sanitizer's report needs the file
# and line of each frame, not the variables: line tables alone spare a part of the build's
# code generation and its links (configure a build of your own with -g to step through a test
# in gdb). A build from scratch takes unity batches of 64 sources: each batch compiles the
# inline functions and templates it uses once, so fewer batches compile less of them again
# (a developer's own build keeps 32, which rebuilds a touched file's batch sooner).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON -DVD_WERROR=ON \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DVD_UNITY_BATCH="${VD_UNITY_BATCH:-64}"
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
# What runs beside gives way to the tests (what it starts from now on inherits the
# priority).
# shellcheck disable=SC2046 # one process id a word
renice -n 19 -p "$beside" $(beside_processes "$beside") >/dev/null 2>&1 || true
ctest_with_reports "$build" -j "$jobs"

beside_code=0
wait "$beside" || beside_code=$?
beside_running=
sed 's/^/  | /' "$beside_log"
if [ "$beside_code" != 0 ]; then
  echo "the demo's build or the consumers beside the tests failed (exit $beside_code): their output is above" >&2
  exit 1
fi

# The demo as a new user without a display runs it: a virtual display, the first slide saved.
# It runs with a settings file of its own: the user's file beside the program may hold
# anything (another slide, another service).
demo_settings=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY BUILD_DIR=$demo_build BUILD_TYPE=None \
  CLINIC_DISPLAY_SETTINGS="$demo_settings/clinic_display.ini" scripts/run.sh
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

# Every source file must compile on its own, though the test build compiles them in
# unity batches: a file leaning on what another of its batch included would show here.
bash scripts/check-standalone.sh
