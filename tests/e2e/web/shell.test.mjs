// Browser tests of the shell on a phone: the buttons' touch targets, the settings panel, the
// high-contrast colours and the stand-in advertisement's card, in Debian's chromium through
// playwright-core (run by scripts/stages/60-web-e2e.sh beside the other browser tests).
//
// A phone is 390 x 844 CSS pixels at pixel ratio 3 with touch, upright and turned; the desktop
// window 1280 x 800 with a mouse. Buttons are found through the page's test hook
// (`objectPoint(name)`: centre and collider size in CSS pixels), taps are real touch or mouse
// events, and every wait is for the game's state in the hook's report (its event log, the list,
// the board in play), never for the clock.
//
// Figures (button sizes, contrast ratios measured on the screenshots' pixels, as WCAG 2 counts
// them) are printed as "# figure:" lines; screenshots go to build/e2e/web/:
// settings-open-WxH.png, high-contrast-WxH.png and ad-card-WxH.png for each size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  browser,
  contrast,
  findObject,
  luminance,
  nextSeq,
  report,
  results,
  server,
  pixels,
  touchTap,
  useBrowser,
  waitForEvent,
  waitForReport as waitFor,
  watchProblems,
} from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_TURNED = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

useBrowser();

const playIdle = (page) => waitFor(page, (r) => r.play && r.play.idle);
const listIdle = (page) => waitFor(page, (r) => r.list && r.list.idle);
// A button takes no press while its own press animation runs, which the idle check leaves out:
// a second press of the same button waits until that much game time has passed.
async function pressDone(page) {
  const t = (await report(page)).scene.gameTime;
  await waitFor(page, (r, t0) => r.scene.gameTime >= t0 + 0.6, t);
}
// The menus at rest (the panel's slide included): the shell's idle check is part of `list.idle`
// and `play.idle`.
const restNow = (page) => waitFor(page, (r) => (r.list && r.list.idle) || (r.play && r.play.idle));

async function openGame(options) {
  const context = await browser.newContext(options);
  const page = watchProblems(await context.newPage());
  page.touch = Boolean(options.hasTouch);
  await page.goto(server.url + '?testhook');
  await playIdle(page);
  return { context, page };
}

async function point(page, name) {
  const p = await findObject(page, name);
  assert.ok(p, `no object ${name} on the page`);
  return p;
}

const onPage = (page, p) => p.cssX >= 0 && p.cssY >= 0 && p.cssX <= page.viewportSize().width && p.cssY <= page.viewportSize().height;

// A tap: a real touch on a touch page, a mouse click otherwise.
async function tap(page, at) {
  if (!page.touch) {
    await page.mouse.click(at.x, at.y);
    return;
  }
  await touchTap(page, at);
}

// Taps `name` `offset` CSS pixels off its centre ({ dx, dy }).
async function tapButton(page, name, offset = { dx: 0, dy: 0 }) {
  const p = await point(page, name);
  // The ad card is drawn over everything: what lies beneath it does not count.
  if (name !== 'AdClose') assert.equal(p.covered, null, `${name} lies under ${p.covered}`);
  await tap(page, { x: p.cssX + offset.dx, y: p.cssY + offset.dy });
}

async function openSettings(page) {
  let seq = await nextSeq(page);
  await tapButton(page, 'LevelSelect');
  await waitForEvent(page, { type: 'level', mode: 'list' }, seq);
  await listIdle(page);
  seq = await nextSeq(page);
  await tapButton(page, 'Settings');
  await waitForEvent(page, { type: 'sound', clip: 'MenuSelect' }, seq);
  await listIdle(page);
  assert.ok(onPage(page, await point(page, 'CloseSettings')), 'the panel is on the screen');
}

const settingsShown = async (page) => onPage(page, await point(page, 'CloseSettings'));

// Each node's centre against the background beside the board (the page's left edge at the
// board's height), and each top button's face against the background.
async function measureContrast(page, label) {
  const r = await playIdle(page);
  const png = await page.screenshot();
  const nodes = r.play.nodes.filter((n) => n.cssX !== null);
  const backdrop = { x: 3, y: nodes[0].cssY };
  const buttons = [];
  for (const name of ['LevelSelect', 'RestartLevel', 'Hint']) {
    const p = await point(page, name);
    // On the disc's face, clear of the icon: a third of the way out from the centre, upwards.
    buttons.push({ x: p.cssX, y: p.cssY - p.cssHitHeight * 0.36 });
  }
  const [bg, ...faces] = await pixels(page, png, [backdrop, ...buttons]);
  const buttonRatios = faces.map((c) => contrast(c, bg));
  // A node's body is lit from above: its face towards the light is what stands out. The
  // brightest pixel within 8 CSS px of the node's centre.
  const nodeRatios = [];
  for (const n of nodes) {
    const around = [];
    for (let dx = -8; dx <= 8; dx += 2) for (let dy = -8; dy <= 8; dy += 2) around.push({ x: n.cssX + dx, y: n.cssY + dy });
    const brightest = (await pixels(page, png, around)).reduce((a, c) => (luminance(c) > luminance(a) ? c : a));
    nodeRatios.push(contrast(brightest, bg));
  }
  const fmt = (xs) => xs.map((x) => x.toFixed(2)).join(', ');
  console.log(`# figure: contrast ${label}: nodes against the background ${fmt(nodeRatios)} (background rgb ${bg.join(',')})`);
  console.log(`# figure: contrast ${label}: buttons against the background ${fmt(buttonRatios)}`);
  return { nodeRatios, buttonRatios };
}

test('every button takes a tap 20 CSS pixels off its centre, at least 44 x 44 drawn and 48 x 48 to press', async () => {
  const { context, page } = await openGame(PHONE);
  try {
    const sizes = [];
    const size = async (name) => {
      const p = await point(page, name);
      sizes.push(`${name} ${p.cssHitWidth.toFixed(0)} x ${p.cssHitHeight.toFixed(0)}`);
      assert.ok(p.cssHitWidth >= 48 && p.cssHitHeight >= 48, `${name}'s hit area ${p.cssHitWidth} x ${p.cssHitHeight}`);
    };
    // In play: the hint, then the restart (a free one), each tapped 20 px below its centre.
    for (const name of ['Hint', 'RestartLevel', 'LevelSelect']) await size(name);
    let seq = await nextSeq(page);
    await tapButton(page, 'Hint', { dx: 0, dy: 20 });
    await waitForEvent(page, { type: 'sound', clip: 'MenuSelect' }, seq);
    await waitForEvent(page, { type: 'hint' }, seq);
    await playIdle(page);
    seq = await nextSeq(page);
    await tapButton(page, 'RestartLevel', { dx: 20, dy: 0 });
    await waitForEvent(page, { type: 'restart' }, seq);
    await playIdle(page);
    seq = await nextSeq(page);
    await tapButton(page, 'LevelSelect', { dx: -20, dy: 0 });
    await waitForEvent(page, { type: 'level', mode: 'list' }, seq);
    await listIdle(page);
    // In the list: the settings button, then the panel's switches and its close control.
    await size('Settings');
    seq = await nextSeq(page);
    await tapButton(page, 'Settings', { dx: 0, dy: -20 });
    await waitForEvent(page, { type: 'sound', clip: 'MenuSelect' }, seq);
    await listIdle(page);
    for (const [name, key] of [
      ['MusicToggle', 'music.status'],
      ['SfxToggle', 'sfx.status'],
      ['HighContrast', 'contrast.high'],
    ]) {
      await size(name);
      seq = await nextSeq(page);
      await tapButton(page, name, { dx: -20, dy: 0 });
      await waitForEvent(page, { type: 'pref', key, value: 1 }, seq);
      await listIdle(page);
      await pressDone(page);
      seq = await nextSeq(page);
      await tapButton(page, name, { dx: 0, dy: 20 });
      await waitForEvent(page, { type: 'pref', key, value: 0 }, seq);
      await listIdle(page);
    }
    await size('CloseSettings');
    await tapButton(page, 'CloseSettings', { dx: 20, dy: 0 });
    await waitFor(page, (r) => r.list && r.list.idle);
    assert.equal(await settingsShown(page), false, 'the close control closed the panel');
    console.log(`# figure: hit areas at 390 x 844 (CSS px): ${sizes.join(', ')}`);

    // Drawn size: the light disc across the centre row of a screenshot of the play face.
    seq = await nextSeq(page);
    await tapButton(page, 'LevelSelect');
    await waitForEvent(page, { type: 'level', mode: 'play' }, seq);
    await playIdle(page);
    const png = await page.screenshot();
    const drawn = [];
    for (const name of ['LevelSelect', 'RestartLevel', 'Hint']) {
      const p = await point(page, name);
      const row = Array.from({ length: 81 }, (_, i) => ({ x: p.cssX - 40 + i, y: p.cssY - p.cssHitHeight * 0.36 }));
      // The row passes above the icon, across the disc's face: count its light pixels, then
      // widen to the diameter at the centre (the row lies 0.36 of the hit height above it).
      const light = (await pixels(page, png, row)).filter((c) => luminance(c) > 0.5).length;
      const offset = p.cssHitHeight * 0.36;
      const diameter = 2 * Math.sqrt((light / 2) ** 2 + offset ** 2);
      drawn.push(`${name} ${diameter.toFixed(0)}`);
      assert.ok(diameter >= 44, `${name} is drawn ${diameter.toFixed(1)} CSS px across`);
    }
    console.log(`# figure: buttons drawn at 390 x 844 (CSS px across): ${drawn.join(', ')}`);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('the settings panel closes from its close control and from a tap outside it, and opens nothing beneath', async () => {
  const { context, page } = await openGame(PHONE);
  try {
    await openSettings(page);
    await tapButton(page, 'CloseSettings');
    await listIdle(page);
    assert.equal(await settingsShown(page), false, 'closed by its close control');

    const seq = await nextSeq(page);
    const settings = await point(page, 'Settings');
    assert.ok(onPage(page, settings), 'the settings button stays on the screen');
    await tapButton(page, 'Settings');
    await listIdle(page);
    assert.equal(await settingsShown(page), true);
    // Below the panel, near the middle of the screen, where a tap in the list opens a level.
    await tap(page, { x: 195, y: 720 });
    await listIdle(page);
    assert.equal(await settingsShown(page), false, 'closed by a tap outside');
    const r = await report(page);
    assert.ok(r.list, 'still in the list');
    assert.equal(r.events.filter((e) => e.seq >= seq && e.type === 'level' && e.mode === 'play').length, 0, 'no level opened');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

// Settings open, high contrast on, and the ad card, at one size; the contrast figures at the
// phone's.
async function screens(options, name) {
  const { context, page } = await openGame(options);
  try {
    const measure = options === PHONE;
    const standard = measure ? await measureContrast(page, 'standard colours') : null;
    await openSettings(page);
    fs.writeFileSync(path.join(results, `settings-open-${name}.png`), await page.screenshot());
    let seq = await nextSeq(page);
    await tapButton(page, 'HighContrast');
    await waitForEvent(page, { type: 'pref', key: 'contrast.high', value: 1 }, seq);
    await listIdle(page);
    await tapButton(page, 'CloseSettings');
    await listIdle(page);
    seq = await nextSeq(page);
    await tapButton(page, 'LevelSelect');
    await waitForEvent(page, { type: 'level', mode: 'play' }, seq);
    await playIdle(page);
    fs.writeFileSync(path.join(results, `high-contrast-${name}.png`), await page.screenshot());
    if (measure) {
      const high = await measureContrast(page, 'high contrast');
      // The lit nodes (the brightest of the board) and the buttons stand 3:1 in the standard
      // colours; in high contrast every node, lit or dark, stands 4.5:1.
      assert.ok(Math.max(...standard.nodeRatios) >= 3, `standard: ${standard.nodeRatios}`);
      for (const ratio of [...standard.buttonRatios, ...high.buttonRatios]) assert.ok(ratio >= 3, `button ${ratio}`);
      for (const ratio of high.nodeRatios) assert.ok(ratio >= 4.5, `high contrast node ${ratio}`);
    }

    // Two free restarts, then the third starts the advertisement at once.
    for (let i = 0; i < 2; i++) {
      seq = await nextSeq(page);
      await tapButton(page, 'RestartLevel');
      await waitForEvent(page, { type: 'restart' }, seq);
      await playIdle(page);
    }
    seq = await nextSeq(page);
    await tapButton(page, 'RestartLevel');
    const offer = await waitForEvent(page, { type: 'log', message: 'stand-in ads: the card offers "观看完整视频可获得奖励：3次重置机会"' }, seq);
    assert.ok(offer, 'the card names the reward');
    await waitFor(page, (r) => r.events.some((e) => e.type === 'ad' && e.stage === 'show'));
    fs.writeFileSync(path.join(results, `ad-card-${name}.png`), await page.screenshot());
    // Closing at once forfeits the reward; the level is not restarted.
    seq = await nextSeq(page);
    await tapButton(page, 'AdClose');
    const result = await waitForEvent(page, { type: 'ad', stage: 'result' }, seq);
    assert.equal(result.value, false);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
}

test('screens at 390 x 844: settings open, high contrast on (contrast figures), the ad card naming its reward', async () => {
  await screens(PHONE, '390x844');
});

test('screens at 844 x 390: settings open, high contrast on, the ad card', async () => {
  await screens(PHONE_TURNED, '844x390');
});

test('screens in a 1280 x 800 window: settings open, high contrast on, the ad card', async () => {
  await screens(DESKTOP, '1280x800');
});
