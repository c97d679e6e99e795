// The web edition's delivery, in headless Chromium: the single file's size, what a first visit
// downloads against the page's own files, the first figure from the single file opened from a
// folder against the served page's, and a rotation of the screen after a long lesson's ink.
// Prints records for bench/run as run.mjs does.
//
// Environment: VELMORA_WEB_DIST (the page, web/dist), VELMORA_BENCH_RUNS (cold loads, 10).
import { readFileSync } from 'node:fs';
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { coldLoad, dist, launchChromium, openLesson } from '../../tests/web/harness.js';
import { Site } from '../../tests/web/site.js';

const runs = Number(process.env.VELMORA_BENCH_RUNS ?? 10);
const SEGMENTS = 200000;

const figure = (name, value, limit) => console.log(`figure ${name} ${value} ${limit}`);
const info = (name, value, note = '') => console.log(`info ${name} ${value}${note ? ` ${note}` : ''}`);
const kB = (bytes) => (bytes / 1000).toFixed(1);
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
};

function singleFileSize() {
  const file = readFileSync(path.join(dist, 'soujitohi.html'));
  figure('web_single_file_gzip_kb', kB(gzipSync(file, { level: 9 }).length), 120);
  info('web_single_file_kb', kB(file.length), 'before compression');
}

// A first visit in a fresh profile, the HTTP cache on as a pupil's browser has it, until the
// service worker keeps the build: every byte the server sent (headers and bodies) against the
// lesson's own files, as the build lists them.
async function firstVisitBytes(browser) {
  const site = await Site.open(dist);
  const sockets = [];
  site.server.on('connection', (socket) => sockets.push(socket));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1014, height: 700 });
    await page.goto(site.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' &&
      navigator.serviceWorker.controller !== null, { timeout: 60000 });
    await new Promise((resolve) => setTimeout(resolve, 500));  // the icon the page shows after the figure
    const sent = sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0);
    const listed = JSON.parse(readFileSync(path.join(dist, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]);
    const own = listed.reduce((s, f) => s + readFileSync(path.join(dist, f.name)).length, 0);
    figure('web_first_visit_bytes_ratio', (sent / own).toFixed(2), 1.1);
    info('web_first_visit_bytes_kb', kB(sent), `sent by the server, against ${kB(own)} kB of the lesson's ${listed.length} files`);
  } finally {
    await context.close();
    await site.close();
  }
}

// Navigation to the first shown figure, each load cold in a fresh context: the served page and the
// single file alone in a folder, alternately, so that both see the same machine.
async function firstFigure(browser) {
  const site = await Site.open(dist);
  const folder = await mkdtemp(path.join(tmpdir(), 'velmora-bench-single-'));
  await copyFile(path.join(dist, 'soujitohi.html'), path.join(folder, 'soujitohi.html'));
  const file = pathToFileURL(path.join(folder, 'soujitohi.html')).href;
  const times = { served: [], file: [] };
  try {
    for (let i = 0; i <= runs; ++i) {
      for (const [kind, url] of [['served', site.url], ['file', file]]) {
        const shown = await coldLoad(browser, url,
          () => performance.getEntriesByName('velmora-figure-shown')[0]?.startTime);
        if (i > 0) times[kind].push(shown);  // the first round warms the browser's own start
      }
    }
  } finally {
    await site.close();
    await rm(folder, { recursive: true, force: true });
  }
  const [served, single] = [median(times.served), median(times.file)];
  figure('web_first_figure_file_ratio', (single / served).toFixed(2), 1.2);
  info('web_first_figure_file_ms', single.toFixed(1), `the single file from a folder; the served page ${served.toFixed(1)} ms`);
}

// 200 000 memo segments, then the screen turned: the main thread's time for the resize (the new
// layout's fit and its first paint), the longest of the frames that draw the ink again after it,
// and how long until the ink is exact again. The baseline, in the same page: all of the log drawn
// at once at the new scale, as a resize did before.
async function rotation(browser) {
  const site = await Site.open(dist);
  const page = await openLesson(browser, site.url, { width: 1014, height: 700 });
  try {
    await page.evaluate((segments) => new Promise((resolve) => {
      const { model, page: p } = window.velmora;
      p.click(model.controls.findIndex((c) => c.name === 'Command5'));  // メモ
      model.pointerDown(1, 20, 20);
      for (let i = 0; i < segments; ++i) model.pointerMove(1, 20 + (i * 7) % 740, 20 + ((i * 13) % 590));
      model.pointerUp(1, 20, 20);
      p.handled();
      const wait = () => (p.ink.drawn === model.inkCount && !p.ink.pending ? resolve() : requestAnimationFrame(wait));
      wait();
    }), SEGMENTS);
    const count = await page.evaluate(() => window.velmora.model.inkCount);
    if (count < SEGMENTS) throw new Error(`only ${count} segments were drawn`);
    await page.evaluate(() => {
      const { page: p } = window.velmora;
      window.timing = { fit: [], slices: [] };
      const { surface } = p;
      const fit = p.fit.bind(p), paint = surface.paint.bind(surface);
      p.fit = () => { const t = performance.now(); fit(); window.timing.fit.push(performance.now() - t); };
      surface.paint = () => { const t = performance.now(); paint(); window.timing.slices.push(performance.now() - t); };
      window.timing.start = performance.now();
    });
    await page.setViewport({ width: 700, height: 1014 });
    await page.waitForFunction(() => window.timing.fit.length > 0 && !window.velmora.page.ink.pending, { timeout: 60000 });
    const t = await page.evaluate(() => ({ fit: Math.max(...window.timing.fit), slices: window.timing.slices,
      exact: performance.now() - window.timing.start }));
    const baseline = await page.evaluate(() => {
      const { model, page: p } = window.velmora;
      const scratch = document.createElement('canvas');
      scratch.width = p.inkCanvas.width;
      scratch.height = p.inkCanvas.height;
      const ctx = scratch.getContext('2d', { alpha: false });
      const start = performance.now();
      p.ink.strokes(ctx, model, 0, model.inkCount, Infinity);
      ctx.getImageData(0, 0, 1, 1);
      return performance.now() - start;
    });
    figure('web_ink_rotation_ms', t.fit.toFixed(1), 100);
    info('web_ink_rotation_slice_ms', Math.max(...t.slices).toFixed(1),
      `the longest frame that draws the ink again; exact again after ${t.exact.toFixed(0)} ms in ${t.slices.length} frames`);
    info('web_ink_rotation_at_once_ms', baseline.toFixed(0), `all ${count} segments drawn at once, as before`);
    const memory = await page.evaluate(() => {
      const { model, page: p } = window.velmora;
      const grown = model.wasm.HEAPU8.buffer.byteLength;
      p.click(model.controls.findIndex((c) => c.name === 'Command1'));  // 初期画面
      return [grown, model.wasm.HEAPU8.buffer.byteLength];
    });
    info('web_ink_wasm_memory_mb', (memory[0] / 1e6).toFixed(1), `after ${count} segments; ${(memory[1] / 1e6).toFixed(1)} MB after 初期画面`);
  } finally {
    await page.close();
    await site.close();
  }
}

const browser = await launchChromium();
try {
  singleFileSize();
  await firstVisitBytes(browser);
  await firstFigure(browser);
  await rotation(browser);
} finally {
  await browser.close();
}
