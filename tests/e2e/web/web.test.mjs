// Browser tests of the web build, in Debian's chromium through playwright-core.
//
// A phone-sized page with touch loads the game with its test hook on (`?testhook`); the
// hook reports the frame count, the canvas, the storage state and the event log, in which
// every swipe that reaches the board in play appears as a move with its direction. Touches are
// real CDP touch events and mouse drags real mouse events, so the whole path runs: browser
// event, our callbacks, the engine's gesture recogniser, the board's ray cast and its moves.
// A fresh browser profile opens the first level, whose middle node sits at the screen's centre.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../../scripts/web-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');
const results = path.join(here, 'results');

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
  await page.goto(server.url + '?testhook');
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
