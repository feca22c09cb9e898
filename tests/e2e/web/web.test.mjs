// Browser tests of the web build, in Debian's chromium through playwright-core.
//
// A phone-sized page with touch loads the game with its test hook on (`?testhook`); the
// hook reports the frame count, the canvas, the storage state and the event log, in which
// every swipe that reaches the board in play appears as a move with its direction. Touches are
// real CDP touch events and mouse drags real mouse events, so the whole path runs: browser
// event, our callbacks, the engine's gesture recogniser, the board's ray cast and its moves.
// A fresh browser profile opens the first level, whose middle node sits at the screen's centre;
// the tests of the game's own play find the nodes, buttons and the level list through the
// report's `play` and `list` and the hook's `objectPoint(name)` instead.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
//   QUORLET_LEVELS    the level tool, for the solution of the level played (default: the dev or
//                     release build's tools/quorlet-levels)
//
// Screenshots are written to build/e2e/web/ (phone-portrait.png at 390 x 844, phone-landscape.png
// at 844 x 390, and one per test that takes one). Figures (download size as served, time to the
// first frame, frames per second) are printed as lines starting with "# figure:".
//
// The tests of the game's play (a level played to a win by touch, the level list, the restart
// tip) wait for the game's state in the report, never for the clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { startServer } from '../../../scripts/web-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');
const results = path.join(repo, 'build/e2e/web');

function findSite() {
  if (process.env.QUORLET_WEB_SITE) return path.resolve(process.env.QUORLET_WEB_SITE);
  const site = path.join(repo, 'build/web/site');
  if (fs.existsSync(path.join(site, 'index.html'))) return site;
  throw new Error('no web build found: run cmake --preset web && cmake --build --preset web');
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('chromium not found on PATH (set CHROMIUM to the browser)');
}

// What the game logs for a swipe on a node of the board in play (its direction is in
// `direction`; a swipe the tutorial does not ask for is logged too, as not accepted).
const MOVE = { type: 'move' };
// The first level's middle node, at the centre of a phone's screen (CSS pixels).
const CENTRE = { x: 195, y: 422 };

// A phone in portrait: 390 x 844 CSS pixels at 2 device pixels per CSS pixel, with touch.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let server;
let browser;

function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Playwright lets pages play sound without a gesture; a phone's browser does not.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: [
      '--autoplay-policy=user-gesture-required',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-default-apps',
      '--no-first-run',
      '--disable-quic',
      ...extraArgs,
    ],
  });
}

before(async () => {
  fs.mkdirSync(results, { recursive: true });
  server = await startServer(findSite(), 0);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function report(page) {
  return page.evaluate(() => (window.quorletTest ? window.quorletTest.report() : null));
}

// Loads the page and waits until the game draws frames.
async function openGame(context, { frames = 20 } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.problems = problems;
  // `demo` is what the page used to run the engine's demo scene with; it runs the game now, like
  // the page without it, and stays in the address so that old links keep working.
  await page.goto(server.url + '?testhook&demo');
  await waitForFrames(page, frames);
  return page;
}

async function waitForFrames(page, frames) {
  await page.waitForFunction(
    (n) => {
      const r = window.quorletTest && window.quorletTest.report();
      return r && r.frames >= n;
    },
    frames,
    { timeout: 60_000, polling: 50 },
  );
}

// Logged events after `fromSeq` whose fields equal those of `match` ({ type, kind, ... }).
function matches(event, match) {
  return Object.entries(match).every(([key, value]) => event[key] === value);
}

async function eventsSince(page, match, fromSeq) {
  const r = await report(page);
  return r.events.filter((e) => e.seq >= fromSeq && matches(e, match));
}

async function nextSeq(page) {
  return (await report(page)).eventsLogged;
}

// Waits for at least `count` events like `match` after `fromSeq`.
async function waitForEvents(page, match, fromSeq, count = 1) {
  try {
    await page.waitForFunction(
      ([m, s, n]) =>
        window.quorletTest
          .report()
          .events.filter((e) => e.seq >= s && Object.entries(m).every(([k, v]) => e[k] === v)).length >= n,
      [match, fromSeq, count],
      { timeout: 10_000, polling: 50 },
    );
  } catch (error) {
    const seen = (await report(page)).events.filter((e) => e.seq >= fromSeq);
    throw new Error(`no ${JSON.stringify(match)} event; events since: ${JSON.stringify(seen).slice(0, 2000)}`, {
      cause: error,
    });
  }
  return eventsSince(page, match, fromSeq);
}

// A real touch swipe through the DevTools protocol: press, 5 moves, release, in about a tenth
// of a second like a quick flick (the game's swipes must end within a second). With
// `fingers` > 1 the extra fingers move alongside, 60 CSS pixels apart.
async function touchSwipe(page, from, to, fingers = 1) {
  const cdp = await page.context().newCDPSession(page);
  const points = (t) =>
    Array.from({ length: fingers }, (_, f) => ({
      x: from.x + (to.x - from.x) * t + 60 * f,
      y: from.y + (to.y - from.y) * t,
      id: f + 1,
      radiusX: 4,
      radiusY: 4,
      force: 1,
    }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (let i = 1; i <= 5; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(i / 5) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 5; i++) {
    await page.waitForTimeout(16);
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 5, from.y + ((to.y - from.y) * i) / 5);
  }
  await page.mouse.up();
}

// Decodes a PNG screenshot in the page and measures it: share of the most common colour and
// number of distinct colours (channels quantised to 16 levels).
async function measurePng(page, png) {
  return page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const { data } = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = data.length / 4;
    const dominant = Math.max(...counts.values());
    return { width: bitmap.width, height: bitmap.height, colours: counts.size, dominantShare: dominant / total };
  }, png.toString('base64'));
}

// Screenshots until the picture is more than one colour: the board waves in over a second or
// two after the first frame, and a slow machine takes longer. Gives up after 20 s.
async function waitForPicture(page) {
  const end = Date.now() + 20_000;
  for (;;) {
    const png = await page.screenshot();
    const picture = await measurePng(page, png);
    if ((picture.colours >= 2 && picture.dominantShare < 0.99) || Date.now() > end) return { png, picture };
    await page.waitForTimeout(200);
  }
}

test('the page fills a phone screen, hides the loading indicator and draws a picture', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context, { frames: 10 });
    await page.waitForSelector('#overlay.done', { state: 'attached', timeout: 10_000 });

    const r = await report(page);
    assert.ok(r.scene.meshes > 0, 'the scene draws meshes');
    assert.ok(r.scene.texts.length > 0, 'the scene draws text');
    assert.equal(r.canvas.cssWidth, 390);
    assert.equal(r.canvas.cssHeight, 844);
    assert.equal(r.canvas.pixelRatio, 2);
    assert.equal(r.canvas.width, 780, 'drawing buffer at device resolution');
    assert.equal(r.canvas.height, 1688);

    // Swiping over the page must not scroll it.
    const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, document.documentElement.scrollHeight]);
    assert.deepEqual(scroll.slice(0, 2), [0, 0]);
    assert.ok(scroll[2] <= 844, 'page is not taller than the screen');

    // The first level's three nodes wave in, each with its sound.
    await waitForEvents(page, { type: 'sound', clip: 'NodeEnter' }, 0, 3);
    const { png, picture } = await waitForPicture(page);
    fs.writeFileSync(path.join(results, 'phone.png'), png);
    assert.equal(picture.width, 780);
    assert.ok(picture.colours >= 2, `screenshot has ${picture.colours} colour(s)`);
    assert.ok(picture.dominantShare < 0.99, `one colour covers ${(picture.dominantShare * 100).toFixed(1)}% of the screenshot`);

    // Figures for the notes: time to first frame and frame rate in headless chromium.
    await page.waitForTimeout(2500);
    const later = await report(page);
    console.log(`# first frame after ${Math.round(later.firstFrameMs)} ms; ${later.fps.toFixed(1)} frames per second`);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('a touch swipe and a mouse drag on the board are played with their directions', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    const centre = CENTRE;

    const cases = [
      { input: 'touch', from: centre, to: { x: 195, y: 222 }, direction: 'Up' },
      { input: 'touch', from: centre, to: { x: 355, y: 422 }, direction: 'Right' },
      { input: 'touch', from: centre, to: { x: 35, y: 422 }, direction: 'Left' },
      { input: 'touch', fingers: 2, from: centre, to: { x: 195, y: 222 }, direction: 'Up' },
      { input: 'mouse', from: centre, to: { x: 35, y: 422 }, direction: 'Left' },
      { input: 'mouse', from: centre, to: { x: 195, y: 622 }, direction: 'Down' },
    ];
    let last = null;
    for (const c of cases) {
      // Mouse events right after a touch are taken for the browser's emulation of that touch
      // and dropped; a player who puts the finger away and takes the mouse needs longer.
      if (last !== null && last !== c.input) await page.waitForTimeout(500);
      last = c.input;
      const seq = await nextSeq(page);
      if (c.input === 'touch') await touchSwipe(page, c.from, c.to, c.fingers ?? 1);
      else await mouseDrag(page, c.from, c.to);
      const moves = await waitForEvents(page, MOVE, seq);
      assert.equal(moves.length, 1, `${c.input} ${c.direction}: one move, got ${JSON.stringify(moves)}`);
      assert.equal(moves[0].direction, c.direction, `${c.input} swipe direction`);
      assert.deepEqual([moves[0].x, moves[0].y], [2, 0], `${c.input} swipe: on the middle node`);

      // A touch arrives as touch pointers only, never also as the browser's emulated mouse.
      await page.waitForTimeout(100);
      const downs = await eventsSince(page, { type: 'pointer.down' }, seq);
      assert.ok(downs.length >= 1, `${c.input}: a pointer press was seen`);
      assert.ok(
        downs.every((e) => e.touch === (c.input === 'touch')),
        `${c.input}: pointer presses ${JSON.stringify(downs)}`,
      );
    }
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('turning the phone resizes the drawing buffer; a hidden page pauses the loop; a lost context comes back', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.quorletTest.report().canvas.width === 1688, null, { timeout: 10_000 });
    assert.equal((await report(page)).canvas.height, 780);

    // The browser reports a hidden page (another tab, the phone locked).
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    const paused = await report(page);
    assert.equal(paused.hidden, true);
    await page.waitForTimeout(400);
    assert.equal((await report(page)).frames, paused.frames, 'no frames while hidden');

    await setHidden(false);
    await waitForFrames(page, paused.frames + 5);
    assert.equal((await report(page)).hidden, false);

    // Phones drop the WebGL context under memory pressure; the game draws again once the
    // browser gives it back.
    await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      const lose = gl.getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 300);
    });
    await page.waitForFunction(() => window.quorletTest.report().contextLosses === 1, null, { timeout: 10_000 });
    await waitForEvents(page, { type: 'webgl.restored', ok: true }, 0);
    const restored = await report(page);
    await waitForFrames(page, restored.frames + 5);
    const { picture } = await waitForPicture(page);
    assert.ok(picture.dominantShare < 0.99, 'the scene is drawn again after the context came back');
  } finally {
    await context.close();
  }
});

test('a touch resumes the sound; the back key ends the game', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    // The game opens its audio output at start.
    assert.notEqual((await report(page)).audio, 'none');
    // A phone's browser starts the sound suspended (headless chromium does not, so the test
    // suspends it) and allows it to start only inside a touch or click.
    await page.evaluate(() => window.quorletTest.suspendAudio());
    await page.waitForFunction(() => window.quorletTest.report().audio === 'suspended', null, { timeout: 10_000 });
    await touchSwipe(page, { x: 195, y: 500 }, { x: 195, y: 300 });
    await page.waitForFunction(() => window.quorletTest.report().audio === 'running', null, { timeout: 10_000 });

    const seq = await nextSeq(page);
    await page.keyboard.press('Escape');
    await waitForEvents(page, { type: 'quit' }, seq);
    // A page cannot close itself: the game stops and says so.
    await page.waitForSelector('#overlay.error', { timeout: 10_000 });
    assert.match(await page.textContent('#status'), /ended/);
    const stopped = (await report(page)).frames;
    await page.waitForTimeout(300);
    assert.ok((await report(page)).scene.quit);
    assert.ok((await report(page)).frames - stopped <= 1, 'no game frames after the quit');
  } finally {
    await context.close();
  }
});

test('the game keeps the player\'s move across a reload', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    let seq = await nextSeq(page);
    const synced = (await report(page)).storage.syncsFinished;
    // The first level's tutorial pull: the arc behind the middle node comes into it.
    await touchSwipe(page, CENTRE, { x: 355, y: 422 });
    const [pull] = await waitForEvents(page, { ...MOVE, accepted: true }, seq);
    assert.equal(pull.kind, 'pull');
    // Saved after the move, then copied to the browser's storage.
    await waitForEvents(page, { type: 'save', ok: true }, seq);
    await page.waitForFunction(
      (n) => {
        const s = window.quorletTest.report().storage;
        return s.syncsFinished > n && s.syncsFinished === s.syncsStarted;
      },
      synced,
      { timeout: 10_000, polling: 50 },
    );

    await page.reload();
    await waitForFrames(page, 3);
    assert.match(await page.evaluate(() => window.quorletTest.readFile('SavedLevels.yaml')), /startPull: Right/);
    // The arc is still held: the same swipe now pushes it on, which wins the level.
    seq = await nextSeq(page);
    await mouseDrag(page, CENTRE, { x: 300, y: 422 });
    const [push] = await waitForEvents(page, { ...MOVE, accepted: true }, seq);
    assert.equal(push.kind, 'push', 'the move went on from the stored one');
    await waitForEvents(page, { type: 'win', level: 0 }, seq);
  } finally {
    await context.close();
  }
});

test('a value written to the persistent data folder survives a reload', async () => {
  const context = await browser.newContext(PHONE);
  try {
    let page = await openGame(context);
    const value = `kept ${Date.now()}`;
    const before = (await report(page)).storage;
    assert.equal(before.state, 'ready');
    assert.equal(await page.evaluate((v) => window.quorletTest.writeFile('e2e-value.txt', v), value), true);
    // The folder is copied to the browser's storage after the frame in which it was written.
    await page.waitForFunction(
      (n) => {
        const s = window.quorletTest.report().storage;
        return s.syncsFinished > n && s.syncsFinished === s.syncsStarted;
      },
      before.syncsFinished,
      { timeout: 10_000, polling: 50 },
    );
    assert.equal((await report(page)).storage.syncErrors, 0);

    await page.reload();
    await waitForFrames(page, 3);
    assert.equal(await page.evaluate(() => window.quorletTest.readFile('e2e-value.txt')), value);

    // Names that could reach outside the folder are refused.
    for (const name of ['../escape.txt', '/data/x', '.hidden', '']) {
      assert.equal(await page.evaluate((n) => window.quorletTest.writeFile(n, 'x'), name), false, name);
    }

    // A fresh browser profile starts with an empty folder.
    const other = await browser.newContext(PHONE);
    try {
      const fresh = await openGame(other);
      assert.equal(await fresh.evaluate(() => window.quorletTest.readFile('e2e-value.txt')), null);
    } finally {
      await other.close();
    }
  } finally {
    await context.close();
  }
});

test('without IndexedDB the game still runs, keeping its data in memory', async () => {
  const context = await browser.newContext(PHONE);
  try {
    // Storage turned off, some private windows, sandboxed frames.
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    const page = await openGame(context);
    const r = await report(page);
    assert.equal(r.storage.state, 'failed');
    assert.match(r.storage.error, /keeps no saved data/);
    const seq = await nextSeq(page);
    await touchSwipe(page, CENTRE, { x: 355, y: 422 });
    await waitForEvents(page, { type: 'save', ok: true }, seq);
  } finally {
    await context.close();
  }
});

test('a browser without WebGL 2 gets a message instead of a blank page', async () => {
  const old = await launch(['--disable-webgl2']);
  try {
    const page = await old.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#overlay.error', { timeout: 30_000 });
    assert.match(await page.textContent('#status'), /WebGL 2 is not available/);
  } finally {
    await old.close();
  }
});

// ---------------------------------------------------------------------------------------------
// Sizes, rotation, pause, sound, storage and figures.

// Hides or shows the page as the browser does for another tab or a locked phone.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The window loses or regains the focus (another window in front of the browser).
async function setFocused(page, focused) {
  await page.evaluate((f) => window.dispatchEvent(new Event(f ? 'focus' : 'blur')), focused);
}

async function waitForReport(page, predicate, arg, timeout = 10_000) {
  await page.waitForFunction(
    ([source, a]) => {
      const r = window.quorletTest && window.quorletTest.report();
      // eslint-disable-next-line no-new-func
      return r && new Function('r', 'a', `return (${source})(r, a);`)(r, a);
    },
    [predicate.toString(), arg],
    { timeout, polling: 50 },
  );
  return report(page);
}

const SIZES = [
  { name: 'small phone', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'large phone', viewport: { width: 430, height: 932 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone, landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'desktop window', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
];

test('at every phone and window size the canvas fills the page at the device pixel ratio, and the game sees that screen', async () => {
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const page = await openGame(context, { frames: 3 });
      const { width, height } = options.viewport;
      const ratio = options.deviceScaleFactor;
      const r = await waitForReport(
        page,
        (r, a) => r.scene && r.scene.screen.width === a.w && r.scene.screen.height === a.h,
        { w: Math.round(width * ratio), h: Math.round(height * ratio) },
      );
      assert.equal(r.canvas.cssWidth, width, `${name}: canvas CSS width`);
      assert.equal(r.canvas.cssHeight, height, `${name}: canvas CSS height`);
      assert.equal(r.canvas.width, Math.round(width * ratio), `${name}: drawing buffer width`);
      assert.equal(r.canvas.height, Math.round(height * ratio), `${name}: drawing buffer height`);
      assert.ok(r.scene.screen.dpi >= 96 * ratio, `${name}: ${r.scene.screen.dpi} dpi`);
      const box = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height, document.documentElement.scrollHeight];
      });
      assert.deepEqual(box.slice(0, 4), [0, 0, width, height], `${name}: the canvas covers the page`);
      assert.ok(box[4] <= height, `${name}: the page does not scroll`);
      assert.deepEqual(page.problems, [], name);
    } finally {
      await context.close();
    }
  }
});

test('a rotation reaches the game as a new screen at once; screenshots in portrait and landscape', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    const shots = [
      { file: 'phone-portrait.png', viewport: { width: 390, height: 844 } },
      { file: 'phone-landscape.png', viewport: { width: 844, height: 390 } },
      { file: 'phone-portrait-again.png', viewport: { width: 390, height: 844 } },
    ];
    for (const shot of shots) {
      const before = await report(page);
      await page.setViewportSize(shot.viewport);
      const w = shot.viewport.width * 2;
      const h = shot.viewport.height * 2;
      // The frame that sees the new size draws at it: the game's screen and the buffer agree.
      const r = await waitForReport(
        page,
        (r, a) => r.scene.screen.width === a.w && r.scene.screen.height === a.h && r.frames > a.f,
        { w, h, f: before.frames },
      );
      assert.equal(r.canvas.width, w);
      assert.equal(r.canvas.height, h);
      // The picture for the record once the game has framed the board for the new screen and
      // everything on it is at rest (the board waved in, the HUD in its place).
      const framed = await waitForReport(page, (r) => r.play !== null && r.play.idle, null, 20_000);
      // The board was reframed for the turned screen: every node of it lies inside the page.
      assert.ok(framed.play.nodes.length > 0, `${shot.file}: the board in play has nodes`);
      for (const n of framed.play.nodes) {
        const inside =
          n.cssX >= 0 && n.cssX <= shot.viewport.width && n.cssY >= 0 && n.cssY <= shot.viewport.height;
        assert.ok(inside, `${shot.file}: node (${n.x},${n.y}) at ${n.cssX.toFixed(1)},${n.cssY.toFixed(1)} is off the page`);
      }
      await waitForFrames(page, r.frames + 2);
      const png = await page.screenshot();
      fs.writeFileSync(path.join(results, shot.file), png);
      const picture = await measurePng(page, png);
      assert.equal(picture.width, w, shot.file);
      assert.equal(picture.height, h, shot.file);
      assert.ok(picture.dominantShare < 0.99, `${shot.file}: one colour covers ${(picture.dominantShare * 100).toFixed(1)}%`);
    }
    console.log(`# screenshots: ${path.join(results, 'phone-portrait.png')}, ${path.join(results, 'phone-landscape.png')}`);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('a hidden page and a window without the focus pause the game, flush its saves and resume where it was', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);

    // Lost focus: the page still draws (it must follow a resize), but the game's clock stands.
    let seq = await nextSeq(page);
    await setFocused(page, false);
    let r = await waitForReport(page, (r) => r.paused && r.scene.paused);
    const frozen = r.scene.gameTime;
    await waitForFrames(page, r.frames + 10);
    r = await report(page);
    assert.equal(r.scene.gameTime, frozen, 'game time stands still while the window has no focus');
    const pauses = await eventsSince(page, { type: 'pause' }, seq);
    assert.deepEqual(pauses.map((e) => e.paused), [true]);
    await setFocused(page, true);
    r = await waitForReport(page, (r, a) => !r.paused && r.scene.gameTime > a, frozen);
    assert.deepEqual((await eventsSince(page, { type: 'pause' }, seq)).map((e) => e.paused), [true, false]);

    // Hidden: no frames at all, the sound output suspended, the data folder copied to the
    // browser's storage at once.
    seq = await nextSeq(page);
    const syncs = (await report(page)).storage.syncsStarted;
    await setHidden(page, true);
    // A copy already running (a preference written a moment before) takes the hide's request
    // as soon as it ends, so the test waits for the copy rather than reading the count at once.
    const hidden = await waitForReport(page, (r, a) => r.storage.syncsStarted > a, syncs);
    assert.equal(hidden.paused, true);
    const hiddenTime = hidden.scene.gameTime;
    await page.waitForTimeout(500);
    const still = await report(page);
    assert.equal(still.frames, hidden.frames, 'no frames while hidden');
    assert.equal(still.scene.gameTime, hiddenTime);

    await setHidden(page, false);
    r = await waitForReport(page, (r, a) => !r.paused && r.frames >= a + 5, hidden.frames);
    // The clock goes on from where it stood: the half second spent hidden is not in it (no frame
    // is longer than the loop's longest step of a tenth of a second).
    assert.ok(
      r.scene.gameTime - hiddenTime <= (r.frames - hidden.frames) * 0.1 + 1e-6,
      `game time went from ${hiddenTime} to ${r.scene.gameTime} in ${r.frames - hidden.frames} frames`,
    );
    assert.deepEqual((await eventsSince(page, { type: 'pause' }, seq)).map((e) => e.paused), [true, false]);

    // Touch still plays after the pauses: the first level's pull.
    seq = await nextSeq(page);
    await swipeNode(page, 2, 0, 'Right');
    const [move] = await waitForEvents(page, MOVE, seq);
    assert.equal(move.accepted, true, JSON.stringify(move));
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('keys reach the game as presses and releases by their place on the keyboard; a lost focus releases them', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await openGame(context);
    const cases = [
      { press: 'ArrowLeft', key: 'Left' },
      { press: 'Space', key: 'Space' },
      { press: 'KeyA', key: 'A' },
      { press: 'Digit7', key: '7' },
      { press: 'Enter', key: 'Enter' },
    ];
    for (const c of cases) {
      const seq = await nextSeq(page);
      await page.keyboard.press(c.press);
      const keys = await waitForEvents(page, { type: 'key', key: c.key }, seq, 2);
      assert.deepEqual(keys.map((k) => k.down), [true, false], c.press);
    }
    // Held down, the key repeats: still one press. The window loses the focus before it is let
    // go: the game hears the release all the same.
    const seq = await nextSeq(page);
    await page.keyboard.down('KeyW');
    await page.keyboard.down('KeyW');
    await waitForEvents(page, { type: 'key', key: 'W', down: true }, seq);
    await setFocused(page, false);
    await waitForEvents(page, { type: 'key', key: 'W', down: false }, seq);
    await page.keyboard.up('KeyW');
    await setFocused(page, true);
    await waitForFrames(page, (await report(page)).frames + 3);
    const w = await eventsSince(page, { type: 'key', key: 'W' }, seq);
    assert.deepEqual(w.map((k) => k.down), [true, false], JSON.stringify(w));
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('sound waits for the first touch and the music then starts at its own offset', async () => {
  const context = await browser.newContext(PHONE);
  try {
    // A phone's browser: the audio output stays suspended until a user gesture resumes it.
    await context.addInitScript(() => {
      const Base = window.AudioContext || window.webkitAudioContext;
      if (!Base) return;
      class PhoneAudioContext extends Base {
        constructor(...args) {
          super(...args);
          this.locked = true;
          super.suspend();
        }
        get state() {
          return this.locked ? 'suspended' : super.state;
        }
        resume() {
          if (this.locked && !(navigator.userActivation && navigator.userActivation.isActive)) {
            return Promise.reject(new DOMException('not allowed to start', 'NotAllowedError'));
          }
          this.locked = false;
          return super.resume();
        }
      }
      window.AudioContext = PhoneAudioContext;
      window.webkitAudioContext = PhoneAudioContext;
    });
    const page = await openGame(context);
    let r = await report(page);
    assert.equal(r.audio, 'suspended');
    const music = r.events.find((e) => e.type === 'sound' && e.loop);
    assert.ok(music, 'the scene started its music');
    assert.ok(r.scene.audioHeld >= 1, 'the music waits for the sound output');

    const seq = await nextSeq(page);
    await touchSwipe(page, { x: 195, y: 500 }, { x: 195, y: 300 });
    r = await waitForReport(page, (r) => r.audio === 'running' && r.scene.audioHeld === 0);
    const [released] = await waitForEvents(page, { type: 'audio.released' }, 0);
    const voice = released.voices.find((v) => v.clip === music.clip);
    assert.ok(voice, `the music was released: ${JSON.stringify(released)}`);
    assert.equal(voice.offset, music.startTime, 'the music starts at the offset it was asked to start at');
    assert.equal(voice.dropped, false);
    assert.ok(released.seq >= seq, 'released by the touch');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

// The game's own words on its tip panel when the browser keeps no saved data.
const STORAGE_TIP = '无法保存进度：本次游戏的进度不会被保留';

// Storage turned off (some private windows, a sandboxed frame), and storage that refuses to keep
// more (the quota is used up) once the game has started.
const NO_STORAGE = [
  {
    name: 'no IndexedDB',
    init: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    state: 'failed',
  },
  {
    name: 'quota used up',
    init: () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.quorletQuotaFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return put.apply(this, args);
      };
    },
    state: 'ready',
    full: true,
  },
];

test('without the browser storage the game plays and says once, in the log and in its own tip, that progress will not be kept', async () => {
  for (const c of NO_STORAGE) {
    const context = await browser.newContext(PHONE);
    try {
      await context.addInitScript(c.init);
      const page = await openGame(context);
      assert.equal((await report(page)).storage.state, c.state, c.name);
      if (c.full) await page.evaluate(() => (window.quorletQuotaFull = true));
      // The first level's pull is saved (in memory), and the copy to the browser's storage
      // cannot be made.
      let seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      await waitForEvents(page, { ...MOVE, accepted: true, kind: 'pull' }, seq);
      await waitForEvents(page, { type: 'save', ok: true }, seq);
      await waitForEvents(page, { type: 'notice', id: 'storage.unavailable' }, 0);
      // The game says it on its tip panel, in its own language, so the page's line stays hidden.
      // (The tip rises away within two seconds, so what the test sees is the game's entry.)
      await waitForEvents(page, { type: 'storage.notice', shownBy: 'game' }, 0);
      await waitForEvents(page, { type: 'tip', text: STORAGE_TIP }, 0);
      assert.equal(await page.$eval('#notice', (el) => el.classList.contains('shown')), false, c.name);
      // Plays on: the push wins the level, and its save says nothing more.
      seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      await waitForEvents(page, { ...MOVE, accepted: true, kind: 'push' }, seq);
      await waitForEvents(page, { type: 'save', ok: true }, seq);
      await waitForEvents(page, { type: 'win', level: 0 }, seq);
      await waitForReport(page, (r) => r.storage.syncsFinished === r.storage.syncsStarted && !r.storage.pending);
      const r = await report(page);
      assert.equal(r.events.filter((e) => e.type === 'notice').length, 1, `${c.name}: said once`);
      const warnings = r.events.filter((e) => e.type === 'log' && e.level === 'warning' && /progress/.test(e.message));
      assert.equal(warnings.length, 1, `${c.name}: logged once`);
    } finally {
      await context.close();
    }
  }
});

test('figures: download size as served, time to the first frame, frames per second at phone size', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const responses = [];
    page.on('response', (response) => responses.push(response));
    await page.goto(server.url + '?testhook&demo');
    await waitForFrames(page, 10);
    let encoded = 0;
    let encodings = new Set();
    for (const response of responses) {
      const sizes = await response.request().sizes();
      encoded += sizes.responseBodySize;
      encodings.add(response.headers()['content-encoding'] || 'identity');
    }
    const raw = server.sizes.reduce((total, s) => total + s.bytes, 0);
    const r = await report(page);
    console.log(
      `# figure: download ${(encoded / 1024).toFixed(0)} KB as served (${[...encodings].join(', ')}; ` +
        `${(raw / 1024).toFixed(0)} KB uncompressed) in ${responses.length} responses; goal under 1024 KB`,
    );
    console.log(`# figure: first frame ${Math.round(r.firstFrameMs)} ms after the page started loading; goal under 1000 ms`);
    assert.ok(encodings.has('br') || encodings.has('gzip'), 'the server sends compressed files');

    // Idle: five seconds of frames with nothing touched (a measurement, not a check).
    const t0 = await page.evaluate(() => [performance.now(), window.quorletTest.report().frames]);
    await page.waitForTimeout(5000);
    const t1 = await page.evaluate(() => [performance.now(), window.quorletTest.report().frames]);
    const idle = ((t1[1] - t0[1]) * 1000) / (t1[0] - t0[0]);
    console.log(`# figure: ${idle.toFixed(1)} frames per second over 5 s of idle at 390 x 844, pixel ratio 2`);
  } finally {
    await context.close();
  }
});

// The game's time to its first frame against the smallest WebGL2 program built with the same
// flags (build/web/minimal), each loaded three times in a fresh context, alternately; the
// medians are compared. A measurement, not a check; skipped when the build has no minimal page.
test('figures: time to the first frame against a minimal WebGL2 program', async (t) => {
  const minimalSite = path.join(path.dirname(findSite()), 'minimal');
  if (!fs.existsSync(path.join(minimalSite, 'index.html'))) {
    t.skip('no minimal program in this build');
    return;
  }
  const minimalServer = await startServer(minimalSite, 0);
  const first = async (url, read) => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(read, null, { timeout: 60_000, polling: 20 });
      return await page.evaluate(read);
    } finally {
      await context.close();
    }
  };
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  try {
    const game = [];
    const minimal = [];
    for (let i = 0; i < 3; ++i) {
      minimal.push(await first(minimalServer.url, () => window.minimalFirstFrameMs));
      game.push(
        await first(server.url + '?testhook', () => {
          const r = window.quorletTest && window.quorletTest.report();
          return r && r.frames > 0 ? r.firstFrameMs : undefined;
        }),
      );
    }
    const g = median(game);
    const m = median(minimal);
    console.log(
      `# figure: first frame ${Math.round(g)} ms, a minimal WebGL2 program's ${Math.round(m)} ms: ` +
        `${(g / m).toFixed(2)} x (median of 3 each); goal under 2 x`,
    );
  } finally {
    await minimalServer.close();
  }
});

// ---------------------------------------------------------------------------------------------
// The real game, through the `play` report. Skipped on a page whose scene reports no board in
// play (the engine's demo scene).

// The level tool's line of swipes that wins `level` ("2,0,Right 2,0,Right"), or null.
function solution(level) {
  const candidates = [
    process.env.QUORLET_LEVELS,
    path.join(repo, 'build/dev/tools/quorlet-levels'),
    path.join(repo, 'build/release/tools/quorlet-levels'),
  ].filter(Boolean);
  const tool = candidates.find((file) => fs.existsSync(file));
  if (!tool) return null;
  const out = execFileSync(tool, ['solve', path.join(repo, 'assets/Levels/BeginnerLevels.yaml'), String(level)], {
    encoding: 'utf8',
    timeout: 60_000,
  });
  const line = out.split('\n')[1] || '';
  return line
    .trim()
    .split(/\s+/)
    .filter(Boolean)
    .map((swipe) => {
      const [x, y, direction] = swipe.split(',');
      return { x: Number(x), y: Number(y), direction };
    });
}

// CSS pixels a swipe travels: about 1.5 cm on a phone, whose CSS pixel is about 1/160 inch.
const SWIPE_CSS = 95;
const STEP = { Up: [0, -1], Down: [0, 1], Left: [-1, 0], Right: [1, 0] };

async function openPlay(context) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.problems = problems;
  await page.goto(server.url + '?testhook');
  await waitForFrames(page, 3);
  // The game reports its board once it is built and says which level it opened; a scene that
  // has run a second of frames without either is not the game.
  const r = await waitForReport(
    page,
    (r) => r.play !== null || (r.frames >= 60 && !r.events.some((e) => e.type === 'level' || e.type === 'board')),
    null,
    30_000,
  );
  if (r.play === null) return null;
  await waitIdle(page);
  return page;
}

async function waitIdle(page) {
  return waitForReport(page, (r) => r.play && r.play.idle, null, 20_000);
}

// Swipes on node (x, y) of the board in play with a real touch, towards `direction`.
async function swipeNode(page, x, y, direction) {
  const r = await waitIdle(page);
  const node = r.play.nodes.find((n) => n.x === x && n.y === y);
  assert.ok(node && node.cssX !== null, `node ${x},${y} is on the screen: ${JSON.stringify(r.play.nodes)}`);
  const [dx, dy] = STEP[direction];
  await touchSwipe(page, { x: node.cssX, y: node.cssY }, { x: node.cssX + dx * SWIPE_CSS, y: node.cssY + dy * SWIPE_CSS });
}

// The game's page with its first board at rest. A page that reports no board in play fails the
// test: the game always opens on a level.
async function skipWithoutPlay(t, context) {
  const page = await openPlay(context);
  assert.ok(page, 'the page reports no board in play');
  return page;
}

// Where the active object of that name is on the page (CSS pixels), as the headless runner's
// tap-object finds it; nothing else's collider may lie in front of it.
async function objectPoint(page, name) {
  const point = await page.evaluate((n) => window.quorletTest.objectPoint(n), name);
  assert.ok(point, `no active object ${name} on the page`);
  assert.equal(point.covered, null, `${name} lies under ${point.covered}`);
  return { x: point.cssX, y: point.cssY };
}

// A real touch tap: press and release on the same point.
async function touchTap(page, at) {
  const cdp = await page.context().newCDPSession(page);
  const point = { x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A slow touch drag of `dy` CSS pixels down the page (up when negative) through the page's
// centre, in steps small enough that the list does not coast on after it.
async function touchDrag(page, dy) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 - dy / 2 };
  const steps = Math.max(1, Math.ceil(Math.abs(dy) / 2));
  const cdp = await page.context().newCDPSession(page);
  const at = (i) => [{ x: from.x, y: from.y + (dy * i) / steps, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The level list, once it has come to rest.
async function listAtRest(page) {
  return (await waitForReport(page, (r) => r.list !== null && r.list.idle, null, 20_000)).list;
}

test('the game: the first level played to a win by touch, the next level scrolls in, and a reload keeps the progress', async (t) => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await skipWithoutPlay(t, context);
    if (!page) return;
    const first = (await report(page)).play.level;
    const line = solution(first);
    if (!line) {
      t.skip('no level tool built to solve the level (build the dev preset)');
      return;
    }
    let seq = await nextSeq(page);
    const moveFrames = [];
    for (const swipe of line) {
      const before = await nextSeq(page);
      const t0 = await page.evaluate(() => [performance.now(), window.quorletTest.report().frames]);
      await swipeNode(page, swipe.x, swipe.y, swipe.direction);
      const [move] = await waitForEvents(page, { type: 'move', x: swipe.x, y: swipe.y }, before);
      assert.equal(move.accepted, true, `move ${JSON.stringify(move)}`);
      await waitIdle(page);
      const t1 = await page.evaluate(() => [performance.now(), window.quorletTest.report().frames]);
      moveFrames.push(((t1[1] - t0[1]) * 1000) / (t1[0] - t0[0]));
    }
    const fps = moveFrames.reduce((a, b) => a + b, 0) / moveFrames.length;
    console.log(`# figure: ${fps.toFixed(1)} frames per second during a move at 390 x 844, pixel ratio 2`);
    await waitForEvents(page, { type: 'win', level: first }, seq);
    const r = await waitForReport(page, (r, a) => r.play && r.play.level === a && r.play.idle, first + 1, 30_000);
    assert.equal(r.play.level, first + 1, 'the next level is in play');
    await waitForEvents(page, { type: 'save', ok: true }, seq);
    fs.writeFileSync(path.join(results, 'game-next-level.png'), await page.screenshot());

    // Copied to the browser's storage, then a reload.
    await waitForReport(page, (r) => r.storage.syncsFinished === r.storage.syncsStarted && !r.storage.pending);
    await page.reload();
    await waitForFrames(page, 3);
    const again = await waitIdle(page);
    assert.equal(again.play.level, first + 1, 'the second level is current after the reload');
    const saved = await page.evaluate(() => window.quorletTest.readFile('SavedLevels.yaml'));
    assert.ok(saved && saved.length > 0, 'the saved pack is in the browser storage');
    assert.match(saved, new RegExp(`^currentLevel: ${first + 1}$`, 'm'), 'the next level is the current one');
    assert.match(saved, new RegExp(`^lockMaxLevel: ${first + 1}$`, 'm'), 'the next level is unlocked');
    assert.match(saved, /movesBestScore: [1-9]\d*\n\s+winCount: 1\n/, 'the win and its score are kept');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('the game: hiding the page mid-level pauses it and it resumes on the same board', async (t) => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await skipWithoutPlay(t, context);
    if (!page) return;
    const before = await waitIdle(page);
    const seq = await nextSeq(page);
    // The first level's pull, and the page hidden while it still animates: the move's save is
    // written and a copy to the browser's storage started before the game stands still.
    const syncs = (await report(page)).storage.syncsStarted;
    await swipeNode(page, 2, 0, 'Right');
    await waitForEvents(page, { ...MOVE, accepted: true, kind: 'pull' }, seq);
    await setHidden(page, true);
    const hidden = await report(page);
    assert.equal(hidden.paused, true);
    const story = hidden.events.filter((e) => e.seq >= seq && ['move', 'save', 'pause'].includes(e.type)).map((e) => e.type);
    assert.deepEqual(story, ['move', 'save', 'pause'], 'the move is saved before the pause');
    assert.ok(hidden.storage.syncsStarted > syncs, 'a copy to the browser storage has started');
    assert.match(await page.evaluate(() => window.quorletTest.readFile('SavedLevels.yaml')), /startPull: Right/);
    await setHidden(page, false);
    const after = await waitIdle(page);
    assert.equal(after.play.level, before.play.level);
    assert.deepEqual(
      after.play.nodes.map((n) => [n.x, n.y]),
      before.play.nodes.map((n) => [n.x, n.y]),
    );
    assert.deepEqual((await eventsSince(page, { type: 'pause' }, seq)).map((e) => e.paused), [true, false]);
    // The arc is still held: the same swipe pushes it on and wins.
    const again = await nextSeq(page);
    await swipeNode(page, 2, 0, 'Right');
    const [push] = await waitForEvents(page, MOVE, again);
    assert.equal(push.kind, 'push', JSON.stringify(push));
    await waitForEvents(page, { type: 'win', level: before.play.level }, again);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('the game: at every phone size and in landscape the whole board is on the screen; screenshots', async (t) => {
  const sizes = SIZES.filter((size) => size.isMobile);
  for (const size of sizes) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const page = await skipWithoutPlay(t, context);
      if (!page) return;
      const r = await waitIdle(page);
      const { width, height } = options.viewport;
      // A node's centre at least this far inside the page: the node itself is not cut off.
      const margin = 12;
      for (const node of r.play.nodes) {
        assert.ok(
          node.cssX >= margin && node.cssX <= width - margin && node.cssY >= margin && node.cssY <= height - margin,
          `${name}: node ${node.x},${node.y} at ${node.cssX},${node.cssY} of ${width} x ${height}`,
        );
      }
      fs.writeFileSync(path.join(results, `game-${width}x${height}.png`), await page.screenshot());
    } finally {
      await context.close();
    }
  }
});

test('the game: the level list drags, a locked level does not open and an unlocked one does', async (t) => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await skipWithoutPlay(t, context);
    const { height } = page.viewportSize();
    let seq = await nextSeq(page);
    await touchTap(page, await objectPoint(page, 'LevelSelect'));
    await waitForEvents(page, { type: 'level', level: 0, mode: 'list' }, seq);
    let list = await listAtRest(page);
    assert.deepEqual([list.level, list.unlocked], [0, 0], 'a fresh start: the first level, the only one open');
    assert.equal((await report(page)).play, null, 'no board takes swipes in the list');

    // Drag until another level lies at the centre: it is locked. The first level is at one end
    // of the list, so one way leads on; each drag is a third of the page, at most six of them.
    let dy = -height / 3;
    for (let i = 0; i < 6 && list.level === 0; i++) {
      await touchDrag(page, dy);
      list = await listAtRest(page);
      if (list.level === 0 && i === 0) dy = -dy;
    }
    assert.ok(list.level > list.unlocked, `a locked level at the centre: ${JSON.stringify(list)}`);
    const locked = list.level;
    seq = await nextSeq(page);
    const centre = { x: page.viewportSize().width / 2, y: height / 2 };
    await touchTap(page, centre);
    const [tip] = await waitForEvents(page, { type: 'tip' }, seq);
    assert.equal(tip.text, '请先完成前置关卡！');
    list = await listAtRest(page);
    assert.equal(list.level, locked, 'still in the list, on the locked level');
    assert.equal((await eventsSince(page, { type: 'level', mode: 'play' }, seq)).length, 0, 'no level opened');

    // Back to the first level, which opens.
    for (let i = 0; i < 12 && list.level !== 0; i++) {
      await touchDrag(page, -dy);
      list = await listAtRest(page);
    }
    assert.equal(list.level, 0, 'dragged back to the first level');
    seq = await nextSeq(page);
    await touchTap(page, centre);
    await waitForEvents(page, { type: 'level', level: 0, mode: 'play' }, seq);
    const r = await waitIdle(page);
    assert.equal(r.play.level, 0);
    assert.equal(r.list, null, 'the list is gone');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('the game: restarting a level shows its tip and starts the board afresh', async (t) => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await skipWithoutPlay(t, context);
    let seq = await nextSeq(page);
    await swipeNode(page, 2, 0, 'Right');
    await waitForEvents(page, { ...MOVE, accepted: true, kind: 'pull' }, seq);
    await waitIdle(page);

    seq = await nextSeq(page);
    await touchTap(page, await objectPoint(page, 'RestartLevel'));
    // The game answers the tap with a restart, or, in a build whose restarts are not wired to
    // the advertising services yet, with a log line saying so.
    const answer = await waitForReport(
      page,
      (r, s) =>
        r.events.some(
          (e) => e.seq >= s && (e.type === 'restart' || (e.type === 'log' && /restarts come with/.test(e.message))),
        ),
      seq,
    );
    if (!answer.events.some((e) => e.seq >= seq && e.type === 'restart')) {
      t.skip('this build does not restart levels yet (restarts come with the advertising services)');
      return;
    }
    const [restart] = await waitForEvents(page, { type: 'restart' }, seq);
    assert.equal(restart.level, 0, JSON.stringify(restart));
    // The tip is shown as the restart is granted, just before the restart's own entry.
    const [tip] = await waitForEvents(page, { type: 'tip' }, seq);
    assert.ok(tip.text.length > 0, 'the tip says something');
    // The board is built again from the level's start: the same swipe pulls again.
    const r = await waitIdle(page);
    assert.equal(r.play.level, 0);
    seq = await nextSeq(page);
    await swipeNode(page, 2, 0, 'Right');
    const [move] = await waitForEvents(page, MOVE, seq);
    assert.equal(move.kind, 'pull', JSON.stringify(move));
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
