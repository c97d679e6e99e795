// A whole lesson as a teacher gives it, through real mouse input, in headless Chromium at device
// pixel ratios 1 and 2, and in Firefox and WebKit: every step checked by the pixels of a screenshot.
// Served, and as the single file opened from a folder where nothing lies beside it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { dist } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { colourAt, colourNotAt, near, noPixelsIn, pixelsIn, probe, same } from './shot.js';

const FIRST_DRAG = -100;  // DE from y 412 to 312: AE 2.5, AD 3.8, DB 5.2, EC 3.5, none whole
const SECOND_DRAG = 60;   // then to 372
const GRAB_X = 400;
const STROKE_XS = [40, 105, 170, 235, 300];  // memo strokes run across the empty top left
const PEN_ROWS = { 0: 25, 1: 45, 2: 65, 4: 95, 5: 115, 6: 135 };
const ERASER_X = { 3: 120, 7: 200 };         // each eraser crosses the three strokes of its row
const SAMPLE_XS = [60, 160, 250, 290];       // on every stroke, clear of both erasers
const WIDTH_X = 250;                         // where the strokes' widths are measured
const UNDER_LABEL_Y = 427;                   // a stroke through the middle of DB's value

const START_ENABLED = ['初期画面', '終了', 'メモ', 'ＤＥ'];
const DE_ENABLED = [...START_ENABLED, '長さ１', '長さ２', 'Hint1', 'ＤＦ'];
const OPTIONS = [...Array(8).keys()].map((i) => `Option1(${i})`);

// The engines, ratios and editions the lesson is given in; VELMORA_WEB_ENGINES picks some of the
// engines.
const RUNS = [['chromium', 1, 'served'], ['chromium', 2, 'served'], ['firefox', 1, 'served'], ['webkit', 1, 'served'],
  ...['chromium', 'firefox', 'webkit'].flatMap((engine) => [[engine, 1, 'single file'], [engine, 2, 'single file']])];

const site = servedLesson();
let alone;
before(() => {
  alone = mkdtempSync(path.join(tmpdir(), 'velmora-single-'));
  copyFileSync(path.join(dist, 'soujitohi.html'), path.join(alone, 'soujitohi.html'));
});
after(() => {
  if (alone) rmSync(alone, { recursive: true, force: true });
});

function labelsAvoid(d, e) {
  return [...Object.values(F.valueLabels(d, e)).map(F.valueBox), ...F.letterCorners(d, e).map(F.letterBox),
    F.markBox(F.mid(F.C, F.A))];
}

// Grab DE 8 pixels below its height and move the pointer dy pixels in four moves.
function dePath(fromY, dy) {
  return [0, 1, 2, 3, 4].map((k) => [GRAB_X, fromY + 8 + dy * k / 4]);
}

async function start(lesson) {
  const controls = await lesson.expectControls(START_ENABLED, ['Option1(0)']);
  await lesson.expect('start-up', [...F.triangleOnly(), ...controls]);
  assert.deepEqual(await lesson.state(), { dragMode: 0, memoMode: 0, dfShown: 0, penColor: 12, penDown: 0 });
  await separator(lesson);
}

// The separator as the design data has it, as the window draws it too: its dashes and gaps in
// turn from its first pixel to its last along its row, and nothing beyond.
async function separator(lesson) {
  const { separator: s, windowColor } = lesson.design;
  const [x1, y, x2] = s.ends;
  const [dash, gap] = s.dash;
  const shot = await lesson.shot();
  const at = (x, row) => shot.pixel(x - lesson.offset[0], row - lesson.offset[1]);
  const wrong = [];
  for (let x = x1 - 2; x < x2 + 2; ++x) {
    const drawn = x >= x1 && x < x2 && (x - x1) % (dash + gap) < dash;
    if (!same(at(x, y), drawn ? s.color : windowColor)) wrong.push(`(${x}, ${y}) is ${at(x, y)}`);
    for (const row of [y - 1, y + s.width]) if (!same(at(x, row), windowColor)) wrong.push(`(${x}, ${row}) is ${at(x, row)}`);
  }
  assert.deepEqual(wrong.slice(0, 10), [], `the separator at scale ${lesson.scale}, ${lesson.translate}`);
}

async function showDE(lesson) {
  const [d0, e0] = F.deAfter(0);
  await lesson.clickControl('ＤＥ');
  const probes = F.deProbes(d0, e0);
  // DE reaches exactly from D to E: red at its ends, not beyond them.
  for (const [name, inside, outside] of [['D', d0[0] + 1.5, d0[0] - 8], ['E', e0[0] - 1.5, e0[0] + 4]]) {
    probes.push(colourAt(`DE reaches ${name}`, inside, F.DE_Y, F.RED, F.LINE_TOL, 0),
      colourNotAt(`DE ends at ${name}`, outside, F.DE_Y, F.RED, F.LINE_TOL, 0));
  }
  await lesson.expect('de-shown', [...probes, ...await lesson.expectControls(DE_ENABLED, ['Option1(0)'])]);
}

// DE is magenta while the button is held, red after; the place it left is green again.
async function dragDE(lesson) {
  const [d0, e0] = F.deAfter(0);
  const [d, e] = F.deAfter(FIRST_DRAG);
  const path = dePath(F.DE_Y, FIRST_DRAG);
  await lesson.press(path[0]);
  await lesson.expect('de-held', [...F.line('held DE', d0, e0, F.MAGENTA), ...F.noLine('red DE', d0, e0, F.RED)]);
  assert.equal((await lesson.state()).dragMode, 1);
  for (const p of path.slice(1)) await lesson.move(p);
  await lesson.expect('de-moved', [...F.deProbes(d, e, F.MAGENTA), ...F.noDeProbes(d0, e0)]);
  await lesson.release();
  await lesson.expect('de-released', [...F.deProbes(d, e), ...F.noLine('held DE', d, e, F.MAGENTA), ...F.noDeProbes(d0, e0)]);
  const de = await lesson.element('Line2(1)');
  assert.deepEqual([de.y1, de.y2, de.colour], [d[1], d[1], 0xff0000]);
  assert.ok(Math.abs(de.x1 - d[0]) < 1e-3 && Math.abs(de.x2 - e[0]) < 1e-3, `DE at ${de.x1}..${de.x2}`);
  return [d, e];
}

// The model's captions and places as the lesson computes them; and, where nothing of the values'
// colours runs near them, probes that their glyphs lie inside their labels' boxes.
async function valueBoxes(lesson, d, e, names, { boxes = true } = {}) {
  const corners = F.valueLabels(d, e);
  const captions = F.captions(e);
  const ids = { AD: 'Label8(0)', AE: 'Label8(1)', DB: 'Label8(4)', EC: 'Label8(5)' };
  const probes = [];
  for (const name of names) {
    const label = await lesson.element(ids[name]);
    assert.equal(label.caption, captions[name], `caption of ${name}`);
    assert.ok(label.visible, `${name} shown`);
    const off = Math.hypot(label.left - corners[name][0], label.top - corners[name][1]);
    assert.ok(off < 1e-3, `${name} at (${label.left}, ${label.top}), not (${corners[name]})`);
    if (boxes) probes.push(F.valueInBox(name, corners[name], await lesson.captionSize(captions[name], F.VALUE_PX)));
  }
  return probes;
}

async function lengths(lesson, d, e) {
  await lesson.clickControl('長さ１');
  await lesson.expect('lengths-1', [...F.fixedValueProbes(), ...F.valueProbes(d, e, ['AD', 'AE']),
    ...await valueBoxes(lesson, d, e, ['AD', 'AE']),
    ...await lesson.expectControls(DE_ENABLED, ['長さ１', 'Option1(0)'])]);
  await lesson.clickControl('長さ２');
  await lesson.expect('lengths-2', [...F.valueProbes(d, e, ['AD', 'AE', 'DB', 'EC']),
    ...await valueBoxes(lesson, d, e, ['AD', 'AE', 'DB', 'EC']),
    ...await lesson.expectControls(DE_ENABLED, ['長さ１', '長さ２', 'Option1(0)'])]);
}

async function dfAndHints(lesson, d, e) {
  const avoid = labelsAvoid(d, e);
  await lesson.clickControl('ＤＦ');
  await lesson.expect('df-shown', [...F.dfProbes(d, avoid), ...F.noHintProbes('Hint2', d, e),
    ...await lesson.expectControls([...DE_ENABLED, 'Hint2'], ['長さ１', '長さ２', 'Option1(0)'])]);
  await lesson.clickControl('Hint2');
  await lesson.expect('hint-2', F.hintProbes('Hint2', d, e, avoid));
  await lesson.clickControl('Hint1');
  await lesson.expect('hint-1', [...F.hintProbes('Hint1', d, e, avoid), ...F.hintProbes('Hint2', d, e, avoid)]);
}

// A press inside triangle DBF makes the copy over it; the copy follows onto A; コピーを消去 erases it.
async function copy(lesson, d, e) {
  const enabled = [...DE_ENABLED, 'Hint2'];
  const checked = ['長さ１', '長さ２', 'Option1(0)'];
  const grab = F.copyCentre(d, F.fOf(d)).map(Math.round);
  const shift = F.shiftOntoA(d);
  await lesson.press(grab);
  const made = F.copyCorners(d, [0, 0]);
  await lesson.expect('copy-made', [...F.copyProbes(made, true, labelsAvoid(d, e)), ...F.line('DE stays red', d, e, F.RED)]);
  assert.equal((await lesson.state()).dragMode, 2);
  for (let k = 1; k <= 4; ++k) await lesson.move([grab[0] + shift[0] * k / 4, grab[1] + shift[1] * k / 4]);
  await lesson.release();
  const moved = F.copyCorners(d, shift);
  await lesson.expect('copy-moved', [...F.copyProbes(moved, true, labelsAvoid(d, e)), ...F.deProbes(d, e),
    ...await lesson.expectControls([...enabled, 'コピーを消去'], checked)]);
  await lesson.clickControl('コピーを消去');
  await lesson.expect('copy-erased', [...F.copyProbes(moved, false), ...await lesson.expectControls(enabled, checked)]);
}

function strokeProbes(index) {
  const y = PEN_ROWS[index];
  const [, colour, width] = F.PENS[index];
  const probes = SAMPLE_XS.map((x) => colourAt(`pen ${index} at x ${x}`, x, y, colour, F.LINE_TOL));
  // Its thickness across the middle: a column one device pixel wide.
  probes.push(probe(`pen ${index} ${width} px wide`, (shot) => {
    const seen = shot.count([WIDTH_X, y - 12, WIDTH_X + 1 / shot.scale, y + 12], colour, F.LINE_TOL) / shot.scale;
    return width - 1.5 <= seen && seen <= width + 0.5 ? null : `about ${seen} px thick`;
  }));
  return probes;
}

// Each eraser runs aslant across the three strokes of its row, so that its edges cut pixels.
const ERASER_SLANT = 6;
function eraserPath(index) {
  const x = ERASER_X[index];
  const rows = [index - 3, index - 2, index - 1].map((p) => PEN_ROWS[p]);
  return [[x - ERASER_SLANT, rows[0] - 15], [x, rows[1]], [x + ERASER_SLANT, rows[2] + 15]];
}

// Where an eraser went across a stroke every device pixel is either the surface's green or just
// what it was before: no blend of ink and green anywhere, a gap as wide as the eraser, a hard edge.
function noFringe(before, index, pen) {
  const width = F.PENS[index][2];
  const [p, , q] = eraserPath(index);
  const y = PEN_ROWS[pen];
  const colour = F.PENS[pen][1];
  const xAt = (row) => p[0] + (q[0] - p[0]) * (row - p[1]) / (q[1] - p[1]);
  const cos = (q[1] - p[1]) / Math.hypot(q[0] - p[0], q[1] - p[1]);
  return probe(`eraser ${index} across pen ${pen}`, (shot) => {
    const k = shot.scale, r = width / 2 * k;
    // Device distance of a device pixel's centre from the eraser's path.
    const off = (px, py) => {
      const row = (py + 0.5 - shot.origin[1]) / k;
      return Math.abs(px + 0.5 - (shot.origin[0] + xAt(row) * k)) * cos;
    };
    let wrong = null;
    const x = xAt(y);
    shot.each([x - width - 4, y - 8, x + width + 4, y + 8], (lx, ly, c, px, py) => {
      const was = before.pixelAt(px, py);
      const d = off(px, py);
      if (d < r - 0.5 && !same(c, F.BACKGROUND)) wrong = `ink left at (${lx}, ${ly}): ${c}`;
      else if (d > r + 0.5 && !same(c, was)) wrong = `changed beside the eraser at (${lx}, ${ly}): ${was} to ${c}`;
      else if (!same(c, F.BACKGROUND) && !same(c, was)) wrong = `a blend at (${lx}, ${ly}): ${was} to ${c}`;
      return !wrong;
    });
    if (wrong) return wrong;
    // Along the stroke's middle row, the run of erased ink: the eraser's width, cut aslant.
    const py = shot.device(0, y)[1];
    const centre = shot.origin[0] + x * k;
    let gap = 0;
    for (let px = Math.floor(centre - 2 * width * k); px < centre + 2 * width * k; ++px) {
      if (near(before.pixelAt(px, py), colour, F.LINE_TOL) && same(shot.pixelAt(px, py), F.BACKGROUND)) ++gap;
    }
    const want = width * k / cos;
    return Math.abs(gap - want) <= 1.5 ? null : `a gap of ${gap} device pixels, not ${want.toFixed(1)}`;
  });
}

// The eight pens: thin and bold colour strokes, and each eraser across the three strokes of its row.
async function memo(lesson, d, e) {
  const enabled = [...DE_ENABLED, 'Hint2'];
  const checked = ['長さ１', '長さ２'];
  await lesson.clickControl('メモ');
  await lesson.expect('memo-on', [...F.pensLook(true), ...await lesson.expectControls([...enabled, ...OPTIONS], [...checked, 'Option1(0)'])]);
  const palette = [12, 14, 9, 2, 12, 14, 9, 2];  // the pens' palette colours: red, yellow, blue, eraser
  for (const [index, [rect, , width]] of F.PENS.entries()) {
    await lesson.clickRect(rect);
    assert.equal((await lesson.state()).penColor, palette[index], `pen ${index}'s colour`);
    await lesson.expectControls([...enabled, ...OPTIONS], [...checked, `Option1(${index})`]);
    if (index in ERASER_X) {
      await settle(lesson.page);
      const before = await lesson.shot();
      await lesson.drag(eraserPath(index));
      await lesson.expect(`pen-${index}`, [index - 3, index - 2, index - 1].map((p) => noFringe(before, index, p)));
    } else {
      await lesson.drag(STROKE_XS.map((x) => [x, PEN_ROWS[index]]));
      await lesson.expect(`pen-${index}`, strokeProbes(index));
    }
    const last = await lesson.page.evaluate(() => {
      const { model } = window.velmora;
      return model.stroke(model.inkCount - 1);
    });
    assert.equal(last.width, width, `pen ${index}'s width`);
  }
  // A shown value's box hides the ink beneath it.
  const db = F.valueLabels(d, e).DB;
  const [w] = await lesson.captionSize(F.captions(e).DB, F.VALUE_PX);
  await lesson.clickRect(F.PENS[1][0]);
  await lesson.drag([[170, UNDER_LABEL_Y], [215, UNDER_LABEL_Y], [258, UNDER_LABEL_Y]]);
  await lesson.expect('ink-under-label', [colourAt('ink beside the label', 185, UNDER_LABEL_Y, F.YELLOW, F.LINE_TOL),
    noPixelsIn('ink in the box of DB', [db[0] + 2, UNDER_LABEL_Y - 3, db[0] + w - 2, UNDER_LABEL_Y + 3], F.YELLOW, F.LINE_TOL)]);
  await lesson.clickControl('メモ');
  await lesson.expect('memo-off', [...F.pensLook(false), ...strokeProbes(0), ...strokeProbes(4),
    ...await lesson.expectControls(enabled, [...checked, 'Option1(1)'])]);
}

// With the pen off the pointer drags DE again; everything on it follows; the ink stays.
async function dragAgain(lesson, d, e) {
  const [d2, e2] = F.deAfter(FIRST_DRAG + SECOND_DRAG);
  await lesson.drag(dePath(d[1], SECOND_DRAG));
  const avoid = labelsAvoid(d2, e2);
  await lesson.expect('de-dragged-again', [...F.deProbes(d2, e2), ...F.noDeProbes(d, e),
    ...F.valueProbes(d2, e2, ['AD', 'AE', 'DB', 'EC']), ...await valueBoxes(lesson, d2, e2, ['AD', 'AE', 'DB', 'EC'], { boxes: false }),
    ...F.dfProbes(d2, avoid), ...F.hintProbes('Hint1', d2, e2, avoid), ...F.hintProbes('Hint2', d2, e2, avoid),
    ...strokeProbes(1), ...strokeProbes(5),
    colourAt('ink seen again where the label was', 230, UNDER_LABEL_Y, F.YELLOW, F.LINE_TOL)]);
}

// A right press on gamen resets; so does 初期画面 after the figure has been built up again.
async function resets(lesson) {
  await lesson.press([700, 80], 'right');
  await lesson.release('right');
  await lesson.expect('reset-right', [...F.triangleOnly(), ...await lesson.expectControls(START_ENABLED, ['長さ２', 'Option1(1)'])]);
  assert.deepEqual(await lesson.state(), { dragMode: 0, memoMode: 0, dfShown: 0, penColor: 14, penDown: 0 });
  const [d0, e0] = F.deAfter(0);
  for (const control of ['ＤＥ', '長さ１', 'ＤＦ', 'メモ']) await lesson.clickControl(control);
  await lesson.drag(STROKE_XS.map((x) => [x, PEN_ROWS[1]]));
  await lesson.expect('built-again', [...F.deProbes(d0, e0), ...F.fixedValueProbes(), ...F.dfProbes(d0, labelsAvoid(d0, e0)),
    ...strokeProbes(1)]);
  await lesson.clickControl('初期画面');
  await lesson.expect('reset-button', [...F.triangleOnly(), ...await lesson.expectControls(START_ENABLED, ['長さ２', 'Option1(1)'])]);
}

// 終了 shows the end screen; its button starts the lesson again, from the start.
async function end(lesson) {
  const { page } = lesson;
  await lesson.clickControl('終了');
  await page.waitForFunction(() => !document.getElementById('ended').hidden);
  const screen = await page.evaluate(() => {
    const box = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
    return { stage: document.getElementById('stage').hidden, text: document.getElementById('ended-text').textContent,
      button: document.getElementById('restart').textContent, textBox: box(document.getElementById('ended-text')),
      buttonBox: box(document.getElementById('restart')), focused: document.activeElement?.id };
  });
  assert.equal(screen.stage, true, 'the lesson is hidden');
  assert.equal(screen.text, '終了しました');
  assert.equal(screen.button, 'もう一度はじめる');
  assert.equal(screen.focused, 'restart');
  const [tx, ty, tw, th] = screen.textBox;
  const fromPage = (x, y) => [x - lesson.offset[0], y - lesson.offset[1]];  // at scale 1
  await lesson.expect('ended', [
    noPixelsIn('no surface left', [...fromPage(0, 0), ...fromPage(1014, 700)], F.BACKGROUND, 0),
    pixelsIn('the message', [...fromPage(tx, ty), ...fromPage(tx + tw, ty + th)], [0, 0, 0], F.DARK_TOL, 40),
  ]);
  const [bx, by, bw, bh] = screen.buttonBox;
  await page.mouse.click(bx + bw / 2, by + bh / 2);
  await page.waitForFunction(() => document.getElementById('ended').hidden && !document.getElementById('stage').hidden);
  await start(lesson);
  await showDE(lesson);
}

for (const [engine, dpr, edition] of RUNS.filter(([e]) => enginesToRun().includes(e))) {
  const single = edition === 'single file';
  test(`the whole lesson through real input in ${engine} at device pixel ratio ${dpr}${single ? ', the single file from a folder' : ''}`, { timeout: 90000 }, async () => {
    const browser = await site.browser(engine);
    const folder = `lesson-${engine === 'chromium' ? '' : `${engine}-`}${single ? 'single-' : ''}dpr${dpr}`;
    const url = single ? pathToFileURL(path.join(alone, 'soujitohi.html')).href : site.url;
    const lesson = await Lesson.open(browser, url, { dpr, folder });
    try {
      if (single) {
        // Everything is in the file: it asks for nothing, and keeps no worker.
        assert.deepEqual(await lesson.page.evaluate(() => [performance.getEntriesByType('resource').map((r) => r.name),
          navigator.serviceWorker?.controller ?? null]), [[], null]);
      }
      const shot = await lesson.shot();
      assert.deepEqual([shot.width, shot.height], [1014 * dpr, 700 * dpr], 'screenshot in device pixels');
      await start(lesson);
      await showDE(lesson);
      const [d, e] = await dragDE(lesson);
      await lengths(lesson, d, e);
      await dfAndHints(lesson, d, e);
      await copy(lesson, d, e);
      await memo(lesson, d, e);
      await dragAgain(lesson, d, e);
      await resets(lesson);
      await end(lesson);
      assert.deepEqual(lesson.errors, [], 'errors in the page');
    } finally {
      await lesson.page.close();
    }
  });
}
