// Browser tests of the web build's saved data, in Debian's chromium through playwright-core: a
// move and a written value kept across a reload, names that could reach outside the data folder
// refused, and a game that plays on, saying so once, where the browser keeps no data.
//
// A phone-sized page with touch loads the game with its test hook on (`?testhook`); the hook
// reports the storage state, the event log and the files of the data folder. A fresh browser
// profile opens the first level, whose middle node sits at the screen's centre.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser,
  CENTRE,
  mouseDrag,
  MOVE,
  nextSeq,
  openGame,
  PHONE,
  report,
  swipeForMove,
  swipeNode,
  useBrowser,
  waitForEvents,
  waitForFrames,
  waitForReport,
} from './harness.mjs';

useBrowser({ gestureAudio: true });

test('the game keeps the player\'s move across a reload', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context);
    let seq = await nextSeq(page);
    const synced = (await report(page)).storage.syncsFinished;
    // The first level's tutorial pull: the arc behind the middle node comes into it.
    await swipeForMove(page, CENTRE, { x: 355, y: 422 });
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
    await swipeForMove(page, CENTRE, { x: 355, y: 422 });
    await waitForEvents(page, { type: 'save', ok: true }, seq);
  } finally {
    await context.close();
  }
});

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

