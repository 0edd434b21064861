#!/usr/bin/env python3
"""What each step of the scene builds in a headless autoplay costs, in instructions.

Headless, a scene build takes one step a frame, so its longest step is its longest level-change
frame. Instruction counts do not depend on how fast or busy the machine is, which makes them the
figure to compare two builds by. The game runs under callgrind counting only inside build steps,
with a count written out at the end of each frame's slice of the build (headless, one step).

usage: scripts/build-step-costs.py [--seconds N] [--top N] [--over M] GAME_BINARY
  prints the steps' total, their distribution, how many cost more than M million instructions
  (default 60) and the TOP (default 15) dearest with the function that did most of each.
Needs valgrind (callgrind_annotate comes with it). Takes a few minutes for 300 s.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

STEP = "gs::SceneManager::RunBuildStep*"
SLICE = "gs::SceneManager::RunBuildSlice*"  # headless, a frame's slice is one step
# Frames that every step runs inside, skipped when naming what a step spent its work on.
FRAME = ("SceneManager::", "BuildLevel(", "Engine::RunFrame", "FrameLoop", "???:main ",
         "???:Run(std", "below main", "ld-linux", "libc-start", "libc_start", "PROGRAM")


def run(game, seconds, where):
    data = os.path.join(where, "data")
    os.makedirs(data)
    cmd = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--toggle-collect={STEP}",
           f"--dump-after={SLICE}", f"--callgrind-out-file={where}/cg.out", game, "--headless",
           "--autoplay", "--seconds", str(seconds), "--data-dir", data]
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def totals(where):
    files = sorted(glob.glob(f"{where}/cg.out.*"), key=lambda f: int(f.rsplit(".", 1)[1]))
    out = []
    for name in files:
        with open(name) as f:
            for line in f:
                if line.startswith("summary:"):
                    out.append(int(line.split()[1]))
                    break
    return out, files


def main_work(name):
    """The costliest function of a dump, past the frames around every step."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", name], capture_output=True,
                          text=True).stdout
    seen = False
    for line in text.splitlines():
        if "file:function" in line:
            seen = True
            continue
        if not seen or line.startswith("--") or not line.strip() or any(f in line for f in FRAME):
            continue
        # A recursive function's inclusive count holds its own calls again: past 100 %.
        share = line.split("(", 1)[1].split("%", 1)[0] if "(" in line else "0"
        if float(share) > 100.0:
            continue
        return line.split("???:")[-1].split("(")[0].strip()[:70]
    return "?"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--seconds", type=float, default=300)
    p.add_argument("--top", type=int, default=15)
    p.add_argument("--over", type=float, default=60, help="millions of instructions")
    p.add_argument("game")
    a = p.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("build-step-costs: valgrind is not installed (apt-get install valgrind)")
    if not os.access(a.game, os.X_OK):
        sys.exit(f"build-step-costs: '{a.game}' is not a program that can be run")
    with tempfile.TemporaryDirectory() as work:
        if run(a.game, a.seconds, work) != 0:
            sys.exit("build-step-costs: the run under callgrind failed")
        steps, files = totals(work)
        if not steps:
            sys.exit("build-step-costs: the run took no build step")
        ordered = sorted(steps)
        pick = lambda q: ordered[min(len(ordered) - 1, int(q * len(ordered)))] / 1e6
        over = sum(1 for s in steps if s > a.over * 1e6)
        print(f"{len(steps)} build steps in {a.seconds:g} s: {sum(steps) / 1e9:.2f} G instructions;"
              f" median {pick(0.5):.1f} M, p90 {pick(0.9):.1f} M, longest {ordered[-1] / 1e6:.1f} M;"
              f" {over} over {a.over:g} M")
        for i in sorted(range(len(steps)), key=lambda i: -steps[i])[: a.top]:
            print(f"  step {i:4d}  {steps[i] / 1e6:7.1f} M  {main_work(files[i])}")


if __name__ == "__main__":
    main()
