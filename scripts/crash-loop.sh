#!/usr/bin/env bash
# The long crash loop: builds the optimised game and its app tests, then kills an autoplaying
# game KILLS times (default 1000) on one data folder, many of them inside saves, checking the
# player record and the stored settings after each kill (tests/app/crash_loop_test.cpp).
# usage: scripts/crash-loop.sh [KILLS [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-$RANDOM}
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target glamstream test_app
echo "crash loop: $kills kills, seed $seed"
GS_QUIET=1 GS_CRASH_LOOP_KILLS=$kills GS_CRASH_LOOP_SEED=$seed \
  ./build/test_app --gtest_filter='CrashLoop.*'
