#!/usr/bin/env bash
# Compiles every source outside the desktop backend and the tests with Debian's emscripten, so
# the browser build stays one backend away. Syntax and semantic checks only (no linking).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
for d in glm nlohmann; do ln -s "/usr/include/$d" "$shim/$d"; done
mkdir -p "$shim/stb" && cp /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
  /usr/include/stb/stb_image.h "$shim/stb/" 2>/dev/null || true
mapfile -t sources < <(find platform framework game content app -name '*.cpp' \
  -not -path 'platform/backend/sdl/*' -not -name 'offscreen*.cpp' | sort)
echo "em++ check of ${#sources[@]} sources"
flags=(-std=c++20 -fsyntax-only -fexceptions -Wall -Wextra -Werror
       -Wno-deprecated-experimental-coroutine -I. -isystem "$shim" -isystem "$shim/stb"
       -DGS_SOURCE_RESOURCES=\"resources\")
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c 'em++ "$@" {} || { echo "FAILED: {}"; exit 255; }' _ "${flags[@]}"
echo "em++ check passed"
