// The page's layout for every pupil, in each engine: on an upright tablet gamen across the width
// with the controls in a panel below it, and in a landscape viewport the design's own layout;
// with the browser's least font size at 24 (Chromium and Firefox) or the text alone zoomed to
// 200 % (WebKit) the controls grow into the panel rather than clip, each row of pens in one piece;
// on a phone lying on its side the panel too, which scrolls, rather than the design's targets
// shrunk under 24 pixels. In each: every control inside the viewport, every target large enough, no
// caption beyond its control and nothing over anything else. Screenshots are kept to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { artifacts } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { settle } from './session.js';
import { violations } from './axe.js';

// A phone lying on its side, where the design's layout would be under half its size: the panel,
// which scrolls.
const SIZES = { portrait: [820, 1180], laptop: [1366, 768], 'lying phone': [568, 320] };
const PANEL_TARGET = 44;   // CSS pixels, each way, in the panel
const DESIGN_TARGET = 24;  // in the design's layout
const MINIMUM_FONT = 24;
const SLACK = 0.5;         // layout's rounding, in CSS pixels

const TEXT_ZOOM = 2;       // WebKit's text alone zoomed, to its nearest step (207 %)

// [engine, how its text is enlarged or not]: a least font size where the browser has the setting,
// the text zoomed alone in WebKit.
const RUNS = [['chromium', null], ['firefox', null], ['webkit', null], ['chromium', { minimumFontSize: MINIMUM_FONT }],
  ['firefox', { minimumFontSize: MINIMUM_FONT }], ['webkit', { textZoom: TEXT_ZOOM }]];

const site = servedLesson();

// Every control's boxes as the page lays them out: the element, its target (a check box's or a
// pen's input lies over its label, reaching further), and the ink of its caption.
function measure(page) {
  return page.evaluate(() => {
    const box = (r) => [r.left, r.top, r.right, r.bottom];
    const textBox = (el) => {
      const rects = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).flatMap((n) => {
        const range = document.createRange();
        range.selectNodeContents(n);
        return [...range.getClientRects()];
      }).filter((r) => r.width > 0);
      return rects.length ? box({ left: Math.min(...rects.map((r) => r.left)), top: Math.min(...rects.map((r) => r.top)),
        right: Math.max(...rects.map((r) => r.right)), bottom: Math.max(...rects.map((r) => r.bottom)) }) : null;
    };
    const controls = [...document.querySelectorAll('#stage [data-control]')].map((el) => {
      const target = el.localName === 'label' ? el.querySelector('input') : el.localName === 'button' ? el : null;
      return { name: el.dataset.control, box: box(el.getBoundingClientRect()), target: target && box(target.getBoundingClientRect()),
        text: textBox(el) };
    });
    const lesson = document.getElementById('lesson');
    return {
      mode: window.velmora.page.mode,
      viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      extent: [lesson.scrollWidth, lesson.scrollHeight],
      gamen: box(document.getElementById('gamen').getBoundingClientRect()),
      controls,
    };
  });
}

const overlap = (a, b) => Math.min(a[2], b[2]) - Math.max(a[0], b[0]) > SLACK && Math.min(a[3], b[3]) - Math.max(a[1], b[1]) > SLACK;
const inside = (a, b) => a[0] >= b[0] - SLACK && a[1] >= b[1] - SLACK && a[2] <= b[2] + SLACK && a[3] <= b[3] + SLACK;
const fmt = (r) => `[${r.map((v) => v.toFixed(1)).join(', ')}]`;

// The design's rows of pens, each its label's name and its pens' names.
const PEN_ROWS = [['Label6(0)', [4, 5, 6, 7]], ['Label6(1)', [0, 1, 2, 3]]]
  .map(([label, pens]) => [label, pens.map((i) => `Option1(${i})`)]);

// What is wrong with a layout, each a line. Where the page scrolls (`scrolls`), what lies below
// or beside the viewport is reached by scrolling.
function problems({ mode, viewport, extent, gamen, controls }, least, scrolls = false) {
  const wrong = [];
  const screen = [0, 0, ...(scrolls ? extent : viewport)];
  if (!inside(gamen, screen)) wrong.push(`gamen ${fmt(gamen)} beyond the viewport`);
  for (const c of controls) {
    if (!inside(c.box, screen)) wrong.push(`${c.name} ${fmt(c.box)} beyond the viewport`);
    if (c.text && !inside(c.text, c.box)) wrong.push(`${c.name}'s caption ${fmt(c.text)} beyond its control ${fmt(c.box)}`);
    if (c.target) {
      const [w, h] = [c.target[2] - c.target[0], c.target[3] - c.target[1]];
      if (w < least - SLACK || h < least - SLACK) wrong.push(`${c.name}'s target ${w.toFixed(1)} × ${h.toFixed(1)}, under ${least}`);
    }
    // In the design a pen's target reaches up to gamen's edge: it may touch it, not cover it.
    for (const part of [c.target, c.text].filter(Boolean)) {
      if (overlap(part, gamen)) wrong.push(`${c.name} ${fmt(part)} over gamen`);
    }
  }
  // The design's pens' boxes overlap by a pixel, but neither their targets nor their captions do.
  for (const [i, a] of controls.entries()) {
    for (const b of controls.slice(i + 1)) {
      const partsA = [a.target, a.text].filter(Boolean), partsB = [b.target, b.text].filter(Boolean);
      if (mode === 'panel') partsA.push(a.box), partsB.push(b.box);
      if (partsA.some((p) => partsB.some((q) => overlap(p, q)))) wrong.push(`${a.name} and ${b.name} overlap`);
    }
  }
  // In the panel a row of pens stays together behind its label: none of them wholly above it or
  // before it, as at the head of another column.
  if (mode === 'panel') {
    const named = Object.fromEntries(controls.map((c) => [c.name, c]));
    for (const [label, pens] of PEN_ROWS) {
      const l = named[label].box;
      for (const pen of pens) {
        const p = named[pen].box;
        if (p[3] < l[1] - SLACK || p[0] < l[0] - SLACK) wrong.push(`${pen} ${fmt(p)} apart from its row's label ${label} ${fmt(l)}`);
      }
    }
  }
  return wrong;
}

for (const [engine, enlarged] of RUNS) {
  if (!enginesToRun().includes(engine)) continue;
  const how = !enlarged ? '' : enlarged.textZoom ? `text zoomed ${enlarged.textZoom * 100} %` : `least font size ${enlarged.minimumFontSize}`;
  const key = enlarged ? `${engine}-${how.replace(/\W+/g, '-')}` : engine;
  test(`${engine}${how ? `, ${how}` : ''}: every control in the viewport, large enough, clear of the others`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine, enlarged ?? {}, key);
    const folder = path.join(artifacts, 'layout');
    mkdirSync(folder, { recursive: true });
    for (const [name, [width, height]] of Object.entries(SIZES)) {
      const touch = name === 'portrait' && engine !== 'webkit';
      const page = await browser.newPage();
      try {
        await page.setViewport({ width, height, hasTouch: touch });
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        // With DE shown and the pens on, every control is enabled but Hint2 and コピーを消去.
        await page.evaluate(() => {
          for (const name of ['Command6', 'Command5']) document.querySelector(`[data-control="${name}"]`).click();
        });
        await settle(page);
        const layout = await measure(page);
        writeFileSync(path.join(folder, `${key}-${name}.png`), await page.screenshot({ type: 'png' }));
        const panel = name !== 'laptop' || Boolean(enlarged);
        assert.equal(layout.mode, panel ? 'panel' : 'design', `the layout at ${width}×${height}`);
        const wrong = problems(layout, panel ? PANEL_TARGET : DESIGN_TARGET, name === 'lying phone');
        assert.deepEqual(wrong, [], `at ${width}×${height}`);
        if (engine === 'chromium') assert.deepEqual(await violations(page), [], `axe at ${width}×${height}`);
        if (name === 'portrait') {
          const across = (layout.gamen[2] - layout.gamen[0]) / 793;
          assert.ok(across >= 0.95, `gamen at ${across.toFixed(3)} of its size across ${width} pixels`);
        }
      } finally {
        await page.close();
      }
    }
  });
}
