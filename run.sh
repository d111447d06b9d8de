#!/usr/bin/env bash
# Builds Blockyard (Release) and starts it. Arguments go to the game, e.g. ./run.sh --seed 7
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

JOBS="$(nproc 2>/dev/null || echo 2)"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build -j"$JOBS" --target blockyard
exec ./build/blockyard "$@"
