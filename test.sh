#!/usr/bin/env bash
# Builds Blockyard and runs every test: unit tests, headless scenarios and the real-window test,
# first in a Release build, then again with AddressSanitizer + UBSan; then checks that every
# source is formatted with .clang-format. Exit status 0 only when everything passed.
set -uo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh || { echo "test.sh: could not install the build dependencies"; exit 1; }

JOBS="$(nproc 2>/dev/null || echo 2)"
# The longest tests (the kill test's games, the real-window tours) mostly wait on child processes
# and on real time, so three tests per core keep the cores busy; the ones that need the CPU share it.
TEST_JOBS=$((JOBS * 3))
# Unity builds: a dozen sources to one compiler run, so the headers are parsed far fewer times
# (about half the build time of either build)
UNITY=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
run_suite() {  # name builddir cmake-args...
  local name="$1" dir="$2"
  shift 2
  echo "== $name: configure and build"
  if ! cmake -S . -B "$dir" "$@" >/dev/null; then
    echo "== $name: configure FAILED"
    status=1
    return
  fi
  if ! cmake --build "$dir" -j"$JOBS"; then
    echo "== $name: build FAILED"
    status=1
    return
  fi
  echo "== $name: tests"
  local log="$dir/ctest-summary.log"
  ctest --test-dir "$dir" -j"$TEST_JOBS" --output-on-failure --timeout 600 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  if [ "$rc" -ne 0 ]; then
    status=1
  fi
  SUMMARIES+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -1)")
}

SUMMARIES=()
run_suite "release" build -DCMAKE_BUILD_TYPE=Release "${UNITY[@]}"
# -O1 with line tables only: the usual sanitizer build, quicker to compile than -O2 -g
run_suite "asan+ubsan" build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DBLOCKYARD_SANITIZE=ON "${UNITY[@]}"

# Formatting is checked once, after the tests, so their results show even when a file differs.
echo "== format"
if ./tools/check-format.sh; then
  SUMMARIES+=("format: all files formatted")
else
  SUMMARIES+=("format: FAILED (files listed above)")
  status=1
fi

echo
echo "== summary"
for s in "${SUMMARIES[@]}"; do echo "$s"; done
if [ "$status" -eq 0 ]; then
  echo "ALL TESTS PASSED"
else
  echo "SOME TESTS FAILED"
fi
exit "$status"
