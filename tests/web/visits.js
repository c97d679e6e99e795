// Visits of a site in a tab, as a pupil's browser makes them, and what a test asks of each: which
// build the tab shows, the caches it keeps, a short lesson checked by its pixels, the network gone.
import assert from 'node:assert/strict';
import path from 'node:path';
import { artifacts } from './harness.js';
import { Lesson } from './session.js';
import * as F from './figure.js';
import { colourAt } from './shot.js';

// Which build the page in the tab is: its index.html's mark, its main.js's mark, the caches it keeps.
export const buildOf = (page) => page.evaluate(async () => ({
  page: document.documentElement.dataset.build ?? null,
  script: document.documentElement.dataset.script ?? null,
  caches: (await caches.keys()).filter((name) => name.startsWith('velmora-')).sort(),
  controlled: navigator.serviceWorker.controller !== null,
}));

// Waits for a tab to show the build whole, started: it may reload itself on the way.
export async function settledOn(page, name, timeout = 20000) {
  await page.waitForFunction((n) => document.documentElement.dataset.build === n &&
    document.documentElement.dataset.script === n && document.documentElement.dataset.ready === 'true' &&
    navigator.serviceWorker.controller !== null, { timeout }, name);
  return buildOf(page);
}

// A visit: a new tab at the site's address.
export async function visit(browser, site) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
  await page.goto(site.url);
  return page;
}

export async function lesson(page, folder) {
  const l = new Lesson(page, 1, path.join(artifacts, 'offline', folder));
  await l.init();
  return l;
}

// DE shown and dragged, and a memo stroke, checked by their pixels.
export async function shortLesson(l) {
  const [d, e] = F.deAfter(-60);
  await l.clickControl('ＤＥ');
  await l.drag([[400, 420], [400, 390], [400, 360]]);
  await l.clickControl('メモ');
  await l.drag([[40, 60], [170, 60], [300, 60]]);
  await l.expect('lesson', [...F.deProbes(d, e), ...F.noDeProbes(...F.deAfter(0)), ...F.line('ink', [40, 60], [300, 60], F.RED),
    colourAt('surface', 60, 90, F.BACKGROUND, 0, 0)]);
  assert.deepEqual((await l.element('Line2(1)')).y1, 352);
}

// Takes the network away: the server refuses every request from now on, and the browser, where it
// has the switch, goes offline. Its check: the server has answered nothing since. A page that its
// worker served asks for the worker's script: WebKit's request reaches the server and is refused
// (Chromium's and Firefox's do now and then, as the switch does not always hold the worker's own).
export async function networkGone(browser, page, site, folder = site.prefix) {
  site.down = true;
  const [served, refused] = [site.served.length, site.refused.length];
  if (browser.features.offline) await page.setOfflineMode(true);
  return {
    check() {
      assert.deepEqual(site.served.slice(served), [], 'the server answered while the network was gone');
      const asked = site.refused.slice(refused);
      if (!browser.features.offline) {
        assert.ok(asked.includes(`${folder}sw.js`), `the server refused no request of the worker's script, only: ${asked.join(', ')}`);
      }
    },
  };
}
