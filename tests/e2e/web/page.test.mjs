// Browser tests of the web build's page, in Debian's chromium through playwright-core: the canvas
// at every phone and window size and turned, the loop paused while the page is hidden, a lost
// WebGL context drawn again, a browser without WebGL 2, and the figures (download size as served,
// time to the first frame, frames per second).
//
// A phone-sized page with touch loads the game with its test hook on (`?testhook`); the hook
// reports the frame count, the canvas, the storage state and the event log.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
//
// Screenshots are written to build/e2e/web/ (phone-portrait.png at 390 x 844, phone-landscape.png
// at 844 x 390, and one per test that takes one). Figures are printed as lines starting with
// "# figure:".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../../../scripts/web-server.mjs';
import {
  browser,
  findSite,
  launch,
  measurePng,
  openGame,
  PHONE,
  report,
  results,
  server,
  setHidden,
  SIZES,
  useBrowser,
  waitForEvents,
  waitForFrames,
  waitForReport,
} from './harness.mjs';

useBrowser({ gestureAudio: true });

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

test('turning the phone resizes the drawing buffer; a hidden page pauses the loop; a lost context comes back', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.quorletTest.report().canvas.width === 1688, null, { timeout: 10_000 });
    assert.equal((await report(page)).canvas.height, 780);

    // The browser reports a hidden page (another tab, the phone locked).
    await setHidden(page, true);
    const paused = await report(page);
    assert.equal(paused.hidden, true);
    await page.waitForTimeout(400);
    assert.equal((await report(page)).frames, paused.frames, 'no frames while hidden');

    await setHidden(page, false);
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

test('a browser without WebGL 2 gets a message instead of a blank page', async () => {
  const old = await launch(['--disable-webgl2'], { gestureAudio: true });
  try {
    const page = await old.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#overlay.error', { timeout: 30_000 });
    assert.match(await page.textContent('#status'), /WebGL 2 is not available/);
  } finally {
    await old.close();
  }
});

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

