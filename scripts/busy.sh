#!/usr/bin/env bash
# Runs a command on a busy machine: BUSY (default twice the cores) CPU-bound loops run
# beside it for as long as it runs, and stop with it. The real-display tests must pass so.
#
#   scripts/busy.sh ctest -R "gtk|display" --output-on-failure
set -euo pipefail

count=${BUSY:-$((2 * $(nproc)))}
loops=()
stop() {
  local pid
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < count; i++)); do
  bash -c 'while :; do :; done' &
  loops+=($!)
done
echo "busy.sh: $count busy loops beside: $*" >&2
"$@"
