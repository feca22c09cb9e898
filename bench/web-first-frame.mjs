// The browser's time to the game's first frame against the smallest WebGL2 program built with the
// same flags (build/web/minimal), in one run: each page loaded N times in a fresh context of
// headless Chromium, alternately, medians compared. Also where the game's time goes: the
// downloads, the program's compile, the runtime's start (main), and the frame loop's first frame.
//
//   node bench/web-first-frame.mjs [--runs N] [--site DIR]
//
// Needs a web build (cmake --build --preset web) and the browser tests' packages
// (cd tests/e2e/web && npm ci). Not part of the test command.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);
const require = createRequire(path.join(root, 'tests/e2e/web/package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(path.join(root, 'scripts/web-server.mjs'));

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const runs = Math.max(1, Number(option('--runs', '5')));
const site = path.resolve(option('--site', path.join(root, 'build/web/site')));
const minimalSite = path.join(path.dirname(site), 'minimal');
for (const dir of [site, minimalSite]) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`web-first-frame: no ${dir}/index.html (cmake --build --preset web)`);
    process.exit(1);
  }
}

// A phone in portrait, as the browser tests use.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Marks taken in the page: the program's compile and instantiation, and the runtime's start
// (onRuntimeInitialized runs right before main).
function marks() {
  const t = (window.__quorletMarks = {});
  const now = () => performance.now();
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    if (typeof original !== 'function') continue;
    WebAssembly[name] = function (...a) {
      t[name + 'Start'] ??= now();
      return original.apply(this, a).then((r) => {
        t[name + 'End'] ??= now();
        return r;
      });
    };
  }
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      if (value && typeof value === 'object' && !value.__marked) {
        value.__marked = true;
        const init = value.onRuntimeInitialized;
        value.onRuntimeInitialized = function () {
          t.runtime = now();
          if (init) return init.apply(this, arguments);
        };
      }
    },
  });
}

async function load(browser, url, read) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.addInitScript(marks);
    await page.goto(url);
    await page.waitForFunction(read, null, { timeout: 60_000, polling: 10 });
    return await page.evaluate((readText) => {
      const first = eval(readText)();
      const resources = {};
      for (const e of performance.getEntriesByType('resource')) {
        const m = e.name.match(/\.(js|wasm|data)(\?|$)/);
        if (m) resources[m[1]] = e.responseEnd;
      }
      return { first, marks: window.__quorletMarks, resources };
    }, `(${read})`);
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await chromium.launch({
  executablePath: fs.existsSync('/usr/bin/chromium') ? '/usr/bin/chromium' : undefined,
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-quic'],
});
const server = await startServer(site, 0);
const minimalServer = await startServer(minimalSite, 0);
try {
  const game = [];
  const minimal = [];
  for (let i = 0; i < runs; ++i) {
    minimal.push(await load(browser, minimalServer.url, () => window.minimalFirstFrameMs));
    game.push(await load(browser, server.url, () => window.quorletFirstFrameMs));
  }
  const g = median(game.map((r) => r.first));
  const m = median(minimal.map((r) => r.first));
  const column = (runsOf, pick) => {
    const values = runsOf.map(pick).filter((v) => typeof v === 'number');
    return values.length ? `${median(values).toFixed(0).padStart(6)} ms` : '     -   ';
  };
  const rows = [
    ['script downloaded', (r) => r.resources.js],
    ['program downloaded', (r) => r.resources.wasm],
    ['data downloaded', (r) => r.resources.data],
    ['program compiled', (r) => r.marks.instantiateStreamingEnd ?? r.marks.instantiateEnd],
    ['main starts', (r) => r.marks.runtime],
    ['first frame', (r) => r.first],
  ];
  console.log(`web first frame (headless Chromium, 390 x 844 at pixel ratio 2; median of ${runs}, ms after the page started loading)`);
  console.log(`  ${''.padEnd(22)} ${'game'.padStart(9)} ${'minimal'.padStart(9)}`);
  for (const [name, pick] of rows) console.log(`  ${name.padEnd(22)} ${column(game, pick)} ${column(minimal, pick)}`);
  const mainToFirst = median(game.map((r) => r.first - (r.marks.runtime ?? r.first)));
  console.log(`  main to the first frame, game: ${mainToFirst.toFixed(0)} ms`);
  console.log(`first frame ${g.toFixed(0)} ms, minimal WebGL2 program ${m.toFixed(0)} ms: ${(g / m).toFixed(2)} x; goal under 2 x`);
} finally {
  await server.close();
  await minimalServer.close();
  await browser.close();
}
