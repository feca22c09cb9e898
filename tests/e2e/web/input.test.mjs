// Browser tests of the web build's input, in Debian's chromium through playwright-core: touch
// swipes and mouse drags on the board, keys by their place on the keyboard, the pause of a
// hidden page or a window without the focus, and the sound, which waits for the first touch.
//
// A phone-sized page with touch loads the game with its test hook on (`?testhook`); every swipe
// that reaches the board in play appears in the hook's event log as a move with its direction.
// Touches are real CDP touch events and mouse drags real mouse events, so the whole path runs:
// browser event, our callbacks, the engine's gesture recogniser, the board's ray cast and its
// moves. A fresh browser profile opens the first level, whose middle node sits at the screen's
// centre.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser,
  CENTRE,
  eventsSince,
  mouseDrag,
  MOVE,
  nextSeq,
  openGame,
  PHONE,
  report,
  setFocused,
  setHidden,
  swipeForMove,
  swipeNode,
  touchSwipe,
  useBrowser,
  waitForEvents,
  waitForFrames,
  waitForReport,
} from './harness.mjs';

useBrowser({ gestureAudio: true });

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
      if (c.input === 'touch') await swipeForMove(page, c.from, c.to, c.fingers ?? 1);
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
