// The web edition's speed in Firefox and WebKit beside Chromium's (bench/web/run.mjs): navigation
// to the first shown figure and one DE drag move with its paint, at ratio 1 and 2; and in all three,
// a reload with the network gone. The targets are Chromium's; these figures print without one, to
// show how far the other engines are from it.
// Prints one record a line for bench/run to format:
//
//   info NAME VALUE NOTE...
//
// Environment: VELMORA_WEB_DIST (the page, web/dist), VELMORA_BENCH_RUNS (cold loads, 10),
// VELMORA_BENCH_WEB_MOVES (DE moves a timed run, 1000), VELMORA_WEB_ENGINES (chromium,firefox,webkit).
import { dist, openLesson, serve } from '../../tests/web/harness.js';
import { enginesToRun, launch } from '../../tests/web/engines.js';

const runs = Number(process.env.VELMORA_BENCH_RUNS ?? 10);
const moves = Number(process.env.VELMORA_BENCH_WEB_MOVES ?? 1000);
const repetitions = 5;  // timed runs of the moves, after 500 to warm up; WebKit's are slow to read back

const info = (name, value, note = '') => console.log(`info ${name} ${value}${note ? ` ${note}` : ''}`);
const ms = (v) => v.toFixed(v < 10 ? 3 : 1);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Navigation to the end of the first frame that shows the figure, as the page marks it. Each load
// comes from a server of its own, so that neither the browser's cache nor a service worker has
// seen the page before; the first load warms the browser and is not counted.
async function firstFigure(engine, browser) {
  const shown = [];
  for (let i = 0; i <= runs; ++i) {
    const server = await serve(dist);
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName('velmora-figure-shown').length > 0);
      const t = await page.evaluate(() => performance.getEntriesByName('velmora-figure-shown')[0].startTime);
      if (i > 0) shown.push(t);
    } finally {
      await page.close();
      await server.close();
    }
  }
  info(`web_first_figure_${engine}_ms`, ms(median(shown)),
    `the same as web_first_figure_ms in ${engine}, each load from a fresh origin, median of ${runs}`);
}

// In the page: everything shown, DE grabbed, then moves up and down in 2-pixel steps, each the
// model's move and a full paint of gamen, rasterized at once (`flush`, a pixel read back) or left
// to the browser.
async function dragMoves(count, times, flush) {
  const { model, page } = window.velmora;
  const names = model.design.controls.map((c) => c.name);
  for (const n of ['Command6', 'Check1', 'Check2', 'Command3', 'Command8', 'Command7']) {
    model.click(names.indexOf(n));
    page.handled();
  }
  page.paint();
  model.pointerDown(1, 400, 412);
  page.paint();
  let y = 412;
  const run = (n) => {
    for (let i = 0; i < n; ++i) {
      const step = i % 100;
      y = 412 - 2 * (step < 50 ? step : 100 - step);
      model.pointerMove(1, 400, y);
      page.paint();
      if (flush) page.ctx.getImageData(0, 0, 1, 1);
    }
  };
  run(500);
  const results = [];
  for (let r = 0; r < times; ++r) {
    const t0 = performance.now();
    run(count);
    results.push((performance.now() - t0) / count);
  }
  const at = page.placement;
  const [red, green, blue] = page.ctx.getImageData(Math.floor(at.canvas(560)), Math.floor(at.canvas(y)), 1, 1).data;
  if (red !== 255 || green !== 0 || blue !== 255) throw new Error(`DE is not on the canvas at ${y}: ${red},${green},${blue}`);
  model.pointerUp(1, 400, y);
  page.handled();
  return results;
}

async function drag(engine, browser, url) {
  for (const dpr of [1, 2]) {
    for (const flush of [true, false]) {
      const page = await openLesson(browser, url, { dpr });
      try {
        const v = median(await page.evaluate(dragMoves, moves, repetitions, flush));
        if (flush) info(`web_de_move_dpr${dpr}_${engine}_ms`, ms(v), `the same as web_de_move_dpr${dpr}_ms in ${engine}`);
        else info(`web_de_move_recorded_dpr${dpr}_${engine}_ms`, ms(v), 'the same, its rasterizing left to the frame');
      } finally {
        await page.close();
      }
    }
  }
}

// A reload with the network gone, from navigation to the first shown figure: after one visit on
// an origin of its own the service worker holds the page; then the network goes (the browser's
// offline switch, or for WebKit, which has none here, the server closed) and the page is reloaded.
async function offlineReload(engine, browser) {
  const server = await serve(dist);
  let up = true;
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
    await page.goto(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
      document.documentElement.dataset.ready === 'true', { timeout: 30000 });
    if (browser.features.offline) await page.setOfflineMode(true);
    await server.close();
    up = false;
    const shown = [];
    for (let i = 0; i <= runs; ++i) {
      await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName('velmora-figure-shown').length > 0);
      const [t, controlled] = await page.evaluate(() =>
        [performance.getEntriesByName('velmora-figure-shown')[0].startTime, navigator.serviceWorker.controller !== null]);
      if (!controlled) throw new Error(`${engine}: the reloaded page did not come from its service worker`);
      if (i > 0) shown.push(t);
    }
    info(`web_offline_reload_figure_${engine}_ms`, ms(median(shown)),
      `a reload with the network gone to the first shown figure, from the service worker's copy, median of ${runs}`);
  } finally {
    if (browser.features.offline) await page.setOfflineMode(false);
    await page.close();
    if (up) await server.close();
  }
}

const server = await serve(dist);
try {
  for (const engine of enginesToRun(['chromium', 'firefox', 'webkit'])) {
    const browser = await launch(engine);
    try {
      if (engine !== 'chromium') {
        await firstFigure(engine, browser);
        await drag(engine, browser, server.url);
      }
      await offlineReload(engine, browser);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
