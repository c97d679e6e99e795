// The engine layer itself, in each engine: what the web tests send reaches the page as the
// browser's own input would, at the size and ratio asked for. WebKitGTK's driver, for one, releases
// every mouse button as the left one; the layer has to make up for it, and this says whether it does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { enginesToRun, launch, servedLesson } from './engines.js';
import { decodePng } from './shot.js';

const site = servedLesson();

// Every pointer and mouse event from now on, as the page sees it.
const record = (page) => page.evaluate(() => {
  window.seen = [];
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'contextmenu', 'click']) {
    window.addEventListener(type, (e) => window.seen.push({ type, on: e.target.dataset?.control ?? e.target.closest?.('[data-control]')?.dataset.control ?? e.target.tagName,
      pointer: e.pointerType ?? null, x: e.clientX, y: e.clientY, button: e.button, buttons: e.buttons }), true);
  }
});
const seen = (page, types) => page.evaluate((t) => window.seen.splice(0).filter((e) => t.includes(e.type)), types);
const pick = (events, ...keys) => events.map((e) => Object.fromEntries(keys.map((k) => [k, e[k]])));

for (const engine of enginesToRun()) {
  test(`${engine}: the page at the size asked for, and the mouse, the finger and the page's errors as a user's`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine);
    const page = await browser.newPage();
    try {
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error.message ?? error)));
      for (const [width, height, dpr] of [[1014, 700, 1], [900, 640, 2]]) {
        await page.setViewport({ width, height, deviceScaleFactor: dpr });
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        assert.deepEqual(await page.evaluate(() => [window.innerWidth, window.innerHeight, window.devicePixelRatio]), [width, height, dpr]);
        const shot = decodePng(await page.screenshot({ type: 'png' }));
        assert.deepEqual([shot.width, shot.height], [width * dpr, height * dpr], 'a screenshot is the viewport in device pixels');
      }
      await page.setViewport({ width: 1014, height: 700, deviceScaleFactor: 1 });
      await page.goto(site.url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      await record(page);

      // The left button: press, move and release on gamen, where they were sent.
      await page.mouse.click(880, 64);  // ＤＥ
      await page.mouse.move(400, 450);
      await page.mouse.down();
      await page.mouse.move(400, 420);
      await page.mouse.up();
      assert.deepEqual(pick(await seen(page, ['pointerdown', 'pointermove', 'pointerup']), 'type', 'on', 'pointer', 'x', 'y', 'buttons').slice(-4), [
        { type: 'pointermove', on: 'gamen', pointer: 'mouse', x: 400, y: 450, buttons: 0 },
        { type: 'pointerdown', on: 'gamen', pointer: 'mouse', x: 400, y: 450, buttons: 1 },
        { type: 'pointermove', on: 'gamen', pointer: 'mouse', x: 400, y: 420, buttons: 1 },
        { type: 'pointerup', on: 'gamen', pointer: 'mouse', x: 400, y: 420, buttons: 0 }]);
      assert.equal(await page.evaluate(() => window.velmora.model.line(4).y1), 382, 'DE dragged up by 30');

      // The right button resets the screen, and leaves nothing held: the next click on a control works.
      await page.mouse.move(700, 130);
      await page.mouse.down({ button: 'right' });
      await page.mouse.up({ button: 'right' });
      const right = await seen(page, ['pointerdown', 'pointerup', 'contextmenu']);
      assert.deepEqual(pick(right, 'type', 'on', 'button', 'buttons'), [
        { type: 'pointerdown', on: 'gamen', button: 2, buttons: 2 },
        { type: 'contextmenu', on: 'gamen', button: 2, buttons: 2 },
        { type: 'pointerup', on: 'gamen', button: 2, buttons: 0 }]);
      assert.equal(await page.evaluate(() => window.velmora.model.holdsPointer), false, 'gamen holds no button after the release');
      await page.mouse.click(880, 64);
      assert.equal(await page.evaluate(() => window.velmora.model.visible(4)), true, 'ＤＥ clicked after the right button');
      // The middle button while the left one holds DE: a chord, as Pointer Events report it.
      await page.mouse.move(400, 420);
      await page.mouse.down();
      await page.mouse.down({ button: 'middle' });
      await page.mouse.up({ button: 'middle' });
      await page.mouse.up();
      assert.deepEqual(pick(await seen(page, ['pointerdown', 'pointermove', 'pointerup']), 'type', 'button', 'buttons').slice(-4), [
        { type: 'pointerdown', button: 0, buttons: 1 },
        { type: 'pointermove', button: 1, buttons: 5 },
        { type: 'pointermove', button: 1, buttons: 1 },
        { type: 'pointerup', button: 0, buttons: 0 }]);
      assert.equal(await page.evaluate(() => window.velmora.model.holdsPointer), false);

      // A finger: touch pointer events on what lies under it, held until it lifts.
      const finger = await page.touchscreen.touchStart(300, 300);
      await finger.move(320, 280);
      await finger.end();
      assert.deepEqual(pick(await seen(page, ['pointerdown', 'pointermove', 'pointerup']), 'type', 'on', 'pointer', 'x', 'y', 'buttons'), [
        { type: 'pointerdown', on: 'gamen', pointer: 'touch', x: 300, y: 300, buttons: 1 },
        { type: 'pointermove', on: 'gamen', pointer: 'touch', x: 320, y: 280, buttons: 1 },
        { type: 'pointerup', on: 'gamen', pointer: 'touch', x: 320, y: 280, buttons: 0 }]);

      // What the page is asked returns as JSON; what it throws, uncaught, is told.
      assert.deepEqual(await page.evaluate((a, b) => ({ sum: a + b, list: [a, b], none: null }), 2, 3), { sum: 5, list: [2, 3], none: null });
      await assert.rejects(page.evaluate(() => { throw new Error('asked wrongly'); }), /asked wrongly/);
      await page.evaluate(() => { setTimeout(() => { throw new Error('thrown later'); }); });
      await new Promise((resolve) => setTimeout(resolve, 200));
      await page.evaluate(() => 0);
      assert.ok(errors.some((e) => e.includes('thrown later')), `the page's own error is told: ${errors}`);
    } finally {
      await page.close();
    }
  });
}

// A browser that dies under a test: the test fails, and the report printed after it tells which
// process went and what the browser and its driver wrote last. WebKit's web process is the one that
// dies now and then, leaving MiniBrowser and the driver running; the others' whole browser is.
for (const engine of enginesToRun()) {
  test(`${engine}: a browser that dies under a test is told as dead, with its processes`, { timeout: 60000 }, async () => {
    const browser = await launch(engine);
    try {
      const page = await browser.newPage();
      await page.goto(site.url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      assert.match(browser.report(), engine === 'webkit' ? /WebKitWebDriver \d+ at ratio 1: running\n(.*\n)*  WebKitWebProces \d+: running/ : /^(Chromium|Firefox) \d+: running\n/);
      const victim = engine === 'webkit'
        ? [...browser.sessions[0].processes].find(([, name]) => name === 'WebKitWebProces')[0] : browser.process().pid;
      process.kill(victim, 'SIGKILL');
      await assert.rejects(page.evaluate(() => document.title));
      await new Promise((resolve) => setTimeout(resolve, 200));
      const report = browser.report();
      if (engine === 'webkit') {
        assert.match(report, new RegExp(`WebKitWebDriver \\d+ at ratio 1: running\\n(.*\\n)*  WebKitWebProces ${victim}: gone\\n`), report);
        assert.match(report, /  MiniBrowser \d+: running\n/, report);
      } else {
        assert.match(report, new RegExp(`^(Chromium|Firefox) ${victim}: ended by SIGKILL\\n`), report);
      }
    } finally {
      await browser.close().catch(() => {});
    }
  });
}
