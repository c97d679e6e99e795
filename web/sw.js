// The page's service worker: every file of one build in one cache, so that after one visit the
// lesson starts and runs with the network gone. A page is served by one build alone: this worker
// answers only from its own build's cache, and a new build's worker takes over only when a page
// asks it to, before its lesson has begun.
//
// The build lists its files with the SHA-256 of each, and a file is kept only when its bytes are
// the listed ones: a build that is not yet all on the server fails to install, and the running one
// stays until a later visit finds it whole. Files whose names carry their content's hash may come
// from the browser's HTTP cache, which the page has just filled; the others are asked of the server.
const BUILD = '@BUILD@';
const FILES = @FILES@;  // [{ name, sha256, hashed }], names relative to this worker
const CACHE = `velmora-${BUILD}`;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file as this build has it, in a response of its own: never a redirected or an opaque one as
// the server gave it, which a navigation may not be answered with.
async function fetchChecked({ name, sha256: expected, hashed }) {
  for (const cache of hashed ? ['force-cache', 'reload'] : ['no-cache', 'reload']) {
    const response = await fetch(new Request(name, { cache }));
    if (response.type === 'opaque' || !response.ok) continue;
    const body = await response.arrayBuffer();
    if (await sha256(body) !== expected) continue;
    const type = response.headers.get('Content-Type');
    return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
  }
  throw new Error(`${name}: the server does not have this build's file`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((f, i) => cache.put(f.name, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('velmora-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Whether the cache still holds every file whole: a disk or a browser may damage it later.
async function copyIsWhole() {
  const cache = await caches.open(CACHE);
  for (const { name, sha256: expected } of FILES) {
    const kept = await cache.match(name);
    if (!kept || await sha256(await kept.arrayBuffer()) !== expected) return false;
  }
  return true;
}

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'build') event.ports[0]?.postMessage(BUILD);
  // A page failed to start: a damaged copy is let go, so that a reload fetches the build afresh;
  // a whole one is kept for the pages it serves.
  else if (event.data === 'check') {
    event.waitUntil(copyIsWhole().then(async (whole) => {
      if (whole) return;
      await caches.delete(CACHE);
      await self.registration.unregister();
    }));
  }
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (name === null || !FILES.some((f) => f.name === name)) return;
  // Looked up without opening the cache, which would make it anew once the page has let it go.
  event.respondWith(caches.match(name, { cacheName: CACHE }).then((kept) => kept ?? fetch(event.request)));
});
