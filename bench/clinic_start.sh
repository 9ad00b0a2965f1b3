#!/usr/bin/env bash
# The display's start at scale: for each COUNT, a data set of COUNT doctors
# (bench/clinic_doctors.sh) served by the clinic service double, and the display on the
# headless back end from its start until the first page of the week timetable is ready
# (it saves the page and exits). Prints the wall time of a plain run and the file-status
# calls (stat, lstat, fstat, newfstatat, statx) of a second run under strace.
#
#   bench/clinic_start.sh [BUILD_DIR] COUNT...     e.g. bench/clinic_start.sh build/release 100 1000
#
# BUILD_DIR holds app/clinic_display and tests/clinic_double of a release build with the
# tests (scripts/run.sh makes one in build/release). The display runs from a copy in a
# temporary folder, since it reads its settings beside itself.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$repo/scripts/demo_settings.sh"
build=build/release
if (($# > 0)) && [[ ! $1 =~ ^[0-9]+$ ]]; then
  build=$1
  shift
fi
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
(($# > 0)) || set -- 100 1000
for exe in app/clinic_display tests/clinic_double; do
  [ -x "$build/$exe" ] || { echo "clinic_start.sh: no $build/$exe; build the targets clinic_display and clinic_double" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "clinic_start.sh: strace is missing (apt-get install strace)" >&2; exit 1; }

work=$(mktemp -d)
double=
cleanup() {
  [ -n "$double" ] && kill "$double" 2>/dev/null && wait "$double" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The display saves the page as soon as it is complete and painted, so the wall time of
# the run is the time to the first page ready (and the short exit after it).
printf '%8s %12s %12s %18s\n' doctors "wall (s)" "CPU (s)" "file-status calls"
for count in "$@"; do
  "$repo/bench/clinic_doctors.sh" "$count" >"$work/doctors.json"
  "$build/tests/clinic_double" --port 0 --data "$work/doctors.json" >"$work/double.out" 2>"$work/double.err" &
  double=$!
  port=
  for ((n = 0; n < 100; n++)); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$work/double.out")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/double.err" >&2; echo "clinic_start.sh: the double did not start" >&2; exit 1; }

  mkdir -p "$work/display"
  cp "$build/app/clinic_display" "$work/display/clinic_display"
  write_demo_settings "$work/display/clinic_display.ini" "$port" "$repo"
  run() {
    rm -rf "$work/out"
    mkdir -p "$work/out"
    (cd "$work/display" && CLINIC_DISPLAY_BACKEND=headless CLINIC_DISPLAY_SNAPSHOT="$work/out" "$@" ./clinic_display \
      >"$work/display.out" 2>&1) || { cat "$work/display.out" >&2; echo "clinic_start.sh: the display failed" >&2; exit 1; }
    [ -s "$work/out/page.html" ] || { echo "clinic_start.sh: the display left no page" >&2; exit 1; }
  }
  start=$(date +%s.%N)
  # CPU time (user and system) comes from GNU time when it is installed (package time).
  if [ -x /usr/bin/time ]; then
    run /usr/bin/time -f "%U %S" -o "$work/cpu.txt"
  else
    echo "0 0" >"$work/cpu.txt"
    run
  fi
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  cpu=$(awk '{ print $1 + $2 }' "$work/cpu.txt")
  run strace -f -c -o "$work/strace.txt" -e trace=stat,lstat,fstat,newfstatat,statx
  calls=$(awk '$NF ~ /^(stat|lstat|fstat|newfstatat|statx)$/ { sum += $4 } END { print sum + 0 }' "$work/strace.txt")
  printf '%8d %12.3f %12.3f %18d\n' "$count" "$seconds" "$cpu" "$calls"

  kill "$double" 2>/dev/null && wait "$double" 2>/dev/null || true
  double=
done
