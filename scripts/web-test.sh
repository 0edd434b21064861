#!/usr/bin/env bash
# Builds the browser page (Debian's emscripten, the `web` preset, into build-web/site) and plays it
# in Debian's headless Chromium on a phone-sized touch screen (tests/web/browser_test.mjs): the
# splash, a tap to start, palette taps, painting drags to the end of the stage, and a reload that
# keeps the level reached. Nothing is downloaded but the npm package in tests/web/package-lock.json.
# usage: scripts/web-test.sh [SCREENSHOT.png]     (default build-web/phone.png)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-$(nproc)}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs build-web/site "${1:-build-web/phone.png}"
