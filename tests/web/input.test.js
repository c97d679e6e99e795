// Touch and pen on gamen, as a tablet or an interactive whiteboard gives them: a DE drag by a
// finger, a memo stroke by a pen, a second finger ignored, no text selected by a long press, no
// context menu on the figure.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root } from './harness.js';
import { servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { colourAt } from './shot.js';

const GRAB = [400, 420];  // in DE's band, 8 pixels below it
const PEN_STROKE = [[100, 100], [150, 100], [200, 104], [250, 108], [300, 108]];
const LONG_PRESS_MS = 800;

const site = servedLesson();

async function openTouch(folder) {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { touch: true, folder });
  // Every pointer event that reaches the page, with its kind, for the checks below.
  await lesson.page.evaluate(() => {
    window.seen = [];
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'contextmenu', 'selectstart']) {
      window.addEventListener(type, (e) => window.seen.push({ type, on: e.target.tagName ?? 'window',
        pointer: e.pointerType ?? '', id: e.pointerId ?? 0, prevented: e.defaultPrevented }));
    }
  });
  return lesson;
}

const seen = (lesson) => lesson.page.evaluate(() => window.seen.splice(0));
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('a finger drags DE: magenta while it touches, red after, its old place green', { timeout: 30000 }, async () => {
  const lesson = await openTouch('touch-de');
  try {
    const [d0, e0] = F.deAfter(0);
    const [d, e] = F.deAfter(-100);
    await lesson.clickControl('ＤＥ');
    await seen(lesson);
    const finger = await lesson.page.touchscreen.touchStart(...lesson.at(GRAB));
    await lesson.expect('touched', F.line('touched DE', d0, e0, F.MAGENTA));
    for (let k = 1; k <= 4; ++k) await finger.move(...lesson.at([GRAB[0] + 10 * k, GRAB[1] - 25 * k]));
    await lesson.expect('moved', [...F.deProbes(d, e, F.MAGENTA), ...F.noDeProbes(d0, e0)]);
    await finger.end();
    await lesson.expect('lifted', [...F.deProbes(d, e), ...F.noLine('touched DE', d, e, F.MAGENTA), ...F.noDeProbes(d0, e0)]);
    const de = await lesson.element('Line2(1)');
    assert.deepEqual([de.y1, de.colour], [312, 0xff0000]);
    const events = await seen(lesson);
    assert.ok(events.some((ev) => ev.type === 'pointerdown' && ev.pointer === 'touch' && ev.on === 'CANVAS'), 'a touch reached gamen');
    assert.ok(!events.some((ev) => ev.type === 'pointercancel'), 'the browser did not take the gesture for a pan');
    assert.equal((await lesson.state()).dragMode, 0);
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('a pen writes a memo stroke, in the pen chosen', { timeout: 30000 }, async () => {
  const lesson = await openTouch('pen-memo');
  try {
    const { page } = lesson;
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('メモ');
    await lesson.clickRect(F.PENS[6][0]);  // the bold blue pen
    await seen(lesson);
    const cdp = await page.createCDPSession();
    const pen = (type, [x, y], buttons) => cdp.send('Input.dispatchMouseEvent', {
      type, x, y, button: 'left', buttons, clickCount: 1, pointerType: 'pen' });
    // The pen comes near and hovers first: that draws nothing.
    await pen('mouseMoved', lesson.at([100, 160]), 0);
    await pen('mouseMoved', lesson.at([300, 160]), 0);
    await pen('mousePressed', lesson.at(PEN_STROKE[0]), 1);
    for (const point of PEN_STROKE.slice(1)) await pen('mouseMoved', lesson.at(point), 1);
    await pen('mouseReleased', lesson.at(PEN_STROKE.at(-1)), 0);
    const probes = [];
    for (let i = 0; i + 1 < PEN_STROKE.length; ++i) probes.push(...F.line('pen stroke', PEN_STROKE[i], PEN_STROKE[i + 1], F.BLUE, [0.25, 0.75]));
    probes.push(F.noLine('hover', [100, 160], [300, 160], F.BLUE)[0]);
    // A press in DE's band with the memo pen on writes and grabs nothing.
    await lesson.expect('pen-stroke', [...probes, ...F.deProbes(...F.deAfter(0))]);
    const events = await seen(lesson);
    assert.ok(events.some((ev) => ev.type === 'pointerdown' && ev.pointer === 'pen'), 'a pen reached gamen');
    const ink = await page.evaluate(() => {
      const { model } = window.velmora;
      return [...Array(model.inkCount).keys()].map((i) => model.stroke(i));
    });
    assert.equal(ink.length, PEN_STROKE.length - 1, 'one segment a move while the pen touched');
    ink.forEach((s, i) => assert.deepEqual([s.x1, s.y1, s.x2, s.y2, s.colour, s.width],
      [...PEN_STROKE[i], ...PEN_STROKE[i + 1], 0x0000ff, 6]));
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('a second finger while the first holds DE is ignored', { timeout: 30000 }, async () => {
  const lesson = await openTouch('second-finger');
  try {
    const { page } = lesson;
    const [d0, e0] = F.deAfter(0);
    const [d, e] = F.deAfter(-50);
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('ＤＦ');
    const first = await page.touchscreen.touchStart(...lesson.at(GRAB));
    // The second lands inside triangle DBF, where a press would make the copy, then moves up.
    const copyAt = F.copyCentre(d0, F.fOf(d0)).map(Math.round);
    const second = await page.touchscreen.touchStart(...lesson.at(copyAt));
    for (let k = 1; k <= 3; ++k) await second.move(...lesson.at([copyAt[0], copyAt[1] - 40 * k]));
    await lesson.expect('second-moved', [...F.line('held DE', d0, e0, F.MAGENTA), ...F.copyProbes(F.copyCorners(d0, [0, 0]), false)]);
    assert.deepEqual((await lesson.element('Line2(1)')).y1, 412);
    for (let k = 1; k <= 2; ++k) await first.move(...lesson.at([GRAB[0], GRAB[1] - 25 * k]));
    await second.end();
    await lesson.expect('first-moved', [...F.deProbes(d, e, F.MAGENTA), ...F.noDeProbes(d0, e0)]);
    assert.equal((await lesson.state()).dragMode, 1, 'the first finger still holds DE');
    await first.end();
    await lesson.expect('both-lifted', [...F.deProbes(d, e), ...F.dfProbes(d), ...F.copyProbes(F.copyCorners(d, [0, 0]), false)]);
    assert.deepEqual([(await lesson.element('Line2(1)')).y1, (await lesson.element('Line6(0)')).visible], [362, false]);
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('a long press or a drag over the captions selects no text', { timeout: 30000 }, async () => {
  const lesson = await openTouch('no-selection');
  try {
    const { page } = lesson;
    const heading = [60, 24], penCaption = [550, 16], button = [880, 64], surface = [60, 60];
    const longPress = async (point) => {
      const finger = await page.touchscreen.touchStart(...point);
      await wait(LONG_PRESS_MS);
      await finger.end();
    };
    const selection = () => page.evaluate(() => getSelection().toString());
    for (const point of [heading, penCaption, button, lesson.at(surface)]) {
      await longPress(point);
      assert.equal(await selection(), '', `a long press at ${point} selected text`);
    }
    await page.mouse.click(...heading, { clickCount: 2 });
    await page.mouse.move(30, 20);
    await page.mouse.down();
    await page.mouse.move(600, 30, { steps: 8 });
    await page.mouse.up();
    assert.equal(await selection(), '', 'a double click or a drag selected text');
    const events = await seen(lesson);
    assert.deepEqual(events.filter((ev) => ev.type === 'selectstart'), [], 'a selection began');
    // The same gestures would select, and the checks above see it, where the page allowed it.
    await page.addStyleTag({ content: 'html, body, #stage * { -webkit-user-select: text !important; user-select: text !important; }' });
    await longPress(heading);
    await page.mouse.click(...heading, { clickCount: 2 });
    assert.notEqual(await selection(), '', 'text that may be selected is selected');
    assert.ok((await seen(lesson)).some((ev) => ev.type === 'selectstart'));
  } finally {
    await lesson.page.close();
  }
});

test('a right press on gamen resets the screen and opens no context menu', { timeout: 30000 }, async () => {
  const lesson = await openTouch('no-context-menu');
  try {
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('長さ１');
    await lesson.expect('before', F.deProbes(...F.deAfter(0)));
    await seen(lesson);
    await lesson.press([700, 80], 'right');
    await lesson.release('right');
    await lesson.expect('reset', [...F.triangleOnly(), ...await lesson.expectControls(['初期画面', '終了', 'メモ', 'ＤＥ'], ['Option1(0)'])]);
    const menus = (await seen(lesson)).filter((ev) => ev.type === 'contextmenu');
    assert.equal(menus.length, 1, 'one context menu event');
    assert.deepEqual([menus[0].on, menus[0].prevented], ['CANVAS', true], 'the figure keeps its menu closed');
    // A long touch on gamen: whatever the browser makes of it, no menu.
    const finger = await lesson.page.touchscreen.touchStart(...lesson.at([60, 60]));
    await wait(LONG_PRESS_MS);
    await finger.end();
    const later = (await seen(lesson)).filter((ev) => ev.type === 'contextmenu');
    assert.ok(later.every((ev) => ev.prevented), 'a menu after a long touch');
    await lesson.expect('after-long-touch', [...F.triangleOnly(), colourAt('surface', 60, 60, F.BACKGROUND, 0, 0)]);
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('on a larger screen the window is scaled to fit, and the pointer lands where the figure is', { timeout: 30000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { width: 1280, height: 800, folder: 'scaled' });
  try {
    assert.ok(Math.abs(lesson.scale - 800 / 700) < 1e-5, `scale ${lesson.scale}`);
    // Centred to the half device pixel that puts gamen's canvases on whole ones.
    assert.ok(Math.abs(lesson.translate[0] - (1280 - 1014 * 800 / 700) / 2) <= 0.5 + 1e-3 &&
      Math.abs(lesson.translate[1]) <= 0.5 + 1e-3, `centred: ${lesson.translate}`);
    await lesson.expect('start-up', F.triangleOnly(2));
    const [d0, e0] = F.deAfter(0);
    const [d, e] = F.deAfter(-100);
    await lesson.clickControl('ＤＥ');
    await lesson.drag([0, 1, 2, 3, 4].map((k) => [GRAB[0], GRAB[1] - 25 * k]));
    const de = await lesson.element('Line2(1)');
    // A move of 25 surface pixels is a fraction of a page pixel off whole ones; the model gets it.
    assert.ok(Math.abs(de.y1 - 312) < 0.05, `DE at y ${de.y1}`);
    await lesson.expect('de-dragged', [...F.deProbes(d, e), ...F.noDeProbes(d0, e0)]);
    await lesson.clickControl('ＤＦ');
    const copyAt = F.copyCentre(d, F.fOf(d)).map(Math.round);
    await lesson.drag([copyAt, [copyAt[0] + 40, copyAt[1]], [copyAt[0] + 80, copyAt[1] - 20]]);
    await lesson.expect('copy-moved', F.copyProbes(F.copyCorners(d, [80, -20])));
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('resizing the browser window keeps the figure and the memo ink', { timeout: 30000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'resized' });
  try {
    const stroke = [[40, 40], [170, 40], [300, 40]];
    const shown = () => [...F.deProbes(...F.deAfter(0)), ...F.line('ink', stroke[0], stroke[2], F.RED),
      colourAt('surface', 60, 80, F.BACKGROUND, 0, 0), colourAt('surface', 700, 600, F.BACKGROUND, 0, 0)];
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('メモ');
    await lesson.drag(stroke);
    await lesson.expect('drawn', shown());
    // Wider only: the scale stays, the window moves to the middle. Then larger, then back.
    for (const [width, height] of [[1100, 700], [1280, 800], [1014, 700]]) {
      await lesson.resize(width, height);
      await lesson.expect(`${width}x${height}`, shown());
    }
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

// A tablet turned, or F11 on a projector: the page's scale changes under a lesson that is going
// on. At each new size the glyphs of every caption that no line crosses are as large as the
// caption table has them at that scale, not as they were drawn before.
const CAPTIONS = JSON.parse(readFileSync(path.join(root, 'tests/support/caption_boxes.json'), 'utf8')).rows;
const GLYPH_SLACK = 2.5;  // device pixels: soft edges, and the bold's outline as each engine grows it

test('after each resize the captions are drawn at the new scale, as large as the caption table has them', { timeout: 60000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'captions-resized' });
  const { page } = lesson;
  try {
    for (const name of ['ＤＥ', '長さ１', '長さ２']) await lesson.clickControl(name);
    // The sizes in turn, each as a CSS size of the viewport and a pixel ratio.
    for (const [width, height, dpr] of [[1014, 700, 1], [2028, 1400, 1], [1014, 700, 1.5], [1014, 700, 1.25], [1014, 700, 1]]) {
      await page.setViewport({ width, height, deviceScaleFactor: dpr });
      await page.waitForFunction((w, r) => document.documentElement.clientWidth === w && window.devicePixelRatio === r, {}, width, dpr);
      lesson.dpr = dpr;
      await settle(page);
      await lesson.readFrame();
      const k = lesson.scale * dpr;
      const { labels, lines } = await page.evaluate(() => {
        const { model } = window.velmora;
        const shown = (kind) => model.elements.map((e, id) => (e.kind === kind && model.visible(id) ? model[kind](id) : null))
          .filter(Boolean);
        return { labels: shown('label'), lines: shown('line') };
      });
      // Whether a line of the figure passes over the rect [left, top, right, bottom].
      const crossed = ([left, top, right, bottom]) => lines.some((l) => {
        const r = l.width / 2 + 1;
        for (let t = 0; t <= 1; t += 1 / 256) {
          const x = l.x1 + (l.x2 - l.x1) * t, y = l.y1 + (l.y2 - l.y1) * t;
          if (x > left - r && x < right + r && y > top - r && y < bottom + r) return true;
        }
        return false;
      });
      const shot = await lesson.shot(`${width}x${height}-at-${dpr}`);
      const misses = [];
      let checked = 0;
      for (const l of labels) {
        const row = CAPTIONS.find((r) => r.caption === l.caption && r.pixels === l.pixels && r.bold === l.bold && r.ratio === k);
        const [w, h] = row?.box.map((v) => v / k) ?? [];
        const around = [l.left - 2, l.top - 2, l.left + w + 2, l.top + h + 2];
        if (!row || crossed(around)) continue;
        ++checked;
        const fore = [(l.fore >> 16) & 255, (l.fore >> 8) & 255, l.fore & 255];
        const found = shot.extent(around, fore, 100);
        const want = [row.glyphs[2] - row.glyphs[0], row.glyphs[3] - row.glyphs[1]];
        const got = found ? [(found[2] - found[0]) * k, (found[3] - found[1]) * k] : [0, 0];
        if (got.some((v, i) => Math.abs(v - want[i]) > GLYPH_SLACK)) {
          misses.push(`${l.caption}: glyphs ${got.map((v) => v.toFixed(1)).join(' × ')}, not ${want.map((v) => v.toFixed(1)).join(' × ')}`);
        }
      }
      assert.ok(checked >= 3, `${checked} captions of the table shown at scale ${k}`);
      assert.deepEqual(misses, [], `at ${width}×${height}, ratio ${dpr} (scale ${k})`);
    }
    assert.deepEqual(lesson.errors, []);
  } finally {
    await page.close();
  }
});

test('the keyboard walks the controls in the window\'s order, skipping the disabled ones', { timeout: 30000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'tab-order' });
  try {
    const { page } = lesson;
    // A stop of the figure by its name, a control by its own.
    const focused = () => page.evaluate(() => {
      const el = document.activeElement;
      return el?.classList.contains('stop') ? el.getAttribute('aria-label') : el?.closest('[data-control]')?.dataset.control ?? null;
    });
    // From the figure, as after a press on it: its stops come next, in gamen's place in the order.
    const walk = async (steps) => {
      await page.focus('[data-control="gamen"] canvas:not(.ink)');
      const order = [await focused()];
      for (let i = 1; i < steps; ++i) {
        await page.keyboard.press('Tab');
        order.push(await focused());
      }
      return order;
    };
    assert.deepEqual(await walk(5), ['gamen', 'Command1', 'Command2', 'Command5', 'Command6']);
    for (const control of ['ＤＥ', 'ＤＦ']) await lesson.clickControl(control);
    // The stops join the order at the frame that shows them, which may come after the clicks.
    const stopsShown = (n) => page.waitForFunction((count) => [...document.querySelectorAll('.stop')]
      .filter((el) => !el.hidden).length === count, { timeout: 5000 }, n);
    await stopsShown(2);
    assert.deepEqual(await walk(12), ['gamen', '線分ＤＥ', '三角形ＤＢＦのコピー', 'Command1', 'Command2', 'Command3',
      'Command5', 'Command6', 'Command8', 'Check1', 'Check2', 'Command7']);
    // With the memo pen on, the stops leave the order; the pens are one group: one stop, at the
    // selected pen.
    await lesson.clickControl('メモ');
    await stopsShown(0);
    assert.deepEqual(await walk(11), ['gamen', 'Command1', 'Command2', 'Command3', 'Command5', 'Option1(0)', 'Command6',
      'Command8', 'Check1', 'Check2', 'Command7']);
  } finally {
    await lesson.page.close();
  }
});

// Windows' high-contrast themes paint every caption in the theme's text colour: a disabled check
// box's or pen's caption must still look disabled, as a disabled button's does.
test('in a high-contrast theme, disabled captions take the colour of disabled text', { timeout: 30000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'forced-colours' });
  try {
    const cdp = await lesson.page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await lesson.clickControl('メモ');  // the pens enabled, the check boxes still disabled
    const colours = await lesson.page.evaluate(() => {
      const of = (el) => getComputedStyle(el).color;
      const labels = [...document.querySelectorAll('#stage label')];
      return { disabledText: of(document.querySelector('#stage button:disabled')),
        disabled: labels.filter((l) => l.querySelector('input:disabled')).map(of),
        enabled: labels.filter((l) => l.querySelector('input:not(:disabled)')).map(of) };
    });
    assert.ok(colours.disabled.length > 0 && colours.enabled.length > 0, JSON.stringify(colours));
    for (const c of colours.disabled) assert.equal(c, colours.disabledText, 'a disabled caption');
    for (const c of colours.enabled) assert.notEqual(c, colours.disabledText, 'an enabled caption');
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

// The screen's pixel ratio can change before the page hears of it, as when the window moves to a
// projector: until it is laid out again, the pointer still lands where the figure is shown.
test('a pixel ratio that changes unheard of does not move where the pointer lands', { timeout: 30000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'ratio-unheard' });
  try {
    await lesson.clickControl('ＤＥ');
    // The emulated ratio changes with no resize and no media query's change.
    await lesson.page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 2 });
    const laidOut = await lesson.page.evaluate(() => [window.devicePixelRatio, window.velmora.page.ratio]);
    await lesson.drag([[300, 420], [300, 400], [300, 380]]);
    const de = await lesson.element('Line2(1)');
    const [d] = F.deAfter(-40);
    assert.equal(de.y1, d[1], `DE at ${de.y1}, not under the pointer, with ratios ${laidOut}`);
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});
