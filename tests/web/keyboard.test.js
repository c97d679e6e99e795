// The lesson without a mouse, in each engine, through real key events: Tab to ＤＥ and Space; Tab to
// the figure's stop and move DE 100 pixels up with the arrows, which shows the lengths that the
// same drag by mouse shows; the copy of triangle DBF made and laid onto A by keys; the focus ring
// seen in the screenshots, around the stop. In Chromium, the accessibility tree after the move
// holds the lengths drawn and the figure's description.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { colourAt } from './shot.js';

const DRAG = -100;
const BIG_STEP = 10;      // a step with Shift
const RING = [3, 2];      // the focus ring: black, then white beyond it, in CSS pixels
const RING_AT = [0.25, 0.75];  // along the stop, where the ring crosses no line of the figure
const VALUE_IDS = { AD: 'Label8(0)', AE: 'Label8(1)' };
const MOST_TABS = 30;

const site = servedLesson();

// What has the focus: a control by its name, a stop by its accessible name.
const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  if (el?.classList.contains('stop')) return `stop ${el.getAttribute('aria-label')}`;
  return el?.closest('[data-control]')?.dataset.control ?? el?.localName ?? null;
});

async function press(page, key, { shift = false, times = 1 } = {}) {
  if (shift) await page.keyboard.down('Shift');
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
}

// Tab (or Shift+Tab) until `want` has the focus; returns what had it on the way.
async function tabTo(page, want, { back = false } = {}) {
  const seen = [];
  for (let i = 0; i < MOST_TABS; ++i) {
    await press(page, 'Tab', { shift: back });
    const now = await focused(page);
    seen.push(now);
    if (now === want) return seen;
  }
  throw new Error(`no ${want} among ${seen.join(', ')}`);
}

// A move of `dy` pixels up or down in key steps: with Shift 10 a step, the rest one by one.
async function stepBy(page, along, pixels) {
  const [key, keyBack] = along === 'y' ? ['ArrowDown', 'ArrowUp'] : ['ArrowRight', 'ArrowLeft'];
  const k = pixels < 0 ? keyBack : key;
  await press(page, k, { shift: true, times: Math.floor(Math.abs(pixels) / BIG_STEP) });
  await press(page, k, { times: Math.abs(pixels) % BIG_STEP });
}

// The focus ring around a stop whose rect in surface pixels is [left, top, right, bottom]: black
// just outside its top and bottom edges, white beyond that.
function ringProbes(rect, shown = true) {
  const [left, top, right, bottom] = rect;
  const probes = [];
  for (const x of RING_AT.map((t) => left + (right - left) * t)) {
    for (const [y, colour, name] of [[top - RING[0] / 2, [0, 0, 0], 'black'], [top - RING[0] - RING[1] / 2, F.WHITE, 'white'],
      [bottom + RING[0] / 2, [0, 0, 0], 'black'], [bottom + RING[0] + RING[1] / 2, F.WHITE, 'white']]) {
      probes.push(shown ? colourAt(`focus ring ${name} at (${x}, ${y})`, x, y, colour, 30, 0)
        : colourAt(`no focus ring at (${x}, ${y})`, x, y, F.BACKGROUND, 8, 0));
    }
  }
  return probes;
}
// The focused stop as the page laid it out, once it has, in surface pixels: DE's goes round the
// segment and its letters.
async function deStop(lesson, d, e) {
  await settle(lesson.page);
  const r = await lesson.page.evaluate(() => {
    const b = document.activeElement.getBoundingClientRect();
    return [b.left, b.top, b.right, b.bottom];
  });
  const [ox, oy] = lesson.at([0, 0]);
  const box = r.map((v, i) => (v - (i % 2 ? oy : ox)) / lesson.scale);
  const [[dl, dt], [el, et]] = F.letterCorners(d, e);
  assert.ok(box[0] < dl && box[1] < Math.min(dt, et) && box[2] > el + F.LETTER_PX / 2 && box[3] > Math.max(dt, et) + F.LETTER_PX,
    `the stop ${box} round DE and its letters`);
  return box;
}

async function values(lesson) {
  const out = {};
  for (const [name, id] of Object.entries(VALUE_IDS)) out[name] = (await lesson.element(id)).caption;
  return out;
}

// The same move by mouse, in a lesson of its own: the lengths that it shows.
async function byMouse(browser, engine) {
  const lesson = await Lesson.open(browser, site.url, { folder: `keyboard/${engine}-mouse` });
  try {
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('長さ１');
    await lesson.drag([0, 1, 2, 3, 4].map((k) => [400, F.DE_Y + 8 + DRAG * k / 4]));
    await lesson.expect('dragged', F.deProbes(...F.deAfter(DRAG)));
    return { values: await values(lesson), de: await lesson.element('Line2(1)') };
  } finally {
    await lesson.page.close();
  }
}

// What Chromium's accessibility tree holds: every node's role, name, value text (or value) and
// description.
async function axTree(page) {
  const client = await page.createCDPSession();
  try {
    await client.send('Accessibility.enable');
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: n.name?.value ?? '',
      value: n.properties?.find((p) => p.name === 'valuetext')?.value.value ?? n.value?.value ?? '',
      description: n.description?.value ?? '' }));
  } finally {
    await client.detach();
  }
}

for (const engine of enginesToRun()) {
  test(`${engine}: the lesson by keyboard alone`, { timeout: 90000 }, async () => {
    const browser = await site.browser(engine);
    const mouse = await byMouse(browser, engine);
    const lesson = await Lesson.open(browser, site.url, { folder: `keyboard/${engine}` });
    const { page } = lesson;
    try {
      // The design's focus order, skipping what is disabled; the figure has no stop yet.
      assert.deepEqual(await tabTo(page, 'Command6'), ['Command1', 'Command2', 'Command5', 'Command6']);
      await press(page, ' ');
      const [d0, e0] = F.deAfter(0);
      await lesson.expect('de-shown', F.deProbes(d0, e0));
      await tabTo(page, 'Check1');
      await press(page, ' ');
      const deName = await page.evaluate(() => window.velmora.model.stopName(0));
      // Back to the first of the focus order: the figure's stop, now that DE is shown.
      await tabTo(page, `stop ${deName}`, { back: true });
      const stop0 = await deStop(lesson, d0, e0);
      await lesson.expect('de-focused', [...F.deProbes(d0, e0), ...ringProbes(stop0)]);

      await stepBy(page, 'y', DRAG);
      const [d, e] = F.deAfter(DRAG);
      await lesson.expect('de-moved-by-keys', [...F.deProbes(d, e), ...F.noDeProbes(d0, e0), ...ringProbes(await deStop(lesson, d, e)),
        ...ringProbes(stop0, false)]);
      // Page Down and Page Up take the large step too: down 10 and back.
      await press(page, 'PageDown');
      assert.equal((await lesson.element('Line2(1)')).y1, d[1] + BIG_STEP, 'Page Down');
      await press(page, 'PageUp');
      const de = await lesson.element('Line2(1)');
      // The same height; across, the same to the last bits that steps of another size may round.
      assert.deepEqual([de.y1, de.y2, de.colour], [mouse.de.y1, mouse.de.y2, 0xff0000], 'DE as high as the mouse put it, and red');
      assert.ok(Math.abs(de.x1 - mouse.de.x1) < 1e-3 && Math.abs(de.x2 - mouse.de.x2) < 1e-3,
        `DE from ${de.x1} to ${de.x2}, by mouse ${mouse.de.x1} to ${mouse.de.x2}`);
      const shown = await values(lesson);
      assert.deepEqual(shown, mouse.values, 'the lengths that the mouse drag shows');
      assert.deepEqual(shown, { AD: F.captions(e).AD, AE: F.captions(e).AE });
      const spoken = `ＡＤ＝${shown.AD}、ＡＥ＝${shown.AE}`;
      await page.waitForFunction((text) => document.querySelector('[aria-live="polite"]').textContent === text, {}, spoken);

      if (engine === 'chromium') {
        const tree = await axTree(page);
        const description = await page.evaluate(() => window.velmora.model.figureDescription());
        // Chromium's protocol reports no slider's aria-valuetext (a bare page's neither): the slider
        // is found by its name, its value text read from the page, and the lengths in the tree
        // are those that the live region announced.
        assert.ok(tree.some((n) => n.role === 'slider' && n.name === deName), `a slider ${deName}: ${JSON.stringify(tree.filter((n) => n.role === 'slider'))}`);
        assert.equal(await page.evaluate(() => document.querySelector('.stop').getAttribute('aria-valuetext')), spoken);
        assert.ok(tree.some((n) => n.role === 'StaticText' && n.name === spoken), `the lengths ${spoken} in the tree`);
        assert.ok(tree.some((n) => n.role === 'image' && n.description === description),
          `the figure described as ${description}: ${JSON.stringify(tree.filter((n) => n.role === 'image'))}`);
        assert.ok(description.includes('線分ＤＥ'), description);
      }

      // The copy: ＤＦ by keys, then the second stop's arrows lay the copy of DBF onto A.
      await tabTo(page, 'Command3');
      await press(page, ' ');
      const copyName = await page.evaluate(() => window.velmora.model.stopName(1));
      await tabTo(page, `stop ${copyName}`, { back: true });
      const shift = F.shiftOntoA(d);
      await stepBy(page, 'x', shift[0]);
      await stepBy(page, 'y', shift[1]);
      const avoid = [...Object.values(F.valueLabels(d, e)).map(F.valueBox), ...F.letterCorners(d, e).map(F.letterBox)];
      await lesson.expect('copy-moved-by-keys', [...F.copyProbes(F.copyCorners(d, shift), true, avoid), ...F.deProbes(d, e)]);
      const widgets = await lesson.widgets();
      assert.equal(widgets.Command4.disabled, false, 'コピーを消去 enabled');
      const copyD = await lesson.element('Line6(0)');
      assert.ok(Math.abs(copyD.x1 - (de.x1 + shift[0])) < 1e-3 && copyD.y1 === de.y1 + shift[1],
        `the copy's D at (${copyD.x1}, ${copyD.y1}), moved by (${shift}) from D`);
      await settle(page);
      assert.deepEqual(lesson.errors, [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}
