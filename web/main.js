// The page's start: the model in WebAssembly and the design's face, loaded at once; then the
// lesson's page (page.js), and what the browser around it asks for: the offline copy, printing,
// full screen.
import createVelmora from './velmora.js';
import { Model } from './model.js';
import { captionBox } from './painter.js';
import { COLOURS_KEY, FURIGANA_KEY, LANGUAGE_KEY, Page, speakLanguage } from './page.js';
import { recalled, remember, serviceWorkers } from './host.js';

const WASM_FILE = new URL('velmora.wasm', import.meta.url);
const FONT_FILE = new URL('velmora-gothic.woff2', import.meta.url);
// boot.js's: the failure message and the stall timer. Without it the lesson runs unguarded.
const start = window.velmoraStart ?? { failed() {}, progressed() {} };

// The worker that served this page, as it came: none on a first visit. Read before the start,
// during which the first visit's worker may take the page over.
const workers = serviceWorkers();
const servedBy = workers?.controller ?? null;

// A worker's build, as it tells it; one that never answers is never asked to take over.
function buildOf(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('build', [channel.port2]);
  });
}

// Where this browser keeps no offline copy of the lesson, the tab's title says so, once: a teacher
// looks there, and the figure stays as it is.
let toldNoCopy = false;
function tellNoCopy() {
  if (toldNoCopy) return;
  toldNoCopy = true;
  document.title += document.getElementById('no-offline-copy')?.content.textContent ?? '';
}

// After one visit the service worker serves every file of this build, also with the network gone.
// A newer build's worker waits; it takes over, with one reload, only while no lesson has begun here.
function keepOffline(page) {
  // The single file is already local: no worker.
  if (document.documentElement.dataset.edition) return;
  if (!workers || !window.isSecureContext) return tellNoCopy();
  let asked = false;
  const takeOver = async (worker) => {
    // The worker that serves the page now: the one that served it, or the first visit's, which
    // took the page over once it had kept the build that the page came with.
    const current = workers.controller ?? servedBy;
    if (!worker || page.used || !current || worker === current) return;
    // WebKit may install the same build again beside the one that serves: nothing new to take.
    const [now, next] = await Promise.all([buildOf(current), buildOf(worker)]);
    if (now === next || page.used) return;
    asked = true;
    worker.postMessage('take-over');
  };
  // Only the take-over that this page asked for reloads it. The first visit's worker also takes
  // over the page it did not serve: nothing to reload then.
  workers.addEventListener('controllerchange', () => {
    if (asked && !page.used) location.reload();
  });
  // The worker's script, which lists the build, never from the HTTP cache: a new build is seen on
  // the next visit whatever caching headers the server gives.
  workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
    // A page that a worker served asks for a newer build itself: WebKit does not on a navigation
    // when the server lets it keep the old files.
    if (servedBy) registration.update().catch(() => {});
    takeOver(registration.waiting);
    // An install that fails leaves no copy, unless an earlier build's stays.
    const watched = new WeakSet();
    const watch = (worker) => {
      if (!worker || watched.has(worker)) return;
      watched.add(worker);
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(worker);
        else if (worker.state === 'redundant' && !registration.active && !registration.waiting) tellNoCopy();
      });
    };
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  }, (error) => {
    console.warn('no offline copy:', error);
    tellNoCopy();
  });
}

// A print shows gamen as it is on the screen: laid out again for the paper, its canvas would lose
// its pixels, and no frame comes to paint it again before the page is printed. Chromium prints a
// canvas not quite at its place: so the print shows a copy of it in its stead.
function printAsShown(page) {
  let sheet = null;
  const canvases = () => [page.canvas];
  window.addEventListener('beforeprint', () => {
    page.printing = true;
    page.paint();
    sheet?.remove();
    sheet = document.createElement('canvas');
    Object.assign(sheet, { width: page.canvas.width, height: page.canvas.height });
    Object.assign(sheet.style, { width: page.canvas.style.width, height: page.canvas.style.height });
    const ctx = sheet.getContext('2d');
    for (const canvas of canvases()) ctx.drawImage(canvas, 0, 0);
    page.gamen.append(sheet);
    for (const canvas of canvases()) canvas.style.visibility = 'hidden';
  });
  window.addEventListener('afterprint', () => {
    page.printing = false;
    if (sheet) {
      sheet.remove();
      sheet.width = sheet.height = 0;  // its memory back at once
      sheet = null;
    }
    for (const canvas of canvases()) canvas.style.visibility = '';
    page.fit();
  });
}

// F11 shows the lesson alone on the whole screen, as a projector wants it.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen?.();
  else document.documentElement.requestFullscreen?.().catch(() => {});
}

// A file's bytes: from the page itself where the build put them there (the single file), else
// from the server, every chunk that arrives counted as progress.
async function bytesOf(url) {
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  const inline = document.querySelector(`script[data-file="${name}"]`);
  if (inline) return Uint8Array.from(atob(inline.textContent.trim()), (c) => c.charCodeAt(0));
  // Asked for as index.html's preload asks: WebKit takes a preload only for a request with the
  // same headers, and its fetch() sends no Origin where a preload with crossorigin does. A file of
  // this origin reads the same either way; one of another origin needs its CORS headers.
  const here = url.origin === self.origin;
  const response = await fetch(url, here ? { mode: 'no-cors', credentials: 'include' } : {});
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    start.progressed();
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Whether this page may run WebAssembly at all: a Content-Security-Policy without
// 'wasm-unsafe-eval' refuses even the smallest module. WebKit compiles one then, and refuses only
// its instance.
function wasmRefused() {
  try {
    new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0])));
    return false;
  } catch {
    return true;
  }
}

// The model, its module instantiated from the bytes that bytesOf gives.
function loadModel(wasmBytes) {
  return new Promise((resolve, reject) => {
    createVelmora({
      instantiateWasm(imports, receive) {
        wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then(({ instance, module }) => receive(instance, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// The lesson's language, by its index in the design's `languages`: the one that the address's
// ?lang= names, kept for the next visit; else the one kept; else the first, Japanese. Never the
// browser's own: the class is a Japanese class, and a browser set to English still starts in it.
function chosenLanguage(languages) {
  const indexOf = (tag) => languages.findIndex((l) => l.tag.toLowerCase() === tag?.toLowerCase());
  const asked = indexOf(new URLSearchParams(location.search).get('lang'));
  if (asked >= 0) {
    remember(LANGUAGE_KEY, languages[asked].tag);
    return asked;
  }
  return Math.max(indexOf(recalled(LANGUAGE_KEY)), 0);
}

function fail(error) {
  document.getElementById('gamen')?.remove();
  start.failed(typeof WebAssembly === 'object' && wasmRefused() ? 'wasm' : undefined);
  if (error) console.error(error);
}

async function main() {
  if (typeof WebAssembly !== 'object') return fail();
  if (wasmRefused()) return fail();
  // The face comes down while the module compiles; its family's name is in the design data.
  const wasmBytes = bytesOf(WASM_FILE);
  const fontData = bytesOf(FONT_FILE);
  fontData.catch(() => {});  // a failure is reported where it is awaited
  const wasm = await loadModel(wasmBytes);
  const model = new Model(wasm);
  model.useLanguage(chosenLanguage(model.design.languages));
  speakLanguage(model.design);
  const face = new FontFace(model.design.fontFamily, await fontData);
  document.fonts.add(await face.load());
  model.start();
  // The colour profile of the address (?colors=projector), else the one last chosen here.
  const colours = new URLSearchParams(location.search).get('colors') ?? recalled(COLOURS_KEY);
  // ふりがな as the address says (?furigana=on or off), else as last chosen here.
  let furigana = new URLSearchParams(location.search).get('furigana');
  if (furigana !== 'on' && furigana !== 'off') furigana = recalled(FURIGANA_KEY);
  const page = new Page(model, colours, furigana === 'on');
  page.build();
  page.fit();
  printAsShown(page);
  window.addEventListener('resize', () => { if (!page.printing) page.fit(); });
  // A window moved to a screen of another pixel ratio is drawn again at that ratio; a print's
  // resolution is not the screen's, and the print shows gamen as it is (printAsShown).
  const watchRatio = () => matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => {
      if (!page.printing) page.fit();
      watchRatio();
    }, { once: true });
  watchRatio();
  window.addEventListener('keydown', (e) => {
    // Where the page may not go full screen (a frame without allow="fullscreen"), F11 is the
    // browser's own.
    if (e.key === 'F11' && document.fullscreenEnabled) {
      e.preventDefault();
      toggleFullScreen();
    }
  });
  keepOffline(page);
  window.velmora = { model, page, captionBox };  // for the page's own tests and benchmarks
  // A slow start may have shown the failure message meanwhile: the lesson is here after all.
  document.getElementById('failure').hidden = true;
  delete document.documentElement.dataset.failed;
  document.documentElement.dataset.ready = 'true';
}

main().catch(fail);
