#!/usr/bin/env bash
# The soak: the optimised game autoplays headless for FRAMES frames (default 10^6, 1/60 s each)
# on a fresh data folder while its resident memory (VmRSS, and the peak VmHWM) is sampled and
# printed; then the sanitizer build autoplays for ASAN_SECONDS game seconds (default 10000) with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Fails when a run does not end
# cleanly, a sanitizer reports anything, or the resident memory of the second half of the run
# grows past the first half's by more than a quarter.
# usage: scripts/soak.sh [FRAMES [ASAN_SECONDS]]   (builds build/ and build-asan/ when missing)
#        scripts/soak.sh --ci                        the bounded version CI runs
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --ci ]]; then
  frames=120000
  asan_seconds=600
else
  frames=${1:-1000000}
  asan_seconds=${2:-10000}
fi
[[ -x build/glamstream ]] || { cmake --preset default >/dev/null; cmake --build --preset default --target glamstream; }
[[ -x build-asan/glamstream ]] || { cmake --preset asan >/dev/null; cmake --build --preset asan --target glamstream; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GS_QUIET=1

level_of() { sed -n 's/.*"level": *\([0-9-]*\).*/\1/p' "$1/Player.json" 2>/dev/null | head -1; }

seconds=$(awk -v f="$frames" 'BEGIN { printf "%.4f", f / 60 }')
echo "== soak: $frames frames ($seconds game seconds), optimised build"
mkdir -p "$work/data"
./build/glamstream --headless --autoplay --seconds "$seconds" --data-dir "$work/data" \
  >"$work/soak.log" 2>&1 &
pid=$!
samples="$work/samples"
: >"$samples"
start=$SECONDS
# About a hundred samples over the run (the optimised game plays some 3,000 frames a second).
interval=$(awk -v f="$frames" 'BEGIN { i = f / 300000; printf "%.2f", i < 0.1 ? 0.1 : i }')
printf '%8s %8s %10s %10s\n' "wall s" level "VmRSS MB" "VmHWM MB"
shown=-1
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status" 2>/dev/null || true)
  hwm=$(awk '/^VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status" 2>/dev/null || true)
  if [[ -n $rss ]]; then
    echo "$rss" >>"$samples"
    # Printed once every wall second (or every sample, for long runs).
    if (( SECONDS - start != shown )); then
      shown=$((SECONDS - start))
      printf '%8d %8s %10s %10s\n' "$shown" "$(level_of "$work/data")" "$rss" "$hwm"
    fi
  fi
  sleep "$interval"
done
status=0
wait "$pid" || status=$?
echo "optimised run: exit $status after $((SECONDS - start)) s, level $(level_of "$work/data")"
[[ $status -eq 0 ]] || { tail -20 "$work/soak.log"; exit 1; }
# The resident memory must be flat: the largest sample of the second half against the largest of
# the second quarter (the first quarter is the start-up).
read -r first second < <(awk '{ v[NR] = $1 } END {
  q = int(NR / 4); h = int(NR / 2); a = 0; b = 0
  for (i = q + 1; i <= h; i++) if (v[i] > a) a = v[i]
  for (i = h + 1; i <= NR; i++) if (v[i] > b) b = v[i]
  print a, b }' "$samples")
echo "resident memory: second quarter peak ${first} MB, second half peak ${second} MB," \
  "peak $(sort -n "$samples" | tail -1) MB over $(wc -l <"$samples") samples"
if (( second * 4 > first * 5 + 4 * 16 )); then
  echo "resident memory grew during the soak" >&2
  exit 1
fi

echo "== soak: $asan_seconds game seconds, sanitizer build"
mkdir -p "$work/asan-data"
start=$SECONDS
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./build-asan/glamstream --headless --autoplay --seconds "$asan_seconds" \
  --data-dir "$work/asan-data" >"$work/asan.log" 2>&1 || status=$?
echo "sanitizer run: exit $status after $((SECONDS - start)) s, level $(level_of "$work/asan-data")"
if [[ $status -ne 0 ]] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/asan.log"; then
  grep -E -A20 'ERROR:|runtime error:' "$work/asan.log" | head -40
  exit 1
fi
echo "== soak passed"
