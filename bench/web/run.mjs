// The web edition's figures: the size of what a first visit downloads, the time from navigation
// to the first painted figure, the cost of one DE drag move with its paint, and the memory after
// a whole lesson. Prints one record a line for bench/run to format:
//
//   figure NAME VALUE LIMIT      a figure with its target (VALUE <= LIMIT)
//   info NAME VALUE NOTE...      a figure without a target, printed to explain the others
//
// Environment: VELMORA_WEB_DIST (the page, web/dist), VELMORA_BENCH_RUNS (cold loads, 10),
// VELMORA_BENCH_WEB_MOVES (DE moves a timed run, 1000).
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { coldLoad, dist, published, serve, launchChromium, openLesson } from '../../tests/web/harness.js';

const runs = Number(process.env.VELMORA_BENCH_RUNS ?? 10);
const moves = Number(process.env.VELMORA_BENCH_WEB_MOVES ?? 1000);
const repetitions = 7;  // timed runs of the moves, after 2000 moves to warm up; their median is the figure

const figure = (name, value, limit) => console.log(`figure ${name} ${value} ${limit}`);
const info = (name, value, note = '') => console.log(`info ${name} ${value}${note ? ` ${note}` : ''}`);
const gzipped = (bytes) => gzipSync(bytes, { level: 9 }).length;
const kB = (bytes) => (bytes / 1000).toFixed(1);
const MB = (bytes) => (bytes / 1e6).toFixed(2);
const ms = (v) => v.toFixed(v < 10 ? 3 : 1);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// What the page's module and its WebAssembly weigh, each gzipped as a server would send it.
async function moduleSize() {
  const files = ['velmora.wasm', 'velmora.js'];
  let total = 0;
  for (const f of files) total += gzipped(await readFile(path.join(dist, published(f))));
  figure('web_wasm_glue_gzip_kb', kB(total), 40);
}

// Every file that a first visit fetches, as the browser asked for them, each gzipped.
async function firstLoadSize(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    const bodies = [];
    page.on('response', (r) => {
      if (r.status() === 200) bodies.push(r.buffer().then((b) => [new URL(r.url()).pathname, b]));
    });
    await page.setViewport({ width: 1014, height: 700 });
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const files = await Promise.all(bodies);
    const kinds = new Set(files.map(([name]) => path.extname(name === '/' ? '/index.html' : name)));
    for (const wanted of ['.html', '.css', '.js', '.wasm', '.woff2'])
      if (!kinds.has(wanted)) throw new Error(`the first load fetched no ${wanted}`);
    const raw = files.reduce((s, [, b]) => s + b.length, 0);
    const packed = files.reduce((s, [, b]) => s + gzipped(b), 0);
    figure('web_first_load_gzip_kb', kB(packed), 80);
    info('web_first_load_files', files.length, `${kB(raw)} kB before compression`);
  } finally {
    await context.close();
  }
}

// Navigation to the first painted figure, each load in a fresh context with the cache off.
async function firstFigure(browser, url) {
  const shown = [], painted = [], contentful = [];
  for (let i = 0; i <= runs; ++i) {
    const t = await coldLoad(browser, url, () => {
      const entry = (name) => performance.getEntriesByName(name)[0]?.startTime;
      return entry('velmora-figure-shown') !== undefined && entry('first-contentful-paint') !== undefined &&
        { shown: entry('velmora-figure-shown'), painted: entry('velmora-figure-painted'), contentful: entry('first-contentful-paint') };
    });
    // Nothing shows before the figure (the window's controls appear with it), so the browser's
    // first contentful paint, timed when its frame is presented on the screen, is the figure's.
    if (!(t.contentful >= t.painted)) throw new Error(`something was painted before the figure: ${JSON.stringify(t)}`);
    if (i === 0) continue;  // the first load warms the browser's own start: not counted
    shown.push(t.shown);
    painted.push(t.painted);
    contentful.push(t.contentful);
  }
  figure('web_first_figure_ms', ms(median(shown)), 100);
  info('web_first_figure_painted_ms', ms(median(painted)), 'navigation to the figure drawn into its canvas');
  info('web_first_contentful_paint_ms', ms(median(contentful)),
    "navigation to the browser's first contentful paint, the figure's frame presented");
}

// In the page: everything shown, DE grabbed, then moves up and down in 2-pixel steps, each the
// model's move and a full paint of gamen, rasterized at once (`flush`) or left to the browser.
async function dragMoves(moves, repetitions, flush) {
  const { model, page } = window.velmora;
  const names = model.design.controls.map((c) => c.name);
  for (const n of ['Command6', 'Check1', 'Check2', 'Command3', 'Command8', 'Command7']) {
    model.click(names.indexOf(n));
    page.handled();
  }
  page.paint();
  model.pointerDown(1, 400, 412);
  page.paint();
  const probe = page.ctx;
  let y = 412;
  const run = (n) => {
    for (let i = 0; i < n; ++i) {
      const step = i % 100;
      y = 412 - 2 * (step < 50 ? step : 100 - step);
      model.pointerMove(1, 400, y);
      page.paint();
      if (flush) probe.getImageData(0, 0, 1, 1);
    }
  };
  run(2000);  // warm
  const times = [];
  for (let r = 0; r < repetitions; ++r) {
    const t0 = performance.now();
    run(moves);
    times.push((performance.now() - t0) / moves);
  }
  // The last move must be on the canvas: DE, magenta while dragged, at its new height.
  const at = page.placement;
  const [r, g, bl] = probe.getImageData(Math.floor(at.canvas(560)), Math.floor(at.canvas(y)), 1, 1).data;
  if (r !== 255 || g !== 0 || bl !== 255) throw new Error(`DE is not on the canvas at ${y}: ${r},${g},${bl}`);
  model.pointerUp(1, 400, y);
  page.handled();
  return times;
}

async function drag(browser, url) {
  for (const dpr of [1, 2]) {
    const limit = dpr === 1 ? 0.4 : 1;
    for (const flush of [true, false]) {
      const page = await openLesson(browser, url, { dpr });
      try {
        const times = await page.evaluate(dragMoves, moves, repetitions, flush);
        const v = median(times);
        if (flush) figure(`web_de_move_dpr${dpr}_ms`, ms(v), limit);
        else info(`web_de_move_recorded_dpr${dpr}_ms`, ms(v), 'the same, the paint recorded and its rasterizing left to the frame');
      } finally {
        await page.close();
      }
    }
  }
}

// In the page: a whole lesson through the model, with the page's handling after each event and
// its paint at the frames between them: the figure shown, DE dragged, the copy made, moved and
// erased, ink in every pen, the screen reset, and all of it once more.
async function lesson() {
  const { model, page } = window.velmora;
  const names = model.design.controls.map((c) => c.name);
  // A frame after every few events, as a pointer sends them several to a frame.
  let events = 0;
  const frame = () => (++events % 4 ? Promise.resolve() : new Promise((r) => requestAnimationFrame(r)));
  const click = async (n) => {
    model.click(names.indexOf(n));
    page.handled();
    await frame();
  };
  const drag = async (points) => {
    const [[x0, y0], ...rest] = points;
    model.pointerDown(1, x0, y0);
    page.handled();
    for (const [x, y] of rest) {
      model.pointerMove(1, x, y);
      page.handled();
      await frame();
    }
    const [x1, y1] = points[points.length - 1];
    model.pointerUp(1, x1, y1);
    page.handled();
    await frame();
  };
  const wave = (x, y, n, dx, dy) => Array.from({ length: n }, (_, i) => [x + dx * i, y + dy * Math.sin(i / 7)]);
  for (let round = 0; round < 2; ++round) {
    for (const n of ['Command6', 'Check1', 'Check2', 'Command3', 'Command8', 'Command7']) await click(n);
    await drag(Array.from({ length: 300 }, (_, i) => [400, 412 - 150 * Math.sin(i / 30)]));
    await drag([[216, 470], ...Array.from({ length: 100 }, (_, i) => [216 + 3 * i, 470 - 2.6 * i])]);
    await click('Command4');
    await click('Command5');
    for (let pen = 0; pen < 8; ++pen) {
      await click(`Option1(${pen})`);
      await drag(wave(40, 60 + 70 * pen, 200, 3.5, 25));
    }
    await click('Command5');
    await click('Command1');
  }
}

async function memory(browser, url) {
  const page = await openLesson(browser, url, { dpr: 1 });
  try {
    await page.evaluate(lesson);
    const cdp = await page.createCDPSession();
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const wasmBytes = await page.evaluate(() => window.velmora.model.wasm.HEAPU8.buffer.byteLength);
    figure('web_memory_after_lesson_mb', MB(heap.usedSize + wasmBytes), 8);
    info('web_js_heap_used_mb', MB(heap.usedSize), `of ${MB(heap.totalSize)} MB reserved, after a collection`);
    info('web_wasm_memory_mb', MB(wasmBytes), 'the WebAssembly memory; it starts with 1 MiB');
  } finally {
    await page.close();
  }
}

const server = await serve();
const browser = await launchChromium();
try {
  await moduleSize();
  await firstLoadSize(browser, server.url);
  await firstFigure(browser, server.url);
  await drag(browser, server.url);
  await memory(browser, server.url);
} finally {
  await browser.close();
  await server.close();
}
