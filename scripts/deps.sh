#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are installed: installs them with apt-get when run
# as root, otherwise prints the exact command to run and stops.
# usage: scripts/deps.sh play|test
set -euo pipefail
mode=${1:-play}
build=(cmake ninja-build g++ pkg-config libsdl2-dev libepoxy-dev libegl-dev libgl-dev libgles-dev
       libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core libgl1-mesa-dri libegl-mesa0)
case "$mode" in
  play) want=("${build[@]}") ;;
  test) want=("${build[@]}" libgtest-dev libgmock-dev libbenchmark-dev emscripten nodejs npm
             chromium clang-14 libclang-rt-14-dev) ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
# Node.js, npm and Chromium may come from outside Debian (NodeSource's nodejs carries its own npm
# and conflicts with Debian's): a command already on PATH is taken as it is.
declare -A command_of=([nodejs]=node [npm]=npm [chromium]=chromium)
missing=()
for p in "${want[@]}"; do
  if [[ -n ${command_of[$p]:-} ]] && command -v "${command_of[$p]}" >/dev/null; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
