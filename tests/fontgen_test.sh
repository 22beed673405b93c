#!/usr/bin/env bash
# The font converter refuses what it cannot use, saying why, instead of writing wrong tables:
# a console font that is not 8 wide and 8, 14 or 16 high, a height without a font, a file that
# is no font, a missing Hershey folder, and fonts that leave a code of code page 437 without a
# glyph. The real sources convert.
set -uo pipefail
fontgen=$1 hershey=$2 greek=$3 uni=$4
fonts=$(dirname "$greek")
tall="$fonts/FullGreek-VGA16.psf.gz $fonts/Uni2-VGA16.psf.gz $fonts/FullGreek-VGA14.psf.gz $fonts/Uni2-VGA14.psf.gz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "not a font" > "$work/plain.txt"
zcat "$uni" | head -c 300 | gzip -c > "$work/short.psf.gz"   # a whole file of too few glyphs
head -c 300 "$uni" > "$work/cut.psf.gz"                          # a compressed stream cut off
failed=0 passed=0

# expect STATUS TEXT ARGS...: exit status STATUS, and TEXT in what it says on standard error.
expect() {
  local status=$1 text=$2; shift 2
  "$fontgen" "$work/out.cpp" "$@" 2> "$work/err"
  local got=$?
  if [ "$got" -eq "$status" ] && { [ -z "$text" ] || grep -q -- "$text" "$work/err"; }; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fontgen $*: status $got, said '$(cat "$work/err")'; expected $status and '$text'"
  fi
}

expect 0 "" "$hershey" "$greek" "$uni" $tall
if grep -q "const std::uint8_t bitmap\[256\]\[8\]" "$work/out.cpp" &&
   grep -q "const std::uint8_t bitmap14\[256\]\[14\]" "$work/out.cpp" &&
   grep -q "const std::uint8_t bitmap16\[256\]\[16\]" "$work/out.cpp" &&
   grep -q '"gothic", "gothiceng.jhf"' "$work/out.cpp"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "the tables are not in the output"
fi
expect 1 "not 8, 14 or 16 pixels high" "$hershey" "$fonts/Uni2-Fixed13.psf.gz"
expect 1 "not 8 pixels wide" "$hershey" "$fonts/Uni2-VGA28x16.psf.gz"
expect 1 "no console font 16 pixels high" "$hershey" "$greek" "$uni"
expect 1 "not a PSF font" "$hershey" "$work/plain.txt"
expect 1 "truncated" "$hershey" "$work/short.psf.gz"
expect 1 "cannot read" "$hershey" "$work/cut.psf.gz"
expect 1 "rowmant.jhf: cannot read" "$work" "$greek" "$uni" $tall
expect 1 "no glyph for code" "$hershey" "$fonts/Lat15-VGA8.psf.gz" $tall
expect 1 "no glyph for code .* 16 pixels high" "$hershey" "$greek" "$uni" "$fonts/Lat15-VGA16.psf.gz" "$fonts/Uni2-VGA14.psf.gz"
expect 2 "usage" "$hershey"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
