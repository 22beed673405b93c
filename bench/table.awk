# The table that ./wk bench ends with: each of our benchmarks beside its plain reference, from
# the JSON files the benchmark programs wrote (one file per program). A reference is named
# BM_Plain<X>; it stands beside every benchmark of the same program whose name, before its
# arguments, ends in X and whose arguments are the same (BM_ScreenLine/16 and BM_GlobalLine/16
# beside BM_PlainLine/16). The JSON reporter is read, not the CSV one, which stops a program
# whose benchmarks do not all carry the same counters. Times are real time; with repetitions,
# the median when the runs give one, else the mean of the runs.
#
# Reads the reporter's layout: one "key": value pair per line inside each run's object.

function ns(t, unit) {
  return unit == "s" ? t * 1e9 : unit == "ms" ? t * 1e6 : unit == "us" ? t * 1e3 : t
}

function field(   v) {
  v = $0
  sub(/^[^:]*: */, "", v)
  sub(/,[ \t\r]*$/, "", v)
  gsub(/^"|"$/, "", v)
  return v
}

# The run whose object just closed, added to its benchmark's times.
function finish(   key, t) {
  if (run == "") return
  key = FILENAME SUBSEP run
  t = ns(real + 0, unit)
  if (!(key in seen)) {
    seen[key] = 1
    order[++n] = key
  }
  if (type == "aggregate") {
    if (aggregate == "median") median[key] = t
  } else {
    sum[key] += t
    count[key]++
  }
  run = ""
}

function time_of(key) { return key in median ? median[key] : sum[key] / count[key] }

function show(t) {
  return t >= 1e6 ? sprintf("%.2f ms", t / 1e6) : t >= 1e3 ? sprintf("%.2f us", t / 1e3) \
                  : sprintf("%.1f ns", t)
}

function base(name) { sub(/\/.*/, "", name); return name }
function arguments(name) { return index(name, "/") ? substr(name, index(name, "/")) : "" }

/^ *\{ *$/ { finish(); run = ""; type = ""; aggregate = ""; real = ""; unit = "ns" }
/^ *"run_name":/ { run = field() }
/^ *"run_type":/ { type = field() }
/^ *"aggregate_name":/ { aggregate = field() }
/^ *"real_time":/ { real = field() }
/^ *"time_unit":/ { unit = field() }
/^ *\}/ { finish() }

END {
  printf "\n%-48s %12s %12s %7s\n", "benchmark (ours / BM_Plain...)", "ours", "reference", "ratio"
  for (i = 1; i <= n; ++i) {
    split(order[i], ours, SUBSEP)
    if (ours[2] ~ /^BM_Plain/) continue
    best = ""
    best_length = 0
    for (j = 1; j <= n; ++j) {
      split(order[j], ref, SUBSEP)
      if (ref[1] != ours[1] || ref[2] !~ /^BM_Plain/) continue
      if (arguments(ref[2]) != arguments(ours[2])) continue
      suffix = substr(base(ref[2]), length("BM_Plain") + 1)
      b = base(ours[2])
      if (suffix == "" || length(b) < length(suffix)) continue
      if (substr(b, length(b) - length(suffix) + 1) != suffix) continue
      if (length(suffix) > best_length) {
        best = order[j]
        best_length = length(suffix)
      }
    }
    if (best == "") continue
    a = time_of(order[i])
    r = time_of(best)
    printf "%-48s %12s %12s %6.2fx\n", ours[2], show(a), show(r), (r > 0 ? a / r : 0)
  }
}
