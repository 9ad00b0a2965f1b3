#!/usr/bin/env bash
# Times scripts/test.sh the way CI runs it, phase by phase, in a fresh clone, so a change to
# the build can be measured against the same figures later.
#
#   scripts/ci-times.sh [REF] [OUT_DIR]
#
# REF (default HEAD) is cloned from this repository into OUT_DIR/clone (default
# /tmp/ci-times-<ref>); JOBS (default nproc) goes to test.sh, and CPUS, when set, holds the
# whole run to those cores (taskset -c "$CPUS"). ccache is off, so the figure is a cold one
# whatever the developer's cache holds. Prints each phase's seconds, the slowest compile
# units of each build (ninja's log) and the slowest tests (ctest's log), and keeps the full
# output in OUT_DIR/test.log.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ref=${1:-HEAD}
out=${2:-/tmp/ci-times-$(git -C "$src" rev-parse --short "$ref")}
jobs=${JOBS:-$(nproc)}
top=${TOP:-15}

# REPORT_ONLY=1 prints the figures of an earlier run in OUT_DIR again.
if [ -z "${REPORT_ONLY:-}" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  git clone -q "$src" "$out/clone"
  git -C "$out/clone" checkout -q "$(git -C "$src" rev-parse "$ref")"
fi

pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")

# Every top-level command of test.sh is traced with the time it started; each line of
# output gets the time it was printed, so the lines of run.sh mark its own phases too.
start=$EPOCHREALTIME
status=0
if [ -n "${REPORT_ONLY:-}" ]; then
  start=$(head -n1 "$out/test.log" | cut -d' ' -f1)
  end=$(tail -n1 "$out/test.log" | cut -d' ' -f1)
else
# bash takes no PS4 from the environment when run as root, so the trace is switched on by
# a start-up file, for test.sh itself only (not for the scripts it runs).
trace="$out/trace.sh"
printf '%s\n' 'case $0 in scripts/test.sh) PS4="+ @\${EPOCHREALTIME}@ "; set -x ;; esac' >"$trace"
(
  cd "$out/clone"
  export CCACHE_DISABLE=1 JOBS="$jobs" BASH_ENV="$trace"
  code=0
  "${pin[@]}" bash scripts/test.sh 2>&1 || code=$?
  # The CPU time of every process of the run (the second line: its children's), which a
  # busy machine changes less than the wall time.
  times >"$out/cpu.txt"
  exit "$code"
) | while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$out/test.log" ||
  status=$?
end=$EPOCHREALTIME
fi

# A phase starts at a line of the log that matches its pattern and ends where the next
# phase starts (the last at the end of the run).
phases=(
  'deps|\+ @[0-9.]+@ bash scripts/deps.sh'
  'configure (sanitizer)|\+ @[0-9.]+@ cmake -S \. -B build/test'
  'build (sanitizer)|\+ @[0-9.]+@ cmake --build build/test'
  'ctest (sanitizer)|\+ @[0-9.]+@ ctest '
  'run.sh: configure|==> configuring .*Release'
  'run.sh: build (release)|==> building clinic_display'
  'run.sh: run the demo|==> (starting the clinic service double|using the settings file)'
  'configure (fuzz)|\+ @[0-9.]+@ (CC=clang|cmake -S \. -B build/fuzz)'
  'build (fuzz)|\+ @[0-9.]+@ cmake --build build/fuzz'
  'fuzz replay|\+ @[0-9.]+@ ctest .*'
  'each file on its own|\+ @[0-9.]+@ bash scripts/check-standalone\.sh'
)
{
  printf 'ref %s, JOBS=%s%s, exit %s\n\n' "$(git -C "$out/clone" rev-parse --short HEAD)" "$jobs" \
    "${CPUS:+, cores $CPUS}" "$status"
  last=$start
  name=
  from=1
  emit() { if [ -n "$name" ]; then printf '%-28s %8.1f s\n' "$name" "$(echo "$1 - $last" | bc)"; fi; }
  for p in "${phases[@]}"; do
    pname=${p%%|*}
    pattern=${p#*|}
    # The fuzz ctest comes after the sanitizer one: search on from the last phase found.
    hit=$(tail -n +"$from" "$out/test.log" | grep -n -m1 -E "^[0-9.]+ $pattern" || true)
    [ -z "$hit" ] && continue
    from=$((from + ${hit%%:*}))
    t=${hit#*:}
    t=${t%% *}
    emit "$t"
    name=$pname
    last=$t
  done
  emit "$end"
  printf '%-28s %8.1f s\n' total "$(echo "$end - $start" | bc)"
  if [ -f "$out/cpu.txt" ]; then
    printf '%-28s %8.1f s\n' "CPU, all processes" "$(sed -n 2p "$out/cpu.txt" |
      awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } print t }')"
  fi
  echo

  for b in build/test build/release build/fuzz; do
    log="$out/clone/$b/.ninja_log"
    [ -f "$log" ] || continue
    printf 'slowest compile units and links of %s (s):\n' "$b"
    # Lines after the header: start ms, end ms, mtime, output, hash.
    awk -F'\t' 'NR > 1 { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$log" | sort -rn | head -n "$top" || true
    echo
  done
  if [ -f "$out/clone/build/test/Testing/Temporary/LastTest.log" ]; then
    printf 'slowest tests of build/test (s):\n'
    grep -a -E '^[0-9.]+ +[0-9]+/[0-9]+ Test +#' "$out/test.log" | sed -E 's/^[0-9.]+ +//' |
      awk '{ for (i = 1; i <= NF; i++) if ($i == "sec") print $(i - 1), $4 }' | sort -rn | head -n "$top" || true
  fi
} | tee "$out/times.txt"
exit "$status"
