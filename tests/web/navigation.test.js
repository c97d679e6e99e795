// Leaving the lesson and coming back, and the lesson inside a learning platform's frame of another
// site: the mouse's back and forward buttons leave nothing on gamen, a drag or a memo stroke ends
// when the page is left, and a release outside the frame ends the drag by the next move inside.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import path from 'node:path';
import { artifacts } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson } from './session.js';
import * as F from './figure.js';

const site = servedLesson();
let other;
before(async () => {
  // A page of another site to leave the lesson for, and to frame it: localhost is another site
  // than 127.0.0.1. `?allow` frames it with allow="fullscreen".
  other = createServer((request, response) => {
    const allow = request.url.includes('allow') ? ' allow="fullscreen"' : '';
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(request.url.startsWith('/frame')
      ? `<!doctype html><body style="margin:0"><iframe src="${site.url.replace('127.0.0.1', 'localhost')}"${allow}
         style="position:absolute;left:150px;top:100px;width:1014px;height:700px;border:0"></iframe></body>`
      : '<!doctype html><title>another page</title><p>another page</p>');
  });
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  other.url = `http://127.0.0.1:${other.address().port}/`;
});
after(async () => {
  await new Promise((resolve) => other?.close(resolve));
});

// Waits until `fn` in the page, whichever document it has by then, gives `value`. The first look
// comes after a moment: WebKit's driver may never answer a script sent in the midst of a navigation.
async function until(page, fn, value, timeout = 15000) {
  const deadline = Date.now() + timeout;
  await new Promise((resolve) => setTimeout(resolve, 500));
  while ((await page.evaluate(fn).catch(() => undefined)) !== value) {
    if (Date.now() > deadline) throw new Error(`${fn} never gave ${value}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The tests that only Chromium can give run where Chromium is among the engines to run.
const chromiumOnly = { skip: enginesToRun(['chromium']).length === 0 && 'Chromium is not among the engines to run' };

const holds = (page) => page.evaluate(() => [window.velmora.model.holdsPointer, window.velmora.model.state().dragMode]);

// The lesson, opened from another page so that there is somewhere to go back to.
async function lessonAfterAnother(engine, folder) {
  const browser = await site.browser(engine);
  const page = await browser.newPage();
  await page.setViewport({ width: 1014, height: 700 });
  await page.goto(other.url);
  await page.goto(site.url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  const lesson = new Lesson(page, 1, path.join(artifacts, 'navigation', folder));
  await lesson.init();
  return lesson;
}

test("chromium: the mouse's back and forward buttons on gamen leave neither the lesson nor the drag", { timeout: 60000, ...chromiumOnly }, async () => {
  const lesson = await lessonAfterAnother('chromium', 'buttons');
  const { page } = lesson;
  try {
    const url = page.url();
    await lesson.clickControl('ＤＥ');
    await lesson.press([400, 412]);
    await lesson.move([400, 380]);
    for (const button of ['back', 'forward']) {
      await page.mouse.down({ button });
      await page.mouse.up({ button });
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(page.url(), url, 'the page was left');
    // The release of the back button ended the drag, as any release does; the page is still here.
    await lesson.move([400, 352]);
    await lesson.release();
    await lesson.expect('dragged', F.deProbes(...F.deAfter(-32)));
    // A memo stroke, then both buttons clicked on gamen: the ink stays.
    await lesson.clickControl('メモ');
    await lesson.drag([[40, 60], [170, 60], [300, 60]]);
    for (const button of ['back', 'forward']) await page.mouse.click(...lesson.at([200, 200]), { button });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(page.url(), url, 'the page was left');
    await lesson.expect('ink kept', F.line('ink', [40, 60], [300, 60], F.RED));
    assert.deepEqual(lesson.errors, []);
  } finally {
    await page.close();
  }
});

// Back while a drag or a stroke holds gamen, then forward: the page may come back from the
// back/forward cache, and then it holds nothing, and the next click is the click it is.
const HOLDS = [
  { name: 'a DE drag', setUp: (l) => l.clickControl('ＤＥ'), at: [400, 412] },
  { name: 'a memo stroke', setUp: (l) => l.clickControl('メモ'), at: [40, 60] },
];
for (const engine of enginesToRun()) {
  for (const h of HOLDS) {
    test(`${engine}: back and forward during ${h.name} end it`, { timeout: 60000 }, async () => {
      const lesson = await lessonAfterAnother(engine, `${engine}-back-${h.at.join('-')}`);
      const { page } = lesson;
      try {
        await h.setUp(lesson);
        await lesson.press(h.at);
        await lesson.move([h.at[0] + 20, h.at[1] - 20]);
        assert.deepEqual((await holds(page))[0], true, 'gamen holds the pointer');
        await page.evaluate(() => { window.stayed = true; });
        // Through the page's history, as the browser's buttons go: puppeteer's own goBack waits
        // in Firefox for a load that a page from the back/forward cache never has. Each step is
        // taken after the script that asks for it has returned, which WebDriver may otherwise
        // hold until the navigation ends.
        await page.evaluate(() => { setTimeout(() => history.back()); });
        await until(page, () => location.href, other.url);
        await page.evaluate(() => { setTimeout(() => history.forward()); });
        await until(page, () => document.documentElement.dataset.ready ?? null, 'true');
        const cached = await page.evaluate(() => window.stayed === true);
        // Back from the cache, the page holds nothing, though the button was never let go here.
        if (cached) assert.deepEqual(await holds(page), [false, 0], 'gamen still holds the pointer');
        await page.mouse.up();
        // The next clicks are taken: 初期画面 resets, ＤＥ shows DE where it starts.
        await lesson.init();
        await lesson.clickControl('初期画面');
        await lesson.clickControl('ＤＥ');
        await lesson.expect('clicked', F.deProbes(...F.deAfter(0)));
        console.log(`# ${engine}: ${cached ? 'from the back/forward cache' : 'loaded again'}`);
      } finally {
        await page.close();
      }
    });
  }
}

// In a frame of another site: a DE drag released outside the frame ends at the next move inside,
// and where the frame may not go full screen, F11 is the browser's.
test('chromium: in a frame of another site, a release outside ends the drag; F11 is the browser\'s without allow="fullscreen"', { timeout: 60000, ...chromiumOnly }, async () => {
  const browser = await site.browser('chromium');
  for (const allow of [false, true]) {
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1400, height: 900 });
      await page.goto(`${other.url}frame${allow ? '?allow' : ''}`);
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      await frame.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      const lesson = new Lesson(frame, 1, path.join(artifacts, 'navigation', `frame-${allow}`));
      await lesson.init();
      const shift = ([x, y]) => [x + 150, y + 100];  // the frame's place in the page
      const at = (p) => shift(lesson.at(p));
      await page.mouse.click(...shift(lesson.atClient([F.CONTROLS['ＤＥ'][0] + 20, F.CONTROLS['ＤＥ'][1] + 10])));
      if (!allow) {
        await page.mouse.move(...at([400, 412]));
        await page.mouse.down();
        await page.mouse.move(...at([400, 390]));
        assert.deepEqual(await holds(frame), [true, 1]);
        await page.mouse.move(1380, 890, { steps: 3 });  // out of the frame
        await page.mouse.up();
        await page.mouse.move(...at([300, 300]), { steps: 3 });
        assert.deepEqual(await holds(frame), [false, 0], 'the drag outlived its release');
      }
      await frame.evaluate(() => window.addEventListener('keydown', (e) => { window.f11 = e.defaultPrevented; }));
      await page.mouse.click(...at([700, 50]));
      await page.keyboard.press('F11');
      assert.equal(await frame.evaluate(() => window.f11), allow, allow ? 'the page takes F11' : 'F11 is not left to the browser');
    } finally {
      await page.close();
    }
  }
});
