// When the lesson cannot run in a browser, the page says so in Japanese: never a blank page, never
// half a lesson.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { artifacts, dist, launchChromium, published, serve } from './harness.js';
import { DESIGN } from './figure.js';
import { Shot, decodePng, near } from './shot.js';

const MESSAGE = 'この教材を表示できませんでした。';
const SURFACE = DESIGN.surfaceColor;
const WINDOW = DESIGN.windowColor;

let server, broken, browser, spoilt;
before(async () => {
  server = await serve();
  // A script that arrives cut short, and one from another build whose names do not match.
  spoilt = mkdtempSync(path.join(tmpdir(), 'velmora-spoilt-'));
  const painter = readFileSync(path.join(dist, published('painter.js')), 'utf8');
  writeFileSync(path.join(spoilt, 'cut-short.js'), painter.slice(0, 1500));
  assert.match(painter, /export class Figure /);
  writeFileSync(path.join(spoilt, 'other-build.js'), painter.replace('export class Figure ', 'export class Scene '));
  // The page's module served, its .wasm missing; and a .wasm that is not one.
  const instead = (name, file) => ({ [`/${published(name)}`]: file });
  broken = {
    missing: await serve(dist, instead('velmora.wasm', path.join(dist, 'no-such-file.wasm'))),
    garbled: await serve(dist, instead('velmora.wasm', path.join(dist, 'index.html'))),
    noFont: await serve(dist, instead('velmora-gothic.woff2', path.join(dist, 'no-such-font.woff2'))),
    noModule: await serve(dist, instead('velmora.js', path.join(dist, 'no-such-module.js'))),
    noScript: await serve(dist, instead('model.js', path.join(dist, 'no-such-script.js'))),
    cutShort: await serve(dist, instead('painter.js', path.join(spoilt, 'cut-short.js'))),
    otherBuild: await serve(dist, instead('painter.js', path.join(spoilt, 'other-build.js'))),
    // A policy that lets the page's own scripts run but refuses to compile WebAssembly.
    noWasmEval: await serve(dist, {}, { 'Content-Security-Policy': "default-src 'self'; script-src 'self'" }),
  };
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
  for (const s of Object.values(broken ?? {})) await s.close();
  if (spoilt) rmSync(spoilt, { recursive: true, force: true });
});

const CASES = [
  { name: 'no WebAssembly in the browser', url: () => server.url,
    prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }) },
  { name: 'the .wasm file is missing', url: () => broken.missing.url },
  { name: 'the .wasm file does not arrive', url: () => server.url,
    prepare: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('.wasm') ? r.abort('connectionreset') : r.continue()));
    } },
  { name: 'the .wasm file is no module', url: () => broken.garbled.url },
  { name: 'the font is missing', url: () => broken.noFont.url },
  { name: 'the module that loads the .wasm is missing', url: () => broken.noModule.url },
  { name: 'a script of the page is missing', url: () => broken.noScript.url },
  { name: 'a script of the page arrives cut short', url: () => broken.cutShort.url },
  { name: 'a script of the page is from another build', url: () => broken.otherBuild.url },
  { name: "the server's policy refuses WebAssembly", url: () => broken.noWasmEval.url, advice: 'failure-wasm' },
];

for (const [index, c] of CASES.entries()) {
  test(`${c.name}: the page shows the message, not the lesson`, { timeout: 30000 }, async () => {
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1014, height: 700 });
      await c.prepare?.(page);
      await page.goto(c.url());
      await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 10000 });
      // Give a late start every chance to paint over the message.
      await page.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(resolve), 300)));
      const shown = await page.evaluate(() => {
        const failure = document.getElementById('failure');
        const r = failure.getBoundingClientRect();
        const visible = (el) => el.checkVisibility();
        return { text: failure.innerText, failure: visible(failure), stage: visible(document.getElementById('stage')),
          ended: visible(document.getElementById('ended')), canvases: document.querySelectorAll('canvas').length,
          box: [r.left, r.top, r.width, r.height], ready: document.documentElement.dataset.ready ?? null };
      });
      assert.ok(shown.text.includes(MESSAGE), `the message, not: ${shown.text}`);
      // One piece of advice: the one that fits.
      const advice = await page.evaluate(() => [...document.querySelectorAll('#failure p[id]')]
        .filter((p) => p.checkVisibility()).map((p) => p.id));
      assert.deepEqual(advice, [c.advice ?? 'failure-advice']);
      assert.deepEqual([shown.failure, shown.stage, shown.ended, shown.canvases, shown.ready], [true, false, false, 0, null]);
      assert.deepEqual(shown.box, [0, 0, 1014, 700], 'the message fills the page');
      const file = await page.screenshot({ type: 'png' });
      mkdirSync(path.join(artifacts, 'failure'), { recursive: true });
      writeFileSync(path.join(artifacts, 'failure', `${index + 1}.png`), file);
      const shot = new Shot(decodePng(file));
      let dark = 0, surface = 0;
      shot.each([0, 0, shot.width, shot.height], (x, y, colour) => {
        if (near(colour, [0, 0, 0], 100)) ++dark;
        else if (near(colour, SURFACE, 8) || near(colour, WINDOW, 8)) ++surface;
      });
      assert.ok(dark > 500, `the message's text shows (${dark} dark pixels)`);
      assert.equal(surface, 0, 'nothing of the lesson, not even its colours, shows');
    } finally {
      await page.close();
    }
  });
}

// A teacher opens index.html straight from a USB stick: the browser loads no module from a file,
// and the page says that the folder has to be served, not to reload or to try another browser.
test('opened from a folder: the message says to serve the folder', { timeout: 30000 }, async () => {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1014, height: 700 });
    await page.goto(new URL(`file://${path.join(dist, 'index.html')}`).href);
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 10000 });
    const shown = await page.evaluate(() => Object.fromEntries(['failure-advice', 'failure-file']
      .map((id) => [id, document.getElementById(id).checkVisibility()])));
    assert.deepEqual(shown, { 'failure-advice': false, 'failure-file': true });
    const text = await page.evaluate(() => document.getElementById('failure').innerText);
    assert.ok(text.includes(MESSAGE) && text.includes('http.server'), `the folder's advice, not: ${text}`);
  } finally {
    await page.close();
  }
});

// On a network that stalls, the page says it is loading after a moment and gives up after half a
// minute; the lesson still starts if its file arrives after all.
test('a start that stalls: a word that it is loading, then the message, then the lesson when the file comes', { timeout: 60000 }, async () => {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1014, height: 700 });
    await page.setRequestInterception(true);
    let held = null;
    page.on('request', (r) => {
      if (r.url().endsWith('.wasm') && !held) held = r;
      else r.continue();
    });
    const started = Date.now();
    await page.goto(server.url);
    const state = () => page.evaluate(() => ({
      loading: document.getElementById('loading').checkVisibility({ checkVisibilityCSS: true }),
      failure: !document.getElementById('failure').hidden,
      ready: document.documentElement.dataset.ready ?? null,
    }));
    assert.deepEqual(await state(), { loading: false, failure: false, ready: null }, 'nothing shows at first');
    await page.waitForFunction(() => document.getElementById('loading').checkVisibility({ checkVisibilityCSS: true }), { timeout: 5000 });
    assert.ok(Date.now() - started >= 1900, 'the word comes after a moment');
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 40000 });
    assert.deepEqual(await state(), { loading: false, failure: true, ready: null });
    assert.ok(Date.now() - started >= 29000, 'the message comes after half a minute');
    assert.ok(held, 'the .wasm was asked for');
    await held.continue();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 });
    assert.deepEqual(await state(), { loading: false, failure: false, ready: 'true' });
    assert.equal(await page.evaluate(() => document.getElementById('stage').hidden), false, 'the lesson shows');
  } finally {
    await page.close();
  }
});
