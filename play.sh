#!/usr/bin/env bash
# Builds Glam Stream and opens the game in a window. Extra arguments go to the game
# (for example ./play.sh --dev). Without a display it says how to watch it play itself.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake --preset default -DGS_BUILD_TESTS=OFF -DGS_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default -j "$(nproc)" --target glamstream
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found. To let the game play itself headless and take screenshots, run:" \
       "./build/glamstream --headless --autoplay --seconds 60 --screenshot 4 start.png --screenshot 20 play.png --screenshot 45 end.png"
  exit 1
fi
exec ./build/glamstream "$@"
