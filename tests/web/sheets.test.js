// The captions' pictures when every sheet that holds them is full, in Chromium, Firefox and WebKit:
// a frame painted then still shows each caption with the pixels that a frame with room to spare
// gives it. Sheets of the usual size are full only at a scale of about 16; the painter's
// sizeSheets() gives the page sheets as small as one picture, so that the figure's captions fill
// them all at once at the window's own size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { published } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson } from './session.js';
import * as F from './figure.js';

const site = servedLesson();
const MARGIN = 3;  // around a caption's box, where a bold's growth and its soft edges reach

// Every label shown, with its box in surface pixels as the page sets it.
function shownLabels(page) {
  return page.evaluate(() => {
    const { model, page: lesson, captionBox } = window.velmora;
    const labels = [];
    model.elements.forEach((e, id) => {
      if (e.kind === 'line' || !model.visible(id)) return;
      const l = model.label(id);
      if (!l.caption) return;
      const box = captionBox(model.design.fontFamily, l, lesson.placement.k);
      labels.push({ name: e.name, caption: l.caption, box: [l.left, l.top, l.left + box.width, l.top + box.height] });
    });
    return labels;
  });
}

// The device pixels of a surface rect that differ between two screenshots, and how many of them
// the first shows off the surface's green.
function compare(a, b, [left, top, right, bottom]) {
  let differ = 0, ink = 0, first = null;
  a.each([left - MARGIN, top - MARGIN, right + MARGIN, bottom + MARGIN], (x, y, c, px, py) => {
    const d = b.pixelAt(px, py);
    if (c.some((v, i) => v !== d[i])) {
      ++differ;
      first ??= `(${x}, ${y}) ${c} then ${d}`;
    }
    if (c.some((v, i) => v !== F.BACKGROUND[i])) ++ink;
  });
  return { differ, ink, first };
}

for (const engine of enginesToRun()) {
  test(`in ${engine} a frame painted when every caption sheet is full shows every caption`, { timeout: 90000 }, async () => {
    const lesson = await Lesson.open(await site.browser(engine), site.url, { folder: `sheets-${engine}` });
    const { page } = lesson;
    try {
      // Every caption of the lesson at once: the letters, the six values, DF's F and the copy's.
      for (const name of ['ＤＥ', '長さ１', '長さ２', 'ＤＦ', 'Hint2', 'Hint1']) await lesson.clickControl(name);
      const [d] = F.deAfter(0);
      const grab = F.copyCentre(d, F.fOf(d)).map(Math.round);
      await lesson.drag([grab, [grab[0] + 40, grab[1] - 60]]);
      // (Each screenshot waits for DE alone: the captions are what the test compares.)
      const roomy = await lesson.expect('room-to-spare', F.deProbes(...F.deAfter(0)));
      const labels = await shownLabels(page);
      // Far more pictures than there are sheets (four), each of them on a sheet of its own.
      assert.ok(labels.length >= 12, `${labels.length} captions shown`);

      await page.evaluate((painter) => import(`./${painter}`).then((m) => m.sizeSheets(1, 1)), published('painter.js'));
      // A resize and back: the frame at the window's size painted whole, its pictures taken afresh.
      await lesson.resize(900, 620);
      await lesson.resize(1014, 700);
      const full = await lesson.expect('sheets-full', F.line('DE', ...F.deAfter(0), F.RED));
      const wrong = [];
      for (const { name, caption, box } of labels) {
        const { differ, ink, first } = compare(roomy, full, box);
        if (ink < 20) wrong.push(`${name} (${caption}) shows only ${ink} pixels of ink with room to spare`);
        else if (differ) wrong.push(`${name} (${caption}): ${differ} pixels differ, first ${first}`);
      }
      // And a move's paint of only what changed, with the sheets still full: DE up and back.
      await lesson.drag([[400, 420], [400, 380], [400, 420]]);
      const moved = await lesson.expect('sheets-full-moved', F.line('DE', ...F.deAfter(0), F.RED));
      for (const { name, caption, box } of labels) {
        const { differ, first } = compare(roomy, moved, box);
        if (differ) wrong.push(`after a move ${name} (${caption}): ${differ} pixels differ, first ${first}`);
      }
      assert.deepEqual(wrong, []);
      await page.evaluate((painter) => import(`./${painter}`).then((m) => m.sizeSheets()), published('painter.js'));
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });
}
