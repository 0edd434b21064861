#!/usr/bin/env bash
# One picture per level at its finished look: for each level of resources/levels/LevelList.json
# the bot plays that level from a record that starts there (tutorial scenes already played), and
# a second run takes the picture when the show is won. The program runs beside a fresh copy of
# resources/ (it reads the resources found beside it), so the sheet shows the levels as edited.
# usage: scripts/contact-sheet.sh [OUTDIR] [BINARY]
#        (default OUTDIR contact-sheet/, BINARY build/glamstream; pictures OUTDIR/LevelNN.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-contact-sheet}
bin=${2:-build/glamstream}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/install"
cp -r resources "$work/install/resources"
ln -s "$(realpath "$bin")" "$work/install/glamstream"
bin="$work/install/glamstream"
count=$(python3 -c 'import json; print(len(json.load(open("resources/levels/LevelList.json"))["levels"]))')
tutorials=$(python3 -c '
import json
scenes = json.load(open("resources/SceneData.json"))["Scenes"]
print(json.dumps([s for s in scenes if s.get("SceneType") == 1]))')
for ((n = 1; n <= count; ++n)); do
  data="$work/level$n"
  record() {
    rm -rf "$data" && mkdir -p "$data"
    printf '{"gameData":{"level":%d,"reviewPromptRequested":true,"playedTutorialScenes":%s}}\n' \
      "$n" "$tutorials" >"$data/Player.json"
  }
  record
  "$bin" --headless --autoplay --seconds 90 --data-dir "$data" --trace "$work/t$n.jsonl" >/dev/null
  won=$(python3 -c '
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("event") == "analytics" and e.get("name") == "mission_complete":
        print(round(e["t"] + 0.6, 2)); break' "$work/t$n.jsonl")
  if [[ -z $won ]]; then
    echo "level $n: the bot did not win within 90 s" >&2
    continue
  fi
  record
  name=$(printf 'Level%02d.png' "$n")
  "$bin" --headless --autoplay --seconds "$(python3 -c "print($won + 0.5)")" --data-dir "$data" \
    --screenshot "$won" "$out/$name" >/dev/null
  echo "$out/$name (won at ${won} s)"
done
