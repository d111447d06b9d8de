#!/usr/bin/env bash
# Cold start of the whole program: `blockyard --headless --frames 1` run N times (default 20),
# each on a fresh data folder (first start: the records are made and stored) and then on one
# warm data folder (a later start). Prints the median and the maximum wall time of the process
# and of "first frame done after X ms" (the game's own figure under --log, counted from before
# main(), so without the loading of the program and its libraries).
# Usage: bench/startup.sh [build dir] [runs]
# BLOCKYARD_START_ARGS adds options to every run (e.g. "--lang ko" for the Korean font).
set -euo pipefail
build="${1:-build}"
runs="${2:-20}"
exe="$build/blockyard"
[ -x "$exe" ] || { echo "startup.sh: no $exe (build first)" >&2; exit 1; }
read -r -a extra <<<"${BLOCKYARD_START_ARGS:-}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# one run: prints "<wall ms> <first frame ms>"
run_once() {
  local data="$1" start end line
  start=$(date +%s%N)
  "$exe" --headless --frames 1 --data-dir "$data" "${extra[@]}" --log 2>"$tmp/log" >/dev/null
  end=$(date +%s%N)
  line=$(grep -o 'first frame done after [0-9]* ms' "$tmp/log" | grep -o '[0-9]*' || echo "?")
  echo "$(( (end - start) / 1000000 )) $line"
}

# median and max of one column of numbers
stats() {
  { grep -E '^[0-9]+(\.[0-9]+)?$' || true; } | sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "n/a"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %s ms, max %s ms", m, v[NR] }'
}

report() {  # name file
  echo "$1 ($runs runs): wall $(cut -d' ' -f1 "$2" | stats); first frame $(cut -d' ' -f2 "$2" | stats)"
}

"$exe" --headless --frames 1 --data-dir "$tmp/warmup" "${extra[@]}" >/dev/null 2>&1  # the page cache holds the program

: >"$tmp/fresh"
for i in $(seq "$runs"); do run_once "$tmp/fresh-$i" >>"$tmp/fresh"; done
report "fresh data dir" "$tmp/fresh"

: >"$tmp/warm"
"$exe" --headless --frames 1 --data-dir "$tmp/data" "${extra[@]}" >/dev/null 2>&1
for i in $(seq "$runs"); do run_once "$tmp/data" >>"$tmp/warm"; done
report "warm data dir " "$tmp/warm"
