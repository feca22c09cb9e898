// Browser tests of the play screen's caption, the win moment and the level list's marks, in
// Debian's chromium through playwright-core, at phone size with real touch events.
//
// A fresh profile opens the first level; its one-push solution wins it, and the win moment
// (the event-log entry "winmoment") must show the pushes, the best score and the par the
// shipped par file gives. The list then shows the first level won, the second current and the
// third locked: a tap on the locked one shows its lock (an active "Lock" object on screen) and
// opens nothing. Screenshots of each moment go to build/e2e/web/ at 390 x 844 (pixel ratio 3),
// 844 x 390 and a 1280 x 800 window: ux-start-*, ux-move-* (the arc held), ux-win-*, ux-list-*,
// ux-pack-end-* (the pack's last level won: its win moment and the tip that every level is
// done). The held arc's contrast against the background is printed as a "# figure:" line.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  browser,
  contrast,
  findObject as objectPoint,
  listAtRest,
  luminance,
  nextSeq,
  pixels,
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

// The shortest win of the pack's last level (`quorlet-levels solve`), as swipes X,Y,DIR.
const LAST_LEVEL_WIN =
  '1,0,Right 1,0,Up 3,1,Right 3,1,Right 5,1,Down 3,1,Left 1,1,Up 5,1,Down 3,1,Right 5,1,Up 5,1,Right ' +
  '5,3,Up 5,1,Up 5,5,Up 5,6,Left 5,1,Down 5,3,Down 5,1,Left 5,1,Down 3,1,Left 5,1,Up 1,1,Down 3,1,Right ' +
  '5,1,Up 5,1,Right 5,3,Up 5,5,Down 5,1,Down 5,3,Down 5,1,Left 5,1,Down 3,1,Left 5,1,Up 1,0,Right ' +
  '1,1,Left 2,0,Up 2,2,Up 2,2,Up';

test('the end of the pack: the last level won shows its win moment and says every level is done', async () => {
  const swipes = LAST_LEVEL_WIN.split(' ').map((s) => s.split(','));
  const last = pars.length - 1;
  // Every second swipe is a push; the line is a par play of the shipped last level.
  assert.equal(swipes.length / 2, pars[last], 'the swipes are a par play of the last level');
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const page = await open(context, `&level=${last}`);
      assert.equal((await report(page)).play.level, last);
      await waitForEvent(page, { type: 'caption', level: last, shown: true }, 0);
      const seq = await nextSeq(page);
      // Each swipe is played before the next is made (a queue of swipes may drop one). The
      // big board draws slowly in a software-rendered browser at pixel ratio 3: the finger goes
      // down, moves once and lifts, so that the swipe is over within the few frames of its
      // time limit however slow each frame is.
      const quickSwipe = async (x, y, direction) => {
        const node = (await waitIdle(page)).play.nodes.find((n) => n.x === x && n.y === y);
        assert.ok(node && node.cssX !== null, `node ${x},${y} is on the screen`);
        const [dx, dy] = { Up: [0, -1], Down: [0, 1], Left: [-1, 0], Right: [1, 0] }[direction];
        const cdp = await page.context().newCDPSession(page);
        const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at({ x: node.cssX, y: node.cssY }) });
        await cdp.send('Input.dispatchTouchEvent', {
          type: 'touchMove',
          touchPoints: at({ x: node.cssX + dx * 95, y: node.cssY + dy * 95 }),
        });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await cdp.detach();
      };
      // The winning push is the last: what follows it is the win, not a rest.
      for (const [x, y, dir] of swipes.slice(0, -1)) {
        const at = await nextSeq(page);
        await quickSwipe(Number(x), Number(y), dir);
        await waitForEvent(page, { type: 'pointer.up' }, at);
        const r = await waitIdle(page);
        const move = r.events.find((e) => e.seq >= at && e.type === 'move' && e.x === Number(x) && e.y === Number(y));
        assert.ok(move, `${name}: the swipe ${x},${y} ${dir} makes a move`);
        assert.equal(move.accepted, true, `${name}: ${x},${y} ${dir} is played (${move.reason})`);
      }
      const [wx, wy, wdir] = swipes[swipes.length - 1];
      await quickSwipe(Number(wx), Number(wy), wdir);
      const win = await waitForEvent(page, { type: 'winmoment', level: last }, seq);
      const tip = await waitForEvent(page, { type: 'tip', text: '恭喜！所有关卡都已完成！' }, seq);
      await shot(page, 'pack-end', name);
      assert.deepEqual([win.moves, win.par, win.stars], [pars[last], pars[last], 3], `${name}: the win at par`);
      assert.ok(tip.seq >= win.seq, `${name}: every level is done, said with the last win`);
      // The pack has no level after the last: it starts again, and takes swipes as before.
      await waitForReport(page, (r, l) => r.play && r.play.level === l && r.play.idle, last);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

test('the held arc stands 3:1 against the background behind it', async () => {
  for (const size of SIZES) {
    const { name, ...options } = size;
    const context = await browser.newContext(options);
    try {
      const page = await open(context);
      const seq = await nextSeq(page);
      await swipeNode(page, 2, 0, 'Right');
      assert.equal((await waitForEvent(page, { type: 'move', kind: 'pull' }, seq)).accepted, true);
      await waitIdle(page);
      const held = await objectPoint(page, 'HeldArc');
      assert.ok(held, `${name}: the pulled arc is held`);
      const png = await page.screenshot();
      // The bar's middle, where its side faces turn from the light: its dimmest pixel near
      // there, against the background at the page's left edge at the same height.
      const around = [];
      for (let d = -3; d <= 3; d++) around.push({ x: held.cssX + d, y: held.cssY }, { x: held.cssX, y: held.cssY + d });
      const [bg, ...faces] = await pixels(page, png, [{ x: 3, y: held.cssY }, ...around]);
      const dimmest = faces.reduce((a, c) => (luminance(c) < luminance(a) ? c : a));
      const ratio = contrast(dimmest, bg);
      console.log(
        `# figure: contrast held arc at ${name}: ${ratio.toFixed(2)} against the background (face rgb ${dimmest.join(',')}, background rgb ${bg.join(',')})`,
      );
      assert.ok(ratio >= 3, `${name}: the held arc stands ${ratio.toFixed(2)}:1`);
      // Pushed, it lies on its field again and no longer goes by the held arc's name.
      await swipeNode(page, 2, 0, 'Right');
      await waitForEvent(page, { type: 'win', level: 0 }, seq);
      assert.equal(await objectPoint(page, 'HeldArc'), null, `${name}: nothing is held after the push`);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});
