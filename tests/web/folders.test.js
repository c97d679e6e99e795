// The offline copy on the servers that a school has: two folders of one server holding two builds,
// a filter on the way that rewrites the page, a copy that left out files the lesson does not run
// on. In each the copy is kept, and the lesson starts from it with the network gone.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { Site, build, cacheOf, removeBuilds } from './site.js';
import { enginesToRun, launch } from './engines.js';
import { buildOf, lesson, networkGone, settledOn, shortLesson } from './visits.js';

const NO_COPY = '（この端末にはオフライン用に保存されていません）';

const browsers = {};
const builds = {};
before(() => {
  for (const name of ['A', 'B']) builds[name] = build(name);
});
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
  removeBuilds();
});

async function visit(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
  await page.goto(url);
  return page;
}

// What a test's visits left in the browser, gone, so that a later test's site, which may come on
// the same port, starts afresh.
async function forget(page) {
  await page?.evaluate(async () => {
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
    for (const name of await caches.keys()) await caches.delete(name);
  }).catch(() => {});
}

// With the network gone, a reload of `page` shows `name` from its copy, and its lesson runs.
async function startsOffline(browser, page, site, name, label, folder = site.prefix) {
  assert.equal(await page.evaluate(() => document.title), '相似と比', 'the title says nothing of a copy that is kept');
  const gone = await networkGone(browser, page, site, folder);
  try {
    await page.reload();
    assert.ok((await settledOn(page, name)).controlled, 'the page came from its own copy');
    await shortLesson(await lesson(page, label));
    gone.check();
  } finally {
    site.down = false;
    if (browser.features.offline) await page.setOfflineMode(false);
  }
}

// What a school's filter or server does to index.html on the way.
const REWRITES = [
  ['a filter injects a script and a banner', (html) => html
    .replace('<head>', '<head><script>window.filtered = true;</script>')
    .replace('<body>', '<body><div class="school-banner">Filtered by the school</div>')],
  ['the server adds a trailing newline', (html) => `${html}\n`],
];

// What a copy onto the server may leave out: the icon, the manifest, or every folder (scp
// without -r).
const LEFT_OUT = [
  ['the icon', (f) => f !== 'icons/icon-192.png'],
  ['the manifest', (f) => f !== 'manifest.webmanifest'],
  ['its folders', (f) => !f.includes('/')],
];

for (const engine of enginesToRun()) {
  const browserOf = async () => (browsers[engine] ??= await launch(engine));

  test(`${engine}: two folders of one server keep each its own build offline`, { timeout: 90000 }, async () => {
    const browser = await browserOf();
    const site = await Site.open(builds.A, { prefix: '/a/', folders: { '/b/': builds.B } });
    const [a, b] = [`${site.origin}/a/`, `${site.origin}/b/`];
    let page;
    try {
      page = await visit(browser, a);
      await settledOn(page, 'A');
      await page.goto(b);
      const both = await settledOn(page, 'B');
      assert.deepEqual(both.caches, [cacheOf(builds.A, a), cacheOf(builds.B, b)].sort(), 'each folder keeps its copy');
      await startsOffline(browser, page, site, 'B', `${engine}-folder-b`, '/b/');
      await page.goto(a);
      await settledOn(page, 'A');
      await startsOffline(browser, page, site, 'A', `${engine}-folder-a`);

      // A copy that the browser lost is fetched again on the next visit.
      await page.evaluate((name) => caches.delete(name), cacheOf(builds.A, a));
      await page.reload();
      await settledOn(page, 'A');
      const files = JSON.parse(readFileSync(path.join(builds.A, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]).length;
      await page.waitForFunction(async (name, count) => (await caches.keys()).includes(name) &&
        (await (await caches.open(name)).keys()).length === count, { timeout: 20000 }, cacheOf(builds.A, a), files);
      await startsOffline(browser, page, site, 'A', `${engine}-folder-a-mended`);
      assert.deepEqual((await buildOf(page)).caches, [cacheOf(builds.A, a), cacheOf(builds.B, b)].sort());
    } finally {
      await forget(page);
      await page?.close();
      await site.close();
    }
  });

  for (const [name, rewrite] of REWRITES) {
    test(`${engine}: ${name}: the copy is kept all the same`, { timeout: 60000 }, async () => {
      const browser = await browserOf();
      const filter = (pathname, body) => (pathname.endsWith('/') || pathname.endsWith('/index.html')
        ? Buffer.from(rewrite(body.toString('utf8'))) : body);
      const site = await Site.open(builds.A, { filter });
      let page;
      try {
        page = await visit(browser, site.url);
        assert.deepEqual((await settledOn(page, 'A')).caches, [cacheOf(builds.A, site.url)]);
        await startsOffline(browser, page, site, 'A', `${engine}-rewritten`);
      } finally {
        await forget(page);
        await page?.close();
        await site.close();
      }
    });
  }

  // A filter that rewrites the scripts too: no copy can be kept, and the tab's title says so, once,
  // while the lesson runs from the server.
  test(`${engine}: a filter rewrites the scripts: the lesson runs, and its title says that no copy is kept`, { timeout: 60000 }, async () => {
    const browser = await browserOf();
    const filter = (pathname, body) => (pathname.endsWith('.js') && !pathname.endsWith('/sw.js')
      ? Buffer.concat([body, Buffer.from('\n// checked by the school\n')]) : body);
    const site = await Site.open(builds.A, { filter });
    let page;
    try {
      page = await visit(browser, site.url);
      await page.waitForFunction(() => document.title !== '相似と比', { timeout: 20000 });
      const l = await lesson(page, `${engine}-scripts-rewritten`);
      await shortLesson(l);
      assert.deepEqual(await page.evaluate(async () => [document.title, (await caches.keys()).length,
        navigator.serviceWorker.controller]), [`相似と比${NO_COPY}`, 0, null]);
    } finally {
      await forget(page);
      await page?.close();
      await site.close();
    }
  });

  for (const [name, kept] of LEFT_OUT) {
    test(`${engine}: a copy without ${name}: the copy is kept all the same`, { timeout: 60000 }, async () => {
      const browser = await browserOf();
      const site = await Site.open(builds.A);
      for (const file of ['icons/icon-192.png', 'manifest.webmanifest', 'icons', 'fonts'].filter((f) => !kept(f))) {
        rmSync(path.join(site.folder, file), { recursive: true, force: true });
      }
      let page;
      try {
        page = await visit(browser, site.url);
        assert.deepEqual((await settledOn(page, 'A')).caches, [cacheOf(builds.A, site.url)]);
        await startsOffline(browser, page, site, 'A', `${engine}-left-out`);
      } finally {
        await forget(page);
        await page?.close();
        await site.close();
      }
    });
  }
}
