#!/usr/bin/env bash
# Fuzzes the libFuzzer targets of tests/fuzz past their committed corpora and merges what
# they find back into those corpora.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 60 gui_monkey json
#
# SECONDS (else FUZZ_SECONDS, else 600) is each target's fuzzing time; TARGETs are names as
# in tests/fuzz/<name>_fuzz.cpp (default: every target). The targets are built with
# -DVD_FUZZ=ON in build/fuzz (BUILD_DIR): the libraries carry coverage instrumentation and
# the sanitizers, optimised (-O1) with assertions kept. For each target the script prints
# libFuzzer's edge coverage ("cov:") of the corpus replayed alone (-runs=0), fuzzes with the
# corpus as seeds and a scratch directory collecting new inputs, merges that directory into
# tests/fuzz/corpus/<name>/ with -merge=1 (only inputs that add coverage go in, so the
# corpora stay small), and prints the coverage of the grown corpus. A crash, leak, sanitizer
# report or hang (-timeout=10 per input, 60 for the monkey) stops that target's run; the input that caused it is
# kept as build/fuzz/fuzz/<name>/crash-* (or leak-*, timeout-*) and the script goes on with
# the next target and fails at the end. A corpus whose replay already fails (a seed of a
# fault not yet mended) is reported and not fuzzed.
#
# One process per target, the targets one after another: the machine is shared, and a
# longer run on one core finds as much as a shorter one on several. FUZZ_CPU=N pins the
# runs to core N (taskset); FUZZ_JOBS=N (above 1) runs libFuzzer's fork mode with N workers
# sharing the corpus instead, for a machine of one's own. JOBS is the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-600}
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
build=${BUILD_DIR:-build/fuzz}
jobs=${JOBS:-3}

export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DVD_FUZZ=ON -DVD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_COMPILER="${CC:-clang-16}" -DCMAKE_CXX_COMPILER="${CXX:-clang++-16}" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    targets+=("$name")
  done
fi

# The environment the tests run in (cmake/modules.cmake, vd_test_environment).
export TZ=Europe/Moscow LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$PWD/$build/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pin=()
if [[ -n ${FUZZ_CPU:-} ]]; then pin=(taskset -c "$FUZZ_CPU"); fi
parallel=()
if [[ ${FUZZ_JOBS:-1} -gt 1 ]]; then parallel=(-fork="$FUZZ_JOBS" -ignore_crashes=0); fi

# The "cov:" figure of the last status line libFuzzer printed, or "-" without one.
coverage() { grep -o 'cov: [0-9]*' "$1" | tail -1 | cut -d' ' -f2 || true; }

status=0
summary=()
for name in "${targets[@]}"; do
  exe=$build/${name}_fuzz
  if [[ ! -x $exe ]]; then
    echo "fuzz.sh: no target $name (tests/fuzz/${name}_fuzz.cpp)" >&2
    status=1
    continue
  fi
  corpus=tests/fuzz/corpus/$name
  work=$build/fuzz/$name
  mkdir -p "$corpus" "$work"
  rm -rf "$work/new"
  mkdir -p "$work/new"
  # A monkey input is up to 200 events on a whole form, each drawn in full by an
  # instrumented build: ten seconds is slow but not a hang.
  limit=10
  [[ $name == gui_monkey ]] && limit=60
  args=(-timeout=$limit -rss_limit_mb=2048 -artifact_prefix="$work/")
  if [[ -f tests/fuzz/$name.dict ]]; then args+=(-dict="tests/fuzz/$name.dict"); fi
  files_before=$(find "$corpus" -type f | wc -l)

  echo "=== $name: replaying $files_before inputs"
  if ! "${pin[@]}" "$exe" "${args[@]}" -runs=0 "$corpus" >"$work/before.log" 2>&1; then
    echo "fuzz.sh: $name: the corpus replay fails (see $work/before.log); not fuzzed" >&2
    summary+=("$(printf '%-18s %8s %8s %6s %6s  %s' "$name" "$(coverage "$work/before.log")" - "$files_before" - 'replay fails')")
    status=1
    continue
  fi
  before=$(coverage "$work/before.log")

  echo "=== $name: fuzzing ${seconds}s from coverage $before"
  result=ok
  if ! "${pin[@]}" "$exe" "${args[@]}" "${parallel[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      "$work/new" "$corpus" >"$work/fuzz.log" 2>&1; then
    result="found a fault: $(ls -t "$work" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | head -1)"
    status=1
  fi
  grep -q 'disabled leak detection' "$work/fuzz.log" && result="$result; leak check switched off"

  # Only inputs that add coverage go into the committed corpus.
  "${pin[@]}" "$exe" "${args[@]}" -merge=1 "$corpus" "$work/new" >"$work/merge.log" 2>&1 || {
    echo "fuzz.sh: $name: the merge failed (see $work/merge.log)" >&2
    status=1
  }
  files_after=$(find "$corpus" -type f | wc -l)
  "${pin[@]}" "$exe" "${args[@]}" -runs=0 "$corpus" >"$work/after.log" 2>&1 || true
  after=$(coverage "$work/after.log")
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/fuzz.log" | tail -1 | cut -d' ' -f2 || true)
  echo "=== $name: coverage $before -> $after, corpus $files_before -> $files_after, ${execs:-?} runs: $result"
  summary+=("$(printf '%-18s %8s %8s %6s %6s  %s' "$name" "$before" "$after" "$files_before" "$files_after" "$result")")
done

echo
printf '%-18s %8s %8s %6s %6s  %s\n' target cov-was cov-now inputs now result
printf '%s\n' "${summary[@]}"
exit $status
