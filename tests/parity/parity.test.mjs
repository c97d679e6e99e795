// The page's gamen against the desktop window's, pixel by pixel: each session of scenes.mjs is
// played in the desktop window (render_desktop, on Qt's offscreen platform) and in the page
// (through the model's calls and the page's own paint), both at device pixel ratio 1, and the
// share of pixels on which they agree must be at least 99.5 %. The two pictures and a picture of
// where they differ are kept for each session.
//
// Environment: VELMORA_PARITY_DESKTOP, the render_desktop program (ctest gives it);
// VELMORA_PARITY_ARTIFACTS, where the pictures go; VELMORA_WEB_DIST, the page (web/dist).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root, dist, serve, launchChromium, openLesson } from '../web/harness.js';
import { scenes } from './scenes.mjs';

const TOLERANCE = 48;     // a pixel differs when one of its channels differs by more than this
const WANTED = 0.995;     // the share of equal pixels that each session must reach
const desktopProgram = process.env.VELMORA_PARITY_DESKTOP ?? path.join(root, 'build-test/tests/parity/render_desktop');
const artifacts = process.env.VELMORA_PARITY_ARTIFACTS ?? path.join(root, 'build-test/artifacts/parity');

let server;
let browser;
const desktop = {};  // session name -> its PNG

before(async () => {
  assert.ok(existsSync(path.join(dist, 'index.html')), `no page in ${dist}: build it with scripts/build-web`);
  assert.ok(existsSync(desktopProgram), `no ${desktopProgram}: build the tests first`);
  for (const kind of ['desktop', 'web', 'diff']) mkdirSync(path.join(artifacts, kind), { recursive: true });
  const work = mkdtempSync(path.join(tmpdir(), 'velmora-parity-'));
  try {
    const script = path.join(work, 'script.json');
    writeFileSync(script, JSON.stringify({ states: scenes }));
    execFileSync(desktopProgram, [script, path.join(artifacts, 'desktop')], {
      stdio: ['ignore', 'inherit', 'inherit'],
      // A screen larger than the window, so that it opens at the design's own size.
      env: { ...process.env, QT_QPA_PLATFORM: process.env.VELMORA_PARITY_PLATFORM ?? 'offscreen', QT_SCALE_FACTOR: '1' },
    });
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  for (const { name } of scenes) desktop[name] = readFileSync(path.join(artifacts, 'desktop', `${name}.png`));
  server = await serve();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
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
    else throw new Error(`no step ${kind}`);
    page.handled();
  }
  for (let i = 0; i < 2; ++i) await new Promise((r) => requestAnimationFrame(r));
}

// In the page: two PNGs of the same size compared pixel by pixel, with a picture of where they
// differ, in magenta over a faint copy of the second.
async function compare(webPng, desktopPng, tolerance) {
  const pixels = async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const ctx = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
  };
  const [web, desk] = [await pixels(webPng), await pixels(desktopPng)];
  const { width, height } = desk;
  if (web.width !== width || web.height !== height)
    throw new Error(`the desktop's gamen is ${width}x${height}, the page's ${web.width}x${web.height}`);
  const [a, b] = [web.data, desk.data];
  const diff = new ImageData(width, height);
  let differing = 0;
  const box = { left: width, top: height, right: -1, bottom: -1 };
  for (let i = 0; i < a.length; i += 4) {
    const delta = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (delta > tolerance) {
      ++differing;
      diff.data.set([255, 0, 255, 255], i);
      const x = (i / 4) % width, y = Math.floor(i / 4 / width);
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
    } else {
      const grey = (b[i] + b[i + 1] + b[i + 2]) / 12;
      diff.data.set([grey, grey, grey, 255], i);
    }
  }
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').putImageData(diff, 0, 0);
  const raw = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  let text = '';
  for (let i = 0; i < raw.length; i += 0x8000) text += String.fromCharCode(...raw.subarray(i, i + 0x8000));
  return { width, height, differing, box, diff: btoa(text) };
}

// gamen as the browser shows it, border included. The viewport is left as it is: a capture
// beyond it would resize the page.
async function shoot(page) {
  const clip = await page.$eval('[data-control="gamen"]', (el) => {
    const r = el.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return page.screenshot({ clip, captureBeyondViewport: false });
}

// Compares what the page shows with the desktop's picture of `name`, keeps the pictures as
// `label`, and fails below the share wanted.
async function expectSame(t, page, name, label = name) {
  const shown = await shoot(page);
  writeFileSync(path.join(artifacts, 'web', `${label}.png`), shown);
  const r = await page.evaluate(compare, shown.toString('base64'), desktop[name].toString('base64'), TOLERANCE);
  writeFileSync(path.join(artifacts, 'diff', `${label}.png`), Buffer.from(r.diff, 'base64'));
  const total = r.width * r.height;
  const equal = 1 - r.differing / total;
  const where = r.differing ? ` within x ${r.box.left}..${r.box.right}, y ${r.box.top}..${r.box.bottom}` : '';
  const line = `${label}: ${(equal * 100).toFixed(3)} % equal (${r.differing} of ${total} pixels differ${where})`;
  console.log(line);
  t.diagnostic(line);
  assert.ok(equal >= WANTED, `${line}; see ${path.join(artifacts, 'diff', `${label}.png`)}`);
}

for (const { name, steps } of scenes) {
  test(`gamen matches the desktop window: ${name}`, async (t) => {
    const page = await openLesson(browser, server.url, { dpr: 1 });
    try {
      await page.evaluate(play, steps);
      await expectSame(t, page, name);
    } finally {
      await page.close();
    }
  });
}

// The comparisons mean something only if each session's picture is far from every other's: a
// step that did nothing on either side would show here.
test('every session shows a picture of its own', async () => {
  const page = await openLesson(browser, server.url, { dpr: 1 });
  try {
    for (let i = 0; i < scenes.length; ++i) {
      for (let j = 0; j < i; ++j) {
        const [a, b] = [scenes[i].name, scenes[j].name];
        const r = await page.evaluate(compare, desktop[a].toString('base64'), desktop[b].toString('base64'), TOLERANCE);
        const share = r.differing / (r.width * r.height);
        assert.ok(share > 1 - WANTED, `${a} and ${b} differ in only ${(share * 100).toFixed(3)} % of gamen`);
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
      await expectSame(t, page, 'memo', `memo-resized-${width}x${height}`);
    }
  } finally {
    await page.close();
  }
});
