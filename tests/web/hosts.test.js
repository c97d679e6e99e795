// The lesson in the hosts of a learning platform, which shows an uploaded page in an opaque
// origin: in a frame sandboxed with allow-scripts alone, or served with a policy of `sandbox
// allow-scripts`. There the page may use no worker and no storage, and may not even ask for them:
// the lesson runs all the same, the single file and the served folder alike. A platform that
// serves a folder so lets its scripts be fetched from the opaque origin (CORS), as any module needs.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { dist } from './harness.js';
import { Site } from './site.js';
import { enginesToRun, launch } from './engines.js';
import { Lesson } from './session.js';
import { artifacts } from './harness.js';
import path from 'node:path';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { pathToFileURL } from 'node:url';
import * as F from './figure.js';
import { violations } from './axe.js';

// The platform's page around the lesson: the frame fills it, so that the lesson's places on the
// screen are its places in the frame.
const framing = (src) => `<!doctype html><html lang="en"><title>Course</title>
<style>html, body { margin: 0; height: 100%; } iframe { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; }</style>
<iframe sandbox="allow-scripts" src="${src}" title="Lesson"></iframe>`;

const TITLE = '相似と比';
const NO_COPY = '（この端末にはオフライン用に保存されていません）';

const HOSTS = [
  ['in a frame sandboxed with allow-scripts', 'folder', '/frame-folder.html'],
  ['in a frame sandboxed with allow-scripts', 'single file', '/frame-single.html'],
  ['served with a policy of sandbox allow-scripts', 'folder', '/sandboxed/'],
  ['served with a policy of sandbox allow-scripts', 'single file', '/sandboxed/soujitohi.html'],
];

// The policies of the site's folders, by their names.
const POLICIES = {
  sandboxed: { 'Content-Security-Policy': 'sandbox allow-scripts' },
  strict: { 'Content-Security-Policy': "default-src 'none'" },
  'no-wasm': { 'Content-Security-Policy': "default-src 'self'; script-src 'self'" },
};

let site, alone;
const browsers = {};
before(async () => {
  site = await Site.open(dist, {
    prefix: '/lesson/',
    folders: { '/sandboxed/': dist, '/strict/': dist, '/no-wasm/': dist },
    pages: { '/frame-folder.html': framing('/lesson/'), '/frame-single.html': framing('/lesson/soujitohi.html') },
    headers: (pathname) => ({
      'Access-Control-Allow-Origin': '*',
      ...POLICIES[pathname.split('/')[1]],
    }),
  });
});
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
  await site?.close();
  if (alone) rmSync(alone, { recursive: true, force: true });
});

// The page whose evaluations run in the lesson's document: the frame's, where there is one.
async function lessonDocument(page) {
  if (page.browser().engine === 'webkit') {
    if (await page.evaluate(() => document.querySelector('iframe') !== null)) await page.driver.switchTo().frame(0);
    return page;
  }
  const inner = () => page.mainFrame().childFrames()[0] ?? page.mainFrame();
  return new Proxy(page, {
    get(target, property) {
      if (property === 'evaluate' || property === 'waitForFunction') return (...args) => inner()[property](...args);
      const value = Reflect.get(target, property);
      return typeof value === 'function' ? value.bind(target) : value;
    },
  });
}

for (const engine of enginesToRun()) {
  for (const [host, edition, address] of HOSTS) {
    test(`${engine}: the ${edition} ${host} runs the lesson`, { timeout: 60000 }, async () => {
      const browser = browsers[engine] ??= await launch(engine);
      const page = await browser.newPage();
      try {
        await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
        await page.goto(`${site.origin}${address}`);
        const lesson = await lessonDocument(page);
        await lesson.waitForFunction(() => document.readyState === 'complete' && (document.documentElement.dataset.ready === 'true' ||
          document.documentElement.dataset.failed !== undefined), { timeout: 20000 });
        const state = await lesson.evaluate(() => ({ origin: window.origin, failed: document.documentElement.dataset.failed ?? null }));
        assert.deepEqual(state, { origin: 'null', failed: null }, 'the lesson starts in an opaque origin');
        const l = new Lesson(lesson, 1, path.join(artifacts, 'hosts', `${engine}-${address.replace(/\W+/g, '-')}`));
        await l.init();
        await l.clickControl('ＤＥ');
        await l.expect('de', F.deProbes(...F.deAfter(0)));
        // Nothing failed meanwhile, and the page that shows is one that axe-core finds sound. The
        // served folder keeps no offline copy here, and its title says so; the single file is one.
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.equal(await lesson.evaluate(() => document.documentElement.dataset.failed ?? null), null);
        assert.equal(await lesson.evaluate(() => document.title), edition === 'folder' ? `${TITLE}${NO_COPY}` : TITLE);
        assert.deepEqual(await violations(lesson), []);
      } finally {
        await page.close();
      }
    });
  }
}

// What a page shows as text, and whether the lesson started.
const shown = (page) => page.evaluate(() => ({ text: document.body.innerText.trim(), ready: document.documentElement.dataset.ready ?? null }));

for (const engine of enginesToRun()) {
  // The single file where a platform refuses every script and style: its plain HTML says why it
  // cannot run and what to do, and nothing else.
  test(`${engine}: the single file under default-src 'none' says that the site refuses its scripts`, { timeout: 30000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
      await page.goto(`${site.origin}/strict/soujitohi.html`);
      // Past the moment after which a running start would say that it is loading.
      await new Promise((resolve) => setTimeout(resolve, 2500));
      const { text, ready } = await shown(page);
      assert.equal(ready, null);
      if (engine === 'chromium') assert.deepEqual(await violations(page), []);
      assert.match(text, /^この教材を表示できません\s+このページを表示しているサイトが、教材のスクリプトを禁じています。\s+このファイルをダウンロードして.*ブラウザーで直接開いてください。$/);
    } finally {
      await page.close();
    }
  });

  // A policy that refuses WebAssembly: the advice for the server's administrator, in WebKit too,
  // which compiles a module there and refuses only its instance.
  test(`${engine}: the folder under a policy without 'wasm-unsafe-eval' gives the administrator's advice`, { timeout: 30000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
      await page.goto(`${site.origin}/no-wasm/`);
      await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#failure p[id]')]
        .filter((p) => !p.hidden).map((p) => p.id)), ['failure-wasm']);
    } finally {
      await page.close();
    }
  });

  // "Save page as", complete: the page as it stood, written out and opened again, is one lesson
  // whose parts are all live, and says nothing of refused scripts.
  test(`${engine}: the single file saved by the browser and opened again is one lesson`, { timeout: 60000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    alone ??= mkdtempSync(path.join(tmpdir(), 'velmora-saved-'));
    copyFileSync(path.join(dist, 'soujitohi.html'), path.join(alone, 'soujitohi.html'));
    const parts = (page) => page.evaluate(() => ({
      refused: document.getElementById('scripts-refused') !== null,
      gamen: document.querySelectorAll('#gamen').length,
      descriptions: document.querySelectorAll('#figure-description').length,
      stops: document.querySelectorAll('#gamen .stop').length,
      live: document.querySelectorAll('[aria-live]').length,
      controls: document.querySelectorAll('#stage > *').length,
      lesson: document.getElementById('lesson').children.length,
    }));
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
      await page.goto(pathToFileURL(path.join(alone, 'soujitohi.html')).href);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 20000 });
      const first = new Lesson(page, 1, path.join(artifacts, 'hosts', `${engine}-to-save`));
      await first.init();
      await first.clickControl('ＤＥ');
      await first.expect('de', F.deProbes(...F.deAfter(0)));
      const before = await parts(page);
      assert.equal(before.refused, false, 'the word of refused scripts is gone once the script runs');
      const saved = await page.evaluate(() => `<!DOCTYPE html>\n${document.documentElement.outerHTML}`);
      writeFileSync(path.join(alone, 'saved.html'), saved);

      await page.goto(pathToFileURL(path.join(alone, 'saved.html')).href);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && document.readyState === 'complete', { timeout: 20000 });
      assert.deepEqual(await parts(page), before, 'the parts of one lesson, once each');
      const again = new Lesson(page, 1, path.join(artifacts, 'hosts', `${engine}-saved`));
      await again.init();
      await again.expect('start', F.noDeProbes(...F.deAfter(0)));
      // The first Tab stop is the live figure's: its slider appears with ＤＥ.
      await again.clickControl('ＤＥ');
      await again.expect('de', F.deProbes(...F.deAfter(0)));
      if (engine === 'chromium') assert.deepEqual(await violations(page), []);
    } finally {
      await page.close();
    }
  });
}

// The page asks for nothing that the server lacks: the tab's icon is named in the page from the
// start, where a browser looks for it, and the single file holds its own.
for (const engine of enginesToRun()) {
  test(`${engine}: every file that the page asks for is there`, { timeout: 30000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    for (const address of ['/lesson/', '/lesson/soujitohi.html']) {
      const page = await browser.newPage();
      try {
        const missing = site.missing.length;
        await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
        await page.goto(`${site.origin}${address}`);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && document.readyState === 'complete', { timeout: 20000 });
        // Browsers ask for the icon once the page has loaded.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.deepEqual(site.missing.slice(missing), [], `${address}: asked for and not found`);
        const icon = await page.evaluate(() => document.querySelector('link[rel=icon]')?.href ?? null);
        assert.match(icon ?? '', address.endsWith('/') ? /\/icons\/icon-192\.[0-9a-f]{12}\.png$/ : /^data:image\/png;base64,/);
      } finally {
        await page.close();
      }
    }
  });
}
