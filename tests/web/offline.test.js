// After one visit the lesson starts and runs with the network gone; a new build on the server is
// taken on the next visit, whole, and never in the middle of a lesson. In each engine: Chromium and
// Firefox switched offline, WebKit, which has no such switch, with its server gone. In all three
// the server refuses every request while the network is gone, so nothing can come from it.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { artifacts, dist } from './harness.js';
import { enginesToRun, launch } from './engines.js';
import { Lesson } from './session.js';
import * as F from './figure.js';
import { colourAt } from './shot.js';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain',
  '.md': 'text/markdown; charset=utf-8',
};

// A copy of the page on a server of its own, as a school's server holds it: each build deployed
// there marks its index.html and its main.js with its name, and names its service worker's cache
// after it, as a new build's hash would.
class Site {
  static async open() {
    const site = new Site(mkdtempSync(path.join(tmpdir(), 'velmora-site-')));
    cpSync(dist, site.folder, { recursive: true });
    site.original = Object.fromEntries(['index.html', 'main.js', 'sw.js', 'build.txt']
      .map((name) => [name, readFileSync(path.join(site.folder, name), 'utf8')]));
    site.deploy('A');
    await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
    site.url = `http://127.0.0.1:${site.server.address().port}/`;
    return site;
  }

  constructor(folder) {
    Object.assign(this, { folder, down: false, refused: 0, served: [] });
    this.server = createServer((request, response) => {
      // The network gone: the connection drops before any answer.
      if (this.down) {
        ++this.refused;
        request.socket.destroy();
        return;
      }
      const name = new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\/$/, '/index.html');
      const file = path.join(this.folder, path.normalize(decodeURIComponent(name)).replace(/^(\.\.[/\\])+/, ''));
      try {
        const body = readFileSync(file);
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
        response.end(body);
        this.served.push(name);
      } catch {
        response.writeHead(404);
        response.end();
      }
    });
  }

  // A new build on the server: every file it changes at once.
  deploy(name) {
    const { original } = this;
    const hash = original['build.txt'].trim();
    const files = {
      'index.html': original['index.html'].replace('<html lang="ja">', `<html lang="ja" data-build="${name}">`),
      'main.js': `${original['main.js']}\ndocument.documentElement.dataset.script = '${name}';\n`,
      'sw.js': original['sw.js'].replace(`const BUILD = '${hash}';`, `const BUILD = '${hash}-${name}';`),
      'build.txt': `${hash}-${name}\n`,
    };
    assert.notEqual(files['index.html'], original['index.html'], 'index.html has its root element as expected');
    assert.notEqual(files['sw.js'], original['sw.js'], "the service worker names its build as expected");
    for (const [file, text] of Object.entries(files)) writeFileSync(path.join(this.folder, file), text);
    this.build = `${hash}-${name}`;
  }

  async close() {
    this.server.closeAllConnections?.();
    await new Promise((resolve) => this.server.close(resolve));
    rmSync(this.folder, { recursive: true, force: true });
  }
}

// Which build the page in the tab is: its index.html's mark, its main.js's mark, the caches it keeps.
const buildOf = (page) => page.evaluate(async () => ({
  page: document.documentElement.dataset.build ?? null,
  script: document.documentElement.dataset.script ?? null,
  caches: (await caches.keys()).filter((name) => name.startsWith('velmora-')).sort(),
  controlled: navigator.serviceWorker.controller !== null,
}));

// Waits for a tab to show the build whole, started: it may reload itself on the way.
async function settledOn(page, name, timeout = 20000) {
  await page.waitForFunction((n) => document.documentElement.dataset.build === n &&
    document.documentElement.dataset.script === n && document.documentElement.dataset.ready === 'true' &&
    navigator.serviceWorker.controller !== null, { timeout }, name);
  return buildOf(page);
}

// A visit: a new tab at the site's address.
async function visit(browser, site) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
  await page.goto(site.url);
  return page;
}

async function lesson(page, folder) {
  const l = new Lesson(page, 1, path.join(artifacts, 'offline', folder));
  await l.init();
  return l;
}

// DE shown and dragged, and a memo stroke, checked by their pixels.
async function shortLesson(l) {
  const [d, e] = F.deAfter(-60);
  await l.clickControl('ＤＥ');
  await l.drag([[400, 420], [400, 390], [400, 360]]);
  await l.clickControl('メモ');
  await l.drag([[40, 60], [170, 60], [300, 60]]);
  await l.expect('lesson', [...F.deProbes(d, e), ...F.noDeProbes(...F.deAfter(0)), ...F.line('ink', [40, 60], [300, 60], F.RED),
    colourAt('surface', 60, 90, F.BACKGROUND, 0, 0)]);
  assert.deepEqual((await l.element('Line2(1)')).y1, 352);
}

const browsers = {};
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
});

// A test's own site, visited once in the engine and settled on its first build; the page and the
// site are closed whatever happens.
async function afterAVisit(engine, body) {
  const browser = browsers[engine] ??= await launch(engine);
  const site = await Site.open();
  let page;
  try {
    page = await visit(browser, site);
    await settledOn(page, 'A');
    await body(page, site);
  } finally {
    await page?.close();
    await site.close();
  }
}

for (const engine of enginesToRun()) {
  test(`${engine}: after one visit the lesson starts and runs with the network gone`, { timeout: 60000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    const site = await Site.open();
    let page;
    try {
      page = await visit(browser, site);
      const first = await settledOn(page, 'A');
      assert.deepEqual(first.caches, [`velmora-${site.build}`]);
      // Every file of the build is kept, each as the server had it.
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('velmora-')));
        return Promise.all((await cache.keys()).map(async (r) => [new URL(r.url).pathname, (await (await cache.match(r)).arrayBuffer()).byteLength]));
      });
      const listed = JSON.parse(readFileSync(path.join(site.folder, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]);
      assert.deepEqual(kept.map(([name]) => name.slice(1)).sort(), [...listed].sort(), 'the cache holds the build\'s files');
      for (const [name, size] of kept) assert.equal(size, readFileSync(path.join(site.folder, name)).length, `${name} kept whole`);

      site.down = true;
      if (browser.features.offline) await page.setOfflineMode(true);
      const before = site.refused;
      await page.reload();
      const offline = await settledOn(page, 'A');
      assert.ok(offline.controlled, 'the page came from its own copy');
      if (browser.features.offline) assert.equal(await page.evaluate(() => navigator.onLine), false);
      const l = await lesson(page, `${engine}-no-network`);
      await shortLesson(l);
      assert.deepEqual(l.errors, [], 'errors in the page');
      // Whatever the browser asked of the server meanwhile, it got nothing.
      assert.ok(site.refused >= before);
    } finally {
      if (browser.features.offline) await page?.setOfflineMode(false);
      await page?.close();
      await site.close();
    }
  });

  test(`${engine}: a new build is taken whole on the next visit, never during a lesson`, { timeout: 60000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    const site = await Site.open();
    let page;
    try {
      page = await visit(browser, site);
      assert.deepEqual((await settledOn(page, 'A')).caches, [`velmora-${site.build}`]);
      await page.close();
      page = null;

      // The next visit after a deployment shows the new build, with nothing of the old one: the
      // old build's worker serves the visit, the new one takes over before any lesson begins.
      site.deploy('B');
      page = await visit(browser, site);
      const b = await settledOn(page, 'B');
      assert.deepEqual(b.caches, [`velmora-${site.build}`], 'the old build\'s copy is gone');

      // A lesson begun: a deployment meanwhile neither reloads the page nor mixes files into it.
      const l = await lesson(page, `${engine}-update`);
      await l.clickControl('ＤＥ');
      await page.evaluate(() => {
        window.sameTab = true;
        navigator.serviceWorker.addEventListener('controllerchange', () => { window.takenOver = true; });
      });
      site.deploy('C');
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      // The new build's worker installs and waits; or it takes the page over, or the page goes,
      // which it must not.
      await page.waitForFunction(async () => window.sameTab !== true || window.takenOver ||
        (await navigator.serviceWorker.getRegistration()).waiting !== null, { timeout: 20000 });
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual(await page.evaluate(() => [window.sameTab, window.takenOver ?? false]), [true, false],
        'the new build reloaded or took over the page during the lesson');
      const during = await buildOf(page);
      assert.deepEqual([during.page, during.script], ['B', 'B']);
      await l.expect('lesson-kept', F.deProbes(...F.deAfter(0)));
      // The page's files still come from its own build.
      assert.equal(await page.evaluate(() => fetch('main.js').then((r) => r.text()).then((t) => t.trim().split('\n').at(-1))),
        "document.documentElement.dataset.script = 'B';");
      await page.close();
      page = null;

      page = await visit(browser, site);
      const c = await settledOn(page, 'C');
      assert.deepEqual(c.caches, [`velmora-${site.build}`]);
    } finally {
      await page?.close();
      await site.close();
    }
  });

  test(`${engine}: a change of controller that the page did not ask for does not reload it`, { timeout: 60000 }, async () => {
    await afterAVisit(engine, async (page) => {
      await page.reload();
      assert.ok((await settledOn(page, 'A')).controlled, 'served by its worker');
      // As a worker's claim can announce itself while the page starts: the same worker, no new build.
      await page.evaluate(() => {
        window.sameTab = true;
        navigator.serviceWorker.dispatchEvent(new Event('controllerchange'));
    });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.evaluate(() => window.sameTab ?? false), true, 'the page reloaded');
    });
  });

  test(`${engine}: a damaged offline copy says so, and the reload that the message advises mends it`, { timeout: 60000 }, async () => {
    await afterAVisit(engine, async (page, site) => {
      // One file of the copy cut short, as a disk or a browser may leave it.
      await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((name) => name.startsWith('velmora-')));
        const text = await (await cache.match('painter.js')).text();
        await cache.put('painter.js', new Response(text.slice(0, 1500), { headers: { 'Content-Type': 'text/javascript' } }));
    });
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.ready ?? null), null);
    // The copy is let go once the message shows; the next visit comes from the server whole.
    await page.waitForFunction(async () => (await caches.keys()).length === 0 &&
      (await navigator.serviceWorker.getRegistrations()).length === 0, { timeout: 20000 });
    await page.reload();
    const mended = await settledOn(page, 'A');
    assert.deepEqual(mended.caches, [`velmora-${site.build}`], 'a whole copy is kept again');
    const l = await lesson(page, `${engine}-mended`);
    await shortLesson(l);
    assert.deepEqual(l.errors, [], 'errors in the page');
    });
  });
}
