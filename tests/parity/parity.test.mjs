// The page's gamen against the desktop window's, pixel by pixel, element by element: each session
// of scenes.mjs is played in the desktop window (render_desktop, on Qt's offscreen platform) and
// in the page (through the model's calls and the page's own paint), at device pixel ratios 1, 1.5
// and 2. Inside each shown element's extent, as the desktop window drew it, and in the rest of
// gamen, the two may differ on no more pixels than bars.mjs allows that element in that session
// at that ratio. The two pictures and a picture of where they differ are kept for each session.
//
// Environment: VELMORA_PARITY_DESKTOP, the render_desktop program (ctest gives it);
// VELMORA_PARITY_ARTIFACTS, where the pictures go; VELMORA_WEB_DIST, the page (web/dist);
// VELMORA_PARITY_MEASURE, a JSON file to which the differing pixels found are written, by ratio,
// session and element, for the bars to be measured afresh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root, dist, serve, launchChromium, openLesson } from '../web/harness.js';
import { scenes } from './scenes.mjs';
import { BARS, MISSING, REST } from './bars.mjs';

const TOLERANCE = 48;     // a pixel differs when one of its channels differs by more than this
const RATIOS = [1, 1.5, 2];
// Two sessions' pictures must differ on more than this share of gamen to count as two.
const DISTINCT = 0.005;
const desktopProgram = process.env.VELMORA_PARITY_DESKTOP ?? path.join(root, 'build-test/tests/parity/render_desktop');
const artifacts = process.env.VELMORA_PARITY_ARTIFACTS ?? path.join(root, 'build-test/artifacts/parity');

let server;
let browser;
const desktop = {};  // ratio -> session name -> { png, elements: [{ name, rects }] }
const measured = {};  // ratio -> session name -> element -> differing pixels

before(async () => {
  assert.ok(existsSync(path.join(dist, 'index.html')), `no page in ${dist}: build it with scripts/build-web`);
  assert.ok(existsSync(desktopProgram), `no ${desktopProgram}: build the tests first`);
  for (const kind of ['web', 'diff']) mkdirSync(path.join(artifacts, kind), { recursive: true });
  const work = mkdtempSync(path.join(tmpdir(), 'velmora-parity-'));
  try {
    const script = path.join(work, 'script.json');
    writeFileSync(script, JSON.stringify({ states: scenes }));
    for (const ratio of RATIOS) {
      const folder = path.join(artifacts, `desktop-${ratio}`);
      mkdirSync(folder, { recursive: true });
      execFileSync(desktopProgram, [script, folder], {
        stdio: ['ignore', 'inherit', 'inherit'],
        // A screen larger than the window, so that it opens at the design's own size.
        env: { ...process.env, QT_QPA_PLATFORM: process.env.VELMORA_PARITY_PLATFORM ?? 'offscreen', QT_SCALE_FACTOR: String(ratio) },
      });
      desktop[ratio] = Object.fromEntries(scenes.map(({ name }) => [name, {
        png: readFileSync(path.join(folder, `${name}.png`)),
        elements: JSON.parse(readFileSync(path.join(folder, `${name}.json`), 'utf8')).elements,
      }]));
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  server = await serve();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (process.env.VELMORA_PARITY_MEASURE) writeFileSync(process.env.VELMORA_PARITY_MEASURE, JSON.stringify(measured, null, 1));
});

// In the page: plays the steps through the model, each followed by the page's own handling, and
// waits for the page to paint at its next frames.
async function play(steps) {
  const { model, page } = window.velmora;
  const names = model.design.controls.map((c) => c.name);
  for (const [kind, a, x, y] of steps) {
    if (kind === 'click') {
      const index = names.indexOf(a);
      if (index < 0) throw new Error(`no control ${a}`);
      model.click(index);
    } else if (kind === 'down') model.pointerDown(a, x, y);
    else if (kind === 'move') model.pointerMove(a, x, y);
    else if (kind === 'up') model.pointerUp(a, x, y);
    else if (kind === 'profile') page.setProfile(page.profiles.find((p) => p.key === a));
    else throw new Error(`no step ${kind}`);
    page.handled();
  }
  for (let i = 0; i < 2; ++i) await new Promise((r) => requestAnimationFrame(r));
}

// In the page: the part of the first PNG from `at` on, as large as the second, compared with the
// second pixel by pixel, with a picture of where they differ, in magenta over a faint copy of the
// second; and how many differ inside each of `elements`' rectangles, and outside all of them.
async function compare(webPng, desktopPng, tolerance, elements = [], at = [0, 0]) {
  const bitmap = async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    return createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  };
  const [shown, desktopBitmap] = [await bitmap(webPng), await bitmap(desktopPng)];
  const { width, height } = desktopBitmap;
  if (at[0] + width > shown.width || at[1] + height > shown.height)
    throw new Error(`the desktop's gamen is ${width}x${height}, the page shows ${shown.width - at[0]}x${shown.height - at[1]} from ${at}`);
  const pixels = (b, [x, y]) => {
    const ctx = new OffscreenCanvas(width, height).getContext('2d');
    ctx.drawImage(b, -x, -y);
    return ctx.getImageData(0, 0, width, height);
  };
  const [web, desk] = [pixels(shown, at), pixels(desktopBitmap, [0, 0])];
  const [a, b] = [web.data, desk.data];
  const diff = new ImageData(width, height);
  const differs = new Uint8Array(width * height);
  let differing = 0;
  for (let i = 0; i < a.length; i += 4) {
    const delta = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (delta > tolerance) {
      ++differing;
      differs[i / 4] = 1;
      diff.data.set([255, 0, 255, 255], i);
    } else {
      const grey = (b[i] + b[i + 1] + b[i + 2]) / 12;
      diff.data.set([grey, grey, grey, 255], i);
    }
  }
  const covered = new Uint8Array(width * height);
  const inside = {};
  for (const { name, rects } of elements) {
    let n = 0;
    for (const [x, y, w, h] of rects) {
      for (let row = Math.max(0, y); row < Math.min(height, y + h); ++row) {
        for (let i = row * width + Math.max(0, x), end = row * width + Math.min(width, x + w); i < end; ++i) {
          n += differs[i];
          covered[i] = 1;
        }
      }
    }
    inside[name] = n;
  }
  let rest = 0;
  for (let i = 0; i < differs.length; ++i) rest += differs[i] & (1 - covered[i]);
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').putImageData(diff, 0, 0);
  const raw = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  let text = '';
  for (let i = 0; i < raw.length; i += 0x8000) text += String.fromCharCode(...raw.subarray(i, i + 0x8000));
  return { width, height, differing, inside, rest, diff: btoa(text) };
}

// The page as the browser shows it, and where gamen's corner (border included) lies in it, in
// device pixels. The whole viewport is taken: a clip that is not whole device pixels would come
// back resampled.
async function shoot(page) {
  const at = await page.$eval('[data-control="gamen"]', (el) => {
    const r = el.getBoundingClientRect();
    return [Math.round(r.left * devicePixelRatio), Math.round(r.top * devicePixelRatio)];
  });
  return { png: await page.screenshot({ captureBeyondViewport: false }), at };
}

// Compares what the page shows at `ratio` with the desktop's picture of session `name`, element by
// element, keeps the pictures as `label`, and fails where more pixels differ than the bars allow.
async function expectSame(t, page, ratio, name, label = `${name}-${ratio}`) {
  const shown = await shoot(page);
  writeFileSync(path.join(artifacts, 'web', `${label}.png`), shown.png);
  const { png, elements } = desktop[ratio][name];
  const r = await page.evaluate(compare, shown.png.toString('base64'), png.toString('base64'), TOLERANCE, elements, shown.at);
  const diffFile = path.join(artifacts, 'diff', `${label}.png`);
  writeFileSync(diffFile, Buffer.from(r.diff, 'base64'));
  const counts = { ...r.inside, [REST]: r.rest };
  (measured[ratio] ??= {})[name] = Object.fromEntries(Object.entries(counts).map(
    ([element, n]) => [element, Math.max(n, measured[ratio]?.[name]?.[element] ?? 0)]));
  const bars = BARS[ratio]?.[name] ?? {};
  const over = Object.entries(counts).filter(([element, n]) => n > (bars[element] ?? MISSING))
    .map(([element, n]) => `${element} ${n} > ${bars[element] ?? MISSING}`);
  const line = `${label}: ${r.differing} of ${r.width * r.height} pixels differ; ${
    Object.entries(counts).filter(([, n]) => n > 0).map(([element, n]) => `${element} ${n}`).join(', ')}`;
  t.diagnostic(line);
  assert.deepEqual(over, [], `${label}: more pixels differ than allowed; see ${diffFile}`);
}

for (const ratio of RATIOS) {
  for (const { name, steps } of scenes) {
    test(`gamen matches the desktop window at ratio ${ratio}, element by element: ${name}`, async (t) => {
      const page = await openLesson(browser, server.url, { dpr: ratio });
      try {
        await page.evaluate(play, steps);
        await expectSame(t, page, ratio, name);
      } finally {
        await page.close();
      }
    });
  }
}

// The comparisons mean something only if each session's picture is far from every other's: a
// step that did nothing on either side would show here.
test('every session shows a picture of its own', async () => {
  const page = await openLesson(browser, server.url, { dpr: 1 });
  try {
    for (let i = 0; i < scenes.length; ++i) {
      for (let j = 0; j < i; ++j) {
        const [a, b] = [scenes[i].name, scenes[j].name];
        const r = await page.evaluate(compare, desktop[1][a].png.toString('base64'), desktop[1][b].png.toString('base64'), TOLERANCE);
        const share = r.differing / (r.width * r.height);
        assert.ok(share > DISTINCT, `${a} and ${b} differ in only ${(share * 100).toFixed(3)} % of gamen`);
      }
    }
  } finally {
    await page.close();
  }
});

// A window made taller or wider keeps its scale when the other side holds it: the canvases are
// sized again all the same, and the ink must come back.
test('gamen keeps its ink when the window changes size but not its scale', async (t) => {
  const { steps } = scenes.find((s) => s.name === 'memo');
  const page = await openLesson(browser, server.url, { dpr: 1 });
  try {
    await page.evaluate(play, steps);
    for (const [width, height] of [[1014, 760], [1100, 700], [1014, 700]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await expectSame(t, page, 1, 'memo', `memo-resized-${width}x${height}`);
    }
  } finally {
    await page.close();
  }
});
