#!/usr/bin/env bash
# Runs the libFuzzer targets of the sanitizer build (build-asan/fuzz/fuzz_*) over their seed
# corpora in fuzz/corpus/<target>/, side by side, each for a bounded time under AddressSanitizer +
# UndefinedBehaviorSanitizer + LeakSanitizer. Prints the executions of each target; a crash, a
# hang (10 s for one input), a leak or a stack overflow fails it, and its input is kept under
# build-asan/fuzz-findings/.
# usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default: 40 seconds each, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
shift || true
build=${GS_FUZZ_BUILD:-build-asan}
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x \
    -printf '%f\n' 2>/dev/null | sed 's/^fuzz_//' | sort)
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets in $build/fuzz (build the asan preset)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"

run_one() {
  local name=$1 dir="$work/$1" dict=fuzz/json.dict
  [[ $name == input_script ]] && dict=fuzz/script.dict
  mkdir -p "$dir/corpus"
  # New inputs go to the scratch corpus; the seeds in the repository are only read.
  # TMPDIR: a target's scratch folder goes away with this script's, even after a crash.
  if TMPDIR="$dir" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -dict="$dict" -print_final_stats=1 -artifact_prefix="$dir/" \
      "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1; then
    echo ok >"$dir/status"
  else
    echo failed >"$dir/status"
  fi
}

jobs=$(nproc)
for name in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_one "$name" &
done
wait

failed=0
for name in "${targets[@]}"; do
  dir="$work/$name"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  printf '%-20s %10s executions in %s s: %s\n' "$name" "${runs:-?}" "$seconds" "$(cat "$dir/status")"
  if [[ $(cat "$dir/status") != ok ]]; then
    failed=1
    mkdir -p "$findings/$name"
    cp "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* "$findings/$name/" 2>/dev/null || true
    grep -E 'ERROR|SUMMARY|==[0-9]+==|#[0-9]+ 0x|terminate called|what\(\)|runtime error' \
      "$dir/log" | head -40 | sed 's/^/    /'
    echo "    inputs kept in $findings/$name/"
  fi
done
exit $failed
