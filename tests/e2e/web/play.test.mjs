// Browser tests of the game's own play in the web build, in Debian's chromium through
// playwright-core: a level played to a win by touch and kept across a reload, a pause mid-level,
// the whole board on every phone screen, the level list and a restart with its tip.
//
// The tests find the nodes, buttons and the level list through the test hook's report (`play`
// and `list`) and its `objectPoint(name)`, and wait for the game's state there, never for the
// clock.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
//   QUORLET_LEVELS    the level tool, for the solution of the level played (default: the dev or
//                     release build's tools/quorlet-levels)
//
// Screenshots are written to build/e2e/web/ (game-next-level.png, game-WxH.png at each phone size).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import {
  browser,
  eventsSince,
  listAtRest,
  MOVE,
  nextSeq,
  objectPoint,
  PHONE,
  repo,
  report,
  results,
  server,
  setHidden,
  SIZES,
  swipeNode,
  touchDrag,
  touchTap,
  useBrowser,
  waitForEvents,
  waitForFrames,
  waitForReport,
  waitIdle,
  watchProblems,
} from './harness.mjs';

useBrowser({ gestureAudio: true });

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

async function openPlay(context) {
  const page = watchProblems(await context.newPage());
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

// The game's page with its first board at rest. A page that reports no board in play fails the
// test: the game always opens on a level.
async function skipWithoutPlay(t, context) {
  const page = await openPlay(context);
  assert.ok(page, 'the page reports no board in play');
  return page;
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
