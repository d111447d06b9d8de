#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): starts the game in a real window, drives it with real X
# input, then asks it to end so it writes its state dump and screenshot.
#   drive_window.sh <blockyard> <out dir>
set -euo pipefail
exe="$1"
out="$2"
mkdir -p "$out/data"

# SDL loads the X11 libraries at run time and unloads them at exit, so an ASan build cannot
# attribute what they keep to a library (nor suppress it); our own code is leak-checked by every
# headless test of the same build.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
"$exe" --window 540x960 --data-dir "$out/data" --dump-state "$out/state.json" \
       --screenshot "$out/shot.png" --seed 1 >"$out/game.log" 2>&1 &
pid=$!

win=""
for _ in $(seq 1 200); do
  win="$(xdotool search --name '^Blockyard$' 2>/dev/null | head -1 || true)"
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window appeared"; cat "$out/game.log"; exit 1; }
  sleep 0.1
done
[ -n "$win" ] || { echo "no Blockyard window"; kill "$pid"; exit 1; }
sleep 1.0  # let the first frames settle

# Layout: the 1080 x 1920 reference canvas is drawn at half size in a 540 x 960 window.
# Block home (540, 1600) -> (270, 800). Cell (3, 4) centre (396, 812) -> (198, 406).
xdotool mousemove 270 800
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  x=$((270 - (270 - 198) * step / 10))
  y=$((800 - (800 - 406) * step / 10))
  xdotool mousemove "$x" "$y"
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 0.8

# The popup button (540, 1760) -> (270, 880); Escape is the back key and closes the popup.
xdotool mousemove 270 880
sleep 0.2
xdotool click 1
sleep 1.2
xdotool key Escape
sleep 1.2

kill -TERM "$pid"
if ! wait "$pid"; then
  echo "the game failed:"
  cat "$out/game.log"
  exit 1
fi
