#!/usr/bin/env bash
# The figures to hold against each other before and after a change: the can-land search, one
# drag frame of the preview, storing the game (PuzzleBench), the heaviest frame of a clearing
# (ClearFrameBench), each the median of 5 repetitions, the heaviest frame of the first-game
# lesson's start (LessonStartBench, one run: its figures are already medians of five lessons,
# plus the first lesson of the process), and the cold start (startup.sh); with
# --long also ten minutes of autoplayed play (LongPlayBench, about 40 s). Every run is pinned to
# one core (BENCH_CORE, default 14; pick one nothing else runs on). The raw outputs are kept in
# the out dir (default: a new temporary folder), the medians are printed.
# Usage: bench/figures.sh [build dir] [out dir] [--long]
set -euo pipefail
long=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--long" ]; then long=1; else args+=("$arg"); fi
done
build="${args[0]:-build}"
out="${args[1]:-}"
core="${BENCH_CORE:-14}"
[ -n "$out" ] || out="$(mktemp -d)"
mkdir -p "$out"
for exe in "$build/bench/PuzzleBench" "$build/bench/ClearFrameBench" "$build/bench/LessonStartBench" \
  "$build/blockyard"; do
  [ -x "$exe" ] || { echo "figures.sh: no $exe (build Release first)" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "figures.sh: needs jq" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)

# one Google Benchmark binary: its console output in NAME.txt, its figures in NAME.json
gbench() {  # name [args...]
  local name="$1"
  shift
  taskset -c "$core" "$build/bench/$name" "$@" --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json >"$out/$name.txt" 2>&1
}

# a field of the median aggregate of a benchmark: json name field
median() {
  jq -r --arg n "$2" --arg f "$3" \
    '.benchmarks[] | select(.run_name == $n and .aggregate_name == "median") | .[$f]' "$1"
}

# a field of a single run: json name field
single() {
  jq -r --arg n "$2" --arg f "$3" '.benchmarks[] | select(.run_name == $n) | .[$f]' "$1" | head -1
}

gbench PuzzleBench "${reps[@]}"
gbench ClearFrameBench "${reps[@]}"
gbench LessonStartBench
taskset -c "$core" "$here/startup.sh" "$build" >"$out/startup.txt" 2>&1

p="$out/PuzzleBench.json"
c="$out/ClearFrameBench.json"
clear="BM_ClearingFrames/iterations:9"
echo "figures of $build on core $core (raw outputs in $out)"
printf '%-48s %.3f us\n' "can-land search (UpdateCanLandShapeData)" "$(median "$p" BM_UpdateCanLandShapeData real_time)"
printf '%-48s %.3f us\n' "one drag frame (UpdateShape)" "$(median "$p" BM_UpdateShapeDragFrame real_time)"
printf '%-48s %.3f ms\n' "storing the game" "$(median "$p" BM_SaveInGameData real_time)"
printf '%-48s %.3f ms\n' "heaviest clearing frame: game logic" "$(median "$c" "$clear" heaviest_logic_ms)"
printf '%-48s %.3f ms\n' "heaviest clearing frame: drawn at 540 x 960" "$(median "$c" "$clear" heaviest_draw_ms)"
ls="$out/LessonStartBench.json"
lesson="BM_FirstGameLesson/iterations:5"
printf '%-48s %.3f ms (first in the process %.3f ms); over 16.7 ms: %d\n' \
  "heaviest frame of the lesson's start (wall)" "$(single "$ls" "$lesson" start_max_wall_ms)" \
  "$(single "$ls" "$lesson" cold_start_max_wall_ms)" \
  "$(( $(single "$ls" "$lesson" start_over_16_7ms | cut -d. -f1) + $(single "$ls" "$lesson" cold_start_over_16_7ms | cut -d. -f1) ))"
sed 's/^/cold start, /' "$out/startup.txt"

if [ "$long" = 1 ]; then
  [ -x "$build/bench/LongPlayBench" ] || { echo "figures.sh: no $build/bench/LongPlayBench" >&2; exit 1; }
  gbench LongPlayBench
  l="$out/LongPlayBench.json"
  n="BM_TenMinutesOfPlay/iterations:1"
  f() { single "$l" "$n" "$1"; }
  printf 'ten minutes of play, frame (wall): median %.2f, p99 %.2f, p99.9 %.2f, max %.2f ms; over 16.7 ms: %d\n' \
    "$(f wall_median_ms)" "$(f wall_p99_ms)" "$(f wall_p999_ms)" "$(f wall_max_ms)" "$(f frames_over_16_7ms)"
  printf 'ten minutes of play, frame (cpu):  median %.2f, p99 %.2f, p99.9 %.2f, max %.2f ms; peak RSS %.0f MB\n' \
    "$(f cpu_median_ms)" "$(f cpu_p99_ms)" "$(f cpu_p999_ms)" "$(f cpu_max_ms)" "$(f peak_rss_mb)"
  printf 'ten minutes of play, events: %d clearings, %d booms, %d game overs, %d revives (%d coins, %d video), %d title trips, %d popups, %d ads\n' \
    "$(f clearings)" "$(f booms)" "$(f game_overs)" "$(f revives)" "$(f revives_coin)" "$(f revives_video)" \
    "$(f title_trips)" "$(f popups)" "$(( $(f interstitials) + $(f videos) ))"
fi
