#!/usr/bin/env bash
# The component library as other projects use it, each from an empty folder with the
# example program (examples/visits_form.cpp) and a CMakeLists.txt of a few lines:
#   - the installed package: the release build's libraries installed into a fresh prefix
#     (cmake --install), found with find_package(vd CONFIG);
#   - add_subdirectory of this checkout, which builds only what the example links.
# Each example runs once without a screen and must save its first paint, a picture of the
# form's size. scripts/test.sh runs this after scripts/run.sh, whose release build it
# reuses: only the grid library is compiled on top of it.
#
# BUILD_DIR is the release build (build/release); OUT_DIR (out/consumers) keeps the folders
# and pictures.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
build=${BUILD_DIR:-build/release}
out=${OUT_DIR:-out/consumers}
jobs=${JOBS:-$(nproc)}
case "$out" in /*) ;; *) out="$repo/$out" ;; esac

say() { printf '==> consumers: %s\n' "$*"; }
fail() {
  printf 'consumers.sh: %s\n' "$*" >&2
  exit 1
}

# Width and height of a PNG file, from its header.
png_size() {
  python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}

# Runs the example built in $1 without a display; its first paint must be the form's size.
run_example() {
  local folder=$1 picture=$1/first_paint.png size
  rm -f "$picture"
  env -u DISPLAY -u WAYLAND_DISPLAY "$folder/build/visits_form" --headless --snapshot "$picture" ||
    fail "the example built in $folder did not run"
  size=$(png_size "$picture") || fail "$picture is no picture"
  [ "$size" = 720x360 ] || fail "$picture is $size, not the form's 720x360"
  say "$folder/build/visits_form painted $picture ($size)"
}

# A fresh empty folder with the example and one of examples/*/CMakeLists.txt.
new_project() {
  local folder=$1 kind=$2
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "examples/$kind/CMakeLists.txt" examples/visits_form.cpp "$folder/"
}

rm -rf "$out"
mkdir -p "$out"

say "the installed package, from $build"
[ -f "$build/CMakeCache.txt" ] || fail "$build is not configured (scripts/run.sh makes it)"
cmake --build "$build" -j "$jobs" --target grids
cmake --install "$build" --prefix "$out/prefix" >"$out/install.log"
new_project "$out/package" package
cmake -S "$out/package" -B "$out/package/build" -G Ninja -DCMAKE_PREFIX_PATH="$out/prefix" >"$out/package.log"
cmake --build "$out/package/build" -j "$jobs"
run_example "$out/package"

# Unoptimised clang: the checkout's libraries compile in about half the time of an
# optimised build.
say "add_subdirectory of $repo"
new_project "$out/subdirectory" subdirectory
cmake -S "$out/subdirectory" -B "$out/subdirectory/build" -G Ninja -DVD_SOURCE_DIR="$repo" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >"$out/subdirectory.log"
cmake --build "$out/subdirectory/build" -j "$jobs"
run_example "$out/subdirectory"
