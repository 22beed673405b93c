#!/usr/bin/env bash
# The table ./wk bench ends with (bench/table.awk): every benchmark program runs to its end
# (a reporter that stops a program stops the table), each of ours is paired with its reference
# by name and arguments, and repeated runs are summed up by their median.
set -uo pipefail
table=$1 bench_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() { echo "$*"; failed=1; }

# Every program, one quick pass each, as ./wk bench runs them.
for b in "$bench_dir"/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0 --benchmark_out="$work/$(basename "$b").json" \
    --benchmark_out_format=json > "$work/$(basename "$b").log" 2>&1 ||
    fail "$(basename "$b") ended with status $?: $(tail -n 3 "$work/$(basename "$b").log")"
done
awk -f "$table" "$work"/bench_*.json > "$work/table" || fail "the table failed"
for row in BM_ViewerFrame BM_ScreenLine/length:16/xor:0/off:0 BM_GlobalLine/length:250/xor:1/off:0 \
           BM_AddPtOneSlotGrowth/2048 BM_TerminalFrame; do
  grep -q "^$row " "$work/table" || fail "no row for $row in: $(cat "$work/table")"
done

# Made-up runs: a reference pairs with the benchmarks of its own program whose names end in
# its name and whose arguments match; the median of repetitions is used.
run() {  # name run_type aggregate_name real_time unit
  printf '    {\n      "name": "%s",\n      "run_name": "%s",\n      "run_type": "%s",\n' "$1" "$1" "$2"
  [ -n "$3" ] && printf '      "aggregate_name": "%s",\n' "$3"
  printf '      "real_time": %s,\n      "time_unit": "%s",\n      "frames/s": 1.0e+00\n    },\n' "$4" "$5"
}
{
  echo '{ "context": { "caches": [ { "type": "Data", "size": 1 } ] }, "benchmarks": ['
  run BM_ScreenLine/16 iteration "" 3.0e+00 us
  run BM_ScreenLine/16 iteration "" 5.0e+00 us
  run BM_ScreenLine/16 aggregate median 2.0e+00 us
  run BM_PlainLine/16 iteration "" 1.0e+03 ns
  run BM_PlainLine/250 iteration "" 1.0e+00 ms
  run BM_Line/250 iteration "" 4.0e+00 ms
  run BM_Other iteration "" 1.0e+00 ns
  echo '  ] }'
} > "$work/a.json"
{
  echo '{ "benchmarks": ['
  run BM_PlainOther iteration "" 1.0e+00 ns
  run BM_Frame iteration "" 6.0e+00 ns
  run BM_PlainFrame iteration "" 3.0e+00 ns
  echo '  ] }'
} > "$work/b.json"
awk -f "$table" "$work/a.json" "$work/b.json" | awk 'NF == 6 && $1 ~ /^BM_/ { print $1, $NF }' \
  > "$work/rows"
printf '%s\n' "BM_ScreenLine/16 2.00x" "BM_Line/250 4.00x" "BM_Frame 2.00x" > "$work/expected"
diff "$work/expected" "$work/rows" > "$work/diff" || fail "made-up runs: $(cat "$work/diff")"

[ "$failed" -eq 0 ] && echo "the table came out whole"
exit "$failed"
