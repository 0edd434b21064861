// Plays Glam Stream's browser build in Debian's headless Chromium on a phone-sized touch screen,
// the way a player's finger would: the page loads, the splash runs, a tap starts the level, taps
// on the palette pick the colours the order card names, drags paint the marked area until the
// stage finishes, and after a reload the page opens the level reached. It reads the game's trace,
// which the page echoes to the console when opened with ?trace, as a player reads the screen.
//
// usage: node browser_test.mjs SITE_DIR [SCREENSHOT.png]
//   SITE_DIR is the web build's page folder (build-web/site). Chromium is the one on PATH (or
//   $CHROMIUM); nothing is downloaded.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const site = process.argv[2];
const shotPath = process.argv[3] || '';
if (!site) {
  console.error('usage: node browser_test.mjs SITE_DIR [SCREENSHOT.png]');
  process.exit(2);
}

// The game lays its screen out for 540 x 960 pixels; a 360 x 640 phone at a device pixel ratio of
// 1.5 gives it exactly that. Positions below are game pixels, y up from the bottom.
const phone = { width: 360, height: 640, scale: 1.5 };
const gameHeight = phone.height * phone.scale;
const toCss = (x, y) => ({ x: x / phone.scale, y: (gameHeight - y) / phone.scale });
// Where the palette's colours sit, as a player sees them.
const palette = {
  Red: [98, 500], Yellow: [185, 500], Orange: [270, 500], Blue: [355, 500], Green: [440, 500],
  Pink: [130, 440], Purple: [222, 440], White: [313, 440], Black: [405, 440],
};
// The first level's first stage marks both cheeks; the brush paints a finger's width above the
// finger, so the strokes run that much lower.
const cheeks = [[40, 380, 240, 480], [300, 380, 500, 480]];
const brushOffset = 0.055 * gameHeight;

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser'].filter(Boolean)) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('chromium not found on PATH (Debian: apt-get install chromium)');
}

// A static server of the page folder on a free port; resolves to its port.
function serve(dir) {
  const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                            '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve({ server, port: Number(m[1]) });
    });
    server.on('exit', (code) => reject(new Error(`the static server stopped (${code}): ${seen}`)));
  });
}

// The trace lines the page has echoed, parsed, with the wall-clock moment each arrived.
class Trace {
  constructor(page) {
    this.events = [];
    this.other = [];
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('{"t":')) {
        try {
          this.events.push({ ...JSON.parse(text), at: Date.now() });
          return;
        } catch {
          // not a trace line after all
        }
      }
      this.other.push(text);
    });
    page.on('pageerror', (e) => this.other.push(`page error: ${e.message}`));
  }
  mark() { return this.events.length; }
  find(pred, since = 0) { return this.events.slice(since).find(pred); }
  // Resolves to the first event from SINCE on that PRED accepts, while the page runs frames.
  async waitFor(page, pred, seconds, since = 0) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const e = this.find(pred, since);
      if (e) return e;
      if (Date.now() > end) return null;
      await nextFrame(page);
    }
  }
}

// The animation frames the page has drawn so far.
const frameNumber = (page) => page.evaluate(() => window.gsAnimationFrames || 0);

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

const isEvent = (event, fields = {}) => (e) =>
  e.event === event && Object.entries(fields).every(([k, v]) => e[k] === v);

async function tap(page, x, y) {
  const p = toCss(x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// One finger down at the first point, along the others a frame apart, then up.
async function drag(page, cdp, points) {
  const at = ([x, y]) => {
    const p = toCss(x, y - brushOffset);
    return [{ x: p.x, y: p.y, id: 1 }];
  };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await nextFrame(page);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A zig-zag across RECT (x0, y0, x1, y1), its legs a brush's width apart: the game paints along
// the finger's path between two frames, so each leg is its two ends.
function zigzag([x0, y0, x1, y1], pass) {
  const points = [];
  const spacing = 18;
  const shift = (pass % 3) * 6;
  let row = 0;
  for (let y = y0 + shift; y <= y1; y += spacing, row++)
    for (const x of row % 2 === 0 ? [x0, x1] : [x1, x0]) points.push([x, y]);
  return points;
}

// The page as the browser shows it when the tab goes to the background and comes back.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                       get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// While the tab is hidden no frame runs and the game's clock stands still; shown again, it goes on.
async function hideAndShow(page, trace) {
  const since = trace.mark();
  await setHidden(page, true);
  const hidden = await trace.waitFor(page, (e) => e.event === 'log' && /hidden/.test(e.message), 5,
                                     since);
  for (let i = 0; i < 30; i++) await nextFrame(page);
  await setHidden(page, false);
  const shown = await trace.waitFor(page, (e) => e.event === 'log' && /shown/.test(e.message), 5,
                                    since);
  if (!check(hidden && shown, 'the game hears that the tab was hidden and shown again')) return;
  check(shown.frame === hidden.frame && shown.t === hidden.t,
        `no frame runs while the tab is hidden (frame ${hidden.frame} then ${shown.frame})`);
  const later = await trace.waitFor(page, (e) => e.frame > shown.frame, 10, since);
  check(later && later.t - shown.t < 1.0,
        'shown again, the game goes on from where it stood');
}

async function playFirstStage(page, cdp, trace) {
  const loaded = await trace.waitFor(page, isEvent('state', { state: 'Loaded' }), 60);
  if (!check(!!loaded, 'the splash runs and the first level loads')) return null;
  check(loaded.levelNo === 1, `a new player starts on level 1 (got ${loaded.levelNo})`);
  await hideAndShow(page, trace);

  // A page may sound only after the player's first gesture: until then nothing plays.
  check(!trace.find((e) => e.event === 'sound'), 'no sound plays before the first tap');

  // Tap to start, away from the side buttons, until the level has started.
  let since = trace.mark();
  let started = null;
  for (let i = 0; i < 10 && !started; i++) {
    await tap(page, 200, 300);
    started = await trace.waitFor(page, isEvent('state', { state: 'Started' }), 1.5, since);
  }
  if (!check(!!started, 'a tap starts the level')) return null;
  const heard = await trace.waitFor(page, (e) => e.event === 'sound', 5, since);
  check(!!heard, `the first tap lets the game sound${heard ? ` (${heard.name})` : ''}`);
  const stage = await trace.waitFor(page, isEvent('stage', { phase: 'start' }), 10, since);
  if (!check(stage && stage.type === 'PaintFace', 'the first stage is a face painting stage'))
    return null;
  const order = await trace.waitFor(page, isEvent('ui', { widget: 'orderText' }), 10, since);
  if (!check(!!order, 'the order card names the colours')) return null;
  const names = order.text.replace('PICK:', '').split(',').map((n) => n.trim()).filter(Boolean);

  // Tap each colour until the brush takes it (it ignores taps while the camera still turns or
  // it is busy with the last colour).
  for (const name of names) {
    const before = trace.mark();
    let picked = null;
    for (let i = 0; i < 20 && !picked; i++) {
      await tap(page, ...palette[name]);
      picked = await trace.waitFor(page, isEvent('action', { value: 1 }), 1.2, before);
    }
    if (!check(!!picked, `a tap on the palette picks ${name}`)) return null;
  }
  check(!!trace.find(isEvent('sound', { name: 'right_pick' }), since), 'a right pick chimes');

  // Drag over both cheeks until the stage is done.
  const finished = () => trace.find(isEvent('stage', { phase: 'finish', index: stage.index }), since);
  // A slow machine only makes the frames slower: the number of passes, not the clock, decides
  // when the test gives up.
  const paintStart = Date.now();
  const paintFrom = await frameNumber(page);
  for (let pass = 0; !finished() && pass < 40; pass++)
    for (const cheek of cheeks) if (!finished()) await drag(page, cdp, zigzag(cheek, pass));
  const done = finished();
  check(!!done, `drags paint the cheeks until the stage finishes${done ? ` (grade ${done.grade})` : ''}`);
  if (!done) return null;
  const paintMs = Date.now() - paintStart;
  return { paintMs, paintFrames: (await frameNumber(page)) - paintFrom };
}

async function main() {
  const { server, port } = await serve(site);
  const profile = mkdtempSync(join(tmpdir(), 'glamstream-chromium-'));
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let context = null;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(), headless: true, args,
      viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale,
      hasTouch: true, isMobile: true,
    });
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    const url = `http://127.0.0.1:${port}/index.html?trace&stats=60&msaa=0`;

    let trace = new Trace(page);
    // Counts the page's animation frames from its first script on, for the painting frame time.
    await page.addInitScript(() => {
      window.gsAnimationFrames = 0;
      const count = () => { window.gsAnimationFrames++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    const opened = Date.now();
    await page.goto(url);
    const first = await trace.waitFor(page, (e) => e.frame === 0, 30);
    check(!!first, 'the page loads and the game draws its first frame');
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    check(size[0] === 540 && size[1] === 960,
          `the canvas fills the phone at its pixel ratio (540 x 960, got ${size.join(' x ')})`);

    const played = await playFirstStage(page, cdp, trace);
    const loaded = trace.find(isEvent('state', { state: 'Loaded' }));
    const won = played && (await trace.waitFor(page, isEvent('state', { state: 'Ended' }), 30));
    check(won && won.result === 'Win', 'the level ends in a win');
    if (won) {
      await trace.waitFor(page, isEvent('save', { file: 'Player.json' }), 10);
      // The record reaches the browser's storage once its write-through is over.
      await page.waitForFunction(() => Module.gsStorageSync && !Module.gsStorageSync.busy, null,
                                 { timeout: 10000 });
    }
    if (shotPath) await page.screenshot({ path: shotPath });
    // Where the start's time went, on the page's clock (ms from the navigation's start).
    const pageTimes = await page.evaluate(() => {
      const at = {};
      const nav = performance.getEntriesByType('navigation')[0];
      if (nav) at.html = nav.responseEnd;
      for (const r of performance.getEntriesByType('resource'))
        at[r.name.split('/').pop()] = r.responseEnd;
      for (const m of performance.getEntriesByType('mark')) at[m.name] = m.startTime;
      return at;
    });
    const stats = trace.other.filter((l) => l.startsWith('frame-times'));
    const errors = [
      ...trace.other.filter((l) => /error|abort|stopped by a fault/i.test(l)),
      ...trace.events.filter(isEvent('log', { level: 'error' })).map((e) => e.message),
    ];
    check(errors.length === 0, `no errors on the console${errors.length ? `: ${errors[0]}` : ''}`);

    // A reload opens the level reached.
    const trace0 = trace;
    trace = new Trace(page);
    await page.reload();
    const again = await trace.waitFor(page, isEvent('state', { state: 'Loaded' }), 60);
    check(again && again.levelNo === 2,
          `after a reload the page opens the level reached (2, got ${again ? again.levelNo : 'none'})`);

    console.log('-- measured');
    if (first) console.log(`page open to first frame: ${first.at - opened} ms`);
    if (loaded && first) console.log(`page open to the tap-to-start frame: ${loaded.at - opened} ms` +
                                     ` (the splash holds ${loaded.t.toFixed(1)} s of game time,` +
                                     ` frame ${loaded.frame})`);
    const ms = (v) => (v === undefined ? '-' : `${Math.round(v)}`);
    console.log(`page clock (ms): html ${ms(pageTimes.html)}, glamstream.js ${ms(pageTimes['glamstream.js'])}` +
                `, .data ${ms(pageTimes['glamstream.data'])}, .wasm ${ms(pageTimes['glamstream.wasm'])}` +
                `, runtime ready ${ms(pageTimes['gs-runtime-ready'])}`);
    const levelLoad = trace0.find((e) => e.event === 'scene' && e.what === 'loading' && e.name !== 'Splash');
    if (first && levelLoad && loaded)
      console.log(`test clock (ms): first frame ${first.at - opened}, level build from ${levelLoad.at - opened}` +
                  ` (frame ${levelLoad.frame}) to the tap-to-start frame ${loaded.at - opened} (frame ${loaded.frame})`);
    if (played) console.log(`painting the first stage took ${played.paintMs} ms over ${played.paintFrames}` +
                            ` frames: ${(played.paintMs / Math.max(1, played.paintFrames)).toFixed(1)} ms a frame`);
    for (const line of stats.slice(-4)) console.log(line);
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    console.log(`browser test failed: ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((e) => {
  console.error(`browser test failed: ${e.stack || e}`);
  process.exit(1);
});
