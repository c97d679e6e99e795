// The colour profiles on the page, in each engine: the whole figure with ink of each pen in each
// profile at ratios 1 and 2, measured on the screenshot's pixels, also as pupils of each kind of
// colour blindness see it, and DF's dashes read along its line; the choice in the 表示 panel by
// pointer and by keys alone, by the address, kept after a reload, the single file too; axe-core
// with the panel open and closed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { enginesToRun, servedLesson } from './engines.js';
import { dist } from './harness.js';
import { Lesson, settle } from './session.js';
import { Shot, colourAt } from './shot.js';
import { violations } from './axe.js';
import * as F from './figure.js';
import * as vision from './vision.js';

const PROFILES = Object.fromEntries(F.DESIGN.profiles.map((p) => [p.key, p]));
const ELEMENTS = Object.fromEntries(F.DESIGN.elements.map((e, i) => [e.name, i]));
const VIEW = F.DESIGN.view.place;
const [D, E] = [F.D_START, F.E_START];
const FF = F.fOf(D);
const COPY_GRAB = [216, 481], COPY_MOVE = [250, -20];
const INK_ROWS = [[4, 30], [5, 50], [6, 70]];  // the bold red, yellow and blue pens, across the top left
const PROBE_X = 150;
const BOARD_AT = [60, 600];

const site = servedLesson();
let alone;
before(() => {
  alone = mkdtempSync(path.join(tmpdir(), 'velmora-profiles-'));
  copyFileSync(path.join(dist, 'soujitohi.html'), path.join(alone, 'soujitohi.html'));
});
after(() => { if (alone) rmSync(alone, { recursive: true, force: true }); });

const look = (profile, name) => profile.elements[ELEMENTS[name]][0][1];
const along = (p, q, distance) => {
  const length = Math.hypot(q[0] - p[0], q[1] - p[1]);
  return [p[0] + ((q[0] - p[0]) * distance) / length, p[1] + ((q[1] - p[1]) * distance) / length];
};
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

async function fullFigure(lesson) {
  for (const caption of ['ＤＥ', '長さ１', '長さ２', 'ＤＦ', 'Hint1', 'Hint2']) await lesson.clickControl(caption);
  await lesson.drag(Array.from({ length: 11 }, (_, k) => [COPY_GRAB[0] + (COPY_MOVE[0] * k) / 10, COPY_GRAB[1] + (COPY_MOVE[1] * k) / 10]));
  await lesson.clickControl('メモ');
  for (const [pen, y] of INK_ROWS) {
    await lesson.clickRect(F.PENS[pen][0]);
    await lesson.drag(Array.from({ length: 14 }, (_, k) => [40 + 20 * k, y]));
  }
  await lesson.clickControl('メモ');
}

// The device pixel next to a surface point nearest to `colour`: where a line covers it.
function nearest(shot, point, colour) {
  const [px, py] = shot.device(point[0] + 0.5 / shot.scale, point[1] + 0.5 / shot.scale);
  let best = [px, py];
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) {
      if (vision.deltaE(shot.pixelAt(px + dx, py + dy), colour) < vision.deltaE(shot.pixelAt(...best), colour)) best = [px + dx, py + dy];
    }
  }
  return best;
}

// Every part in its colour against the board, in every vision; the pairs apart; DF dashed.
function measure(shot, profile) {
  const problems = [];
  const board = profile.surfaceColor;
  if (!same(shot.pixel(...BOARD_AT), board)) problems.push(`the board is ${shot.pixel(...BOARD_AT)}, not ${board}`);
  const halfDash = look(profile, 'Line4(2)').dash[0] / 2;
  const shift = (p) => [p[0] + COPY_MOVE[0], p[1] + COPY_MOVE[1]];
  const lines = {
    'side BC': [F.lerp(F.B, F.C, 0.75), 'Line1(1)'],
    DE: [F.lerp(D, E, 0.3), 'Line2(1)'],
    DF: [along(FF, D, halfDash), 'Line4(2)'],
    'hint DB': [along(D, F.B, halfDash + 16), 'Line4(0)'],
    "the copy's DB": [F.mid(shift(D), shift(F.B)), 'Line6(0)'],
  };
  const expected = {}, points = {};
  for (const [what, [point, name]] of Object.entries(lines)) [expected[what], points[what]] = [look(profile, name).color, point];
  INK_ROWS.forEach(([pen, y], i) => { [expected[`ink of pen ${pen}`], points[`ink of pen ${pen}`]] = [profile.ink[i + 1][1], [PROBE_X, y]]; });
  const at = {};
  for (const [what, colour] of Object.entries(expected)) {
    at[what] = nearest(shot, points[what], colour);
    const drawn = shot.pixelAt(...at[what]);
    // Chromium, Firefox and WebKit blend a line's middle by a few levels where it runs aslant.
    if (vision.deltaE(drawn, colour) > 3) problems.push(`${what} drawn ${drawn}, not ${colour}`);
  }
  const [dLetter] = F.letterCorners(D, E);
  const labels = { 'Ｄ': [dLetter, F.LETTER_PX, 'Label3(1)'], 'Ｆ': [[FF[0], FF[1] + 5], F.LETTER_PX, 'Label4'] };
  for (const [name, corner] of Object.entries(F.valueLabels(D, E))) {
    labels[name] = [corner, F.VALUE_PX, `Label8(${{ AD: 0, AE: 1, DB: 4, EC: 5 }[name]})`];
  }
  const text = {};
  for (const [what, [[left, top], size, name]] of Object.entries(labels)) {
    text[what] = look(profile, name).color;
    const n = shot.count([left + 1, top + 1, left + size, top + size], text[what], 8);
    if (n < 20 * shot.scale ** 2 / 4) problems.push(`${what}: ${n} pixels of ${text[what]}`);
  }
  for (const v of vision.VISIONS) {
    const seen = new Shot({ width: shot.width, height: shot.height, rgb: vision.simulateRgb(shot.rgb, v) }, shot.origin, shot.scale);
    const seenBoard = seen.pixel(...BOARD_AT);
    const colours = Object.fromEntries(Object.entries(at).map(([what, p]) => [what, seen.pixelAt(...p)]));
    for (const [what, c] of Object.entries(colours)) {
      if (vision.contrast(c, seenBoard) < 3) problems.push(`${what}, ${v}: ${vision.contrast(c, seenBoard).toFixed(2)} : 1`);
    }
    for (const [what, c] of Object.entries(text)) {
      const k = vision.contrast(vision.simulate(c, v), seenBoard);
      if (k < 4.5) problems.push(`${what}, ${v}: ${k.toFixed(2)} : 1`);
    }
    for (const [a, b] of [['DE', 'DF'], ["the copy's DB", 'hint DB'], ["the copy's DB", 'DE'],
      ['ink of pen 4', 'ink of pen 5'], ['ink of pen 4', 'ink of pen 6'], ['ink of pen 5', 'ink of pen 6']]) {
      const d = vision.deltaE(colours[a], colours[b]);
      if (d < 20) problems.push(`${a} and ${b}, ${v}: ΔE ${d.toFixed(1)}`);
    }
  }
  return [...problems, ...dashProblems(shot, look(profile, 'Line4(2)'))];
}

// DF read from F along its centre: dashes and gaps of the profile's lengths.
function dashProblems(shot, df) {
  const [dash, gap] = df.dash;
  const length = Math.hypot(D[0] - FF[0], D[1] - FF[1]);
  const [ux, uy] = [(D[0] - FF[0]) / length, (D[1] - FF[1]) / length];
  const runs = [];
  let inDash = true, run = 0;
  for (let i = 0; i < length * 0.4 * 10; ++i) {
    const s = i / 10;
    const covered = [-0.5, 0, 0.5].some((across) =>
      vision.deltaE(shot.pixel(FF[0] + ux * s - uy * across, FF[1] + uy * s + ux * across), df.color) < 5);
    if (covered !== inDash) {
      runs.push(run);
      run = 0;
      inDash = covered;
    }
    ++run;
  }
  if (dash === 0) return runs.length === 0 ? [] : [`DF is not solid: runs ${runs}`];
  if (runs.length < 4) return [`DF shows ${runs.length} runs, not dashes`];
  return runs.slice(1, -1).flatMap((r, j) => {
    const want = (j + 1) % 2 === 0 ? dash + df.width : gap - df.width;
    return Math.abs(r / 10 - want) > 1.5 ? [`run ${j + 1} of DF is ${r / 10} pixels, not ${want}`] : [];
  });
}

const boardProbe = (key) => [colourAt(`the board of ${key}`, ...BOARD_AT, PROFILES[key].surfaceColor, 0, 0)];
const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  if (el?.type === 'radio') return `choice ${el.parentElement.textContent}`;
  return el?.closest('[data-control]')?.dataset.control ?? el?.localName ?? null;
});
// The page loaded again, at `url` or where it is, once its lesson has started.
async function reload(lesson, url = null) {
  if (url) await lesson.page.goto(url);
  else await lesson.page.reload();
  await lesson.page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  await lesson.init();
}
const panelShown = (page) => page.evaluate(() => !document.querySelector('.view-panel').hidden);

for (const engine of enginesToRun()) {
  for (const dpr of [1, 2]) {
    test(`${engine} at ratio ${dpr}: each colour profile, measured on the screen`, { timeout: 120000 }, async () => {
      const browser = await site.browser(engine);
      for (const key of Object.keys(PROFILES)) {
        const lesson = await Lesson.open(browser, `${site.url}?colors=${key}`, { dpr, folder: `profiles/${engine}-${dpr}-${key}` });
        try {
          await fullFigure(lesson);
          const shot = await lesson.expect('full-figure', [colourAt('blue ink', PROBE_X, 70, PROFILES[key].ink[3][1], key === 'standard' ? 0 : 3, 0)]);
          const problems = key === 'standard' ? dashProblems(shot, { color: F.BLUE, dash: [0, 0], width: 2 }) : measure(shot, PROFILES[key]);
          assert.deepEqual(problems, [], `${key} at ratio ${dpr}`);
          assert.deepEqual(lesson.errors, [], 'errors in the page');
        } finally {
          await lesson.page.close();
        }
      }
    });
  }

  test(`${engine}: the 表示 panel by keys and by pointer, kept after a reload; axe-core`, { timeout: 120000 }, async () => {
    const browser = await site.browser(engine);
    const lesson = await Lesson.open(browser, site.url, { folder: `profiles/${engine}-panel` });
    const { page } = lesson;
    try {
      await page.evaluate(() => localStorage.clear());
      await reload(lesson);
      await lesson.expect('standard', boardProbe('standard'));
      assert.deepEqual(await violations(page), [], 'axe, the panel closed');
      // 表示 last in the order; Space opens it on the profile chosen, the arrows choose, Escape
      // closes and gives the focus back; Enter opens it too.
      for (let i = 0; i < 30 && (await focused(page)) !== 'view'; ++i) await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'view');
      const button = await page.evaluate(() => {
        const b = document.querySelector('.view > button');
        return { name: b.textContent, expanded: b.getAttribute('aria-expanded'),
          description: document.getElementById(b.getAttribute('aria-describedby')).textContent };
      });
      assert.deepEqual(button, { name: '表示', expanded: 'false', description: '配色：標準' });
      await page.keyboard.press(' ');
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      assert.equal(await focused(page), 'choice 標準');
      assert.deepEqual(await violations(page), [], 'axe, the panel open');
      await page.keyboard.press('ArrowDown');
      await lesson.expect('chosen-by-keys', boardProbe('colour-vision'));
      assert.equal(await focused(page), 'choice 色覚に配慮');
      await page.keyboard.press('Escape');
      assert.equal(await panelShown(page), false);
      assert.equal(await focused(page), 'view');
      assert.equal(await page.evaluate(() => document.getElementById(document.querySelector('.view > button')
        .getAttribute('aria-describedby')).textContent), '配色：色覚に配慮');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      assert.equal(await focused(page), 'choice 色覚に配慮');
      await page.keyboard.press('Escape');
      // Kept: a reload starts in it.
      await reload(lesson);
      await lesson.expect('kept-after-reload', boardProbe('colour-vision'));
      // By pointer: 表示, then プロジェクター; a press elsewhere closes the panel.
      await lesson.clickRect(VIEW);
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      const third = await page.evaluate(() => {
        const r = document.querySelectorAll('.view-choice')[2].getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await page.mouse.click(...third);
      await lesson.expect('chosen-by-pointer', boardProbe('projector'));
      await lesson.press(BOARD_AT);
      await lesson.release();
      assert.equal(await panelShown(page), false, 'a press elsewhere closes the panel');
      // The address wins for its visit, and changes nothing kept.
      await reload(lesson, `${site.url}?colors=standard`);
      await lesson.expect('by-the-address', boardProbe('standard'));
      await reload(lesson, site.url);
      await lesson.expect('still-kept', boardProbe('projector'));
      await page.evaluate(() => localStorage.clear());
      assert.deepEqual(lesson.errors, [], 'errors in the page');
    } finally {
      await page.close();
    }
  });

  test(`${engine}: the single file keeps the profile chosen`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine);
    const url = pathToFileURL(path.join(alone, 'soujitohi.html')).href;
    const lesson = await Lesson.open(browser, url, { folder: `profiles/${engine}-single` });
    const { page } = lesson;
    try {
      await page.evaluate(() => localStorage.clear());
      await reload(lesson);
      await lesson.expect('standard', boardProbe('standard'));
      await lesson.clickRect(VIEW);
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await lesson.expect('chosen', boardProbe('projector'));
      await reload(lesson);
      await lesson.expect('kept-after-reload', boardProbe('projector'));
      await page.evaluate(() => localStorage.clear());
      await settle(page);
    } finally {
      await page.close();
    }
  });
}
