#!/usr/bin/env bash
# The component library as other projects use it, each from an empty folder with the
# example programs (examples/*.cpp) and a CMakeLists.txt of a few lines that builds them
# all in one project:
#   - the installed package: the libraries of scripts/run.sh's build installed into a fresh prefix
#     (cmake --install), found with find_package(vd CONFIG);
#   - the same package through pkg-config, as another build system would take it (the
#     first example alone: one compiler call);
#   - add_subdirectory of this checkout, which builds only what the example links.
# Each example runs once without a screen and must save its first paint, a picture of its
# form's size (OUT_DIR/<way>/<example>.png); all but visits_form then take the steps a
# user would and check what each did. The package comes from the build scripts/run.sh makes
# (run.sh --build-only makes only the build): only the grid library is compiled on top of it.
#
#   scripts/consumers.sh [package] [subdirectory]
#
# names the ways to take (default both; "package" is the installed package through CMake and
# pkg-config), so scripts/test.sh can run the add_subdirectory build, which needs no build of
# run.sh's, on its own. BUILD_DIR is run.sh's build (build/release; scripts/test.sh makes an
# unoptimised one in build/demo); OUT_DIR (out/consumers)
# keeps the folders and pictures.
set -euo pipefail

ways=("$@")
((${#ways[@]})) || ways=(package subdirectory)
for way in "${ways[@]}"; do
  case "$way" in
    package | subdirectory) ;;
    *)
      printf 'consumers.sh: unknown way %s (package or subdirectory)\n' "$way" >&2
      exit 2
      ;;
  esac
done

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

# "<width>x<height> <colours>" of a PNG file: its size and how many colours it shows (a
# form that painted nothing has one or two; the example's grid and edits, with their text,
# hundreds).
png_facts() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
pos, idat, header = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
width, height, depth, colour = header[:4]
assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA picture"
step = 3 if colour == 2 else 4
raw, stride = zlib.decompress(idat), width * step
rows, previous = [], bytearray(stride)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - step] if x >= step else 0
        b = previous[x]
        c = previous[x - step] if x >= step else 0
        if kind == 1: line[x] = (line[x] + a) & 255
        elif kind == 2: line[x] = (line[x] + b) & 255
        elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    previous = line
colours = {row[x:x + 3] for row in rows for x in range(0, stride, step)}
print("%dx%d %d" % (width, height, len(colours)))
PY
}

# The examples and the size of each one's form.
declare -A form_sizes=(
  [visits_form]=720x360 [sort_filter]=510x300 [footers_search]=520x320 [lookups]=560x240
  [export_import]=400x360 [cell_paint]=520x260 [features_layout]=440x260
)
examples=(visits_form sort_filter footers_search lookups export_import cell_paint features_layout)

# Runs the example $2 built in $1 without a display; its first paint must be its form's size
# and show more than a blank form.
run_example() {
  local folder=$1 example=$2 picture=$1/$2.png facts
  rm -f "$picture"
  env -u DISPLAY -u WAYLAND_DISPLAY "$folder/build/$example" --headless --snapshot "$picture" ||
    fail "the example $example built in $folder did not run, or a step of it failed"
  facts=$(png_facts "$picture") || fail "$picture is no picture"
  [ "${facts% *}" = "${form_sizes[$example]}" ] ||
    fail "$picture is ${facts% *}, not the form's ${form_sizes[$example]}"
  [ "${facts#* }" -ge 32 ] || fail "$picture shows ${facts#* } colours: the form painted next to nothing"
  say "$folder/build/$example painted $picture (${facts% *}, ${facts#* } colours)"
}

run_examples() {
  local example
  for example in "${examples[@]}"; do run_example "$1" "$example"; done
}

# A fresh empty folder with the examples and one of examples/*/CMakeLists.txt.
new_project() {
  local folder=$1 kind=$2
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "examples/$kind/CMakeLists.txt" examples/*.cpp examples/example_main.h "$folder/"
}

mkdir -p "$out"

# The linker is the consuming project's own choice. Here it is mold where the machine has it
# (scripts/deps.sh installs it, and the checkout's own builds link with it): GNU ld takes
# about six seconds of CPU to link an example from the package's static archives, mold well
# under one, and the two ways link fifteen programs.
link_flags=()
if command -v mold >/dev/null; then
  link_flags=(-fuse-ld=mold)
fi

# The installed package, then the same prefix through pkg-config: each way clears only its
# own folders, so the ways run apart leave each other's alone.
take_package() {
  rm -rf "$out/prefix" "$out/package" "$out/pkg-config"
  say "the installed package, from $build"
  [ -f "$build/CMakeCache.txt" ] || fail "$build is not configured (scripts/run.sh makes it)"
  cmake --build "$build" -j "$jobs" --target grids
  cmake --install "$build" --prefix "$out/prefix" >"$out/install.log"
  new_project "$out/package" package
  cmake -S "$out/package" -B "$out/package/build" -G Ninja -DCMAKE_PREFIX_PATH="$out/prefix" \
    -DCMAKE_EXE_LINKER_FLAGS="${link_flags[*]}" >"$out/package.log"
  cmake --build "$out/package/build" -j "$jobs"
  run_examples "$out/package"

  say "pkg-config, from the same prefix"
  mkdir -p "$out/pkg-config/build"
  cp examples/visits_form.cpp "$out/pkg-config/"
  # shellcheck disable=SC2046 # the flags are words
  c++ "${link_flags[@]}" -o "$out/pkg-config/build/visits_form" "$out/pkg-config/visits_form.cpp" \
    $(PKG_CONFIG_PATH="$out/prefix/lib/pkgconfig" pkg-config --cflags --libs vd)
  run_example "$out/pkg-config" visits_form
}

take_subdirectory() {
  rm -rf "$out/subdirectory"
  # Unoptimised clang: the checkout's libraries compile in about half the time of an
  # optimised build; unity batches of 64 compile each shared inline function fewer times.
  say "add_subdirectory of $repo"
  new_project "$out/subdirectory" subdirectory
  cmake -S "$out/subdirectory" -B "$out/subdirectory/build" -G Ninja -DVD_SOURCE_DIR="$repo" \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DVD_UNITY_BATCH=64 \
    -DCMAKE_EXE_LINKER_FLAGS="${link_flags[*]}" >"$out/subdirectory.log"
  cmake --build "$out/subdirectory/build" -j "$jobs"
  run_examples "$out/subdirectory"
}

for way in "${ways[@]}"; do
  "take_$way"
done
