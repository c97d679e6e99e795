// A long lesson's ink at a new scale: drawn again a slice a frame, with the old picture standing in
// meanwhile and new strokes over it, and in the end the very pixels of the whole log drawn at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLesson } from './harness.js';
import { servedLesson } from './engines.js';

const site = servedLesson();

// Pens and erasers across the surface: `segments` of them in the model's log, drawn.
const write = (page, segments) => page.evaluate((n) => new Promise((resolve) => {
  const { model, page: p } = window.velmora;
  const click = (name) => p.click(model.controls.findIndex((c) => c.name === name));
  click('Command5');  // メモ
  for (let i = 0; i < n; i += 5000) {
    click(`Option1(${(i / 5000) % 8})`);
    model.pointerDown(1, 30, 30);
    for (let j = i; j < Math.min(n, i + 5000); ++j) model.pointerMove(1, 30 + (j * 7) % 720, 30 + (j * 13) % 570);
    model.pointerUp(1, 30, 30);
  }
  p.handled();
  const wait = () => (p.ink.pending || p.ink.drawn < model.inkCount ? requestAnimationFrame(wait) : resolve(model.inkCount));
  wait();
}), segments);

// The ink canvas's pixels, and those of the whole log drawn at once on a canvas of the same size.
const pixels = (page) => page.evaluate(() => {
  const { model, page: p } = window.velmora;
  const { width, height } = p.inkCanvas;
  const scratch = document.createElement('canvas');
  Object.assign(scratch, { width, height });
  const ctx = scratch.getContext('2d', { alpha: false });
  p.ink.fill(ctx);
  p.ink.strokes(ctx, model, 0, model.inkCount, Infinity);
  const data = (c) => c.getContext('2d').getImageData(0, 0, width, height).data;
  const [shown, whole] = [data(p.inkCanvas), data(scratch)];
  let differ = 0;
  for (let i = 0; i < shown.length; i += 4) if (shown[i] !== whole[i] || shown[i + 1] !== whole[i + 1] || shown[i + 2] !== whole[i + 2]) ++differ;
  return { differ, width, height };
});

test('after a rotation with 60 000 segments the ink is drawn again across frames, and exactly', { timeout: 120000 }, async () => {
  const page = await openLesson(await site.browser('chromium'), site.url, { width: 1014, height: 700 });
  try {
    assert.ok(await write(page, 60000) >= 60000);
    assert.equal((await pixels(page)).differ, 0, 'the first drawing is the log drawn at once');
    await page.evaluate(() => {
      window.frames = 0;
      const count = () => { ++window.frames; if (window.velmora.page.ink.pending) requestAnimationFrame(count); };
      window.addEventListener('resize', () => { window.resized = true; requestAnimationFrame(count); }, { once: true });
    });
    await page.setViewport({ width: 700, height: 1014 });
    await page.waitForFunction(() => window.resized === true);
    // Meanwhile a stroke comes: it shows at once, over the stand-in, and is in the final picture.
    const during = await page.evaluate(() => {
      const { model, page: p } = window.velmora;
      const pending = p.ink.pending;
      model.pointerDown(1, 100, 300);
      model.pointerMove(1, 600, 300);
      model.pointerUp(1, 600, 300);
      p.handled();
      return pending;
    });
    assert.equal(during, true, 'the log was drawn again at once, not across frames');
    await page.waitForFunction(() => !window.velmora.page.ink.pending, { timeout: 60000 });
    assert.ok(await page.evaluate(() => window.frames) > 1, 'drawn again in one frame');
    const after = await pixels(page);
    assert.deepEqual([after.width, after.height].map((v) => v > 0), [true, true]);
    assert.equal(after.differ, 0, 'the ink after the rotation is not the log drawn at once');
    // 初期画面 clears the ink and lets go of every canvas kept for it.
    await page.evaluate(() => window.velmora.page.click(window.velmora.model.controls.findIndex((c) => c.name === 'Command1')));
    assert.deepEqual(await page.evaluate(() => [window.velmora.model.inkCount, window.velmora.page.ink.standIn,
      window.velmora.page.ink.again]), [0, null, null]);
  } finally {
    await page.close();
  }
});

// The stroke's kind, not its colour, decides how it is painted: across a red stroke an eraser
// leaves red or the surface's green and nothing between, where an ink of that very green blends
// at its edges as any ink does.
test('the eraser is the stroke that says it erases, whatever its colour', { timeout: 30000 }, async () => {
  const page = await openLesson(await site.browser('chromium'), site.url, { width: 1014, height: 700 });
  try {
    const between = await page.evaluate(() => {
      const { model, page: p } = window.velmora;
      const { k } = p.ink.placement;
      const b = model.design.surfaceBorder;
      const count = (erases) => {
        const scratch = document.createElement('canvas');
        Object.assign(scratch, { width: p.inkCanvas.width, height: p.inkCanvas.height });
        const ctx = scratch.getContext('2d', { alpha: false });
        p.ink.fill(ctx);
        const log = [
          { x1: 100, y1: 200, x2: 300, y2: 200, colour: 0xff0000, width: 20, erases: false },
          { x1: 150, y1: 163, x2: 250, y2: 237, colour: 0x008000, width: 10, erases },
        ];
        p.ink.strokes(ctx, { stroke: (i) => log[i] }, 0, log.length, Infinity);
        // Where the two cross, in the canvas's pixels.
        const data = ctx.getImageData((150 + b) * k, (190 + b) * k, 100 * k, 20 * k).data;
        let n = 0;
        for (let i = 0; i < data.length; i += 4) {
          const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
          if (rgb !== 0xff0000 && rgb !== 0x008000) ++n;
        }
        return n;
      };
      return { eraser: count(true), ink: count(false) };
    });
    assert.equal(between.eraser, 0, 'the eraser left pixels between the ink and the surface');
    assert.ok(between.ink > 0, 'an ink of the surface\'s green painted as an eraser');
  } finally {
    await page.close();
  }
});
