// Browser tests of playing with less motion and without a pointer, in Debian's chromium through
// playwright-core, against the web build with its test hook on (`?testhook`):
//   - a browser that asks for reduced motion (prefers-reduced-motion) gets a first board at rest
//     within a second of game time from the level's start, and level 0 is won by touch; without
//     the request the board takes longer;
//   - level 0 is won with keys alone (arrows, Space then an arrow, Shift with an arrow), and the
//     moves give haptic pulses where the browser offers navigator.vibrate.
// Every wait is for the game's state in the hook's report, never for the clock.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser,
  nextSeq,
  report,
  server,
  swipeNode,
  useBrowser,
  waitForEvents,
  waitForReport,
  waitIdle,
  watchProblems,
} from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
// Level 0 ("First Steps") is its tutorial: pull at (2,0) to the right, then push the same way.
const LEVEL_ZERO = [
  { x: 2, y: 0, direction: 'Right' },
  { x: 2, y: 0, direction: 'Right' },
];

useBrowser();

// Opens the game and returns the page with the game time at which its first board first stood
// at rest, sampled on every animation frame of the page.
async function openAndTimeFirstRest(context) {
  const page = watchProblems(await context.newPage());
  await page.goto(server.url + '?testhook');
  const gameTime = await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const started = performance.now();
        const tick = () => {
          const r = window.quorletTest && window.quorletTest.report();
          // Counted from the level's start: the game reads its levels over its first frames.
          const level = r && r.events.find((e) => e.type === 'level');
          if (r && r.play && r.play.idle && level) return resolve(r.scene.gameTime - level.time);
          if (performance.now() - started > 60_000) return reject(new Error('the first board never came to rest'));
          requestAnimationFrame(tick);
        };
        tick();
      }),
  );
  return { page, gameTime };
}

test('with reduced motion asked for, the first board is at rest within a second of game time and level 0 is won', async () => {
  const reduced = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
  const full = await browser.newContext({ ...PHONE, reducedMotion: 'no-preference' });
  try {
    const { page, gameTime } = await openAndTimeFirstRest(reduced);
    console.log(`# figure: first board at rest ${gameTime.toFixed(2)} s of game time after its start with reduced motion`);
    assert.ok(gameTime < 1.0, `at rest after ${gameTime} s of game time`);
    assert.equal((await report(page)).play.level, 0);

    const seq = await nextSeq(page);
    for (const swipe of LEVEL_ZERO) {
      const before = await nextSeq(page);
      await swipeNode(page, swipe.x, swipe.y, swipe.direction);
      const [move] = await waitForEvents(page, { type: 'move', x: swipe.x, y: swipe.y }, before);
      assert.equal(move.accepted, true, JSON.stringify(move));
    }
    await waitForEvents(page, { type: 'win', level: 0 }, seq);
    await waitForReport(page, (r) => r.play && r.play.level === 1 && r.play.idle, null);
    assert.deepEqual(page.problems, []);

    // Without the request the same board takes the full waves.
    const other = await openAndTimeFirstRest(full);
    assert.ok(other.gameTime > 1.5, `at rest after ${other.gameTime} s of game time with full motion`);
  } finally {
    await reduced.close();
    await full.close();
  }
});

test('level 0 is won with keys alone, and its moves give haptic pulses', async () => {
  const context = await browser.newContext(DESKTOP);
  try {
    const page = watchProblems(await context.newPage());
    await page.goto(server.url + '?testhook');
    await waitIdle(page);
    const start = await nextSeq(page);

    // The first arrow shows the focus, on the node the tutorial asks for; arrows move it.
    let seq = await nextSeq(page);
    await page.keyboard.press('ArrowRight');
    await waitForEvents(page, { type: 'focus', x: 2, y: 0 }, seq);
    seq = await nextSeq(page);
    await page.keyboard.press('ArrowLeft');
    await waitForEvents(page, { type: 'focus', x: 0, y: 0 }, seq);
    seq = await nextSeq(page);
    await page.keyboard.press('ArrowRight');
    await waitForEvents(page, { type: 'focus', x: 2, y: 0 }, seq);

    // Space, then an arrow: the pull.
    seq = await nextSeq(page);
    await page.keyboard.press('Space');
    await waitForEvents(page, { type: 'focus', armed: true }, seq);
    await page.keyboard.press('ArrowRight');
    const [pull] = await waitForEvents(page, { type: 'move', kind: 'pull' }, seq);
    assert.equal(pull.accepted, true, JSON.stringify(pull));
    await waitIdle(page);

    // Shift held with an arrow: the winning push.
    // Shift is held until the game has seen it and has played the push: keys that reach the
    // game in one frame are taken in a fixed order, not the order they were pressed in.
    seq = await nextSeq(page);
    await page.keyboard.down('Shift');
    const shiftFrame = (await report(page)).frames;
    await waitForReport(page, (r, f) => r.frames > f + 1, shiftFrame);
    await page.keyboard.down('ArrowRight');
    const [push] = await waitForEvents(page, { type: 'move', kind: 'push' }, seq);
    await page.keyboard.up('ArrowRight');
    await page.keyboard.up('Shift');
    assert.equal(push.accepted, true, JSON.stringify(push));
    await waitForEvents(page, { type: 'win', level: 0 }, seq);

    // No pointer event reached the page; each accepted move gave one short pulse.
    const events = (await report(page)).events.filter((e) => e.seq >= start);
    assert.deepEqual(events.filter((e) => e.type.startsWith('pointer')), []);
    const pulses = events.filter((e) => e.type === 'haptic').map((e) => e.pattern);
    assert.deepEqual(pulses, [[15], [15]]);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
