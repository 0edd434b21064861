#!/usr/bin/env bash
# Compiles every source outside the desktop backend and the tests with Debian's emscripten, so
# the browser build stays one backend away. Syntax and semantic checks only (no linking).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
# Only these host headers are visible to the browser compiler (never the host's libc or C++ library).
for d in glm nlohmann stb; do ln -s "/usr/include/$d" "$shim/$d"; done
mapfile -t sources < <(find platform framework game content app -name '*.cpp' \
  -not -path 'platform/backend/sdl/*' -not -path 'platform/audio/sdl/*' -not -name 'offscreen*.cpp' | sort)
echo "em++ check of ${#sources[@]} sources"
flags=(-std=c++20 -fsyntax-only -fexceptions -Wall -Wextra -Werror
       -Wno-deprecated-experimental-coroutine -I. -isystem "$shim" -isystem "$shim/stb"
       -DGS_SOURCE_RESOURCES=\"resources\")
failed="$shim/failed"
: > "$failed"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'em++ "$@" {} 2>&1 || echo {} >> "'"$failed"'"' _ "${flags[@]}"
if [[ -s $failed ]]; then
  echo "em++ check failed for:"; sed 's/^/  /' "$failed"
  exit 1
fi
echo "em++ check passed"
