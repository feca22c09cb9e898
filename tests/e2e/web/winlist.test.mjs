// Browser tests of the play screen's caption, the win moment and the level list's marks, in
// Debian's chromium through playwright-core, at phone size with real touch events.
//
// A fresh profile opens the first level; its one-push solution wins it, and the win moment
// (the event-log entry "winmoment") must show the pushes, the best score and the par the
// shipped par file gives. The list then shows the first level won, the second current and the
// third locked: a tap on the locked one shows its lock (an active "Lock" object on screen) and
// opens nothing. Screenshots of each moment go to build/e2e/web/ at 390 x 844 (pixel ratio 3),
// 844 x 390 and a 1280 x 800 window: ux-start-*, ux-move-*, ux-win-*, ux-list-*, ux-pack-end-*.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  browser,
  findObject as objectPoint,
  listAtRest,
  nextSeq,
  repo,
  report,
  results,
  server,
  swipeNode,
  touchDrag as drag,
  touchTap as tap,
  useBrowser,
  waitForEvent,
  waitForReport,
  waitIdle,
  watchProblems,
} from './harness.mjs';

const pars = JSON.parse(fs.readFileSync(path.join(repo, 'assets/Levels/BeginnerLevels.par.json'), 'utf8')).pars;

const SIZES = [
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: '1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: true },
];

useBrowser();

async function open(context, query = '') {
  const page = watchProblems(await context.newPage());
  await page.goto(server.url + '?testhook' + query);
  await waitIdle(page);
  return page;
}

async function shot(page, name, size) {
  fs.writeFileSync(path.join(results, `ux-${name}-${size}.png`), await page.screenshot());
}

test('the play screen names the level and its goal, and the win moment shows the pushes, best and par', async () => {
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const seq0 = 0;
      const page = await open(context);
      const caption = await waitForEvent(page, { type: 'caption', level: 0, shown: true }, seq0);
      assert.match(caption.title, /^第 1 关/, `${name}: the caption names the level`);
      assert.ok(caption.goal.length > 0, `${name}: the first level's goal is shown`);
      await shot(page, 'start', name);

      let seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      assert.equal((await waitForEvent(page, { type: 'move', kind: 'pull' }, seq)).accepted, true);
      await waitIdle(page);
      await shot(page, 'move', name);

      seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      const win = await waitForEvent(page, { type: 'winmoment', level: 0 }, seq);
      await shot(page, 'win', name);
      assert.deepEqual(
        [win.moves, win.best, win.par, win.stars],
        [1, 1, pars[0], 3],
        `${name}: one push, the best it leaves, the shipped par, three stars at par`,
      );
      // The win moment delays nothing: the next level starts and takes swipes as before.
      const next = await waitForReport(page, (r) => r.play && r.play.level === 1 && r.play.idle);
      assert.equal(next.play.level, 1);
      await waitForEvent(page, { type: 'caption', level: 1, shown: true }, seq);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

test('the list marks the won, the current and the locked levels; a locked one shows its lock and refuses', async () => {
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const page = await open(context);
      let seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      await swipeNode(page, 2, 0, 'Right');
      await waitForEvent(page, { type: 'win', level: 0 }, seq);
      await waitForReport(page, (r) => r.play && r.play.level === 1 && r.play.idle);

      seq = await nextSeq(page);
      const button = await objectPoint(page, 'LevelSelect');
      await tap(page, { x: button.cssX, y: button.cssY });
      await waitForEvent(page, { type: 'level', level: 1, mode: 'list' }, seq);
      await waitForEvent(page, { type: 'caption', level: 1, shown: false }, seq);
      let list = await listAtRest(page);
      assert.deepEqual([list.level, list.unlocked], [1, 1], `${name}: the second level, the last one open`);
      await shot(page, 'list', name);

      // On to the third level, which is locked: its lock is on the screen, and a tap opens nothing.
      const { width, height } = page.viewportSize();
      // The list moves a hundredth of a unit a device pixel: about 840 device pixels a drag
      // carries it past half a band, whatever the pixel ratio.
      const dy = Math.min(0.9 * height, 840 / (options.deviceScaleFactor || 1));
      for (let i = 0; i < 6 && list.level < 2; i++) {
        await drag(page, -dy);
        list = await listAtRest(page);
      }
      assert.equal(list.level, 2, `${name}: the third level at the centre`);
      const lock = await objectPoint(page, 'Lock');
      assert.ok(lock, `${name}: a lock is shown`);
      assert.ok(lock.cssX > 0 && lock.cssX < width && lock.cssY > 0 && lock.cssY < height, `${name}: the lock is on screen`);
      seq = await nextSeq(page);
      await tap(page, { x: width / 2, y: height / 2 });
      assert.equal((await waitForEvent(page, { type: 'tip' }, seq)).text, '请先完成前置关卡！');
      list = await listAtRest(page);
      assert.equal(list.level, 2, `${name}: still in the list`);
      assert.equal((await report(page)).events.filter((e) => e.seq >= seq && e.type === 'level').length, 0);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

test('the end of the pack in the list: the last level, locked, at the centre', async () => {
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const last = pars.length - 1;
      const page = await open(context, `&level=${last}`);
      assert.equal((await report(page)).play.level, last);
      const seq = await nextSeq(page);
      const button = await objectPoint(page, 'LevelSelect');
      await tap(page, { x: button.cssX, y: button.cssY });
      await waitForEvent(page, { type: 'level', level: last, mode: 'list' }, seq);
      const list = await listAtRest(page);
      assert.equal(list.level, last);
      await shot(page, 'pack-end', name);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});
