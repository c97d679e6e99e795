// The page as assistive technology meets it, in Chromium: axe-core's WCAG 2.0 to 2.2 A and AA
// rules and its best practices find nothing, on a laptop's screen and on an upright tablet with
// touch, at the start, with the figure shown and with the pens on.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launchChromium, openLesson, serve } from './harness.js';
import { settle } from './session.js';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const VIEWS = [{ width: 1366, height: 768 }, { width: 820, height: 1180, touch: true }];
// Each stage of the lesson, by the controls clicked to reach it from the one before.
const STAGES = [['at the start', []], ['with the figure shown', ['Command6', 'Command3', 'Check1']], ['with the pens on', ['Command5']]];

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// axe's violations on the page as it stands, one line each with the elements concerned.
async function violations(page) {
  await page.evaluate((source) => {
    if (window.axe) return;
    const script = document.createElement('script');
    script.textContent = source;
    document.head.append(script);
  }, AXE);
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, TAGS);
}

for (const view of VIEWS) {
  test(`axe finds nothing at ${view.width}×${view.height}${view.touch ? ' with touch' : ''}`, { timeout: 60000 }, async () => {
    const page = await openLesson(browser, server.url, view);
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
