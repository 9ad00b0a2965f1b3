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
# Each trace line also carries the CPU time (clock ticks, user and system) of the commands
# test.sh has waited for so far, read from its own /proc entry, so a phase's CPU time is the
# difference between the trace lines around it.
printf '%s\n' 'case $0 in scripts/test.sh) PS4="+ @\${EPOCHREALTIME}:\$(cut -d\" \" -f16,17 /proc/\$\$/stat | tr \" \" +)@ "; set -x ;; esac' >"$trace"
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
# phase starts (the last at the end of the run). A phase that starts at a traced command of
# test.sh has a CPU time: up to the next such phase, so it holds the phases of run.sh's and
# consumers.sh's own lines that follow it.
phases=(
  'deps|\+ @[0-9.:+]+@ bash scripts/deps.sh'
  'configure (sanitizer)|\+ @[0-9.:+]+@ cmake -S \. -B build/test'
  'build (sanitizer)|\+ @[0-9.:+]+@ cmake --build build/test'
  'ctest (sanitizer)|\+ @[0-9.:+]+@ ctest '
  'wait: demo build, consumers|\+ @[0-9.:+]+@ wait [0-9]+'
  'run.sh (all)|\+ @[0-9.:+]+@ env -u DISPLAY'
  'run.sh: configure|==> configuring .*(None|Release)'
  'run.sh: build (demo)|==> building clinic_display'
  'run.sh: run the demo|==> (starting the clinic service double|using the settings file)'
  'consumers (all)|\+ @[0-9.:+]+@ BUILD_DIR=[^ ]* JOBS=[^ ]* bash scripts/consumers.sh'
  'consumers: package|==> consumers: the installed package'
  'consumers: pkg-config|==> consumers: pkg-config'
  'consumers: add_subdirectory|==> consumers: add_subdirectory'
  'each file on its own|\+ @[0-9.:+]+@ bash scripts/check-standalone\.sh'
)
{
  printf 'ref %s, JOBS=%s%s, exit %s\n\n' "$(git -C "$out/clone" rev-parse --short HEAD)" "$jobs" \
    "${CPUS:+, cores $CPUS}" "$status"
  printf '%-28s %8s   %s\n' phase wall CPU
  total_cpu=
  if [ -f "$out/cpu.txt" ]; then
    total_cpu=$(sed -n 2p "$out/cpu.txt" |
      awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } print t }')
  fi
  # Each phase: its name, start, and the CPU ticks at its start when it starts at a trace.
  names=() starts=() ticks=()
  from=1
  for p in "${phases[@]}"; do
    pattern=${p#*|}
    # Search on from the last phase found, so each phase is found after the one before it.
    hit=$(tail -n +"$from" "$out/test.log" | grep -n -m1 -E "^[0-9.]+ $pattern" || true)
    [ -z "$hit" ] && continue
    from=$((from + ${hit%%:*}))
    line=${hit#*:}
    names+=("${p%%|*}")
    starts+=("${line%% *}")
    tick=
    if [[ "$line" =~ @[0-9.]+:([0-9]+)\+([0-9]+)@ ]]; then
      tick=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
    fi
    ticks+=("$tick")
  done
  hz=$(getconf CLK_TCK)
  for i in "${!names[@]}"; do
    if ((i + 1 < ${#names[@]})); then stop=${starts[i + 1]}; else stop=$end; fi
    cpu=
    if [ -n "${ticks[i]}" ]; then
      next=
      for ((j = i + 1; j < ${#names[@]}; j++)); do
        if [ -n "${ticks[j]}" ]; then next=${ticks[j]}; break; fi
      done
      if [ -n "$next" ]; then
        cpu=$(echo "scale=1; ($next - ${ticks[i]}) / $hz" | bc)
      elif [ -n "$total_cpu" ]; then
        cpu=$(echo "scale=1; $total_cpu - ${ticks[i]} / $hz" | bc)
      fi
    fi
    printf '%-28s %8.1f s %8s\n' "${names[i]}" "$(echo "$stop - ${starts[i]}" | bc)" "${cpu:+$cpu s}"
  done
  printf '%-28s %8.1f s %8s\n' total "$(echo "$end - $start" | bc)" "${total_cpu:+$total_cpu s}"
  echo

  for b in build/test build/demo out/consumers/subdirectory/build build/standalone; do
    log="$out/clone/$b/.ninja_log"
    [ -f "$log" ] || continue
    # The jobs' times summed: near the build's CPU time on a machine it had to itself, also
    # for a build that ran beside another and took no phase of its own.
    awk -F'\t' 'NR > 1 { t += ($2 - $1) / 1000 } END { printf "compile units and links of %s: %.1f s summed\n", b, t }' \
      b="$b" "$log"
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
