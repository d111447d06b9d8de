#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): starts the game in a real window on a prepared save, drags
# the piece of tray slot 0 onto the board with real X input, then asks the game to end so that it
# stores the game and writes its state dump and screenshot.
#   drive_window.sh <blockyard> <out dir> <save file>
set -euo pipefail
exe="$1"
out="$2"
save="$3"
mkdir -p "$out/data"

"$exe" --data-dir "$out/data" --import-save "$save" --export-save "$out/imported.json" >/dev/null

# SDL loads the X11 libraries at run time and unloads them at exit, so an ASan build cannot
# attribute what they keep to a library (nor suppress it); our own code is leak-checked by every
# headless test of the same build.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
"$exe" --scene play --window 540x960 --data-dir "$out/data" --dump-state "$out/state.json" \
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
sleep 1.5  # the tray slides in

# The 1080 x 1920 reference canvas is drawn at half size in the 540 x 960 window.
# Tray slot 0 rests at canvas (-360, -555) -> window (90, 758). The 2 x 2 piece held above the
# finger (212 canvas units) must centre on board cells (4..5, 4..5), canvas (0, 120) -> window
# (270, 420): the finger goes to (270, 526).
xdotool mousemove 90 758
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in $(seq 1 12); do
  x=$((90 + (270 - 90) * step / 12))
  y=$((758 + (526 - 758) * step / 12))
  xdotool mousemove "$x" "$y"
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 1.0

kill -TERM "$pid"
if ! wait "$pid"; then
  echo "the game failed:"
  cat "$out/game.log"
  exit 1
fi
"$exe" --data-dir "$out/data" --export-save "$out/stored.json" >/dev/null
