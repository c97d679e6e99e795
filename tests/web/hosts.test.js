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

let site;
const browsers = {};
before(async () => {
  site = await Site.open(dist, {
    prefix: '/lesson/',
    folders: { '/sandboxed/': dist },
    pages: { '/frame-folder.html': framing('/lesson/'), '/frame-single.html': framing('/lesson/soujitohi.html') },
    headers: (pathname) => ({
      'Access-Control-Allow-Origin': '*',
      ...(pathname.startsWith('/sandboxed/') ? { 'Content-Security-Policy': 'sandbox allow-scripts' } : {}),
    }),
  });
});
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
  await site?.close();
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
