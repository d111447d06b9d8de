#!/usr/bin/env bash
# Peak memory (maximum resident set size) of a whole showcase run: headless, a scripted drag
# and popup, a screenshot at the end. Usage: bench/showcase_memory.sh [build dir]
set -euo pipefail
build="${1:-build}"
exe="$build/blockyard"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/play.txt" <<'SCRIPT'
drag 540 1600 400 820 0.3
wait 0.5
press PopupButton
wait 1
back
wait 1
SCRIPT
/usr/bin/time -f "%M" -o "$tmp/peak" "$exe" --headless --data-dir "$tmp/data" --script "$tmp/play.txt" \
  --seconds 10 --screenshot "$tmp/shot.png" >/dev/null
echo "showcase peak RSS: $(( $(cat "$tmp/peak") / 1024 )) MB ($(cat "$tmp/peak") KB)"

# The same in a real window (under Xvfb when there is no display), for 5 seconds.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" /usr/bin/time -f "%M" -o "$tmp/peakw" \
    "$exe" --data-dir "$tmp/data" --script "$tmp/play.txt" --seconds 5 >/dev/null 2>&1 || true
  echo "windowed showcase peak RSS: $(( $(cat "$tmp/peakw") / 1024 )) MB ($(cat "$tmp/peakw") KB)"
fi
