// The focus never falls to the page's body, where a keyboard user would start again from the top:
// not when the control that has it disables itself (コピーを消去, which leaves it on ＤＦ), nor when
// the lesson ends and begins again (on its first control). In each engine, by real keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { artifacts } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import { violations } from './axe.js';

const MOST_TABS = 30;
const site = servedLesson();

// What has the focus: a control by its name, a stop by its accessible name, else the element.
const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  if (el?.classList.contains('stop')) return `stop ${el.getAttribute('aria-label')}`;
  return el?.closest('[data-control]')?.dataset.control ?? el?.id ?? el?.localName ?? null;
});

async function tabTo(page, want, { back = false } = {}) {
  const seen = [];
  for (let i = 0; i < MOST_TABS; ++i) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    await settle(page);
    const now = await focused(page);
    seen.push(now);
    if (now === want) return;
  }
  throw new Error(`no ${want} among ${seen.join(', ')}`);
}

for (const engine of enginesToRun()) {
  test(`${engine}: the focus stays on a control when コピーを消去 disables itself and when the lesson begins again`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine);
    const lesson = await Lesson.open(browser, site.url, { folder: path.join('focus', engine) });
    const { page } = lesson;
    try {
      // The copy of triangle DBF made by keys: ＤＥ, ＤＦ, then a step of the copy's stop.
      await tabTo(page, 'Command6');
      await page.keyboard.press(' ');
      await settle(page);
      // Back to it, where Tab onwards would leave the page for the browser's own controls.
      await tabTo(page, 'Command3', { back: true });
      await page.keyboard.press(' ');
      await settle(page);
      const copy = await page.evaluate(() => window.velmora.model.stopName(1));
      await tabTo(page, `stop ${copy}`, { back: true });
      await page.keyboard.press('ArrowRight');
      await settle(page);
      await tabTo(page, 'Command4');
      await page.keyboard.press(' ');
      await settle(page);
      assert.equal(await page.evaluate(() => document.querySelector('[data-control="Command4"]').disabled), true, 'コピーを消去 disabled itself');
      assert.equal(await focused(page), 'Command3', 'the focus on ＤＦ');
      // And the keys go on from there.
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'Command5');

      // 終了, then the button that begins again: the lesson's first control has the focus.
      await tabTo(page, 'Command2', { back: true });
      await page.keyboard.press(' ');
      await settle(page);
      assert.equal(await focused(page), 'restart');
      if (engine === 'chromium') assert.deepEqual(await violations(page), [], 'the ended screen');
      await page.keyboard.press(' ');
      await settle(page);
      assert.equal(await focused(page), 'Command1', 'the focus on the lesson\'s first control');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'Command2');
      if (engine === 'chromium') assert.deepEqual(await violations(page), [], 'the lesson begun again');
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });
}
