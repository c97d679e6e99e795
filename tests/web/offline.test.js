// After one visit the lesson starts and runs with the network gone; a new build on the server is
// taken on the next visit, whole, and never in the middle of a lesson. In each engine: Chromium and
// Firefox switched offline, WebKit, which has no such switch, with its server gone. In all three
// the server refuses every request while the network is gone, so nothing can come from it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Site, build, cacheOf, copy, copyOrder, removeBuilds } from './site.js';
import { enginesToRun, launch } from './engines.js';
import * as F from './figure.js';
import { buildOf, lesson, networkGone, settledOn, shortLesson, visit } from './visits.js';

// A server's caching headers: none but the test server's no-cache, and a year on every file,
// index.html and the worker's script included.
const CACHING = [['', {}], [', every file cached for a year', { 'Cache-Control': 'max-age=31536000' }]];

const browsers = {};
const builds = {};
before(() => {
  for (const name of ['A', 'B', 'C']) builds[name] = build(name);
});
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
  removeBuilds();
});

// A test's own site, visited once in the engine and settled on its first build; the page and the
// site are closed whatever happens.
async function afterAVisit(engine, body, siteOptions = {}) {
  const browser = browsers[engine] ??= await launch(engine);
  const site = await Site.open(builds.A, siteOptions);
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
    const site = await Site.open(builds.A);
    let page;
    try {
      page = await visit(browser, site);
      const first = await settledOn(page, 'A');
      assert.deepEqual(first.caches, [cacheOf(builds.A, site.url)]);
      // Every file of the build is kept, each as the server had it.
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('velmora-')));
        return Promise.all((await cache.keys()).map(async (r) => [new URL(r.url).pathname, (await (await cache.match(r)).arrayBuffer()).byteLength]));
      });
      const listed = JSON.parse(readFileSync(path.join(site.folder, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1])
        .map((f) => f.name);
      assert.deepEqual(kept.map(([name]) => name.slice(1)).sort(), [...listed].sort(), 'the cache holds the build\'s files');
      for (const [name, size] of kept) assert.equal(size, readFileSync(path.join(site.folder, name)).length, `${name} kept whole`);

      const gone = await networkGone(browser, page, site);
      await page.reload();
      const offline = await settledOn(page, 'A');
      assert.ok(offline.controlled, 'the page came from its own copy');
      if (browser.features.offline) assert.equal(await page.evaluate(() => navigator.onLine), false);
      const l = await lesson(page, `${engine}-no-network`);
      await shortLesson(l);
      assert.deepEqual(l.errors, [], 'errors in the page');
      gone.check();
    } finally {
      if (browser.features.offline) await page?.setOfflineMode(false);
      await page?.close();
      await site.close();
    }
  });

  // The page asks for each of its files once: index.html's preloads are the very requests that its
  // scripts make next, which WebKit takes only where their headers are alike.
  test(`${engine}: a first visit asks for each file once`, { timeout: 60000 }, async () => {
    const browser = browsers[engine] ??= await launch(engine);
    // The worker's script refused, so that nothing but the page asks for a file.
    const site = await Site.open(builds.A, { pages: { '/sw.js': '' } });
    let page;
    try {
      page = await visit(browser, site);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      assert.ok(['.wasm', '.woff2'].every((end) => site.served.some((name) => name.endsWith(end))), `served: ${site.served}`);
      // (The icon is the browser's to ask for, for the tab and for the manifest, after the load.)
      const files = site.served.filter((name) => !name.startsWith('icons/'));
      assert.deepEqual(files.filter((name, i) => files.indexOf(name) !== i), [], 'files asked for twice');
    } finally {
      await page?.close();
      await site.close();
    }
  });

  // Under any caching headers: a year on every file too, index.html and the worker's script included.
  for (const [caching, headers] of CACHING) {
    test(`${engine}: a new build is taken whole on the next visit, never during a lesson${caching}`, { timeout: 60000 }, async () => {
      const browser = browsers[engine] ??= await launch(engine);
      const site = await Site.open(builds.A, { headers });
      let page;
      try {
        page = await visit(browser, site);
        assert.deepEqual((await settledOn(page, 'A')).caches, [cacheOf(builds.A, site.url)]);
        await page.close();
        page = null;

        // The next visit after a deployment shows the new build, with nothing of the old one: the
        // old build's worker serves the visit, the new one takes over before any lesson begins.
        copy(builds.B, site.folder);
        page = await visit(browser, site);
        const b = await settledOn(page, 'B');
        assert.deepEqual(b.caches, [cacheOf(builds.B, site.url)], 'the old build\'s copy is gone');

        // A lesson begun: a deployment meanwhile neither reloads the page nor mixes files into it.
        const l = await lesson(page, `${engine}-update`);
        await l.clickControl('ＤＥ');
        await page.evaluate(() => {
          window.sameTab = true;
          navigator.serviceWorker.addEventListener('controllerchange', () => { window.takenOver = true; });
        });
        copy(builds.C, site.folder);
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
        assert.equal(await page.evaluate(() => fetch(document.querySelector('script[type=module]').src)
          .then((r) => r.text()).then((t) => t.trim().split('\n').at(-1))), "document.documentElement.dataset.script = 'B';");
        await page.close();
        page = null;

        page = await visit(browser, site);
        const c = await settledOn(page, 'C');
        assert.deepEqual(c.caches, [cacheOf(builds.C, site.url)]);
      } finally {
        await page?.close();
        await site.close();
      }
    });
  }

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
        const painter = (await cache.keys()).map((r) => r.url).find((url) => /\/painter\.\w+\.js$/.test(url));
        const text = await (await cache.match(painter)).text();
        await cache.put(painter, new Response(text.slice(0, 1500), { headers: { 'Content-Type': 'text/javascript' } }));
    });
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.ready ?? null), null);
    // The copy is let go once the message shows; the next visit comes from the server whole.
    await page.waitForFunction(async () => (await caches.keys()).length === 0 &&
      (await navigator.serviceWorker.getRegistrations()).length === 0, { timeout: 20000 });
    await page.reload();
    const mended = await settledOn(page, 'A');
    assert.deepEqual(mended.caches, [cacheOf(builds.A, site.url)], 'a whole copy is kept again');
    const l = await lesson(page, `${engine}-mended`);
    await shortLesson(l);
    assert.deepEqual(l.errors, [], 'errors in the page');
    });
  });

  // A teacher copies a new build onto the server while a pupil's tab is open, file by file in the
  // README's order; or the copy stops halfway, or leaves out a file. The tab, and every visit,
  // shows one build whole: the old one until the new one is all there, then the new one.
  for (const [caching, headers] of CACHING) {
    test(`${engine}: a build copied while a tab is open is taken only once it is all there${caching}`, { timeout: 90000 }, async () => {
      await afterAVisit(engine, async (page, site) => {
        const update = () => page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update().catch(() => {});
          // An install that fails leaves nothing installing or waiting.
          for (let i = 0; i < 100 && registration.installing; ++i) await new Promise((r) => setTimeout(r, 50));
        }).catch((error) => {
          // A new build taken over reloads the tab meanwhile (WebKit's driver says so in words of its own).
          if (!/context was destroyed|before the unload event/.test(error.message)) throw error;
        });
        const whole = async (tab, name) => {
          const shown = await buildOf(tab);
          assert.deepEqual([shown.page, shown.script], [name, name], 'one build, whole');
          const l = await lesson(tab, `${engine}-copied-${name}`);
          await l.expect('figure', F.noDeProbes(...F.deAfter(0)));
        };

        // The files that are new in B: its main.js and what names it, which a copy may miss.
        const order = copyOrder(builds.B);
        const script = order.find((f) => /^main\.\w+\.js$/.test(f));
        assert.ok(!existsSync(path.join(site.folder, script)), 'B has a main.js of its own');
        // Half of the files, then everything but the new script: the running build stays.
        const some = order.filter((f) => f !== script);
        for (const files of [some.slice(0, some.length >> 1), some]) {
          copy(builds.B, site.folder, files);
          await update();
          await whole(page, 'A');
          const next = await visit(page.browser(), site);
          try {
            await settledOn(next, 'A');
            await whole(next, 'A');
          } finally {
            await next.close();
          }
        }
        // The copy finished: the open tab, whose lesson has not begun, takes the new build.
        copy(builds.B, site.folder, [script]);
        await update();
        assert.deepEqual((await settledOn(page, 'B')).caches, [cacheOf(builds.B, site.url)]);
        await whole(page, 'B');
      }, { headers });
    });
  }

  // A copy of a new build that leaves one of its files with wrong bytes under the file's name (a
  // copy cut short, a disk's fault): the worker checks each file against the build's list of
  // SHA-256s and takes none of that build. A visit comes between the copy of sw.js and that of
  // index.html, and one after; then, with the network gone, the old build still runs, whole.
  test(`${engine}: a file of a new build with wrong bytes on the server is refused, and the old build runs offline`, { timeout: 60000 }, async () => {
    await afterAVisit(engine, async (page, site) => {
      const order = copyOrder(builds.B);
      const script = order.find((f) => /^main\.\w+\.js$/.test(f));
      copy(builds.B, site.folder, order.filter((f) => f !== 'index.html'));
      const wrong = readFileSync(path.join(site.folder, script), 'utf8').replace("dataset.script = 'B'", "dataset.script = 'X'");
      writeFileSync(path.join(site.folder, script), wrong);
      // Each visit in the tab that the first one left, whose browser keeps the worker and its
      // copy (a new tab of WebKit's driver is a browser of its own).
      for (const files of [[], ['index.html']]) {
        copy(builds.B, site.folder, files);
        await page.reload();
        await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update().catch(() => {});
          for (let i = 0; i < 100 && registration.installing; ++i) await new Promise((r) => setTimeout(r, 50));
        });
        const shown = await settledOn(page, 'A');
        assert.deepEqual(shown.caches, [cacheOf(builds.A, site.url)], `the caches after a visit with ${files.join(', ') || 'sw.js'} copied`);
      }
      const gone = await networkGone(page.browser(), page, site);
      await page.reload();
      const offline = await settledOn(page, 'A');
      assert.ok(offline.controlled, 'the page came from its own copy');
      // The worker asks for its script again, as a later visit would. A reload may not ask so soon
      // after the update above (WebKit now and then did not), and the lesson must run on after
      // that ask has failed.
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
      const l = await lesson(page, `${engine}-wrong-bytes`);
      await shortLesson(l);
      assert.deepEqual(l.errors, [], 'errors in the page');
      gone.check();
      if (page.browser().features.offline) await page.setOfflineMode(false);
    });
  });

  // A tab that cannot start (here a browser without WebAssembly) must not take away the copy that
  // another tab of the same site runs from, nor that tab's next start with the network gone.
  test(`${engine}: a tab that fails to start keeps the offline copy for the others`, { timeout: 60000 }, async () => {
    if (engine === 'webkit') return;  // a page of its own without WebAssembly needs puppeteer
    await afterAVisit(engine, async (page, site) => {
      const other = await page.browser().newPage();
      try {
        await other.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await other.goto(site.url);
        await other.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 20000 });
        await new Promise((resolve) => setTimeout(resolve, 1000));
      } finally {
        await other.close();
      }
      assert.deepEqual((await buildOf(page)).caches, [cacheOf(builds.A, site.url)], 'the copy is kept');
      const gone = await networkGone(page.browser(), page, site);
      await page.reload();
      await settledOn(page, 'A');
      await shortLesson(await lesson(page, `${engine}-kept`));
      gone.check();
      await page.setOfflineMode(false);
    });
  });
}
