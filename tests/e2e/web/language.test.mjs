// The game's language in the browser, in Debian's chromium through playwright-core, on a phone
// of 390 x 844 CSS pixels at pixel ratio 3 with touch:
//
//   - with ?lang=en the loading page, the tips, the captions and the settings panel are English;
//   - by default they are Chinese, also in a browser whose language is en-US, where the first
//     start offers the switch once (a tip, in English) and a reload does not offer it again;
//   - the settings switch turns the game English at once and the next visit, loading page
//     included, starts in English.
//
// Screenshots in English are written to build/e2e/web/ (lang-en-play.png with a tip,
// lang-en-list.png, lang-en-settings.png) and one in Chinese (lang-zh-settings.png).
// Every wait is for the game's state in the test hook's report, never for the clock.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  browser,
  nextSeq,
  objectPoint,
  report,
  results,
  server,
  touchTap,
  useBrowser,
  waitForReport,
  watchProblems,
} from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const EN = {
  tag: 'en',
  loading: 'Loading…',
  restartTip: 'Restarts left: 1',
  caption: 'Level 1',
  settings: ['Language', 'EN'],
};
const ZH = {
  tag: 'zh-CN',
  loading: '加载中…',
  restartTip: '还有1次重置机会！',
  caption: '第 1 关',
  settings: ['语言', '中文'],
};
const OFFER = 'English: level list > settings > 中文';

useBrowser();

// The tips shown since `fromSeq`, by their text.
async function tipsSince(page, fromSeq) {
  return (await report(page)).events.filter((e) => e.seq >= fromSeq && e.type === 'tip').map((e) => e.text);
}

async function waitForTip(page, text, fromSeq) {
  try {
    await waitForReport(page, (r, [t, s]) => r.events.some((e) => e.seq >= s && e.type === 'tip' && e.text === t), [
      text,
      fromSeq,
    ]);
  } catch (error) {
    throw new Error(`no tip "${text}"; tips since: ${JSON.stringify(await tipsSince(page, fromSeq))}`, { cause: error });
  }
}

// The page as the player opens it; the page's own language is read before the game runs.
async function open(context, query) {
  const page = watchProblems(await context.newPage());
  await page.goto(server.url + '?testhook' + query, { waitUntil: 'domcontentloaded' });
  const loading = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    status: document.getElementById('status').textContent,
  }));
  page.loading = loading;
  await waitForPlay(page);
  return page;
}

async function waitForPlay(page) {
  return waitForReport(page, (r) => r.play !== null && r.play.idle, null, 30_000);
}

async function tapObject(page, name) {
  await touchTap(page, await objectPoint(page, name));
}

// The level list at rest, then its settings panel open and at rest.
async function openSettings(page) {
  await tapObject(page, 'LevelSelect');
  await waitForReport(page, (r) => r.list !== null && r.list.idle);
  await tapObject(page, 'Settings');
  // The panel slides in; its switches take taps once it is there.
  await waitForReport(page, (r) => r.list !== null && r.list.idle);
  await waitForReport(page, () => window.quorletTest.objectPoint('LanguageToggle') !== null);
}

async function texts(page) {
  return (await report(page)).scene.texts;
}

// Copied to the browser's storage, so that a reload finds the preferences.
async function stored(page) {
  await waitForReport(page, (r) => r.storage.syncsFinished === r.storage.syncsStarted && !r.storage.pending);
}

// A restart of the first level: its tip says how many free restarts are left.
async function restartTip(page, expected) {
  const seq = await nextSeq(page);
  await tapObject(page, 'RestartLevel');
  await waitForTip(page, expected, seq);
}

test('with ?lang=en the loading page, the tips, the captions and the settings panel are English', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'zh-CN' });
  try {
    const page = await open(context, '&lang=en');
    assert.equal(page.loading.lang, EN.tag);
    assert.ok(page.loading.status.startsWith(EN.loading), `loading text: ${page.loading.status}`);

    await restartTip(page, EN.restartTip);
    fs.writeFileSync(path.join(results, 'lang-en-play.png'), await page.screenshot());
    await waitForPlay(page);

    await tapObject(page, 'LevelSelect');
    await waitForReport(page, (r) => r.list !== null && r.list.idle);
    assert.ok((await texts(page)).includes(EN.caption), `captions: ${JSON.stringify(await texts(page))}`);
    fs.writeFileSync(path.join(results, 'lang-en-list.png'), await page.screenshot());

    await tapObject(page, 'Settings');
    await waitForReport(page, (r) => r.list !== null && r.list.idle);
    const shown = await texts(page);
    for (const text of EN.settings) assert.ok(shown.includes(text), `"${text}" among ${JSON.stringify(shown)}`);
    for (const text of [...ZH.settings, ZH.caption]) assert.ok(!shown.includes(text), `"${text}" in English`);
    fs.writeFileSync(path.join(results, 'lang-en-settings.png'), await page.screenshot());

    // Nothing offered to someone who asked for a language, and the page's lang follows the game.
    assert.ok(!(await tipsSince(page, 0)).includes(OFFER));
    assert.equal(await page.evaluate(() => document.documentElement.lang), EN.tag);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('by default the game is Chinese; an en-US browser is offered the switch once', async () => {
  for (const locale of ['zh-CN', 'en-US']) {
    const context = await browser.newContext({ ...PHONE, locale });
    try {
      const page = await open(context, '');
      assert.equal(page.loading.lang, ZH.tag, locale);
      assert.equal(page.loading.status.slice(0, ZH.loading.length), ZH.loading, locale);
      if (locale === 'en-US') await waitForTip(page, OFFER, 0);

      await restartTip(page, ZH.restartTip);
      await waitForPlay(page);
      await openSettings(page);
      const shown = await texts(page);
      for (const text of [...ZH.settings, ZH.caption]) assert.ok(shown.includes(text), `"${text}" among ${JSON.stringify(shown)}`);
      if (locale === 'en-US') fs.writeFileSync(path.join(results, 'lang-zh-settings.png'), await page.screenshot());
      const offers = (await tipsSince(page, 0)).filter((t) => t === OFFER).length;
      assert.equal(offers, locale === 'en-US' ? 1 : 0, `${locale}: offers on the first start`);

      // The next visit: the offer has been made.
      await stored(page);
      await page.reload();
      await waitForPlay(page);
      assert.deepEqual(await tipsSince(page, 0), [], `${locale}: no tip after the reload`);
      assert.equal(await page.evaluate(() => document.documentElement.lang), ZH.tag);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

test('the settings switch turns the game English at once, and the next visit starts in English', async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  try {
    const page = await open(context, '');
    await openSettings(page);
    await tapObject(page, 'LanguageToggle');
    await waitForReport(page, (r, t) => r.scene.texts.includes(t[0]) && r.scene.texts.includes(t[1]), EN.settings);
    assert.ok((await texts(page)).includes(EN.caption), 'the list captions are English too');
    assert.equal(await page.evaluate(() => document.documentElement.lang), EN.tag);
    await stored(page);
    const prefs = JSON.parse(await page.evaluate(() => window.quorletTest.readFile('prefs.json')));
    assert.equal(prefs.language, 'en');

    await page.reload({ waitUntil: 'domcontentloaded' });
    const loading = await page.evaluate(() => [document.documentElement.lang, document.getElementById('status').textContent]);
    assert.equal(loading[0], EN.tag, 'the loading page speaks English');
    assert.ok(loading[1].startsWith(EN.loading), `loading text: ${loading[1]}`);
    await waitForPlay(page);
    await restartTip(page, EN.restartTip);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
