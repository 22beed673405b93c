#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds users' programs against it: with
# find_package (all libraries, and the geometry library alone where libpng and SDL2 cannot be
# found), and with pkg-config from a plain Makefile. Every program must run and print what the
# libraries computed. A C program of the era, if the tree has one, builds against the headers'
# own folder with its #include <graphics.h>.
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
[ -f "$prefix/include/wirekit/surface/graphics.h" ] || fail "headers are not under include/wirekit/"
[ ! -e "$prefix/include/surface" ] || fail "include/surface/ installed beside other projects' headers"

full_expected="4 400 0"
geometry_expected=$'colour 14\nline 300 200 400 200\nline 400 200 400 250\nline 400 250 300 300\nline 300 300 300 200'
check() {  # program, expected output, how it was built
  local out
  out=$(WIREKIT_SURFACE=headless "$1") || fail "$3: $1 failed"
  [ "$out" = "$2" ] || fail "$3: $(basename "$1") printed '$out', expected '$2'"
}

# find_package, every library.
cmake -S "$source_dir/tests/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
check "$work/cmake/consumer" "$full_expected" "find_package"

# find_package, the geometry component alone, with libpng and SDL2 out of reach.
cmake --no-warn-unused-cli -S "$source_dir/tests/consumer/geometry" -B "$work/geometry" \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >/dev/null
cmake --build "$work/geometry" >/dev/null
check "$work/geometry/geometry_consumer" "$geometry_expected" "find_package COMPONENTS geometry"
if ldd "$work/geometry/geometry_consumer" | grep -Eq 'libpng|libSDL2'; then
  fail "the geometry-only program links libpng or SDL2"
fi

# pkg-config from a plain Makefile.
mkdir -p "$work/make"
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make -s -C "$source_dir/tests/consumer" OUT="$work/make" >/dev/null
check "$work/make/consumer" "$full_expected" "pkg-config wirekit"
check "$work/make/geometry_consumer" "$geometry_expected" "pkg-config wirekit-geometry"

# A C program of the era, compiled as C against the headers' own folder.
tour=$source_dir/examples/tour.c
if [ -f "$tour" ]; then
  cc -c -I "$prefix/include/wirekit/surface" "$tour" -o "$work/tour.o"
  c++ "$work/tour.o" -o "$work/tour" $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs wirekit)
  WIREKIT_SURFACE=headless WIREKIT_KEYS=x "$work/tour" >/dev/null || fail "tour built from the package failed"
fi
echo "installed package found, built and run by CMake and by pkg-config"
