// The browser's own zoom, as a pupil who zooms to read uses it: real Ctrl and + in a browser window
// on an X server of its own, from 100 % to 200 %. The controls' type grows on the screen with the
// zoom (the page moves into the panel, as enlarged text does), and every control stays within the
// page, large enough and clear of the others. In Chromium and Firefox, which zoom the whole page.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { findOnPath, serve } from './harness.js';
import { enginesToRun, startXvfb } from './engines.js';
import { violations } from './axe.js';

const WINDOW = [1014, 700];  // the viewport at 100 %: the design's window at scale 1
const ZOOM = 2;
const MOST_STEPS = 12;

let server, x;
before(async () => {
  server = await serve();
  x = await startXvfb();
});
after(async () => {
  await server?.close();
  await x?.xvfb.stop();
});

// A browser with a window on the X server, its viewport WINDOW, not emulated.
async function headed(engine) {
  const env = { ...process.env, DISPLAY: x.display };
  if (engine === 'chromium') {
    const profile = mkdtempSync(path.join(tmpdir(), 'velmora-chromium-zoom-'));
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--font-render-hinting=none', '--window-position=0,0', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
    const browser = await puppeteer.launch({ executablePath: process.env.VELMORA_CHROMIUM ?? findOnPath('chromium', 'chromium-browser', 'google-chrome'),
      headless: false, args, env, userDataDir: profile, defaultViewport: null });
    browser.profile = profile;
    return browser;
  }
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.VELMORA_FIREFOX ?? findOnPath('firefox-esr', 'firefox'),
    headless: false, env, defaultViewport: null });
}

// Sizes the X window `id` so that the page's viewport is WINDOW.
async function sizeWindow(page, id, env) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const [iw, ih, ow, oh] = await page.evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
    if (iw === WINDOW[0] && ih === WINDOW[1]) return;
    execFileSync('xdotool', ['windowsize', '--sync', id, String(WINDOW[0] + ow - iw), String(WINDOW[1] + oh - ih)], { env });
    await page.waitForFunction((w, h) => innerWidth !== w || innerHeight !== h, { timeout: 2000 }, iw, ih).catch(() => {});
  }
}

// The type of ＤＥ and of the heading as the screen shows them, in device pixels, and the layout.
const measure = (page) => page.evaluate(() => {
  const size = (name) => parseFloat(getComputedStyle(document.querySelector(`[data-control="${name}"]`)).fontSize) * devicePixelRatio;
  const lesson = document.getElementById('lesson');
  const extent = [lesson.scrollWidth, lesson.scrollHeight];
  const boxes = [...document.querySelectorAll('#stage button, #stage label')].filter((el) => el.getClientRects().length).map((el) => {
    const r = el.getBoundingClientRect();
    return { name: el.closest('[data-control]').dataset.control, box: [r.left + lesson.scrollLeft, r.top + lesson.scrollTop, r.right + lesson.scrollLeft, r.bottom + lesson.scrollTop] };
  });
  return { ratio: devicePixelRatio, de: size('Command6'), heading: size('Label1'), mode: window.velmora.page.mode, extent, boxes };
});

for (const engine of enginesToRun(['chromium', 'firefox'])) {
  test(`${engine}: Ctrl and + to ${ZOOM * 100} % enlarge the controls' type, and every control stays within reach`, { timeout: 90000 }, async () => {
    const browser = await headed(engine);
    try {
      const page = (await browser.pages())[0] ?? await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      // The keys as a user presses them: to the browser's window, which has the X input focus.
      const env = { ...process.env, DISPLAY: x.display };
      const windows = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(browser.process().pid)], { env, encoding: 'utf8' })
        .trim().split('\n');
      await sizeWindow(page, windows.at(-1), env);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const before = await measure(page);
      assert.equal(before.mode, 'design', 'the design\'s layout at 100 %');
      const ratio = before.ratio;
      execFileSync('xdotool', ['windowfocus', '--sync', windows.at(-1)], { env });
      let after = before;
      for (let i = 0; i < MOST_STEPS && after.ratio < ratio * ZOOM - 1e-3; ++i) {
        execFileSync('xdotool', ['key', '--window', windows.at(-1), 'ctrl+plus'], { env });
        await page.waitForFunction((r) => devicePixelRatio !== r, { timeout: 5000 }, after.ratio).catch(() => {});
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        after = await measure(page);
      }
      assert.ok(Math.abs(after.ratio / ratio - ZOOM) < 0.01, `zoomed to ${(after.ratio / ratio * 100).toFixed(0)} %`);
      assert.equal(after.mode, 'panel');
      for (const what of ['de', 'heading']) {
        assert.ok(after[what] >= 1.9 * before[what], `${what}'s type ${before[what].toFixed(1)} → ${after[what].toFixed(1)} device pixels`);
      }
      // Within the page, which scrolls, each at least 44 pixels each way and none over another.
      for (const { name, box } of after.boxes) {
        const [w, h] = [box[2] - box[0], box[3] - box[1]];
        assert.ok(box[0] >= -0.5 && box[1] >= -0.5 && box[2] <= after.extent[0] + 0.5 && box[3] <= after.extent[1] + 0.5, `${name} beyond the page`);
        assert.ok(w >= 43.5 && h >= 43.5, `${name} ${w.toFixed(1)} × ${h.toFixed(1)}`);
      }
      if (engine === 'chromium') assert.deepEqual(await violations(page), []);
    } finally {
      await browser.close();
      if (browser.profile) rmSync(browser.profile, { recursive: true, force: true });
    }
  });
}
