#!/usr/bin/env bash
# Installs a build into a fresh prefix and builds users' programs against it: with
# find_package (all libraries, and the geometry library alone where libpng and SDL2 cannot be
# found), and with pkg-config from a plain Makefile. Every program must run and print what the
# libraries computed. Programs of the era build three ways, each unchanged with its
# #include <graphics.h>: by the installed wkcc (C and C++, and --run), by `cc` with
# `pkg-config wirekit-classic`, and by a CMake project whose only language is C; they draw the
# tour and run main on the deep stack under an 8 MB stack limit.
#   install_test.sh BUILD_DIR SOURCE_DIR                   installs BUILD_DIR
#   install_test.sh BUILD_DIR SOURCE_DIR --build-shared    first builds SOURCE_DIR there with
#                                                          shared libraries
set -euo pipefail
build_dir=$1
source_dir=$2
shared=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "install test: $*" >&2; exit 1; }

if [ "$shared" = --build-shared ]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DWIREKIT_BUILD_TESTS=OFF -DWIREKIT_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build_dir" -j 2 >/dev/null
fi
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

[ -f "$prefix/include/wirekit/surface/graphics.h" ] || fail "headers are not under include/wirekit/"
[ ! -e "$prefix/include/surface" ] || fail "include/surface/ installed beside other projects' headers"
# Programs that pkg-config links find shared libraries through the loader's path; those of
# CMake and wkcc find them by themselves.
libpath=
if [ -n "$shared" ]; then
  [ -f "$prefix/lib/libwirekit_surface.so" ] || fail "the shared build installed no libwirekit_surface.so"
  libpath=$prefix/lib
fi
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig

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
make -s -C "$source_dir/tests/consumer" OUT="$work/make" >/dev/null
LD_LIBRARY_PATH=$libpath check "$work/make/consumer" "$full_expected" "pkg-config wirekit"
LD_LIBRARY_PATH=$libpath check "$work/make/geometry_consumer" "$geometry_expected" \
  "pkg-config wirekit-geometry"

# A C program of the era, compiled as C against the headers' own folder, linked by hand.
tour=$source_dir/examples/tour.c
forms=$source_dir/tests/startup/main_forms
cc -c -I "$prefix/include/wirekit/surface" "$tour" -o "$work/tour.o"
c++ "$work/tour.o" -o "$work/tour" $(pkg-config --libs wirekit)
LD_LIBRARY_PATH=$libpath WIREKIT_SURFACE=headless WIREKIT_KEYS=x "$work/tour" >/dev/null ||
  fail "tour built from the package failed"

# Programs of the era: the tour draws and ends on a key; a main whose recursion needs some
# 100 MB of stack runs under an 8 MB limit, with its arguments and status.
tour_runs() {  # program, how it was built
  WIREKIT_SURFACE=headless WIREKIT_KEYS=x "$1" >/dev/null || fail "$2: the tour failed"
}
deep_main_runs() {  # program, how it was built; main_forms.c's form 4
  local out status=0
  out=$(ulimit -s 8192 && "$1" one two) || status=$?
  [ "$status" -eq 43 ] && [ "$out" = "form 4 argc 3 last two setting none" ] ||
    fail "$2: the deep main ended with $status, printing '$out'"
}

wkcc=$prefix/bin/wkcc
"$wkcc" "$tour" -o "$work/wkcc-tour"
tour_runs "$work/wkcc-tour" "wkcc"
"$wkcc" -DFORM=4 "$forms.c" -o "$work/wkcc-deep"
deep_main_runs "$work/wkcc-deep" "wkcc"
out=$("$wkcc" --run -DFORM=1 "$forms.cpp") || fail "wkcc --run of a C++ void main failed"
[ "$out" = "form 1 argc 0 last - setting none" ] || fail "wkcc --run printed '$out'"
status=0
(ulimit -s 8192 && "$wkcc" --run -DFORM=5 "$forms.c" one two >/dev/null) || status=$?
[ "$status" -eq 43 ] || fail "wkcc --run passed on status $status, not 43"

cc "$tour" -o "$work/pc-tour" $(pkg-config --cflags --libs wirekit-classic)
LD_LIBRARY_PATH=$libpath tour_runs "$work/pc-tour" "cc with pkg-config wirekit-classic"
cc -DFORM=4 "$forms.c" -o "$work/pc-deep" $(pkg-config --cflags --libs wirekit-classic)
LD_LIBRARY_PATH=$libpath deep_main_runs "$work/pc-deep" "cc with pkg-config wirekit-classic"

cmake -S "$source_dir/tests/consumer/classic" -B "$work/classic" -DCMAKE_PREFIX_PATH="$prefix" \
  -DWIREKIT_SOURCE_DIR="$source_dir" >/dev/null
cmake --build "$work/classic" >/dev/null
tour_runs "$work/classic/tour" "a C project with wirekit::classic"
deep_main_runs "$work/classic/deep_main" "a C project with wirekit::classic"

if [ -n "$shared" ]; then
  WIREKIT_SURFACE=headless WIREKIT_KEYS=1 "$prefix/bin/clipdemo" >/dev/null ||
    fail "the installed clipdemo does not find the shared libraries"
  ldd "$work/wkcc-tour" | grep -q libwirekit_surface.so || fail "wkcc did not link the shared library"
fi
echo "installed package found, built and run by CMake, pkg-config, cc and wkcc"
