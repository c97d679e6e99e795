// Bad input through the page's own handlers, with the model's invariants checked after every
// event by a test build of the page's module: a storm of random pointer events and clicks, and
// the worst of it one case at a time through real input.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, published, serveWithCheckingModule } from './harness.js';
import { Lesson } from './session.js';
import * as F from './figure.js';
import { stormChunk, stormEnd } from './storm.js';

const SEEDS = [7, 20261222];
const EVENTS_PER_SEED = 12000;
const CHUNK = 500;
const START_ENABLED = ['初期画面', '終了', 'メモ', 'ＤＥ'];

let server, browser;
before(async () => {
  server = await serveWithCheckingModule();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(folder, options = {}) {
  const lesson = await Lesson.open(browser, server.url, { folder, ...options });
  assert.equal(await lesson.page.evaluate(() => typeof window.velmora.model.wasm._velmora_check), 'function',
    'the page runs the checking module');
  return lesson;
}

const check = (lesson) => lesson.page.evaluate(() => {
  const { wasm } = window.velmora.model;
  return wasm.UTF8ToString(wasm._velmora_check());
});

// Real input still works: a reset, DE shown and dragged by the mouse, its pixels where they belong.
async function stillWorks(lesson, label) {
  await lesson.clickControl('初期画面');
  await lesson.clickControl('ＤＥ');
  const [d, e] = F.deAfter(-40);
  await lesson.drag([[300, 420], [300, 400], [300, 380]]);
  await lesson.expect(label, [...F.deProbes(d, e), ...F.noDeProbes(...F.deAfter(0))]);
  assert.equal(await check(lesson), '');
}

for (const seed of SEEDS) {
  test(`a storm of ${EVENTS_PER_SEED} random events, seed ${seed}, leaves a whole figure`, { timeout: 60000 }, async (t) => {
    const lesson = await open(`storm-${seed}`);
    try {
      const { page } = lesson;
      assert.equal(await check(lesson), '', 'at start-up');
      let result;
      for (let done = 0; done < EVENTS_PER_SEED; done += CHUNK) {
        result = await page.evaluate(stormChunk, { seed, events: CHUNK, paintEvery: 7 });
        if (result.failed) assert.fail(`${result.failed}\n  the last events:\n    ${result.log.join('\n    ')}`);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      }
      assert.equal(result.n, EVENTS_PER_SEED);
      // Events after which DE or the copy was being dragged, the pen was down, DF was shown.
      t.diagnostic(`the storm went through ${JSON.stringify(result.seen)}`);
      for (const [what, n] of Object.entries(result.seen)) assert.ok(n > 0, `the storm never reached ${what}`);
      await lesson.shot('after-storm');
      const end = await page.evaluate(stormEnd);
      assert.deepEqual(end, { holds: false, errors: [] }, 'nothing held and nothing thrown');
      assert.deepEqual(lesson.errors, []);
      await stillWorks(lesson, 'real-input-after-storm');
    } finally {
      await lesson.page.close();
    }
  });
}

test('a drag far off the canvas and the page: DE follows, the page still paints, ＤＥ twice brings it back', { timeout: 30000 }, async () => {
  const lesson = await open('far-off');
  try {
    const { page } = lesson;
    await lesson.clickControl('ＤＥ');
    await lesson.press([400, 420]);
    await page.mouse.move(1010, 420 + 50 - 30);   // over the controls beside gamen, 30 px up
    assert.equal((await lesson.element('Line2(1)')).y1, 382, 'the canvas keeps the pointer outside it');
    // A move reported far beyond the page, as a captured pointer may give it.
    await page.evaluate(() => {
      const canvas = window.velmora.page.canvas;
      canvas.dispatchEvent(new PointerEvent('pointermove', { pointerId: 1, pointerType: 'mouse', button: -1, buttons: 1,
        clientX: 4e7, clientY: -3e7, bubbles: true }));
    });
    await lesson.release();
    const de = await lesson.element('Line2(1)');
    assert.ok(de.y1 < -2.9e7 && Number.isFinite(de.x1) && Number.isFinite(de.x2), `DE at ${de.y1}`);
    assert.equal(de.colour, 0xff0000);
    assert.equal(await check(lesson), '');
    // Nothing of DE shows; the triangle does, the figure's other parts with it.
    await lesson.clickControl('長さ２');
    await lesson.clickControl('ＤＦ');
    await lesson.expect('far-off', [...F.line('side AB', F.A, F.B, F.WHITE), ...F.line('side BC', F.B, F.C, F.WHITE),
      ...F.noLine('DE', ...F.deAfter(0), F.RED)]);
    assert.equal(await check(lesson), '');
    assert.deepEqual(lesson.errors, []);
    await lesson.clickControl('ＤＥ');
    await lesson.clickControl('ＤＥ');
    await lesson.expect('back', F.deProbes(...F.deAfter(0)));
  } finally {
    await lesson.page.close();
  }
});

test('a cancelled touch or a lost capture mid-drag ends the drag where it was', { timeout: 30000 }, async () => {
  const lesson = await open('cancel', { touch: true });
  try {
    const { page } = lesson;
    const cdp = await page.createCDPSession();
    await lesson.clickControl('ＤＥ');
    const [d, e] = F.deAfter(-50);
    const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: point ? [{ x: lesson.at(point)[0], y: lesson.at(point)[1], id: 0 }] : [] });
    await touch('touchStart', [400, 420]);
    await touch('touchMove', [400, 395]);
    await touch('touchMove', [400, 370]);
    await lesson.expect('touch-held', F.line('held DE', d, e, F.MAGENTA));
    await touch('touchCancel');
    await lesson.expect('touch-cancelled', [...F.deProbes(d, e), ...F.noLine('held DE', d, e, F.MAGENTA)]);
    assert.deepEqual([(await lesson.state()).dragMode, await page.evaluate(() => window.velmora.model.holdsPointer)], [0, false]);
    assert.equal(await check(lesson), '');
    // The controls answer again at once.
    await lesson.clickControl('Hint1');
    await lesson.expect('hint-after-cancel', F.hintProbes('Hint1', d, e));

    // The mouse: the capture is taken away mid-drag; the rest of that gesture moves nothing.
    const [d2, e2] = F.deAfter(-80);
    await lesson.press([400, 370]);
    await lesson.move([400, 355]);
    await lesson.move([400, 340]);
    await page.evaluate(() => window.velmora.page.canvas.releasePointerCapture(1));
    // The browser tells of the loss before the next pointer event.
    await lesson.move([400, 320]);
    await lesson.expect('capture-lost', [...F.deProbes(d2, e2), ...F.noLine('held DE', d2, e2, F.MAGENTA)]);
    await lesson.move([400, 300]);
    await lesson.release();
    assert.equal((await lesson.element('Line2(1)')).y1, 332, 'DE stays where the capture was lost');
    assert.equal(await check(lesson), '');
    // And the focus lost mid-drag, as when another window comes up.
    await lesson.press([400, 340]);
    await lesson.move([400, 330]);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await lesson.move([400, 250]);
    await lesson.release();
    const de = await lesson.element('Line2(1)');
    assert.deepEqual([de.y1, de.colour, (await lesson.state()).dragMode], [322, 0xff0000, 0]);
    assert.equal(await check(lesson), '');
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('clicks on disabled controls, and on any control while gamen holds the pointer, do nothing', { timeout: 30000 }, async () => {
  const lesson = await open('disabled-clicks');
  try {
    const { page } = lesson;
    const disabled = ['ＤＦ', 'コピーを消去', 'Hint1', 'Hint2', '長さ１', '長さ２'];
    const snapshot = () => page.evaluate(() => {
      const { model } = window.velmora;
      return { state: model.state(), visible: model.elements.map((e, i) => model.visible(i)), ink: model.inkCount };
    });
    const before = await snapshot();
    for (const name of disabled) await lesson.clickControl(name);
    for (const [rect] of F.PENS) await lesson.clickRect(rect);
    // The same by events dispatched on the inputs and on their labels, which bypass the browser's own guard.
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('#stage [data-control]')) {
        const input = el.querySelector('input') ?? el;
        if (!input.disabled) continue;
        input.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
        el.click();
      }
    });
    assert.deepEqual(await snapshot(), before, 'the model is untouched');
    await lesson.expect('disabled-clicked', [...F.triangleOnly(), ...await lesson.expectControls(START_ENABLED, ['Option1(0)'])]);
    assert.equal(await check(lesson), '');

    // While the mouse holds DE, the keyboard clicks 初期画面 and ＤＦ: neither runs.
    await lesson.clickControl('ＤＥ');
    await lesson.press([400, 420]);
    for (const control of ['Command1', 'Command3']) {
      await page.focus(`[data-control="${control}"]`);
      await page.keyboard.press('Enter');
      await page.keyboard.press('Space');
    }
    await lesson.move([400, 400]);
    await lesson.expect('held-while-keys', F.deProbes(...F.deAfter(-20), F.MAGENTA));
    await lesson.release();
    const s = await lesson.state();
    assert.deepEqual([s.dfShown, s.dragMode, (await lesson.element('Line2(1)')).y1], [0, 0, 392]);
    assert.equal(await check(lesson), '');
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

test('the right button pressed while the left drags DE resets and ends the drag; DE is red when shown again', { timeout: 30000 }, async () => {
  const lesson = await open('chord');
  try {
    const { page } = lesson;
    await lesson.clickControl('ＤＥ');
    await lesson.press([400, 420]);
    await lesson.move([400, 400]);
    await page.mouse.down({ button: 'right' });   // the browser sends it as a move with a new button
    await lesson.expect('reset-mid-drag', [...F.triangleOnly(), ...await lesson.expectControls(START_ENABLED, ['Option1(0)'])]);
    await lesson.move([400, 300]);
    await page.mouse.up({ button: 'right' });
    await lesson.move([400, 250]);
    await lesson.release();
    assert.deepEqual(await lesson.state(), { dragMode: 0, memoMode: 0, dfShown: 0, penColor: 12, penDown: 0 });
    assert.equal(await page.evaluate(() => window.velmora.model.holdsPointer), false);
    assert.equal(await check(lesson), '');
    await lesson.clickControl('ＤＥ');
    await lesson.expect('shown-again', [...F.deProbes(...F.deAfter(0)), ...F.noLine('magenta DE', ...F.deAfter(0), F.MAGENTA)]);
    // The middle button pressed during a drag changes nothing; its release, as any release, ends
    // the drag, though the left is still down.
    await lesson.press([400, 420]);
    await page.mouse.down({ button: 'middle' });
    await lesson.move([400, 410]);
    assert.equal((await lesson.state()).dragMode, 1);
    await page.mouse.up({ button: 'middle' });
    const de = await lesson.element('Line2(1)');
    assert.deepEqual([de.y1, de.colour, (await lesson.state()).dragMode], [402, 0xff0000, 0]);
    await lesson.move([400, 350]);
    await lesson.release();
    assert.equal((await lesson.element('Line2(1)')).y1, 402);
    assert.equal(await check(lesson), '');
    // The left let up where the page did not hear it while the middle is still down: the next
    // move tells of it, and the release comes before the move, which drags nothing; the middle
    // alone holds gamen until it comes up.
    const held = () => page.evaluate(() => window.velmora.model.heldButtons);
    await lesson.press([400, 410]);
    await page.mouse.down({ button: 'middle' });
    assert.equal(await held(), 5);
    await page.evaluate(([clientX, clientY]) => window.velmora.page.canvas.dispatchEvent(new PointerEvent('pointermove', {
      pointerId: 1, pointerType: 'mouse', isPrimary: true, button: -1, buttons: 4, clientX, clientY, bubbles: true,
    })), lesson.at([400, 380]));
    const after = await lesson.element('Line2(1)');
    assert.deepEqual([await held(), (await lesson.state()).dragMode, after.y1, after.colour], [4, 0, 402, 0xff0000]);
    await page.mouse.up({ button: 'middle' });
    assert.equal(await held(), 0);
    await lesson.release();
    assert.equal(await check(lesson), '');
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});

// A tablet gives a page little room for canvases: a long sweep of DE at a high pixel ratio, over
// every height and through every value of the lengths, keeps the captions' own canvases within
// their bound, and the figure whole.
test('a sweep of DE at ratio 3 keeps the captions\' canvases within their bound', { timeout: 90000 }, async () => {
  const lesson = await open('caption-sweep', { dpr: 3, width: 1366, height: 1024 });
  try {
    for (const name of ['ＤＥ', '長さ１', '長さ２', 'ＤＦ']) await lesson.clickControl(name);
    const sweep = [[300, 420]];
    for (let y = 418; y >= 140; y -= 2) sweep.push([300, y]);
    for (let y = 141; y <= 560; y += 2) sweep.push([300, y]);
    await lesson.drag(sweep);
    const pixels = await lesson.page.evaluate((painter) => import(`./${painter}`).then((m) => m.cachedCaptionPixels()), published('painter.js'));
    assert.ok(pixels > 0 && pixels <= 2 ** 21, `${pixels} pixels of captions kept`);
    assert.equal(await check(lesson), '');
    assert.deepEqual(lesson.errors, []);
  } finally {
    await lesson.page.close();
  }
});
