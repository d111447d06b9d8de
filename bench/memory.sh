#!/usr/bin/env bash
# Peak memory (maximum resident set size) of a whole run of the game: headless, three pieces
# dragged and one turned by a script in play (the toy pictures drawn meanwhile), a screenshot at
# the end; then the same in a window.
# Usage: bench/memory.sh [build dir]
set -euo pipefail
build="${1:-build}"
exe="$build/blockyard"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/play.txt" <<'SCRIPT'
drag-shape 0 0 0
tap-shape 1
drag-shape 1 4 4
drag-shape 2 0 6
wait 1
SCRIPT
/usr/bin/time -f "%M" -o "$tmp/peak" "$exe" --headless --scene play --data-dir "$tmp/data" --script "$tmp/play.txt" \
  --seconds 10 --screenshot "$tmp/shot.png" >/dev/null
echo "headless peak RSS: $(( $(cat "$tmp/peak") / 1024 )) MB ($(cat "$tmp/peak") KB)"

# The same in a real window (under Xvfb when there is no display), for 5 seconds.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" /usr/bin/time -f "%M" -o "$tmp/peakw" \
    "$exe" --scene play --data-dir "$tmp/data" --script "$tmp/play.txt" --seconds 5 >/dev/null 2>&1 || true
  echo "windowed peak RSS: $(( $(cat "$tmp/peakw") / 1024 )) MB ($(cat "$tmp/peakw") KB)"
fi
