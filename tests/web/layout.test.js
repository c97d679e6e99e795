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
import { measure, problems } from './layout_check.js';

// A phone lying on its side, where the design's layout would be under half its size: the panel,
// which scrolls.
const SIZES = { portrait: [820, 1180], laptop: [1366, 768], 'lying phone': [568, 320] };
const PANEL_TARGET = 44;   // CSS pixels, each way, in the panel
const DESIGN_TARGET = 24;  // in the design's layout
const MINIMUM_FONT = 24;

const TEXT_ZOOM = 2;       // WebKit's text alone zoomed, to its nearest step (207 %)

// [engine, how its text is enlarged or not]: a least font size where the browser has the setting,
// the text zoomed alone in WebKit.
const RUNS = [['chromium', null], ['firefox', null], ['webkit', null], ['chromium', { minimumFontSize: MINIMUM_FONT }],
  ['firefox', { minimumFontSize: MINIMUM_FONT }], ['webkit', { textZoom: TEXT_ZOOM }]];

const site = servedLesson();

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
