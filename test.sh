#!/usr/bin/env bash
# Builds Glam Stream and runs every test: the optimised build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer (clang, whose build also makes the fuzz targets),
# the content check (glamstream --check-content), a fixed-seed run traced the same by the GCC, the
# Clang and the WebAssembly builds, the fuzz targets for a bounded time, a bounded
# soak, and the browser build played in headless Chromium.
# usage: ./test.sh            everything (what CI runs)
#        ./test.sh --quick    the optimised build's tests only
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)
export GS_QUIET=1
# Each stage's header says when it started and how far into the run that is.
stage() {
  printf '== %s  [%s, %d:%02d in]\n' "$1" "$(date -u +%H:%M:%S)" $((SECONDS / 60)) $((SECONDS % 60))
}

stage "optimised build and tests"
cmake --preset default -DGS_BUILD_TESTS=ON -DGS_BUILD_BENCH=ON >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
stage "content check"
build/glamstream --check-content
[[ ${1:-} == --quick ]] && exit 0

stage "sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The crash loop plays far slower under the sanitizers; the optimised build runs the full one.
# The software renderer starts a drawing thread per core; with four or more, clang 14's leak
# check at exit can trip over their thread-local storage and fail a run that leaked nothing, so
# the tests' small pictures are drawn with two.
GS_CRASH_LOOP_KILLS=12 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LP_NUM_THREADS=2 \
  ctest --preset asan -j "$jobs"

stage "the same run from GCC and from Clang, beside the bounded soak"
# The optimised build is GCC's, the sanitizer build Clang's: a fixed-seed run must trace the same.
# Both checks play one game at a time, so they run side by side; each one's output is shown
# whole once both have ended.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
scripts/compare-traces.sh --seconds 300 -- build/glamstream -- build-asan/glamstream \
  >"$logs/traces" 2>&1 &
traces=$!
scripts/soak.sh --ci >"$logs/soak" 2>&1 &
soak=$!
traces_status=0
soak_status=0
wait "$traces" || traces_status=$?
wait "$soak" || soak_status=$?
cat "$logs/traces" "$logs/soak"
[[ $traces_status -eq 0 && $soak_status -eq 0 ]] || exit 1

stage "fuzzing (bounded)"
# A finding fails the run at the end, after the browser check has had its say.
fuzz_failed=0
scripts/fuzz.sh 30 || fuzz_failed=1

stage "browser build, played in headless Chromium"
scripts/web-test.sh
stage "the same run in WebAssembly under Node"
NODE_PATH=/usr/share/nodejs cmake --build --preset web --target glamstream-node -j "$jobs"
scripts/compare-traces.sh --seconds 300 -- build/glamstream -- \
  node --no-experimental-fetch build-web/glamstream-node.js
if [[ $fuzz_failed -ne 0 ]]; then
  stage "fuzzing found faults (see above)"
  exit 1
fi
stage "all tests passed"
