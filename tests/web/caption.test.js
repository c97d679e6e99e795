// Every caption's box and glyphs as the page sets them, at the pixel ratios of a classroom's
// screens, against the table that the desktop window is checked against too
// (tests/support/caption_boxes.json): the font at its size times the ratio, rounded; the box
// exactly the caption in that font, its baseline the face's ascent below its top; and where the
// glyphs lie in it, all in device pixels.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve } from './harness.js';
import { enginesToRun, launch } from './engines.js';

const { rows } = JSON.parse(readFileSync(path.join(root, 'tests/support/caption_boxes.json'), 'utf8'));
// How far a box's width may be from the table's, a character: the desktop rounds each glyph's
// advance to a 64th of a pixel, Chromium does not, Firefox rounds it to a 60th and WebKit to a
// whole pixel.
const ADVANCE = { chromium: 1 / 64, firefox: 1 / 64 + 1 / 60, webkit: 1 / 64 + 1 / 2 };
// The browser gives the glyphs' extent in whole pixels from its baseline, and its bold is the
// regular outline grown by a stroke: its glyphs' edges lie within a pixel of the desktop's
// outlines, and within a pixel and a half outwards. WebKit gives the advances' box instead.
const BEYOND = [-1, 1.5];
const MEASURES_GLYPHS = { chromium: true, firefox: true, webkit: false };

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

for (const engine of enginesToRun()) {
  test(`${engine}: every caption's box and glyphs are the table's at ratios 1, 1.25, 1.5 and 2`, async () => {
    const browser = await launch(engine);
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      const got = await page.evaluate((wanted) => {
        const { model, captionBox } = window.velmora;
        return wanted.map((r) => {
          const box = captionBox(model.design.fontFamily, { caption: r.caption, pixels: r.pixels, bold: r.bold }, r.ratio);
          const k = r.ratio;
          return { font: box.size, box: [box.width * k, box.height * k], ascent: box.ascent * k,
                   glyphs: [box.ink.left, box.ink.top, box.ink.right, box.ink.bottom] };
        });
      }, rows);
      const misses = [];
      rows.forEach((r, i) => {
        const g = got[i];
        const name = `${r.caption} at ${r.ratio} (${r.pixels} px)`;
        if (g.font !== r.font) misses.push(`${name}: font ${g.font} px, not ${r.font}`);
        if (Math.abs(g.box[0] - r.box[0]) > ADVANCE[engine] * [...r.caption].length) misses.push(`${name}: width ${g.box[0]}, not ${r.box[0]}`);
        if (g.box[1] !== r.box[1] || g.ascent !== r.ascent)
          misses.push(`${name}: height ${g.box[1]} and ascent ${g.ascent}, not ${r.box[1]} and ${r.ascent}`);
        // How far the page's glyphs reach out beyond the table's, on the left, top, right, bottom.
        const out = g.glyphs.map((v, j) => (j < 2 ? r.glyphs[j] - v : v - r.glyphs[j]));
        if (MEASURES_GLYPHS[engine] && out.some((v) => v < BEYOND[0] || v > BEYOND[1]))
          misses.push(`${name}: glyphs ${g.glyphs.map((v) => v.toFixed(2))}, not ${r.glyphs.map((v) => v.toFixed(2))}`);
      });
      assert.deepEqual(misses, []);
      // The table holds each ratio of the four.
      assert.deepEqual([...new Set(rows.map((r) => r.ratio))], [1, 1.25, 1.5, 2]);
    } finally {
      await browser.close();
    }
  });
}
