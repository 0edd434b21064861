#!/usr/bin/env python3
"""Plays the painting stages of Glam Stream in a real window with xdotool, the way a person with a
mouse would: taps to start, taps the colours the order card names (tapping again when the brush
was still busy), then scrubs over the marked area with zig-zag strokes in every direction at hand
speed, aiming the brush tip, lifting between strokes. It reads the game's trace to know what the
screen shows, as a person reads the screen, and prints how long each stage took to play.

usage: DISPLAY=:99 scripts/handplay.py GAME DATA_DIR TRACE LEVELS [GAME OPTIONS...]
  plays LEVELS levels from the level stored in DATA_DIR/Player.json (painting-only levels: the
  lens and spray stages are left alone). Needs xdotool and a display (Xvfb :99 will do).
  AREAS=trace.jsonl reuses the marked areas read off an earlier autoplay trace."""
import json, math, os, random, subprocess, sys, time

game, datadir, trace, levels = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
resources = os.path.join(os.path.dirname(game), "resources")
# Where each marked area shows on a 540 x 960 screen (x0, y0, x1, y1, y up), as a person sees
# the dashed line; read off the autoplay bot's trace.
AREAS = {}
areas_trace = os.environ.get("AREAS") or os.path.join(datadir, "areas.jsonl")
if not os.environ.get("AREAS"):
    # Where the areas lie is read once off a headless autoplay of all the levels.
    import tempfile
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([game, "--headless", "--autoplay", "--seconds", "600", "--data-dir", scratch,
                        "--trace", areas_trace], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for line in open(areas_trace):
    e = json.loads(line)
    if e.get("event") == "bot" and e.get("do") == "paint" and "rect" in e:
        AREAS[e["what"]] = e["rect"]
def paint_line(level_no, index):
    names = json.load(open(os.path.join(resources, "levels", "LevelList.json")))["levels"]
    asset = json.load(open(os.path.join(resources, names[(level_no - 1) % len(names)] + ".json")))
    return asset["stages"][index].get("paintLine")
W, H = 540, 960
env = dict(os.environ, DISPLAY=os.environ.get("DISPLAY", ":99"))
rng = random.Random(int(os.environ.get("SEED", "3")))

def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True)

proc = subprocess.Popen([game, "--data-dir", datadir, "--trace", trace, "--size", f"{W}x{H}", *sys.argv[5:]],
                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
import atexit
atexit.register(proc.kill)
win = subprocess.run(["xdotool", "search", "--sync", "--pid", str(proc.pid)], env=env,
                     capture_output=True, text=True).stdout.split()[-1]
xdo("windowmove", win, 0, 0)
time.sleep(0.3)

events = []
pos = 0
def poll():
    global pos
    try:
        with open(trace) as f:
            f.seek(pos)
            for line in f:
                if not line.endswith("\n"):
                    break
                pos += len(line)
                try:
                    events.append(json.loads(line))
                except json.JSONDecodeError:
                    pass
    except FileNotFoundError:
        pass

def wait_for(pred, timeout=60, since=None):
    end = time.time() + timeout
    seen = len(events) if since is None else since
    while time.time() < end:
        poll()
        for e in events[seen:]:
            if pred(e):
                return e
        seen = len(events)
        time.sleep(0.02)
    return None

def move(x, y):  # y up from the bottom, as the game's screen
    xdo("mousemove", "--window", win, int(x), int(H - y))

def tap(x, y):
    move(x, y); time.sleep(0.05); xdo("mousedown", 1); time.sleep(0.08); xdo("mouseup", 1)

def stroke(points, speed=650):
    move(*points[0]); xdo("mousedown", 1)
    for a, b in zip(points, points[1:]):
        d = math.dist(a, b); n = max(1, int(d / 12))
        for i in range(1, n + 1):
            move(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
            time.sleep(d / speed / n)
    xdo("mouseup", 1); time.sleep(rng.uniform(0.1, 0.3))

def scrub(rect, finished, offset=0.0, limit=25, passes=[0], spacing=20):
    """One pass of strokes over RECT (x0, y0, x1, y1): a zig-zag across it in the next of four
    directions (across, down, and both diagonals), the legs a brush's width apart, lifting at the
    end, as a person scrubs over a dashed shape."""
    x0, y0, x1, y1 = max(rect[0], 15), max(rect[1], 15), min(rect[2], W - 15), min(rect[3], H - 15)
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    angle = (passes[0] % 4) * math.pi / 4 + rng.uniform(-0.15, 0.15)
    passes[0] += 1
    ux, uy = math.cos(angle), math.sin(angle)  # along a leg
    vx, vy = -uy, ux                           # from leg to leg
    reach = math.hypot(hw, hh)
    pts, k = [], 0
    s = -reach
    while s <= reach and not finished():
        # the leg's ends where the line at offset s leaves the rectangle (roughly)
        a = math.sqrt(max(reach * reach - s * s, 0)) * 0.9
        for t in ((-a, a) if k % 2 == 0 else (a, -a)):
            px = cx + vx * s + ux * t + rng.uniform(-8, 8)
            py = cy + vy * s + uy * t + rng.uniform(-8, 8)
            px, py = min(max(px, x0), x1), min(max(py, y0), y1)
            pts.append((px, py - offset))
        s += rng.uniform(0.8, 1.2) * spacing
        k += 1
    if len(pts) >= 2:
        stroke(pts, speed=rng.uniform(450, 800))

PALETTE = {"Red": (98, 500), "Yellow": (185, 500), "Orange": (270, 500), "Blue": (355, 500),
           "Green": (440, 500), "Pink": (130, 440), "Purple": (222, 440), "White": (313, 440),
           "Black": (405, 440)}

results = []
def finished_stage(index):
    return lambda: poll() or any(e.get("event") == "stage" and e.get("phase") == "finish" and
                       e.get("index") == index for e in events[mark:])

for level in range(levels):
    loaded = wait_for(lambda e: e.get("event") == "state" and e.get("state") == "Loaded", 90)
    if not loaded:
        print("no level loaded"); break
    since = events.index(loaded)
    time.sleep(0.8)
    tap(200, 300)  # tap to start, away from the side buttons
    while True:
        e = wait_for(lambda e: (e.get("event") == "stage" and e.get("phase") == "start") or
                     (e.get("event") == "state" and e.get("state") == "Ended"), 60, since=since)
        if not e or e.get("event") == "state":
            break
        mark = events.index(e)
        since = mark + 1
        t0 = time.time()
        kind, index = e["type"], e["index"]
        done = finished_stage(index)
        if kind in ("PaintFace", "PaintBody"):
            order = wait_for(lambda e: e.get("event") == "ui" and e.get("widget") == "orderText", 10, since=mark)
            time.sleep(1.2)  # the camera turns to the palette and the card comes up
            names = order["text"].replace("PICK:", "").strip().split(",") if order else []
            for n in names:
                # A person taps, watches the brush, and taps again if nothing happened (the
                # brush was still busy with the last colour).
                for attempt in range(6):
                    tap(*PALETTE[n.strip()])
                    got = wait_for(lambda x: x.get("event") == "action", 1.2)
                    if got:
                        break
                time.sleep(1.0)  # the brush wiggles in the colour, then is free again
            time.sleep(1.3)  # the camera turns to the character
            line = paint_line(loaded["levelNo"], index)
            area = AREAS.get(line, (60, 250, 480, 600))
            # A person aims the brush tip, which paints a finger's width above the finger; a
            # pair of areas (two cheeks, two eyelids) is scrubbed one side, then the other.
            parts = [area]
            if line in ("FaceLine_Blush", "FaceLine_Eyeshadow"):
                x0, y0, x1, y1 = area
                w = x1 - x0
                parts = [(x0 + 0.13 * w, y0, x0 + 0.37 * w, y1), (x1 - 0.37 * w, y0, x1 - 0.13 * w, y1)]
            while not done() and time.time() - t0 < 40:
                for p in parts:
                    # legs about a brush's width apart: the body brush is the big one
                    scrub(p, done, offset=0.055 * H, spacing=45 if kind == "PaintBody" or "Full" in line else 20)
        else:
            # Lenses and spray are not played here.
            wait_for(lambda e: e.get("event") == "stage" and e.get("phase") == "finish", 60)
        poll()
        fin = next((x for x in events[mark:] if x.get("event") == "stage" and x.get("phase") == "finish" and x.get("index") == index), None)
        level_no = loaded.get("levelNo")
        if fin:
            print(f"level {level_no} stage {index} {kind}: {fin['t'] - e['t']:.1f} s of play (grade {fin['grade']})", flush=True)
        else:
            print(f"level {level_no} stage {index} {kind}: NOT FINISHED", flush=True)
    # The end panel: a person waits for Next and presses it, and presses again if nothing
    # happened (the panel was still counting up).
    ended = len(events)
    time.sleep(4.0)
    for attempt in range(10):
        tap(270, 75)
        if wait_for(lambda e: e.get("event") == "scene" and e.get("what") == "loading", 1.5, since=ended):
            break
proc.terminate()
proc.wait()
