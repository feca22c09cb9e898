// The game's service worker: it keeps every file of one version of the game (the page, the
// program, its data, the icons and the manifest) in a cache named after that version, and
// answers the page's requests from it, so that after one visit the game opens and plays
// without a network.
//
// A new version is found by the browser itself, which fetches this file again when the page
// opens; the new worker then fetches and keeps the new version's files in the background
// while the old one goes on serving. It takes over at the next start: the page, on opening,
// sees a worker that is waiting and asks it to take over before it loads the game (see
// index.html). The saved progress lives in IndexedDB, which this worker never touches.
//
// The version and the file list are written in by the build (scripts/web-site.mjs).
'use strict';
const VERSION = @QUORLET_VERSION@;
const FILES = @QUORLET_FILES@;
const CACHE = 'quorlet-' + VERSION;

self.addEventListener('install', (event) => {
  // The content-named files may come from the browser's HTTP cache (they never change under
  // their names); the others are asked of the server afresh.
  const requests = FILES.map((name) => new Request(name, /\.[0-9a-f]{12}\./.test(name) ? {} : { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('quorlet-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page is kept once, whatever its query (?level=N, ?testhook).
  const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname);
  const key = page ? new URL('./', self.registration.scope).href : request;
  // Each start asks the server for a newer version, in the background (offline the question
  // simply fails).
  if (page) event.waitUntil(self.registration.update().catch(() => {}));
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: page, ignoreVary: true }))
      .then((kept) => kept || fetch(request)),
  );
});
