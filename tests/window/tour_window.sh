#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): a player's first visit in a real window, with real X input
# only. The splash, the daily reward (closed), the title, play (three pieces dragged with real
# mouse motion), the pause menu through Escape, home, and Escape on the title to quit. F12 takes
# the game's own screenshots on the way (they land in <data dir>/screenshots, numbered 1..6).
# Then a second start opens play again, so the test can check that the same board came back.
# With a fourth argument (a save where no piece fits once the single block lands in cell (0, 0))
# a third start ends a game the same way: the revive offer, giving up, the best-score
# celebration and the result (screenshots 7..9), then a new game from the result (10).
#   tour_window.sh <blockyard> <out dir> <save file> [<game-over save>]
set -euo pipefail
exe="$1"
out="$2"
save="$3"
overSave="${4:-}"
mkdir -p "$out/data"
"$exe" --data-dir "$out/data" --import-save "$save" --export-save "$out/imported.json" >/dev/null

# see drive_window.sh: SDL's X11 libraries are not leak-checked
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

wait_window() {
  win=""
  for _ in $(seq 1 200); do
    win="$(xdotool search --name '^Blockyard$' 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && return 0
    kill -0 "$1" 2>/dev/null || { echo "the game ended before its window appeared"; cat "$out/game.log"; exit 1; }
    sleep 0.1
  done
  echo "no Blockyard window"
  exit 1
}
shot() { xdotool key F12; sleep 0.4; }
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep "$3"; }
# drags with a real press, twelve motion steps and a release
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2
  for step in $(seq 1 12); do
    xdotool mousemove "$(($1 + ($3 - $1) * step / 12))" "$(($2 + ($4 - $2) * step / 12))"
    sleep 0.05
  done
  sleep 0.3; xdotool mouseup 1; sleep 1.2
}

# The 1080 x 1920 reference canvas is drawn at half size in the 540 x 960 window.
"$exe" --window 540x960 --data-dir "$out/data" --now 2026-12-24T10:00:00 --seed 1 --log \
       >"$out/game.log" 2>&1 &
pid=$!
wait_window "$pid"
sleep 1.6; shot                   # 1: the splash
sleep 3.0; shot                   # 2: the title under the daily reward
click 457 218 1.0                 # the daily popup's close button
shot                              # 3: the title
click 270 700 3.0                 # play; the play screen slides in
# tray slots rest at window x 90 / 270 / 450, y 758; a piece is held above the finger
drag 90 758 270 526               # the 2 x 2 square onto cells 4..5
drag 270 758 91 319               # the single block into cell (1, 1)
drag 450 758 448 681              # the bar of three into row 8
shot                              # 4: play
xdotool key Escape; sleep 1.0
shot                              # 5: the pause menu
click 270 555 3.0                 # home
shot                              # 6: back on the title
xdotool key Escape                # the back key on the title quits
if ! wait "$pid"; then
  echo "the game failed:"; cat "$out/game.log"; exit 1
fi
"$exe" --data-dir "$out/data" --export-save "$out/stored.json" >/dev/null

# the second start: splash, title, play on the stored game, then a clean stop for the dump
"$exe" --window 540x960 --data-dir "$out/data" --now 2026-12-24T10:05:00 --seed 2 \
       --dump-state "$out/resumed.json" >"$out/game2.log" 2>&1 &
pid=$!
wait_window "$pid"
sleep 5.0
click 270 700 3.0
kill -TERM "$pid"
if ! wait "$pid"; then
  echo "the second start failed:"; cat "$out/game2.log"; exit 1
fi

[ -n "$overSave" ] || exit 0
"$exe" --data-dir "$out/data" --import-save "$overSave" --export-save "$out/imported-over.json" >/dev/null
"$exe" --window 540x960 --data-dir "$out/data" --now 2026-12-24T10:10:00 --seed 3 \
       --dump-state "$out/over.json" >"$out/game3.log" 2>&1 &
pid=$!
wait_window "$pid"
sleep 5.0
click 270 700 3.0                 # play on the stored game
drag 90 758 40 268                # the single block into cell (0, 0): nothing fits any more
sleep 2.5; shot                   # 7: the revive offer
click 455 290 1.6                 # give up
shot                              # 8: the best-score celebration
sleep 5.0; shot                   # 9: the result, in best-score mode
click 270 614 3.0                 # a new game
shot                              # 10: the fresh board
kill -TERM "$pid"
if ! wait "$pid"; then
  echo "the third start failed:"; cat "$out/game3.log"; exit 1
fi
