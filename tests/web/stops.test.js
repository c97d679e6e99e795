// gamen's stops on the page, in each engine, through real key events, as the stops' table has
// them: held Shift+↑ ends with D at A and the slider within its range, 400 × Shift+← with the copy
// within gamen, Page Up and Page Down move the copy by ten; the focused stop's ring changes no
// pixel of gamen but its own and covers none of the stop's; with the memo pen on, Tab passes the
// stops by. In Chromium, a test build of the page's module given other steps moves by those.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { enginesToRun, servedLesson } from './engines.js';
import { launchChromium, serveWithCheckingModule } from './harness.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { colourAt, near } from './shot.js';

const RING_CSS = 5 + 1;  // the ring's reach beyond its stop, in CSS pixels, and a pixel of blending
const MOST_TABS = 40;

const site = servedLesson();

const isStop = (page) => page.evaluate(() => document.activeElement?.classList.contains('stop') ?? false);
const focusedStop = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return el?.classList.contains('stop') ? el.getAttribute('aria-label') : null;
});

// Tab, or Shift+Tab, to a stop.
async function tabToStop(page, name, back = false) {
  for (let i = 0; i < MOST_TABS; ++i) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    if (await focusedStop(page) === name) return;
  }
  throw new Error(`no stop ${name} by Tab: ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 80))}`);
}

// A button pressed by keys, Tab (or Shift+Tab) reaching it without going past the page's end:
// Firefox's driver sends no more keys to the page after that.
async function pressButton(page, control, back = false) {
  for (let i = 0; i < MOST_TABS; ++i) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    if (await page.evaluate(() => document.activeElement?.closest('[data-control]')?.dataset.control) === control) {
      await page.keyboard.press(' ');
      await settle(page);
      return;
    }
  }
  throw new Error(`no ${control} by Tab`);
}

async function hold(page, key, times, shift = true) {
  if (shift) await page.keyboard.down('Shift');
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
  await settle(page);
}

// The box of the copy's lines, in surface pixels.
async function copyBox(lesson) {
  const lines = await Promise.all(['Line6(0)', 'Line6(1)', 'Line6(2)'].map((n) => lesson.element(n)));
  const xs = lines.flatMap((l) => [l.x1, l.x2]), ys = lines.flatMap((l) => [l.y1, l.y2]);
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}

// The focused stop's box as laid out, in surface pixels: the ring lies outside it.
async function stopBox(lesson) {
  await settle(lesson.page);
  const r = await lesson.page.evaluate(() => {
    const b = document.activeElement.getBoundingClientRect();
    return [b.left, b.top, b.right, b.bottom];
  });
  const [ox, oy] = lesson.at([0, 0]);
  return r.map((v, i) => (v - (i % 2 ? oy : ox)) / lesson.scale);
}

// The ring's black just above the box, a quarter along its top, where no line of the figure is.
const ringShown = (box, scale) => colourAt('the ring', box[0] + (box[2] - box[0]) / 4, box[1] - 1.5 / scale, [0, 0, 0], 30, 0);

// Every pixel of gamen that the focus changed lies on the ring just outside the stop's box, the
// ring is drawn, and none of the stop's own pixels, in its colours, lie under it.
function expectRing(unfocused, focused, box, colours, scale, name) {
  const reach = RING_CSS / scale;
  const outer = [box[0] - reach, box[1] - reach, box[2] + reach, box[3] + reach];
  const inside = (x, y, r) => x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
  const inner = [box[0] + 1 / scale, box[1] + 1 / scale, box[2] - 1 / scale, box[3] - 1 / scale];
  const off = [], covered = [];
  let ringed = 0;
  const area = [0, 0, ...F.SURFACE_SIZE];
  const after = [];
  focused.each(area, (x, y, c) => { after.push(c); });
  let i = 0;
  unfocused.each(area, (x, y, c) => {
    const now = after[i++];
    const onRing = inside(x, y, outer) && !inside(x, y, inner);
    const changed = c.some((v, k) => v !== now[k]);
    if (changed && !onRing) off.push([x, y]);
    if (changed && onRing) ++ringed;
    if (onRing && !inside(x, y, box) && colours.some((colour) => near(c, colour, F.TEXT_TOL))) covered.push([x, y, c]);
  });
  assert.deepEqual(off.slice(0, 5), [], `${name}: ${off.length} pixels changed off the ring`);
  assert.deepEqual(covered.slice(0, 5), [], `${name}: the ring covers ${covered.length} of the stop's pixels`);
  assert.ok(ringed > 2 * (box[2] - box[0] + box[3] - box[1]), `${name}: only ${ringed} pixels of a ring`);
}

for (const engine of enginesToRun()) {
  test(`${engine}: the stops' keys, ranges and rings`, { timeout: 120000 }, async () => {
    const browser = await site.browser(engine);
    const lesson = await Lesson.open(browser, site.url, { folder: `stops/${engine}` });
    const { page } = lesson;
    try {
      await pressButton(page, F.CONTROL_NAMES['ＤＥ']);
      await pressButton(page, F.CONTROL_NAMES['ＤＦ'], true);
      const [deName, copyName] = await page.evaluate(() => [0, 1].map((s) => window.velmora.model.stopName(s)));
      const [d0, e0] = F.deAfter(0);
      const unfocused = await lesson.expect('unfocused', F.deProbes(d0, e0));

      // Each ring against the figure as it was without it: back from ＤＦ to DE's stop, then on to
      // the copy's.
      await tabToStop(page, deName, true);
      let box = await stopBox(lesson);
      let focused = await lesson.expect('de-focused', [...F.deProbes(d0, e0), ringShown(box, lesson.scale)]);
      expectRing(unfocused, focused, box, [F.RED, F.YELLOW], lesson.scale, '線分ＤＥ');
      await tabToStop(page, copyName);
      box = await stopBox(lesson);
      focused = await lesson.expect('copy-focused', [ringShown(box, lesson.scale)]);
      expectRing(unfocused, focused, box, [F.BLUE], lesson.scale, 'triangle DBF');

      // Page Down makes the copy ten pixels down; Page Up takes it back.
      await page.keyboard.press('PageDown');
      const made = await lesson.element('Line6(0)');
      assert.equal(made.y1, (await lesson.element('Line4(0)')).y1 + 10, 'Page Down on the copy');
      await page.keyboard.press('PageUp');
      assert.equal((await lesson.element('Line6(0)')).y1, made.y1 - 10, 'Page Up on the copy');

      // 400 × Shift+←: the copy stops at gamen's left edge.
      await hold(page, 'ArrowLeft', 400);
      const [left, top, right, bottom] = await copyBox(lesson);
      assert.ok(left >= 0 && left < 1e-3 && top >= 0 && right <= F.SURFACE_SIZE[0] && bottom <= F.SURFACE_SIZE[1],
        `the copy within gamen: ${[left, top, right, bottom]}`);
      const copyValue = await page.evaluate(() => document.activeElement.getAttribute('aria-valuenow'));
      assert.equal(copyValue, String(Math.round((await lesson.element('Line6(0)')).x1)));

      // 100 × Shift+↑: D at A, and the slider at its greatest.
      await tabToStop(page, deName);
      await hold(page, 'ArrowUp', 100);
      const de = await lesson.element('Line2(1)');
      assert.equal(de.y1, F.A[1], 'D at A');
      const slider = await page.evaluate(() => ['aria-valuenow', 'aria-valuemin', 'aria-valuemax']
        .map((a) => Number(document.activeElement.getAttribute(a))));
      assert.deepEqual(slider, [F.SURFACE_SIZE[1] - F.A[1], F.SURFACE_SIZE[1] - F.B[1], F.SURFACE_SIZE[1] - F.A[1]]);
      await hold(page, 'ArrowDown', 100);
      assert.equal((await lesson.element('Line2(1)')).y1, F.B[1], 'D at B');

      // The memo pen on: Shift+Tab from the first control passes the stops by; off again, they are
      // back before it.
      const backFromFirst = async () => {
        await page.evaluate((name) => document.querySelector(`[data-control="${name}"]`).focus(), F.CONTROL_NAMES['初期画面']);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        return isStop(page);
      };
      await lesson.clickControl('メモ');
      await settle(page);
      assert.equal((await lesson.state()).memoMode, 1);
      assert.equal(await backFromFirst(), false, 'a stop in the Tab order with the memo pen on');
      await lesson.clickControl('メモ');
      await settle(page);
      assert.equal(await backFromFirst(), true, 'the stops back in the Tab order with the memo pen off');
      assert.deepEqual(lesson.errors, [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}

// The steps are the model's table's: a test build of the module given other steps for DE.
if (enginesToRun().includes('chromium')) {
  let server, chromium;
  before(async () => {
    server = await serveWithCheckingModule();
    chromium = await launchChromium();
  });
  after(async () => {
    await chromium?.close();
    await server?.close();
  });

  test('chromium: the keys move by the stops\' table', { timeout: 60000 }, async () => {
    const lesson = await Lesson.open(chromium, server.url, { folder: 'stops/table' });
    const { page } = lesson;
    try {
      await lesson.clickControl('ＤＥ');
      await page.evaluate(() => window.velmora.model.wasm._velmora_test_use_steps(0, 3, 7));
      const deName = await page.evaluate(() => window.velmora.model.stopName(0));
      await tabToStop(page, deName);
      const y = (await lesson.element('Line2(1)')).y1;
      await page.keyboard.press('ArrowUp');
      assert.equal((await lesson.element('Line2(1)')).y1, y - 3, 'an arrow');
      await page.keyboard.press('PageDown');
      assert.equal((await lesson.element('Line2(1)')).y1, y + 4, 'Page Down');
      await hold(page, 'ArrowDown', 1);
      assert.equal((await lesson.element('Line2(1)')).y1, y + 11, 'Shift and an arrow');
    } finally {
      await page.close();
    }
  });
}
