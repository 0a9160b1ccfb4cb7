// The game's service worker: keeps every file of one release for offline play. The build
// (web/web-app.mjs) writes it into the served folder as sw.js, below the line
//   const RELEASE = {name, files}
// (the release's version and content hash, and the folder's files the page uses, relative
// to the worker).
//   - Installing fetches every file of the release into its own cache, past the HTTP cache;
//     a file that fails fails the install, and the release before stays in use whole.
//   - A new release takes over once it is complete, but a page keeps the release it started
//     with: each page's files come from the cache that served the page (a page started
//     before this worker came is an older release's, while that release's cache is there).
//     The next start is the new release's, whole.
//   - An older release's cache goes once no page of the game's folder uses it.
//   - Only GET requests inside the worker's scope are answered; anything else (other
//     folders of the host, other hosts) goes to the network untouched. A file the cache
//     lacks is fetched from the network.
/* global RELEASE */
const PREFIX = `escape:${self.registration.scope}:`;
const CACHE = PREFIX + RELEASE.name;
// The cache each page started with, by client id (pages this worker served).
const started = new Map();

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await cache.addAll(RELEASE.files.map((f) => new Request(f, {cache: 'reload'})));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

const olderCaches = async () => (await caches.keys()).filter((k) => k.startsWith(PREFIX) && k !== CACHE);

// Removes the older releases' caches once every page of the folder is one this worker served.
async function dropOlder() {
  const older = await olderCaches();
  if (older.length === 0) return;
  const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  if (pages.some((p) => p.url.startsWith(self.registration.scope) && !started.has(p.id))) return;
  await Promise.all(older.map((k) => caches.delete(k)));
}

// The page of a navigation to the folder itself is its index.html.
function keyOf(request) {
  if (request.mode !== 'navigate') return request;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return url.href === self.registration.scope ? new URL('index.html', self.registration.scope).href : url.href;
}

async function answer(event) {
  const request = event.request;
  let name = CACHE;
  if (request.mode === 'navigate') {
    if (event.resultingClientId) started.set(event.resultingClientId, CACHE);
  } else if (started.has(event.clientId)) {
    name = started.get(event.clientId);
    event.waitUntil(dropOlder());
  } else {
    name = (await olderCaches())[0] || CACHE;  // a page from before this worker
  }
  // caches.match, not caches.open: a cache removed meanwhile is not made again, empty.
  const hit = await caches.match(keyOf(request), {cacheName: name, ignoreSearch: true});
  return hit || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(answer(event));
});
