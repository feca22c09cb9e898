// What the browser tests share: where the site and the browser are, the browser's launch, the
// file server, and the ways a test reads the game's state (the test hook's report, its event
// log) and plays it (real touch and mouse input through the DevTools protocol).
//
// Every wait is for the game's state in the hook's report, never for the clock.
//
//   QUORLET_WEB_SITE  folder with index.html and the program (default build/web/site)
//   CHROMIUM          the browser (default: chromium on PATH)
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../../scripts/web-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../../..');
// Screenshots go here.
export const results = path.join(repo, 'build/e2e/web');

export function findSite() {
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

// A phone in portrait: 390 x 844 CSS pixels at 2 device pixels per CSS pixel, with touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Phones of several sizes, upright and turned, and a desktop window.
export const SIZES = [
  { name: 'small phone', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'large phone', viewport: { width: 430, height: 932 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone, landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'desktop window', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
];

// What the game logs for a swipe on a node of the board in play (its direction is in
// `direction`; a swipe the tutorial does not ask for is logged too, as not accepted).
export const MOVE = { type: 'move' };
// The first level's middle node, at the centre of a phone's screen (CSS pixels, on PHONE).
export const CENTRE = { x: 195, y: 422 };

// Headless chromium without its background traffic. With `gestureAudio` the sound may start only
// inside a touch or click, as on a phone (Playwright otherwise lets pages play without one).
export function launch(extraArgs = [], { gestureAudio = false } = {}) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    ...(gestureAudio ? { ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'] } : {}),
    args: [
      ...(gestureAudio ? ['--autoplay-policy=user-gesture-required'] : []),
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

// The file server on the built site and one browser, opened before a test file's tests and
// closed after them by `useBrowser` (with the options of `launch`), as `server` and `browser`.
export let server = null;
export let browser = null;

export function useBrowser({ args = [], gestureAudio = false } = {}) {
  before(async () => {
    fs.mkdirSync(results, { recursive: true });
    server = await startServer(findSite(), 0);
    browser = await launch(args, { gestureAudio });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}

// Uncaught page errors land in `page.problems` (with `console`, console errors too).
export function watchProblems(page, { console: consoleErrors = false } = {}) {
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  if (consoleErrors) {
    page.on('console', (message) => {
      if (message.type() === 'error') page.problems.push(message.text());
    });
  }
  return page;
}

// Loads the game's page from the server `useBrowser` opened, with the test hook on, and waits until
// the game draws frames. Page errors and console errors land in `page.problems`.
export async function openGame(context, { frames = 20 } = {}) {
  const page = watchProblems(await context.newPage(), { console: true });
  // `demo` is what the page used to run the engine's demo scene with; it runs the game now, like
  // the page without it, and stays in the address so that old links keep working.
  await page.goto(server.url + '?testhook&demo');
  await waitForFrames(page, frames);
  return page;
}

export async function report(page) {
  return page.evaluate(() => (window.quorletTest ? window.quorletTest.report() : null));
}

export async function nextSeq(page) {
  return (await report(page)).eventsLogged;
}

// Waits until `predicate(report, arg)` holds in the page and returns that report. The predicate
// runs in the page: it is a function that uses only its arguments (and `window`), or the source
// of an expression in `r`.
export async function waitForReport(page, predicate, arg, timeout = 30_000) {
  const source = typeof predicate === 'function' ? predicate.toString() : `(r) => (${predicate})`;
  const handle = await page.waitForFunction(
    ([s, a]) => {
      const r = window.quorletTest && window.quorletTest.report();
      // eslint-disable-next-line no-new-func
      return r && new Function('r', 'a', `return (${s})(r, a);`)(r, a) ? r : null;
    },
    [source, arg],
    { timeout, polling: 50 },
  );
  return handle.jsonValue();
}

export async function waitForFrames(page, frames) {
  return waitForReport(page, (r, n) => r.frames >= n, frames, 60_000);
}

// Logged events at or after `fromSeq` whose fields equal those of `match` ({ type, kind, ... }).
function matches(event, match) {
  return Object.entries(match).every(([key, value]) => event[key] === value);
}

export async function eventsSince(page, match, fromSeq) {
  const r = await report(page);
  return r.events.filter((e) => e.seq >= fromSeq && matches(e, match));
}

// Waits for at least `count` events like `match` at or after `fromSeq` and returns all there
// are by then.
export async function waitForEvents(page, match, fromSeq, count = 1) {
  try {
    await waitForReport(
      page,
      (r, [m, s, n]) => r.events.filter((e) => e.seq >= s && Object.entries(m).every(([k, v]) => e[k] === v)).length >= n,
      [match, fromSeq, count],
    );
  } catch (error) {
    const seen = (await report(page)).events.filter((e) => e.seq >= fromSeq);
    throw new Error(`no ${JSON.stringify(match)} event; events since: ${JSON.stringify(seen).slice(0, 2000)}`, {
      cause: error,
    });
  }
  return eventsSince(page, match, fromSeq);
}

// The first event like `match` at or after `fromSeq`, once there is one.
export async function waitForEvent(page, match, fromSeq) {
  return (await waitForEvents(page, match, fromSeq))[0];
}

// The board in play at rest, and the level list at rest.
export async function waitIdle(page) {
  return waitForReport(page, (r) => r.play && r.play.idle);
}

export async function listAtRest(page) {
  return (await waitForReport(page, (r) => r.list !== null && r.list.idle)).list;
}

// Where the active object of that name is on the page (CSS pixels: cssX, cssY, its collider's
// cssHitWidth and cssHitHeight, what lies in front of it as `covered`), or null.
export async function findObject(page, name) {
  return page.evaluate((n) => window.quorletTest.objectPoint(n), name);
}

// The point to tap the active object of that name, as the headless runner's tap-object finds
// it; nothing else's collider may lie in front of it.
export async function objectPoint(page, name) {
  const point = await findObject(page, name);
  assert.ok(point, `no active object ${name} on the page`);
  assert.equal(point.covered, null, `${name} lies under ${point.covered}`);
  return { x: point.cssX, y: point.cssY };
}

// Hides or shows the page as the browser does for another tab or a locked phone.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The window loses or regains the focus (another window in front of the browser).
export async function setFocused(page, focused) {
  await page.evaluate((f) => window.dispatchEvent(new Event(f ? 'focus' : 'blur')), focused);
}

const touchPoint = (p, id = 1) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 });

// A real touch tap: press and release on the same point.
export async function touchTap(page, at) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touchPoint(at)] });
  await page.waitForTimeout(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The game takes a swipe that lifts within a second of its press.
const SWIPE_LIMIT_MS = 1000;

// A real touch swipe through the DevTools protocol: press, 5 moves, release, like a quick flick.
// The whole gesture is sent at once and the browser hands it to the page in order, so no pause
// of the test's own process (a loaded machine) stretches it past the second within which the
// game takes swipes. With `fingers` > 1 the extra fingers move alongside, 60 CSS pixels apart.
// Returns how long the gesture took to deliver, from sending the press until the release was
// handled (ms): the game timed it at no more than that.
export async function touchSwipe(page, from, to, fingers = 1) {
  const cdp = await page.context().newCDPSession(page);
  const points = (t) =>
    Array.from({ length: fingers }, (_, f) =>
      touchPoint({ x: from.x + (to.x - from.x) * t + 60 * f, y: from.y + (to.y - from.y) * t }, f + 1),
    );
  const gesture = [
    { type: 'touchStart', touchPoints: points(0) },
    ...[1, 2, 3, 4, 5].map((i) => ({ type: 'touchMove', touchPoints: points(i / 5) })),
    { type: 'touchEnd', touchPoints: [] },
  ];
  const sent = Date.now();
  await Promise.all(gesture.map((event) => cdp.send('Input.dispatchTouchEvent', event)));
  const took = Date.now() - sent;
  await cdp.detach();
  return took;
}

// A touch swipe that should reach the board in play as a move. Should the machine be so loaded
// that the gesture took a second or more to deliver, the game may have timed it out as no
// swipe: once the game has taken the release and stands still, a gesture that left no move is
// made again (at most twice more). A swipe the game saw is never repeated.
export async function swipeForMove(page, from, to, fingers = 1) {
  for (let attempt = 1; ; attempt++) {
    const seq = await nextSeq(page);
    const took = await touchSwipe(page, from, to, fingers);
    if (took < SWIPE_LIMIT_MS || attempt === 3) return;
    await waitForEvents(page, { type: 'pointer.up' }, seq);
    await waitForReport(page, (r, f) => r.frames > f + 1, (await report(page)).frames);
    await waitForReport(page, (r) => !r.play || r.play.idle);
    if ((await eventsSince(page, { type: 'move' }, seq)).length > 0) return;
    console.log(`# note: a swipe took ${took} ms to deliver and the game saw no move in it; swiping again`);
  }
}

// A real mouse drag: press, 5 moves sent one after the other, release.
export async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
}

// A touch drag of `dy` CSS pixels down the page (up when negative) through the page's centre,
// in steps of 2 CSS pixels: the list flings on by the drag's last step, and one that small does
// not carry it on. The steps are sent without waiting for each other (the browser may merge
// moves that queue up; the list moves by their sum); the last few go one at a time, each once
// the page has handled the one before, so the last step the game sees is one of 2 pixels.
export async function touchDrag(page, dy) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 - dy / 2 };
  const steps = Math.max(1, Math.ceil(Math.abs(dy) / 2));
  const at = (i) => [touchPoint({ x: from.x, y: from.y + (dy * i) / steps })];
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  const last = Math.max(1, steps - 3);
  const bulk = [];
  for (let i = 1; i < last; i++) bulk.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) }));
  await Promise.all(bulk);
  for (let i = last; i <= steps; i++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// CSS pixels a swipe travels: about 1.5 cm on a phone, whose CSS pixel is about 1/160 inch.
const SWIPE_CSS = 95;
const STEP = { Up: [0, -1], Down: [0, 1], Left: [-1, 0], Right: [1, 0] };

// Swipes on node (x, y) of the board in play with a real touch, towards `direction`, once the
// board is at rest.
export async function swipeNode(page, x, y, direction) {
  const r = await waitIdle(page);
  const node = r.play.nodes.find((n) => n.x === x && n.y === y);
  assert.ok(node && node.cssX !== null, `node ${x},${y} is on the screen: ${JSON.stringify(r.play.nodes)}`);
  const [dx, dy] = STEP[direction];
  await swipeForMove(page, { x: node.cssX, y: node.cssY }, { x: node.cssX + dx * SWIPE_CSS, y: node.cssY + dy * SWIPE_CSS });
}

// Decodes a PNG screenshot in the page and measures it: share of the most common colour and
// number of distinct colours (channels quantised to 16 levels).
export async function measurePng(page, png) {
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

// The screenshot's pixels at CSS points, decoded in the page.
export async function pixels(page, png, points) {
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return page.evaluate(
    async ([b64, pts, k]) => {
      const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return pts.map(({ x, y }) => {
        const px = Math.min(bitmap.width - 1, Math.max(0, Math.round(x * k)));
        const py = Math.min(bitmap.height - 1, Math.max(0, Math.round(y * k)));
        return Array.from(ctx.getImageData(px, py, 1, 1).data.slice(0, 3));
      });
    },
    [png.toString('base64'), points, ratio],
  );
}

// WCAG 2: relative luminance and contrast ratio of 8-bit sRGB colours.
export function luminance([r, g, b]) {
  const lin = (c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}
