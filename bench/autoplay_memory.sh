#!/usr/bin/env bash
# Peak memory (the process's high-water resident set, VmHWM) of a whole autoplayed game run
# headless: from start-up until the bot, at the first game's result popup, starts a new game.
# Usage: bench/autoplay_memory.sh [build dir] [seed]
set -euo pipefail
build="${1:-build}"
seed="${2:-3}"
exe="$build/blockyard"
tmp="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
"$exe" --headless --autoplay --seed "$seed" --log --scene play --data-dir "$tmp/data" --seconds 36000 \
  >/dev/null 2>"$tmp/log" &
pid=$!
peak=""
while kill -0 "$pid" 2>/dev/null; do
  # read the high-water mark while the process still runs, right when the first game is over
  if grep -q "(new game)" "$tmp/log"; then
    peak="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
    break
  fi
  sleep 0.05
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
if [ -z "$peak" ]; then
  echo "the autoplayed game did not reach its result popup" >&2
  exit 1
fi
placements="$(grep -c '^autoplay: place' "$tmp/log" || true)"
echo "autoplayed game (seed $seed, $placements placements) headless peak RSS: $(( peak / 1024 )) MB ($peak KB)"
