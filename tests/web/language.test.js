// The lesson's language on the page, in Chromium, Firefox and WebKit: chosen by the address's
// ?lang= and kept on the device, never taken from the browser; in each language the captions, the
// names and the figure's texts are its catalogue's, the page's language is its tag, and axe-core
// (valid-lang too) finds nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLesson } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { settle } from './session.js';
import { violations } from './axe.js';

const site = servedLesson();

// What the page shows and tells now: its language and title, each control's caption and name,
// gamen's name and the start of its description.
async function shown(page) {
  return page.evaluate(() => {
    const design = window.velmora.model.design;
    const controls = {};
    for (const c of design.controls) {
      if (c.kind === 'surface') continue;
      const el = document.querySelector(`[data-control="${c.name}"]`);
      const input = el.matches('label') ? el.querySelector('input') : el;
      controls[c.name] = { caption: el.textContent, name: input?.getAttribute('aria-label') ?? el.textContent };
    }
    const canvas = document.querySelector('canvas[aria-describedby]');
    return {
      lang: document.documentElement.lang, title: document.title, controls,
      figure: canvas.getAttribute('aria-label'),
      description: document.getElementById(canvas.getAttribute('aria-describedby')).textContent,
    };
  });
}

// What the catalogue of `language` (an entry of the design's `languages`) says the page shows.
function expected(design, language) {
  const controls = {};
  for (const c of design.controls) {
    if (c.kind === 'surface') continue;
    const pen = design.controls.indexOf(c) - design.controls.findIndex((d) => d.name === 'Option1(0)');
    const name = c.kind === 'option' ? language.texts[PENS[pen]] : language.texts[c.text];
    controls[c.name] = { caption: language.texts[c.text], name };
  }
  return { lang: language.tag, title: language.texts.Heading, controls, figure: language.texts.Figure,
    description: language.texts.Triangle };
}
const PENS = ['PenThinRed', 'PenThinYellow', 'PenThinBlue', 'PenThinEraser', 'PenBoldRed', 'PenBoldYellow', 'PenBoldBlue', 'PenBoldEraser'];

async function open(engine, url) {
  const page = await openLesson(await site.browser(engine), url);
  await settle(page);
  return page;
}

for (const engine of enginesToRun()) {
  test(`each language shows and tells its catalogue's texts in ${engine}, and axe finds nothing`, { timeout: 240000 }, async () => {
    let page = await open(engine, site.url);
    const { languages } = await page.evaluate(() => window.velmora.model.design);
    await page.close();
    for (const language of languages) {
      page = await open(engine, `${site.url}?lang=${encodeURIComponent(language.tag)}`);
      try {
        const design = await page.evaluate(() => window.velmora.model.design);
        const now = await shown(page);
        const want = expected(design, language);
        assert.equal(now.title.startsWith(want.title), true, `${language.tag}: the title ${now.title}`);
        now.title = want.title;
        now.description = now.description.slice(0, want.description.length);
        assert.deepEqual(now, want, language.tag);
        // The figure's letters and numbers stay the lesson's own.
        await page.evaluate(() => ['Command6', 'Check1'].forEach((name) => document.querySelector(`[data-control="${name}"]`).click()));
        await settle(page);
        const value = await page.evaluate(() => window.velmora.model.stopValueText(0));
        assert.match(value, /^ＡＤ＝6.+ＡＥ＝4$/u, language.tag);
        assert.deepEqual(await violations(page), [], language.tag);
      } finally {
        await page.close();
      }
    }
  });

  test(`the choice by the address is kept on the device, and without one the lesson is in Japanese, in ${engine}`, { timeout: 120000 }, async () => {
    const lang = async (url) => {
      const page = await open(engine, url);
      try {
        return await page.evaluate(() => [document.documentElement.lang, window.velmora.model.stopName(0)]);
      } finally {
        await page.close();
      }
    };
    const page = await open(engine, site.url);
    await page.evaluate(() => localStorage.clear());
    await page.close();
    assert.deepEqual(await lang(site.url), ['ja', '線分ＤＥ'], 'nothing chosen: Japanese');
    assert.deepEqual(await lang(`${site.url}?lang=vi`), ['vi', 'Đoạn thẳng ＤＥ']);
    assert.deepEqual(await lang(site.url), ['vi', 'Đoạn thẳng ＤＥ'], 'kept after a reload');
    assert.deepEqual(await lang(`${site.url}?lang=xx-nope`), ['vi', 'Đoạn thẳng ＤＥ'], 'an unknown tag keeps the kept one');
    assert.deepEqual(await lang(`${site.url}?lang=PT-br`), ['pt-BR', 'Segmento ＤＥ'], 'a tag in any case');
    assert.deepEqual(await lang(`${site.url}?lang=ja`), ['ja', '線分ＤＥ']);
    assert.deepEqual(await lang(site.url), ['ja', '線分ＤＥ']);
  });
}
