#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds a user's project against it with
# find_package(wirekit); the program must run and print what the libraries computed.
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/tests/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
out=$(WIREKIT_SURFACE=headless "$work/build/consumer")
[ "$out" = "4 400 0" ] || { echo "consumer printed '$out', expected '4 400 0'"; exit 1; }
echo "installed package found, linked and run"
