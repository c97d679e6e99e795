// The page as assistive technology meets it, in Chromium: axe-core's WCAG 2.0 to 2.2 A and AA
// rules and its best practices find nothing, on a laptop's screen and on an upright tablet with
// touch, at the start, with the figure shown and with the pens on; and a drag's lengths are
// announced at most once a second while it goes on, and as it ends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { artifacts, openLesson } from './harness.js';
import { Shot, decodePng } from './shot.js';
import { servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { violations } from './axe.js';

const VIEWS = [{ width: 1366, height: 768 }, { width: 820, height: 1180, touch: true }];
// Each stage of the lesson, by the controls clicked to reach it from the one before.
const STAGES = [['at the start', []], ['with the figure shown', ['Command6', 'Command3', 'Check1']], ['with the pens on', ['Command5']]];
const DRAG_MS = 2600;  // a slow drag of DE, a move every MOVE_MS
const MOVE_MS = 20;
const SPEAK_EVERY_MS = 1000;

const site = servedLesson();

for (const view of VIEWS) {
  test(`axe finds nothing at ${view.width}×${view.height}${view.touch ? ' with touch' : ''}`, { timeout: 60000 }, async () => {
    const page = await openLesson(await site.browser('chromium'), site.url, view);
    try {
      for (const [stage, clicks] of STAGES) {
        for (const name of clicks) await page.click(`[data-control="${name}"]`);
        await settle(page);
        assert.deepEqual(await violations(page), [], stage);
      }
    } finally {
      await page.close();
    }
  });
}

test('a drag\'s lengths are announced at most once a second while it goes on, and as it ends', { timeout: 60000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'access-live' });
  const { page } = lesson;
  try {
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('長さ１');
    await page.evaluate(() => {
      window.spoken = [];
      const region = document.querySelector('[aria-live="polite"]');
      new MutationObserver(() => window.spoken.push([performance.now(), region.textContent]))
        .observe(region, { childList: true, characterData: true, subtree: true });
    });
    const moves = DRAG_MS / MOVE_MS;
    await lesson.press([400, F.DE_Y + 8]);
    for (let i = 1; i <= moves; ++i) {
      await lesson.move([400, F.DE_Y + 8 - 150 * i / moves]);
      await new Promise((resolve) => setTimeout(resolve, MOVE_MS));
    }
    const released = await page.evaluate(() => performance.now());
    await lesson.release();
    await settle(page);
    const spoken = await page.evaluate(() => window.spoken);
    const during = spoken.filter(([at]) => at < released);
    assert.ok(during.length >= 2, `${during.length} announcements during a drag of ${DRAG_MS} ms`);
    for (let i = 1; i < during.length; ++i) {
      assert.ok(during[i][0] - during[i - 1][0] >= SPEAK_EVERY_MS - 20, `announcements ${(during[i][0] - during[i - 1][0]).toFixed(0)} ms apart`);
    }
    const shown = await Promise.all(['Label8(0)', 'Label8(1)'].map((id) => lesson.element(id).then((l) => l.caption)));
    const final = `ＡＤ＝${shown[0]}、ＡＥ＝${shown[1]}`;
    assert.equal(spoken.at(-1)[1], final, 'the lengths shown as the drag ends');
    // The once-a second wait may have said the final lengths already, after the last move; if it
    // had not, the release says them at once.
    if (during.at(-1)[1] !== final) assert.ok(spoken.at(-1)[0] >= released, 'announced as the drag ends');
  } finally {
    await page.close();
  }
});

// A forced theme (Windows' high contrast) removes every background: the chosen pen, the ticked
// box, the dotted separator and the focus ring still show, in the theme's colours, and axe-core
// finds nothing.
test('forced colours: the chosen pen, a ticked box, the separator and the focus ring show', { timeout: 60000 }, async () => {
  const page = await openLesson(await site.browser('chromium'), site.url);
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
    const lesson = new Lesson(page, 1, path.join(artifacts, 'forced-colours'));
    await lesson.init();
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('長さ１');
    await lesson.clickControl('メモ');
    // The screen's pixels, in CSS pixels of the viewport.
    const screen = async () => {
      const file = await page.screenshot({ type: 'png' });
      return Object.assign(new Shot(decodePng(file)), { file });
    };
    const apart = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
    // Each box, from its element: the first pen (chosen) and the second, 長さ１ (ticked) and 長さ２.
    await settle(page);
    // A pen's dot is in its middle; a ticked box's fill shows beside the tick, near its corner.
    const middles = await page.evaluate(() => [['Option1(0)', 0.5], ['Option1(1)', 0.5], ['Check1', 0.25], ['Check2', 0.25]]
      .map(([name, at]) => {
        const r = document.querySelector(`[data-control="${name}"] .box`).getBoundingClientRect();
        return [Math.floor(r.left + r.width * at), Math.floor(r.top + r.height * at)];
      }));
    const boxes = await screen();
    writeFileSync(path.join(artifacts, 'forced-colours.png'), boxes.file);
    const [chosen, other, ticked, unticked] = middles.map(([x, y]) => boxes.pixelAt(x, y));
    assert.ok(apart(chosen, other) > 100, `the chosen pen ${chosen} against another ${other}`);
    assert.ok(apart(ticked, unticked) > 100, `the ticked box ${ticked} against another ${unticked}`);
    // The dotted separator: every other pixel along it against the ground just above it.
    const line = await page.evaluate(() => document.querySelector('#stage .separator').getBoundingClientRect().toJSON());
    let dots = 0;
    for (let x = Math.ceil(line.left); x < Math.floor(line.right); ++x) {
      if (apart(boxes.pixelAt(x, Math.floor(line.top)), boxes.pixelAt(x, Math.floor(line.top) - 3)) > 100) ++dots;
    }
    assert.ok(dots >= 0.4 * line.width, `the separator shows ${dots} dots along ${line.width} pixels`);

    // The ring around ＤＥ focused from the keyboard, against ＤＥ without the focus: the pixels
    // just outside its edge, where the ring lies.
    const edge = async () => {
      const r = await page.evaluate(() => document.querySelector('[data-control="Command6"]').getBoundingClientRect().toJSON());
      const shot = await screen();
      const band = [];
      for (let x = Math.ceil(r.left) + 1; x < r.right - 1; ++x) band.push(shot.pixelAt(x, Math.floor(r.top) - 2), shot.pixelAt(x, Math.ceil(r.bottom) + 1));
      return band;
    };
    await page.keyboard.press('Shift');
    await page.focus('[data-control="Command6"]');
    assert.equal(await page.evaluate(() => document.activeElement.matches(':focus-visible')), true);
    await settle(page);
    const focused = await edge();
    await page.evaluate(() => document.activeElement.blur());
    await settle(page);
    const plain = await edge();
    const changed = focused.filter((p, i) => apart(p, plain[i]) > 100).length;
    assert.ok(changed > 0.9 * focused.length, `the ring changes ${changed} of ${focused.length} pixels at the button's edge`);
    assert.deepEqual(await violations(page), []);
  } finally {
    await page.close();
  }
});

// Key steps, as a screen reader's user takes them: the last step's value is announced as its key
// is released, not at the next once-a-second turn; each stop tells its own value; Ctrl with an
// arrow moves nothing, as in the window.
test('each stop announces its own value as the last key step is released, and Ctrl with an arrow moves nothing', { timeout: 60000 }, async () => {
  const lesson = await Lesson.open(await site.browser('chromium'), site.url, { folder: 'access-keys' });
  const { page } = lesson;
  try {
    for (const name of ['ＤＥ', '長さ１', 'ＤＦ']) await lesson.clickControl(name);
    await page.waitForFunction(() => [...document.querySelectorAll('.stop')].filter((el) => !el.hidden).length === 2);
    const [deName, copyName] = await page.evaluate(() => [0, 1].map((s) => window.velmora.model.stopName(s)));
    const stop = (name) => `.stop[aria-label="${name}"]`;
    // What the live region holds and the stop's value text, read in the same turn of the page as
    // the release that has just come, before any timer of the page could run.
    const heard = (name) => page.evaluate((selector) => ({
      said: document.querySelector('[aria-live="polite"]').textContent,
      valueText: document.querySelector(selector).getAttribute('aria-valuetext'),
    }), stop(name));
    const steps = async (key, times, modifier) => {
      if (modifier) await page.keyboard.down(modifier);
      for (let i = 0; i < times; ++i) await page.keyboard.press(key);
      if (modifier) await page.keyboard.up(modifier);
    };

    await page.focus(stop(deName));
    const de0 = await lesson.element('Line2(1)');
    await steps('ArrowUp', 3, 'Control');
    await steps('ArrowDown', 2, 'Control');
    assert.deepEqual(await lesson.element('Line2(1)'), de0, 'DE after Ctrl with the arrows');
    await steps('ArrowUp', 5, 'Shift');
    const [, e] = F.deAfter(-50);
    const lengths = `ＡＤ＝${F.captions(e).AD}、ＡＥ＝${F.captions(e).AE}`;
    assert.equal((await heard(deName)).said, lengths, 'announced as the last step\'s key is released');
    await settle(page);
    assert.equal((await heard(deName)).valueText, lengths, 'DE\'s value text');

    await page.focus(stop(copyName));
    await steps('ArrowRight', 4);
    await steps('ArrowDown', 1);
    const copy = await page.evaluate(() => window.velmora.model.stopValueText(1));
    assert.match(copy, /^コピーのＤはＡから/);
    assert.equal((await heard(copyName)).said, copy, 'the copy\'s place announced as the last step\'s key is released');
    await settle(page);
    const copyD = await lesson.element('Line6(0)');
    await steps('ArrowLeft', 2, 'Control');
    await steps('ArrowUp', 2, 'Control');
    assert.deepEqual(await lesson.element('Line6(0)'), copyD, 'the copy after Ctrl with the arrows');
    await settle(page);
    assert.deepEqual(await heard(copyName), { said: copy, valueText: copy }, 'the copy\'s stop tells where the copy lies');
    assert.equal((await heard(deName)).valueText, lengths, 'DE\'s stop still tells its lengths');
    assert.deepEqual(lesson.errors, [], 'errors in the page');
  } finally {
    await page.close();
  }
});
