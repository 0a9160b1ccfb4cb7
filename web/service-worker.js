// The game's service worker: keeps every file of one release for offline play. The build
// (web/web-app.mjs) writes it into the served folder as sw.js, below the line
//   const RELEASE = {name, files}
// (the release's version and content hash, and the folder's files the page uses, relative
// to the worker).
//   - Installing fetches every file of the release into its own cache, past the HTTP cache;
//     a file that fails fails the install, and the release before stays in use whole.
//   - A new release takes over once it is complete, but a page keeps the release it started
//     with: each page's files come from the cache that served the page (recorded for every
//     page a worker serves; a page with no record is an older release's while that
//     release's cache is there). The next start is the new release's, whole.
//   - An older release's cache goes once no page of the game's folder uses it.
//   - Only GET requests inside the worker's scope are answered; anything else (other
//     folders of the host, other hosts) goes to the network untouched. A file the cache
//     lacks is fetched from the network.
/* global RELEASE */
const PREFIX = `escape:${self.registration.scope}:`;
const CACHE = PREFIX + RELEASE.name;
// Which release's cache each open page started with, by client id: kept in a cache of its
// own, so that a worker stopped and started again (as browsers do when it idles) and the
// next release's worker still know; `started` holds what this worker has read of it.
const PAGES = PREFIX + 'pages';
const started = new Map();
const pageKey = (id) => new URL(`escape-page/${encodeURIComponent(id)}`, self.registration.scope).href;

async function startedWith(id) {
  if (!id) return null;
  if (!started.has(id)) {
    const kept = await caches.match(pageKey(id), {cacheName: PAGES});
    if (!kept) return null;
    started.set(id, await kept.text());
  }
  return started.get(id);
}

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

const olderCaches = async () => (await caches.keys()).filter((k) => k.startsWith(PREFIX) && k !== CACHE && k !== PAGES);

// Removes the older releases' caches once every page of the folder started with this
// release, and the records of pages that are closed.
async function dropOlder() {
  const older = await olderCaches();
  if (older.length === 0) return;
  const pages = (await self.clients.matchAll({type: 'window', includeUncontrolled: true}))
    .filter((p) => p.url.startsWith(self.registration.scope));
  const releases = await Promise.all(pages.map((p) => startedWith(p.id)));
  if (releases.some((r) => r !== CACHE)) return;
  await Promise.all(older.map((k) => caches.delete(k)));
  const open = new Set(pages.map((p) => pageKey(p.id)));
  const records = await caches.open(PAGES);
  for (const request of await records.keys()) if (!open.has(request.url)) await records.delete(request);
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
    if (event.resultingClientId) {
      started.set(event.resultingClientId, CACHE);
      event.waitUntil(caches.open(PAGES).then((c) => c.put(pageKey(event.resultingClientId), new Response(CACHE))));
    }
  } else {
    const own = await startedWith(event.clientId);
    // A page with no record is from before any worker: the older cache while there is one.
    name = own || (await olderCaches())[0] || CACHE;
    if (name === CACHE) event.waitUntil(dropOlder());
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
