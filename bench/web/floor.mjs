// The page against a floor (floor.html: one canvas of gamen's size, a triangle and one 3-pixel
// line, no wasm, no fonts), the two taking turns in one run and driven alike by real input through
// each engine's driver, 60 moves a second. Prints ratios, page over floor, one record a line for
// bench/run to format:
//
//   figure NAME VALUE LIMIT      VALUE <= LIMIT
//   least NAME VALUE LIMIT       VALUE >= LIMIT
//   info NAME VALUE NOTE...
//
// - Main-thread time per DE move, everything shown, at ratios 1 and 2: in Chromium the renderer's
//   main-thread task time over the drag (CPU ×1, and ×6 without a target); in Firefox and WebKit,
//   which have no such counter here, the time spent in the pages' own pointer handlers and
//   animation callbacks, where their canvases also rasterize.
// - Frames painted during a drag at CPU ×6 (Chromium's own CPU throttling), from the trace's frame
//   reports: presented with the main thread's update, presented without it, dropped.
// - The first figure of a cold load at CPU ×6; in Firefox and WebKit cold (an origin of its own)
//   and warm (a reload of a visited one).
// - The memo pen's time per segment against the floor's red segments, at CPU ×1, measured as the
//   drag's.
// - That no caption of the figure was drawn more than once for the same picture during the drags.
//
// Environment: VELMORA_WEB_DIST (the page), VELMORA_BENCH_RUNS (loads of each, 10),
// VELMORA_BENCH_ROUNDS (drags of each in turns, 3), VELMORA_BENCH_FLOOR_MOVES (moves a drag, 200),
// VELMORA_WEB_ENGINES (chromium,firefox,webkit).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { dist, published, serve } from '../../tests/web/harness.js';
import { enginesToRun, launch } from '../../tests/web/engines.js';

const runs = Number(process.env.VELMORA_BENCH_RUNS ?? 10);
const rounds = Number(process.env.VELMORA_BENCH_ROUNDS ?? 3);
const moves = Number(process.env.VELMORA_BENCH_FLOOR_MOVES ?? 200);
const floorFile = path.join(path.dirname(fileURLToPath(import.meta.url)), 'floor.html');
const PACE_MS = 1000 / 60;
const SLOW = 6;  // the CPU throttling that stands in for an entry-level Chromebook

const figure = (name, value, limit) => console.log(`figure ${name} ${value} ${limit}`);
const least = (name, value, limit) => console.log(`least ${name} ${value} ${limit}`);
const info = (name, value, note = '') => console.log(`info ${name} ${value}${note ? ` ${note}` : ''}`);
const fixed = (v, digits = 2) => v.toFixed(digits);
const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Counts, before either page's scripts run, the time spent in pointer handlers and animation
// callbacks: a window listener in the capture phase starts a pointer event's dispatch and one in
// the bubble phase ends it.
function countHandlers() {
  const spent = { ms: 0 };
  window.__handlerTime = spent;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const t0 = performance.now();
    try {
      callback(t);
    } finally {
      spent.ms += performance.now() - t0;
    }
  });
  let started = 0;
  for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
    window.addEventListener(type, () => { started = performance.now(); }, true);
    window.addEventListener(type, () => { spent.ms += performance.now() - started; });
  }
}

// The DE drag's path in surface pixels: up and down in 2-pixel steps from DE's start height.
const dragPath = Array.from({ length: moves }, (_, i) => {
  const step = i % 100;
  return [400, 412 - 2 * (step < 50 ? step : 100 - step)];
});
// The pen's: a wave across the upper surface.
const penPath = Array.from({ length: moves }, (_, i) => [60 + 3 * i, 120 + 40 * Math.sin(i / 9)]);

class Bench {
  constructor(browser, server) {
    Object.assign(this, { browser, server, engine: browser.engine });
  }

  floorUrl([left, top, width, height], pen) {
    return `${this.server.url}floor.html?left=${left}&top=${top}&width=${width}&height=${height}${pen ? '&pen' : ''}`;
  }

  // The page with everything shown (or the memo pen on), or the floor at the same place.
  async open(kind, dpr, { pen = false, rect } = {}) {
    const page = await this.browser.newPage();
    await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: dpr });
    if (page.evaluateOnNewDocument) await page.evaluateOnNewDocument(countHandlers);
    await page.goto(kind === 'floor' ? this.floorUrl(rect, pen) : this.server.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    // WebKit's driver runs nothing before a page's scripts: both pages look up the animation
    // callbacks' function when they ask, and a window's capturing listener comes first all the same.
    if (!page.evaluateOnNewDocument) await page.evaluate(countHandlers);
    if (kind === 'floor') return page;
    await page.evaluate(async (pen) => {
      const { model, page } = window.velmora;
      const names = model.design.controls.map((c) => c.name);
      const clicks = pen ? ['Command6', 'Command5', 'Option1(0)']
        : ['Command6', 'Check1', 'Check2', 'Command3', 'Command8', 'Command7'];
      for (const n of clicks) {
        model.click(names.indexOf(n));
        page.handled();
      }
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    }, pen);
    return page;
  }

  // gamen's place and size in CSS pixels, as the page lays it out at `dpr`.
  async gamenRect(dpr) {
    const page = await this.open('page', dpr);
    try {
      return await page.evaluate(() => {
        const r = window.velmora.page.canvas.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      });
    } finally {
      await page.close();
    }
  }

  // One drag along `points` (surface pixels) with the left button, a move every 60th of a second
  // whether or not the page has taken the last: Chromium's input coalesces what waits, as it does
  // for a real mouse. Gives the main thread's time in ms and the time that the handlers took.
  async drag(page, rect, points, { cdp = null, trace = false } = {}) {
    const s = rect[2] / (789 + 4);
    const at = ([x, y]) => [rect[0] + (x + 2) * s, rect[1] + (y + 2) * s];
    const [first, ...rest] = points;
    await page.mouse.move(...at(first));
    await page.mouse.down();
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if (trace) await page.tracing.start({ categories: ['disabled-by-default-devtools.timeline.frame'] });
    const handlers0 = await page.evaluate(() => window.__handlerTime?.ms ?? NaN);
    const metrics0 = cdp && await taskTime(cdp);
    const sent = [];
    const t0 = performance.now();
    // WebKit's driver takes one action at a time: there each move waits for the last.
    const oneByOne = this.engine === 'webkit';
    for (let i = 0; i < rest.length; ++i) {
      const [x, y] = at(rest[i]);
      const move = cdp ? cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'left', buttons: 1 })
        : page.mouse.move(x, y);
      if (oneByOne) await move;
      else sent.push(move);
      await sleep(t0 + (i + 1) * PACE_MS - performance.now());
    }
    await Promise.all(sent);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const metrics1 = cdp && await taskTime(cdp);
    const handlers1 = await page.evaluate(() => window.__handlerTime?.ms ?? NaN);
    const events = trace ? JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents : null;
    await page.mouse.up();
    return {
      main: cdp ? (metrics1 - metrics0) * 1000 / rest.length : NaN,
      handlers: (handlers1 - handlers0) / rest.length,
      frames: events && frames(events),
    };
  }
}

async function taskTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// The renderer's frames in a trace, by what its frame reports say became of them.
function frames(events) {
  const renderers = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => e.pid));
  const counts = { painted: 0, partial: 0, dropped: 0 };
  for (const e of events) {
    if (e.name !== 'PipelineReporter' || e.ph !== 'b' || !renderers.has(e.pid)) continue;
    const state = e.args?.frame_reporter?.state ?? e.args?.chrome_frame_reporter?.state;
    if (state === 'STATE_PRESENTED_ALL') ++counts.painted;
    else if (state === 'STATE_PRESENTED_PARTIAL') ++counts.partial;
    else if (state === 'STATE_DROPPED') ++counts.dropped;
  }
  return counts;
}

// The DE drags and the pen, page and floor in turns, at each ratio and CPU rate.
async function drags(bench) {
  const chromium = bench.engine === 'chromium';
  for (const dpr of [1, 2]) {
    const rect = await bench.gamenRect(dpr);
    for (const cpu of chromium ? [1, SLOW] : [1]) {
      const ratios = [], handlerRatios = [], times = { page: [], floor: [] };
      const framesOf = { page: [], floor: [] };
      const pictures = [];
      for (let round = 0; round < rounds; ++round) {
        const result = {};
        for (const kind of ['page', 'floor']) {
          const page = await bench.open(kind, dpr, { rect });
          try {
            const cdp = chromium ? await page.createCDPSession() : null;
            if (cdp) {
              await cdp.send('Performance.enable');
              await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
            }
            result[kind] = await bench.drag(page, rect, dragPath, { cdp, trace: chromium && cpu === SLOW });
            if (kind === 'page') pictures.push(await checkCaptions(page));
          } finally {
            await page.close();
          }
        }
        const measure = chromium ? 'main' : 'handlers';
        ratios.push(result.page[measure] / result.floor[measure]);
        handlerRatios.push(result.page.handlers / result.floor.handlers);
        for (const kind of ['page', 'floor']) {
          times[kind].push(result[kind][measure]);
          if (result[kind].frames) framesOf[kind].push(result[kind].frames);
        }
      }
      const name = `web_floor_move_ratio_${bench.engine}${cpu === 1 ? '' : `_cpu${cpu}`}_dpr${dpr}`;
      const note = `page ${fixed(median(times.page), 3)} ms, floor ${fixed(median(times.floor), 3)} ms a move, ` +
        `${chromium ? 'main-thread task time' : 'in the handlers'}, median of ${rounds} turns`;
      if (cpu === 1) {
        figure(name, fixed(median(ratios)), 1.3);
        info(`${name}_range`, `${fixed(Math.min(...ratios))}-${fixed(Math.max(...ratios))}`, note);
      } else info(name, fixed(median(ratios)), note);
      if (chromium) info(`${name}_handlers`, fixed(median(handlerRatios)), 'the same in the pages\' own handlers');
      info(`${name}_caption_pictures`, pictures.join('/'), 'caption pictures drawn in each drag of the page, none twice');
      if (framesOf.page.length) {
        const painted = (kind) => median(framesOf[kind].map((f) => f.painted));
        const all = (kind, key) => framesOf[kind].map((f) => f[key]).join('/');
        least(`web_floor_frames_ratio_cpu${cpu}_dpr${dpr}`, fixed(painted('page') / painted('floor')), dpr === 1 ? 0.9 : 0.8);
        info(`web_floor_frames_cpu${cpu}_dpr${dpr}`, `${painted('page')}/${painted('floor')}`,
          `frames painted during a drag of ${moves} moves, page/floor; ` +
          `page ${all('page', 'painted')} painted, ${all('page', 'partial')} without its update, ${all('page', 'dropped')} dropped; ` +
          `floor ${all('floor', 'painted')}, ${all('floor', 'partial')}, ${all('floor', 'dropped')}`);
      }
    }
    await pen(bench, dpr, rect);
  }
}

// The memo pen's thin red against the floor's red segments, at CPU ×1.
async function pen(bench, dpr, rect) {
  const chromium = bench.engine === 'chromium';
  const ratios = [], times = { page: [], floor: [] };
  for (let round = 0; round < rounds; ++round) {
    const result = {};
    for (const kind of ['page', 'floor']) {
      const page = await bench.open(kind, dpr, { rect, pen: true });
      try {
        const cdp = chromium ? await page.createCDPSession() : null;
        await cdp?.send('Performance.enable');
        const drag = await bench.drag(page, rect, penPath, { cdp });
        result[kind] = chromium ? drag.main : drag.handlers;
      } finally {
        await page.close();
      }
    }
    ratios.push(result.page / result.floor);
    times.page.push(result.page);
    times.floor.push(result.floor);
  }
  // Chromium's figures keep the names that they had before the other engines had any.
  const name = `web_floor_pen_ratio_${chromium ? '' : `${bench.engine}_`}dpr${dpr}`;
  figure(name, fixed(median(ratios)), 1.3);
  info(`${name}_range`, `${fixed(Math.min(...ratios))}-${fixed(Math.max(...ratios))}`,
    `${fixed(median(times.page), 3)}/${fixed(median(times.floor), 3)} ms a memo segment, page/floor, ` +
    `${chromium ? 'main-thread task time' : 'in the handlers'}, median of ${rounds} turns`);
}

// The page counts how often it draws each caption's picture (a caption's text in its look, at a
// quarter of a device pixel): none may have been drawn twice. Gives how many were drawn.
async function checkCaptions(page) {
  const draws = await page.evaluate(async (painter) => {
    const { captionDraws } = await import(`./${painter}`);
    return captionDraws ? [...captionDraws()] : null;
  }, published('painter.js'));
  if (draws === null) return NaN;
  const twice = draws.filter(([, n]) => n > 1);
  if (twice.length) throw new Error(`captions drawn more than once: ${JSON.stringify(twice.slice(0, 5))}`);
  return draws.length;
}

// Navigation to the first shown figure, page and floor in turns: cold in Chromium at CPU ×6, each
// load in a fresh context with the cache off; in Firefox and WebKit cold, each load from an origin
// of its own, and warm, reloads of one visited origin. The first of each is not counted: it warms
// the browser.
async function firstFigures(bench, rect) {
  const shown = (page) => page.waitForFunction(() => performance.getEntriesByName('velmora-figure-shown').length > 0)
    .then(() => page.evaluate(() => performance.getEntriesByName('velmora-figure-shown')[0].startTime));
  const urlOf = (server, kind) => (kind === 'floor' ? new Bench(bench.browser, server).floorUrl(rect) : server.url);
  const report = (name, limit, times) => {
    const ratio = median(times.page) / median(times.floor);
    figure(name, fixed(ratio), limit);
    info(`${name}_ms`, `${fixed(median(times.page), 1)}/${fixed(median(times.floor), 1)}`,
      `navigation to the first shown figure, page/floor, median of ${runs}`);
  };
  if (bench.engine === 'chromium') {
    const times = { page: [], floor: [] };
    for (let i = 0; i <= runs; ++i) {
      for (const kind of ['page', 'floor']) {
        const context = await bench.browser.createBrowserContext();
        try {
          const page = await context.newPage();
          await page.setCacheEnabled(false);
          await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
          const cdp = await page.createCDPSession();
          await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW });
          await page.goto(urlOf(bench.server, kind));
          const t = await shown(page);
          if (i > 0) times[kind].push(t);
        } finally {
          await context.close();
        }
      }
    }
    report(`web_floor_first_figure_ratio_cpu${SLOW}`, 1.8, times);
    return;
  }
  const cold = { page: [], floor: [] }, warm = { page: [], floor: [] };
  // In turns: a cold load of each, each from a server of its own; then one of each kept open and
  // reloaded in turns.
  const open = { page: null, floor: null };
  try {
    for (let i = 0; i <= runs; ++i) {
      for (const kind of ['page', 'floor']) {
        const server = await serve(dist, { '/floor.html': floorFile });
        const page = await bench.browser.newPage();
        let kept = false;
        try {
          await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
          await page.goto(urlOf(server, kind));
          const t = await shown(page);
          if (i > 0) cold[kind].push(t);
          if (i === runs) {
            open[kind] = { page, server };
            kept = true;
          }
        } finally {
          if (!kept) {
            await page.close();
            await server.close();
          }
        }
      }
    }
    for (let j = 0; j <= runs; ++j) {
      for (const kind of ['page', 'floor']) {
        // A tab behind the other gets no animation frames in Firefox.
        await open[kind].page.bringToFront?.();
        await open[kind].page.reload();
        const w = await shown(open[kind].page);
        if (j > 0) warm[kind].push(w);
      }
    }
  } finally {
    for (const kept of Object.values(open)) {
      await kept?.page.close();
      await kept?.server.close();
    }
  }
  report(`web_floor_first_figure_ratio_${bench.engine}_cold`, 2.5, cold);
  report(`web_floor_first_figure_ratio_${bench.engine}_warm`, 2.5, warm);
}

const server = await serve(dist, { '/floor.html': floorFile });
try {
  for (const engine of enginesToRun(['chromium', 'firefox', 'webkit'])) {
    const browser = await launch(engine);
    try {
      const bench = new Bench(browser, server);
      await drags(bench);
      await firstFigures(bench, await bench.gamenRect(1));
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
