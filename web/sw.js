// The page's service worker: every file of one build in one cache, so that after one visit the
// lesson starts and runs with the network gone. A page is served by one build alone: this worker
// answers only from its own build's cache, and a new build's worker takes over only when a page
// asks it to, before its lesson has begun.
//
// The build lists its files with the SHA-256 of each, and a file is kept only when its bytes are
// the listed ones: a build that is not yet all on the server fails to install, and the running one
// stays until a later visit finds it whole. Files whose names carry their content's hash may come
// from the browser's HTTP cache, which the page has just filled; the others are asked of the server.
// index.html is kept as the server gives it, which a school's filter may have rewritten (a banner,
// a script of its own, a newline): it is this build's page when it names this build's files. The
// manifest and the icon are kept where the server has them, but the lesson runs without them.
//
// Each folder of a server may hold a build of its own: the caches are named by the worker's scope
// too, and a worker lets go only of its own folder's older builds.
const BUILD = '@BUILD@';
const FILES = @FILES@;  // [{ name, sha256, hashed, optional, names }], names relative to this worker
const SCOPE = self.registration.scope;
const CACHE = `velmora-${BUILD} ${SCOPE}`;
const REQUIRED = FILES.filter((f) => !f.optional);

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Whether `body` is this build's `file`: its very bytes, or for the page, a page that names
// every one of this build's files that it links to.
async function isOfThisBuild(file, body) {
  if (!file.names) return await sha256(body) === file.sha256;
  const text = new TextDecoder().decode(body);
  return file.names.every((name) => text.includes(name));
}

// A file as this build has it, in a response of its own: never a redirected or an opaque one as
// the server gave it, which a navigation may not be answered with.
async function fetchChecked(file) {
  for (const cache of file.hashed ? ['force-cache', 'reload'] : ['no-cache', 'reload']) {
    const response = await fetch(new Request(file.name, { cache }));
    if (response.type === 'opaque' || !response.ok) continue;
    const body = await response.arrayBuffer();
    if (!await isOfThisBuild(file, body)) continue;
    const type = response.headers.get('Content-Type');
    return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
  }
  throw new Error(`${file.name}: the server does not have this build's file`);
}

// Puts into the cache each of `files` that the server has as this build has it.
async function keep(cache, files) {
  const responses = await Promise.allSettled(files.map(fetchChecked));
  await Promise.all(files.map((f, i) => responses[i].status === 'fulfilled' && cache.put(f.name, responses[i].value)));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file that the lesson runs on, or no install.
    const responses = await Promise.all(REQUIRED.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(REQUIRED.map((f, i) => cache.put(f.name, responses[i])));
    await keep(cache, FILES.filter((f) => f.optional));
  })());
});

// This folder's caches: other folders of the origin keep theirs.
const ofThisFolder = (name) => name.startsWith('velmora-') && name.endsWith(` ${SCOPE}`);

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (ofThisFolder(name) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Whether the cache still holds every file whole: a disk or a browser may damage it later.
async function copyIsWhole() {
  const cache = await caches.open(CACHE);
  for (const file of REQUIRED) {
    const kept = await cache.match(file.name);
    if (!kept || !await isOfThisBuild(file, await kept.arrayBuffer())) return false;
  }
  return true;
}

// The files that the cache has lost (the browser may evict a cache, or another page delete it),
// fetched again on a visit while the server has them.
let lettingGo = false;
async function mend() {
  if (lettingGo) return;
  const cache = await caches.open(CACHE);
  const lost = [];
  for (const file of FILES) if (!await cache.match(file.name)) lost.push(file);
  if (lost.length) await keep(cache, lost);
}

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'build') event.ports[0]?.postMessage(BUILD);
  // A page failed to start: a damaged copy is let go, so that a reload fetches the build afresh;
  // a whole one is kept for the pages it serves.
  else if (event.data === 'check') {
    event.waitUntil(copyIsWhole().then(async (whole) => {
      if (whole) return;
      lettingGo = true;
      await caches.delete(CACHE);
      await self.registration.unregister();
    }));
  }
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(SCOPE);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (name === null || !FILES.some((f) => f.name === name)) return;
  // Looked up without opening the cache, which would make it anew once the page has let it go.
  event.respondWith(caches.match(name, { cacheName: CACHE }).then((kept) => kept ?? fetch(event.request)));
  if (event.request.mode === 'navigate') event.waitUntil(mend().catch(() => {}));
});
