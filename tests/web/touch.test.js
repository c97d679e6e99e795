// The lesson on touch screens and pen tablets, in each engine: a finger drags DE and writes; a long
// press or a double tap selects no caption; a double tap does not zoom the page; a pen's pressure
// leaves the pen's width as it is. Chromium and Firefox are given real touches; WebKit is sent a
// finger's Pointer Events from within the page (see engines.js).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson } from './session.js';
import * as F from './figure.js';
import { probe } from './shot.js';

const LONG_PRESS_MS = 800;
const WIDE = { width: 1280, height: 700 };  // with margins beside the window
// Where a finger or the mouse may try to select text: in the window's pixels, or in the margin.
const CAPTIONS = { heading: [60, 24], 'bold row': [500, 16], 'a pen': [545, 16], 'a button': [880, 64], 'a check box': [885, 108] };
const MARGIN = [40, 350];  // page pixels, left of the window
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const site = servedLesson();

async function open(engine, folder, options = {}) {
  const lesson = await Lesson.open(await site.browser(engine), site.url, { folder: `touch/${engine}-${folder}`, ...options });
  await lesson.page.evaluate(() => {
    window.selectStarts = 0;
    document.addEventListener('selectstart', () => { ++window.selectStarts; });
  });
  return lesson;
}

const selection = (page) => page.evaluate(() => {
  const text = getSelection().toString();
  getSelection().removeAllRanges();
  return { text, starts: window.selectStarts };
});

// Every point where text might be selected, in page pixels.
const selectPoints = (lesson) => [...Object.entries(CAPTIONS).map(([name, p]) => [name, lesson.atClient(p)]), ['the margin', MARGIN]];

async function mouseSelect(page, [x, y]) {
  await page.mouse.click(x, y, { clickCount: 2 });
  await page.mouse.move(x - 20, y);
  await page.mouse.down();
  await page.mouse.move(x + 120, y + 4, { steps: 6 });
  await page.mouse.up();
}

async function longPress(page, [x, y]) {
  const finger = await page.touchscreen.touchStart(x, y);
  await wait(LONG_PRESS_MS);
  await finger.end();
}

// A finger grabs DE and drags it up; then, with the memo pen on, writes a stroke.
async function fingerLesson(lesson) {
  const { page } = lesson;
  const [d0, e0] = F.deAfter(0);
  const [d, e] = F.deAfter(-75);
  await lesson.clickControl('ＤＥ');
  const finger = await page.touchscreen.touchStart(...lesson.at([400, 420]));
  await lesson.expect('touched', F.line('touched DE', d0, e0, F.MAGENTA));
  for (let k = 1; k <= 3; ++k) await finger.move(...lesson.at([400 + 8 * k, 420 - 25 * k]));
  await finger.end();
  await lesson.expect('dragged', [...F.deProbes(d, e), ...F.noDeProbes(d0, e0)]);
  await lesson.clickControl('メモ');
  const stroke = [[40, 60], [170, 60], [300, 60]];
  const pen = await page.touchscreen.touchStart(...lesson.at(stroke[0]));
  for (const p of stroke.slice(1)) await pen.move(...lesson.at(p));
  await pen.end();
  await lesson.expect('written', [...F.line('ink', stroke[0], stroke[2], F.RED), ...F.deProbes(d, e)]);
  const seen = await lesson.page.evaluate(() => ({ ink: window.velmora.model.inkCount, state: window.velmora.model.state() }));
  assert.deepEqual([seen.ink, seen.state.dragMode, seen.state.penDown], [2, 0, 0]);
  assert.deepEqual(lesson.errors, []);
}

for (const engine of enginesToRun(['firefox', 'webkit'])) {
  test(`${engine}: a finger drags DE and writes a memo stroke`, { timeout: 30000 }, async () => {
    const lesson = await open(engine, 'finger', { touch: true });
    try {
      await fingerLesson(lesson);
    } finally {
      await lesson.page.close();
    }
  });
}

// Chromium's own: input.test.js.
for (const engine of enginesToRun(['firefox', 'webkit'])) {
  test(`${engine}: no caption or margin can be selected, by the mouse or by a long press`, { timeout: 40000 }, async () => {
    const lesson = await open(engine, 'no-selection', { ...WIDE, touch: engine !== 'webkit' });
    try {
      const { page } = lesson;
      const long = engine !== 'webkit';  // WebKit is given no real touch here
      for (const [name, point] of selectPoints(lesson)) {
        await mouseSelect(page, point);
        assert.deepEqual(await selection(page), { text: '', starts: 0 }, `a double click or a drag on ${name} selected text`);
        if (long) {
          await longPress(page, point);
          assert.deepEqual(await selection(page), { text: '', starts: 0 }, `a long press on ${name} selected text`);
        }
      }
      // Where the page allowed it, the same gestures would select: the checks above can see it.
      await page.addStyleTag({ content: 'html, body, #stage * { -webkit-user-select: text !important; user-select: text !important; }' });
      await mouseSelect(page, lesson.atClient(CAPTIONS.heading));
      const allowed = await selection(page);
      assert.ok(allowed.text !== '' && allowed.starts > 0, `selectable text is selected: ${JSON.stringify(allowed)}`);
      assert.deepEqual(lesson.errors, []);
    } finally {
      await lesson.page.close();
    }
  });
}

// What the browser makes of touches on the page is asked of it in its style: every element takes
// touches for panning and pinching at most, gamen none at all, so that a double tap never zooms;
// no caption is selectable, and iPad's long-press callout is switched off for the whole page.
async function touchStyle(page) {
  return page.evaluate(async () => {
    const effective = (el) => {
      const actions = [];
      for (let e = el; e; e = e.parentElement) actions.push(getComputedStyle(e).touchAction);
      return actions;
    };
    const at = (selector) => document.querySelector(selector);
    const sheet = await (await fetch(document.querySelector('link[rel=stylesheet]').href)).text();
    const root = sheet.match(/html,\s*body\s*\{([^}]*)\}/)?.[1] ?? '';
    return {
      meta: document.querySelector('meta[name="viewport"]')?.content ?? null,
      canvas: getComputedStyle(at('[data-control="gamen"] canvas:not(.ink)')).touchAction,
      chains: ['[data-control="Label1"]', '[data-control="Command6"]', '[data-control="Check1"]', '[data-control="Option1(4)"]',
        '#stage', 'body'].map((s) => [s, effective(at(s))]),
      // An element's own value, or the first of its ancestors' that is not auto: auto takes the parent's.
      unselectable: ['body', '[data-control="Label1"]', '[data-control="Command6"]', '[data-control="Check1"]'].map((s) => {
        for (let e = at(s); e; e = e.parentElement) {
          const style = getComputedStyle(e);
          const value = style.userSelect ?? style.webkitUserSelect;
          if (value !== 'auto') return [s, value];
        }
        return [s, 'auto'];
      }),
      callout: /-webkit-touch-callout:\s*none/.test(root),
    };
  });
}

for (const engine of enginesToRun()) {
  test(`${engine}: the page asks for no zoom on a double tap, no selection and no callout`, { timeout: 30000 }, async () => {
    const browser = await site.browser(engine);
    const page = await browser.newPage();
    try {
      const mobile = engine === 'chromium';  // only Chromium emulates a phone's viewport
      await page.setViewport({ width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: engine !== 'webkit', isMobile: mobile });
      await page.goto(site.url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      const style = await touchStyle(page);
      assert.deepEqual(Object.fromEntries(style.meta.split(',').map((kv) => kv.trim().split('='))),
        { width: 'device-width', 'initial-scale': '1' }, 'the page is laid out at the device\'s width, unzoomed');
      assert.equal(style.canvas, 'none', 'gamen takes every touch itself');
      for (const [selector, chain] of style.chains) {
        assert.ok(chain.some((a) => a === 'manipulation' || a === 'none'), `${selector}: touch-action ${chain.join(' < ')} allows a double-tap zoom`);
      }
      for (const [selector, value] of style.unselectable) assert.equal(value, 'none', `${selector} is selectable`);
      assert.ok(style.callout, 'the long-press callout is switched off for the page');
      if (mobile) {
        // A real double tap on the heading and on the panel below the controls: the page stays as
        // it was.
        for (const [x, y] of [[60, 40], [600, 1120]]) {
          await page.touchscreen.tap(x, y);
          await wait(60);
          await page.touchscreen.tap(x, y);
          await wait(400);
          const view = await page.evaluate(() => [visualViewport.scale, window.innerWidth, getSelection().toString()]);
          assert.deepEqual(view, [1, 820, ''], `a double tap at (${x}, ${y})`);
        }
      }
    } finally {
      await page.close();
    }
  });
}

// The width of a horizontal memo stroke at surface height y, in surface pixels, measured down one
// column of device pixels with partly covered pixels counted by their share.
function strokeWidth(shot, x, y) {
  const [px] = shot.device(x, 0);
  const [, top] = shot.device(0, y - 12), [, bottom] = shot.device(0, y + 12);
  let ink = 0;
  for (let py = top; py < bottom; ++py) {
    const [r, g, b] = shot.pixelAt(px, py);
    if (b < 40 && r + g / 128 * 255 > 200) ink += r / 255;
  }
  return ink / shot.scale;
}

for (const engine of enginesToRun(['chromium'])) {
  test(`${engine}: a pen's pressure leaves the stroke at the pen's width`, { timeout: 30000 }, async () => {
    const lesson = await open(engine, 'pen-pressure', { touch: true, dpr: 2 });
    try {
      const { page } = lesson;
      await lesson.clickControl('ＤＥ');
      await lesson.clickControl('メモ');
      await lesson.clickRect(F.PENS[4][0]);  // the bold red pen, 6 pixels
      await page.evaluate(() => {
        window.pressures = [];
        const canvas = document.querySelector('[data-control="gamen"] canvas:not(.ink)');
        canvas.addEventListener('pointermove', (e) => { if (e.buttons) window.pressures.push([e.pointerType, e.pressure]); });
      });
      const cdp = await page.createCDPSession();
      const pen = (type, [x, y], force) => cdp.send('Input.dispatchMouseEvent', {
        type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1, pointerType: 'pen', force });
      const rows = { light: [60, 0.1], firm: [110, 1] };
      for (const [y, force] of Object.values(rows)) {
        const points = [[40, y], [120, y], [200, y], [300, y]];
        await pen('mousePressed', lesson.at(points[0]), force);
        for (const p of points.slice(1)) await pen('mouseMoved', lesson.at(p), force);
        await pen('mouseReleased', lesson.at(points.at(-1)), 0);
      }
      const pressures = await page.evaluate(() => window.pressures);
      assert.ok(pressures.every(([type]) => type === 'pen'), 'the page was given a pen');
      const seen = [...new Set(pressures.map(([, p]) => Math.round(p * 100) / 100))].sort();
      assert.deepEqual(seen, [0.1, 1], 'the pen pressed lightly, then firmly');
      const widths = await page.evaluate(() => {
        const { model } = window.velmora;
        return [...Array(model.inkCount).keys()].map((i) => model.stroke(i).width);
      });
      assert.deepEqual(widths, [6, 6, 6, 6, 6, 6], 'the model draws at the pen\'s width');
      await lesson.expect('pressures', Object.entries(rows).map(([name, [y]]) => probe(`${name} stroke 6 px wide`, (shot) => {
        const w = strokeWidth(shot, 160, y);
        return Math.abs(w - 6) <= 0.2 ? null : `about ${w.toFixed(2)} px wide`;
      })));
      assert.deepEqual(lesson.errors, []);
    } finally {
      await lesson.page.close();
    }
  });
}
