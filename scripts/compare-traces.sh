#!/usr/bin/env bash
# Runs the same fixed-seed headless autoplay with two builds of the game (say one made by GCC and one
# by Clang, or a native and a WebAssembly one) and checks that both traces hold the same events, line
# for line: a run must not depend on the compiler's order of evaluation or its library.
# usage: scripts/compare-traces.sh [--seconds N] [--seed N] -- COMMAND_A [ARGS...] -- COMMAND_B [ARGS...]
# Each command is a game binary (or e.g. `node glamstream.js`); the run's own flags are added after it.
set -euo pipefail
seconds=300
seed=7
while [[ $# -gt 0 && $1 != -- ]]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "compare-traces: unknown option '$1' (see the usage at the top of $0)" >&2; exit 2 ;;
  esac
done
[[ ${1:-} == -- ]] || { echo "compare-traces: expected '--' before the first command" >&2; exit 2; }
shift
a=()
while [[ $# -gt 0 && $1 != -- ]]; do a+=("$1"); shift; done
[[ ${1:-} == -- ]] || { echo "compare-traces: expected '--' before the second command" >&2; exit 2; }
shift
b=("$@")
[[ ${#a[@]} -gt 0 && ${#b[@]} -gt 0 ]] || { echo "compare-traces: two commands are needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # NAME COMMAND...: one run in a data folder of its own
  local name=$1; shift
  mkdir -p "$work/$name"
  if ! GS_QUIET=1 "$@" --headless --autoplay --seconds "$seconds" --seed "$seed" \
       --data-dir "$work/$name/data" --trace "$work/$name/trace.jsonl" >"$work/$name/out.txt" 2>&1; then
    echo "compare-traces: the run of '$*' failed:" >&2
    tail -n 20 "$work/$name/out.txt" >&2
    exit 1
  fi
}
# The two runs are independent: side by side, on two cores they take the time of the slower one.
run a "${a[@]}" &
pid_a=$!
run b "${b[@]}" &
pid_b=$!
status=0
wait "$pid_a" || status=1
wait "$pid_b" || status=1
[[ $status -eq 0 ]] || exit 1
lines=$(wc -l < "$work/a/trace.jsonl")
if ! cmp -s "$work/a/trace.jsonl" "$work/b/trace.jsonl"; then
  echo "compare-traces: the traces of a ${seconds} s run with seed $seed differ" >&2
  echo "  < ${a[*]}" >&2
  echo "  > ${b[*]}" >&2
  diff "$work/a/trace.jsonl" "$work/b/trace.jsonl" | head -n 20 >&2 || true
  exit 1
fi
echo "compare-traces: the same $lines events from '${a[*]}' and '${b[*]}' (${seconds} s, seed $seed)"
