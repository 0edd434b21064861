#!/usr/bin/env bash
# Builds Glam Stream and runs every test: the optimised build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, the content check (glamstream --check-content)
# and the browser-toolchain compile check.
# usage: ./test.sh            everything (what CI runs)
#        ./test.sh --quick    the optimised build's tests only
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)
export GS_QUIET=1

echo "== optimised build and tests"
cmake --preset default -DGS_BUILD_TESTS=ON -DGS_BUILD_BENCH=ON >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
echo "== content check"
build/glamstream --check-content
[[ ${1:-} == --quick ]] && exit 0

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "== browser toolchain compile check"
scripts/check-web.sh
echo "== all tests passed"
