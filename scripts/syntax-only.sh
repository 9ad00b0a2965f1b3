#!/usr/bin/env bash
# The compiler and linker launcher of scripts/check-standalone.sh. A compile checks the
# source file instead of compiling it and leaves an empty object in its place, so ninja
# checks the file again only when it or a header it includes has changed (the dependency
# file is still written); a link, with nothing to link, leaves an empty program.
set -euo pipefail
out=
compile=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    -o) out=${args[i + 1]:-} ;;
    -c) compile=1 ;;
  esac
done
if [ "$compile" = 1 ]; then "$@" -fsyntax-only; fi
if [ -n "$out" ]; then : >"$out"; fi
