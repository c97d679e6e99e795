// A whole lesson as a teacher gives it, through real mouse input, in headless Chromium at device
// pixel ratios 1 and 2, and in Firefox and WebKit: every step checked by the pixels of a screenshot.
// Served, and as the single file opened from a folder where nothing lies beside it. The lesson's
// steps are the scene of tests/support/lesson.json, which the desktop's test plays too; what only
// the page can read, from the model behind it, is in the scene's `page` part of a step.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { dist, root } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { colourAt, colourNotAt, near, noPixelsIn, pixelsIn, probe, same } from './shot.js';

const SCENE = JSON.parse(readFileSync(path.join(root, 'tests/support/lesson.json'), 'utf8'));
const N = SCENE.numbers;
const COLOURS = { red: F.RED, magenta: F.MAGENTA, yellow: F.YELLOW, blue: F.BLUE };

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

// The scene's points and paths in surface pixels (see its `about`).
function grab([what, dy]) {
  const [d] = F.deAfter(dy);
  if (what === 'de') return [N.grabX, d[1] + N.grabBelow];
  if (what === 'copy') return F.copyCentre(d, F.fOf(d)).map(Math.round);
  throw new Error(`no point ${what}`);
}

function path4(from, by) {
  return [1, 2, 3, 4].map((k) => [from[0] + by[0] * k / 4, from[1] + by[1] * k / 4]);
}

function scenePath(given) {
  if (typeof given[0] !== 'string') return given;
  const [what, dy, by] = given;
  if (what === 'de') return path4(grab(['de', dy]), [0, by]);
  if (what === 'copy onto A') return path4(grab(['copy', dy]), F.shiftOntoA(F.deAfter(dy)[0]));
  throw new Error(`no path ${what}`);
}

const scenePoint = (given) => (typeof given[0] === 'string' ? grab(given) : given);
const strokePath = (index) => N.strokeXs.map((x) => [x, N.penRows[index]]);

// Each eraser runs aslant across the three strokes of its row, so that its edges cut pixels.
function eraserPath(index) {
  const x = N.eraserX[index];
  const rows = [index - 3, index - 2, index - 1].map((p) => N.penRows[p]);
  return [[x - N.eraserSlant, rows[0] - 15], [x, rows[1]], [x + N.eraserSlant, rows[2] + 15]];
}

function strokeProbes(index) {
  const y = N.penRows[index];
  const [, colour, width] = F.PENS[index];
  const probes = N.sampleXs.map((x) => colourAt(`pen ${index} at x ${x}`, x, y, colour, F.LINE_TOL));
  // Its thickness across the middle: a column one device pixel wide.
  probes.push(probe(`pen ${index} ${width} px wide`, (shot) => {
    const seen = shot.count([N.widthX, y - 12, N.widthX + 1 / shot.scale, y + 12], colour, F.LINE_TOL) / shot.scale;
    return width - 1.5 <= seen && seen <= width + 0.5 ? null : `about ${seen} px thick`;
  }));
  return probes;
}

// Where an eraser went across a stroke every device pixel is either the surface's green or just
// what it was before: no blend of ink and green anywhere, a gap as wide as the eraser, a hard edge.
// The page's own check: it compares with the screenshot taken just before the eraser went.
function noFringe(before, index, pen) {
  const width = F.PENS[index][2];
  const [p, , q] = eraserPath(index);
  const y = N.penRows[pen];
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

// The scene's probes (see its `about`), in the page's figure module; `before` is the screenshot
// taken before the step's input.
function probesOf([kind, ...args], before) {
  const de = (dy) => F.deAfter(dy);
  const copyAt = (dy, where) => {
    const [d] = de(dy);
    return F.copyCorners(d, where === 'onA' ? F.shiftOntoA(d) : [0, 0]);
  };
  switch (kind) {
    case 'triangleOnly': return F.triangleOnly();
    case 'de': return F.deProbes(...de(args[0]), args[1] ? COLOURS[args[1]] : undefined);
    case 'noDe': return F.noDeProbes(...de(args[0]));
    // DE reaches exactly from D to E: red at its ends, not beyond them.
    case 'deEnds': {
      const [d, e] = de(args[0]);
      return [['D', d[0] + 1.5, d[0] - 8], ['E', e[0] - 1.5, e[0] + 4]].flatMap(([name, inside, outside]) => [
        colourAt(`DE reaches ${name}`, inside, d[1], F.RED, F.LINE_TOL, 0),
        colourNotAt(`DE ends at ${name}`, outside, d[1], F.RED, F.LINE_TOL, 0)]);
    }
    case 'line': return F.line(args[0], ...de(args[1]), COLOURS[args[2]]);
    case 'noLine': return F.noLine(args[0], ...de(args[1]), COLOURS[args[2]]);
    case 'fixedValues': return F.fixedValueProbes();
    case 'values': return F.valueProbes(...de(args[0]), args[1]);
    case 'df': return F.dfProbes(de(args[0])[0], labelsAvoid(...de(args[0])));
    case 'hint': return F.hintProbes(args[0], ...de(args[1]), labelsAvoid(...de(args[1])));
    case 'noHint': return F.noHintProbes(args[0], ...de(args[1]));
    case 'copy': return F.copyProbes(copyAt(args[0], args[1]), true, labelsAvoid(...de(args[0])));
    case 'noCopy': return F.copyProbes(copyAt(args[0], args[1]), false);
    case 'pens': return F.pensLook(args[0]);
    case 'stroke': return strokeProbes(args[0]);
    case 'erased': return [args[0] - 3, args[0] - 2, args[0] - 1].map((pen) => noFringe(before, args[0], pen));
    case 'colour': return [colourAt(args[0], ...args[1], COLOURS[args[2]], F.LINE_TOL)];
    default: throw new Error(`no probe ${kind}`);
  }
}

const expand = (names) => names.flatMap((n) => (n.startsWith('@') ? SCENE.sets[n.slice(1)] : [n]));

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

// The model's captions and places as the lesson computes them; and, where nothing of the values'
// colours runs near them, probes that their glyphs lie inside their labels' boxes.
async function valueBoxes(lesson, dy, names, boxes) {
  const [d, e] = F.deAfter(dy);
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

// What the page reads from the model behind it, beside the screenshot's probes: the values'
// labels and the box of a value over ink, as probes for the step's screenshot.
async function pageProbes(lesson, checks) {
  const probes = [];
  if (checks.labels) probes.push(...await valueBoxes(lesson, checks.labels.de, checks.labels.names, checks.labels.boxes));
  if (checks.inkHidden) {
    // A shown value's box hides the ink beneath it: none of it inside the caption's own box.
    const { label, de } = checks.inkHidden;
    const [d, e] = F.deAfter(de);
    const corner = F.valueLabels(d, e)[label];
    const [w] = await lesson.captionSize(F.captions(e)[label], F.VALUE_PX);
    const y = N.underLabelY;
    probes.push(noPixelsIn(`ink in the box of ${label}`, [corner[0] + 2, y - 3, corner[0] + w - 2, y + 3], F.YELLOW, F.LINE_TOL));
  }
  return probes;
}

// And once the step's screenshot is seen: the model's state, DE's line, the ink's last stroke.
async function pageChecks(lesson, step, checks) {
  if (checks.state) assert.deepEqual(await lesson.state(), checks.state);
  for (const field of ['dragMode', 'penColor']) {
    if (field in checks) assert.equal((await lesson.state())[field], checks[field], `${field} after ${JSON.stringify(step)}`);
  }
  if ('de' in checks) {
    const [d, e] = F.deAfter(checks.de);
    const de = await lesson.element('Line2(1)');
    assert.deepEqual([de.y1, de.y2, de.colour], [d[1], d[1], 0xff0000]);
    assert.ok(Math.abs(de.x1 - d[0]) < 1e-3 && Math.abs(de.x2 - e[0]) < 1e-3, `DE at ${de.x1}..${de.x2}`);
  }
  if ('inkWidth' in checks) {
    const last = await lesson.page.evaluate(() => {
      const { model } = window.velmora;
      return model.stroke(model.inkCount - 1);
    });
    assert.equal(last.width, F.PENS[checks.inkWidth][2], `pen ${checks.inkWidth}'s width`);
  }
  if (checks.separator) await separator(lesson);
}

// Plays one step of the scene: its input, then what it expects.
async function play(lesson, step) {
  let before = null;
  if (step.erase !== undefined) {
    await settle(lesson.page);
    before = await lesson.shot();
  }
  const button = step.button ?? 'left';
  if (step.click) await lesson.clickControl(step.click);
  else if (step.pen !== undefined) await lesson.clickRect(F.PENS[step.pen][0]);
  else if (step.press) await lesson.press(scenePoint(step.press), button);
  else if (step.moves) for (const p of scenePath(step.moves)) await lesson.move(p);
  else if (step.release) await lesson.release(step.release);
  else if (step.drag) {
    const p = scenePath(step.drag);
    await lesson.drag(typeof step.drag[0] === 'string' ? [grab(step.drag.slice(0, 2)), ...p] : p);
  } else if (step.stroke !== undefined) await lesson.drag(strokePath(step.stroke));
  else if (step.erase !== undefined) await lesson.drag(eraserPath(step.erase));
  const probes = (step.see ?? []).flatMap((p) => probesOf(p, before));
  if (step.controls) probes.push(...await lesson.expectControls(expand(step.controls.enabled), expand(step.controls.checked)));
  probes.push(...await pageProbes(lesson, step.page ?? {}));
  if (step.expect) await lesson.expect(step.expect, probes);
  await pageChecks(lesson, step, step.page ?? {});
  if (step.ends) await ended(lesson, step.page.again);
}

async function playParts(lesson, names) {
  for (const part of SCENE.parts.filter((p) => !names || names.includes(p.name))) {
    for (const step of part.steps) await play(lesson, step);
  }
}

// The end screen after 終了; its button starts the lesson again, from the start: the scene's
// parts `again` are played once more. (The desktop's program exits there instead.)
async function ended(lesson, again) {
  const { page } = lesson;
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
  await playParts(lesson, again);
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
      await playParts(lesson);
      assert.deepEqual(lesson.errors, [], 'errors in the page');
    } finally {
      await lesson.page.close();
    }
  });
}
