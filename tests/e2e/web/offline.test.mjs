// Browser tests of the installed and offline game: the manifest and icons a phone installs it
// with, the service worker that keeps one version's files, the game opened and played with the
// network off, and a new build taken at the next start with the progress kept. In Debian's
// chromium through playwright-core, like the other browser tests, with the page's test hook (`?testhook`).
//
//   QUORLET_WEB_SITE  folder with the built site (default build/web/site); its sibling
//                     `program/` holds the linked program, from which a later build is made
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../../../scripts/web-server.mjs';
import { buildSite } from '../../../scripts/web-site.mjs';
import {
  browser,
  findSite,
  repo,
  report,
  server,
  setHidden,
  swipeForMove,
  useBrowser,
  waitForReport,
} from './harness.mjs';

const site = findSite();
const program = path.join(path.dirname(site), 'program', 'quorlet');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The first level's middle node, at the centre of a phone's screen, and its tutorial pull.
const CENTRE = { x: 195, y: 422 };

const folders = [];

useBrowser();

after(() => {
  for (const dir of folders) fs.rmSync(dir, { recursive: true, force: true });
});

// The game's first board at rest.
const firstBoard = (page) => waitForReport(page, 'r.play !== null && r.play.idle');

// A service worker controls the page and has kept its version's files.
async function keptForOffline(page) {
  await page.waitForFunction(
    async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active && registration.active.state === 'activated' && navigator.serviceWorker.controller !== null;
    },
    null,
    { timeout: 30_000, polling: 100 },
  );
}

// The first level's tutorial pull, saved and copied to the browser's storage.
async function pullAndSave(page) {
  const { eventsLogged: seq, storage } = await report(page);
  await swipeForMove(page, CENTRE, { x: 355, y: 422 });
  await waitForReport(page, `r.events.some((e) => e.seq >= ${seq} && e.type === 'move' && e.accepted && e.kind === 'pull')`);
  await waitForReport(page, `r.events.some((e) => e.seq >= ${seq} && e.type === 'save' && e.ok)`);
  await waitForReport(page, `r.storage.syncsFinished > ${storage.syncsFinished} && r.storage.syncsFinished === r.storage.syncsStarted`);
}

const scriptOf = (page) => page.evaluate(() => [...document.scripts].map((s) => s.src).find((src) => /quorlet\.[0-9a-f]+\.js$/.test(src)));

test('installable: the manifest with its icons, a service worker that controls the page, the files cached as they should', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.goto(server.url + '?testhook');
    await firstBoard(page);
    await keptForOffline(page);

    const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = await (await context.request.get(href)).json();
    assert.equal(manifest.name, 'Quorlet');
    assert.equal(manifest.short_name, 'Quorlet');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'any');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    const start = new URL(manifest.start_url, href).href;
    assert.equal(start, server.url, 'the start URL is the game');
    const sizes = await page.evaluate(
      ([icons, base]) =>
        Promise.all(
          icons.map(
            (icon) =>
              new Promise((resolve) => {
                const image = new Image();
                image.onload = () => resolve({ sizes: icon.sizes, type: icon.type, drawn: `${image.naturalWidth}x${image.naturalHeight}` });
                image.onerror = () => resolve({ sizes: icon.sizes, drawn: 'none' });
                image.src = new URL(icon.src, base).href;
              }),
          ),
        ),
      [manifest.icons, href],
    );
    for (const size of ['192x192', '512x512']) {
      const icon = sizes.find((s) => s.sizes === size);
      assert.ok(icon, `an icon of ${size}: ${JSON.stringify(sizes)}`);
      assert.equal(icon.type, 'image/png');
      assert.equal(icon.drawn, size, `the ${size} icon is an image of that size`);
    }

    // The page and the worker are revalidated (unchanged: 304); the content-named files are
    // kept for a year.
    const pageAnswer = await fetch(server.url);
    assert.equal(pageAnswer.headers.get('cache-control'), 'no-cache');
    const again = await fetch(server.url, { headers: { 'If-None-Match': pageAnswer.headers.get('etag') } });
    assert.equal(again.status, 304);
    assert.equal((await fetch(server.url + 'sw.js')).headers.get('cache-control'), 'no-cache');
    const contentNamed = fs.readdirSync(site).filter((name) => /\.[0-9a-f]{12}\.(js|wasm|data|png)$/.test(name));
    assert.equal(contentNamed.length, 5, `the program's three files and two icons: ${contentNamed}`);
    const scriptUrl = await scriptOf(page);
    assert.ok(contentNamed.some((name) => scriptUrl.endsWith('/' + name)), `the page runs a content-named script: ${scriptUrl}`);
    for (const name of contentNamed) {
      const answer = await fetch(server.url + name);
      assert.equal(answer.status, 200, name);
      assert.equal(answer.headers.get('cache-control'), 'public, max-age=31536000, immutable', name);
    }
  } finally {
    await context.close();
  }
});

test('offline: after one visit the game opens with the network off, reaches its first board and a move saves', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.goto(server.url + '?testhook');
    await firstBoard(page);
    await keptForOffline(page);

    await context.setOffline(true);
    const fromWorker = [];
    page.on('response', (response) => fromWorker.push(response.fromServiceWorker()));
    await page.reload();
    await firstBoard(page);
    assert.ok(fromWorker.length >= 4 && fromWorker.every(Boolean), `every file came from the worker: ${fromWorker}`);
    await pullAndSave(page);
    assert.match(await page.evaluate(() => window.quorletTest.readFile('SavedLevels.yaml')), /startPull: Right/);

    // The start URL of the manifest, opened afresh with no network, is the game too.
    const second = await context.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => document.getElementById('overlay').classList.contains('done'), null, { timeout: 30_000 });
    await second.close();
  } finally {
    await context.close();
  }
});

test('a new build served: it is fetched in the background, the next start runs it and the progress is kept', async () => {
  // A site of its own, from the built program, so that a later build can be made beside it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlet-update-'));
  folders.push(dir);
  for (const ext of ['.js', '.wasm', '.data']) fs.copyFileSync(program + ext, path.join(dir, 'quorlet' + ext));
  const pageDir = path.join(repo, 'web');
  const siteDir = path.join(dir, 'site');
  const first = buildSite(path.join(dir, 'quorlet'), pageDir, siteDir);
  const own = await startServer(siteDir, 0, '127.0.0.1', { warn: () => {} });
  const context = await browser.newContext(PHONE);
  try {
    let page = await context.newPage();
    await page.goto(own.url + '?testhook');
    await firstBoard(page);
    await keptForOffline(page);
    await pullAndSave(page);
    const oldScript = await scriptOf(page);

    // A later build: the program changes, and with it its name and the worker's version.
    fs.appendFileSync(path.join(dir, 'quorlet.js'), '\n// a later build\n');
    const second = buildSite(path.join(dir, 'quorlet'), pageDir, siteDir);
    assert.notEqual(second.version, first.version);

    // This start still runs the version it has; the new one is fetched meanwhile and waits.
    // The player then turns to another app: the game stops drawing. (Headless chromium holds
    // a worker's update back for as long as the page draws frames without a pause.)
    await page.reload();
    await waitForReport(page, 'r.frames >= 3');
    assert.equal(await scriptOf(page), oldScript);
    await setHidden(page, true);
    await page.waitForFunction(() => window.quorletUpdateWaiting === true, null, { timeout: 30_000, polling: 100 });

    // The next start runs the new build, with the progress of the old one.
    await page.close();
    page = await context.newPage();
    await page.goto(own.url + '?testhook');
    await page.waitForFunction(() => window.quorletTest && window.quorletTest.report() && window.quorletTest.report().frames >= 3, null, {
      timeout: 30_000,
      polling: 100,
    });
    const newScript = await scriptOf(page);
    assert.notEqual(newScript, oldScript, 'the new build runs');
    assert.ok(second.files.some((f) => newScript.endsWith(f)), `${newScript} is the new build's`);
    assert.match(await page.evaluate(() => window.quorletTest.readFile('SavedLevels.yaml')), /startPull: Right/);
    const keys = await page.evaluate(() => caches.keys());
    assert.deepEqual(keys, ['quorlet-' + second.version], 'only the new version is kept');
  } finally {
    await context.close();
    await own.close();
  }
});

// A new build fetched while the game runs: the game itself says so, as one of its tips, in its
// language, once the player is back on the page (the page's own line is only for a game that has
// not started yet).
async function updateTip(query, expected, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlet-update-tip-'));
  folders.push(dir);
  for (const ext of ['.js', '.wasm', '.data']) fs.copyFileSync(program + ext, path.join(dir, 'quorlet' + ext));
  const pageDir = path.join(repo, 'web');
  const siteDir = path.join(dir, 'site');
  buildSite(path.join(dir, 'quorlet'), pageDir, siteDir);
  const own = await startServer(siteDir, 0, '127.0.0.1', { warn: () => {} });
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.goto(own.url + '?testhook' + query);
    await firstBoard(page);
    await keptForOffline(page);

    fs.appendFileSync(path.join(dir, 'quorlet.js'), '\n// a later build\n');
    buildSite(path.join(dir, 'quorlet'), pageDir, siteDir);
    await page.reload();
    await firstBoard(page);
    assert.equal(await page.evaluate(() => typeof Module.quorletUpdateReady), 'function', 'the game takes the news');
    // The player turns away and back (headless chromium may hold the new worker back while the
    // page draws); the news comes in whenever it does, and the game's tip follows at rest.
    await setHidden(page, true);
    await page.waitForFunction(() => window.quorletUpdateWaiting === true, null, { timeout: 30_000, polling: 100 });
    await setHidden(page, false);
    const shown = await waitForReport(page, `r.events.some((e) => e.type === 'tip')`);
    const results = path.join(repo, 'build/e2e/web');
    fs.mkdirSync(results, { recursive: true });
    fs.writeFileSync(path.join(results, `update-tip-${name}.png`), await page.screenshot());
    const tips = shown.events.filter((e) => e.type === 'tip').map((e) => e.text);
    assert.deepEqual(tips, [expected]);
    // Not while the page was away: a tip then would rise unseen.
    const order = shown.events.filter((e) => ['tip', 'page.hidden', 'page.visible'].includes(e.type)).map((e) => e.type);
    assert.ok(order.join() !== 'page.hidden,tip,page.visible', `shown while away: ${order}`);
    assert.ok(shown.events.some((e) => e.type === 'notice' && e.id === 'update.ready'), 'the page passed the news on');
    assert.equal(await page.evaluate(() => document.getElementById('notice').classList.contains('shown')), false, 'the page leaves it to the game');
  } finally {
    await context.close();
    await own.close();
  }
}

test('a new build fetched while the game runs: the game says so in its own tip, in Chinese by default', async () => {
  await updateTip('', '新版本已准备好：下次打开游戏时启用', 'zh');
});

test('a new build fetched while the game runs: with ?lang=en the tip is English', async () => {
  await updateTip('&lang=en', 'New version ready for your next start', 'en');
});
