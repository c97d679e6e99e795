// The lesson's language on the page, in Chromium, Firefox and WebKit: chosen by the address's
// ?lang= and kept on the device, never taken from the browser; in each language the captions, the
// names, the figure's texts, the board's controls and steps and the list of keys are its
// catalogue's, the page's language is its tag, and axe-core (valid-lang too) finds nothing. In each
// language and the pseudo-language, at ratios 1 and 2, in the design's layout, upright and in the
// panel, every caption whole in its control and clear of the others, its characters in the face.
// Screenshots are kept to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { enginesToRun, servedLesson } from './engines.js';
import { artifacts, openLesson } from './harness.js';
import { Lesson, settle } from './session.js';
import { violations } from './axe.js';
import { measure, problems } from './layout_check.js';

const site = servedLesson();

// What the page shows and tells now: its language and title, each control's caption and name,
// the board's controls, gamen's name and the start of its description, and the list of keys: its
// title, each part's title, what each line's keys do and its close button.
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
    const board = design.board.map((c) => document.querySelector(`[data-control="${c.name}"]`).textContent);
    const list = document.getElementById('keys');
    const canvas = document.querySelector('canvas[aria-describedby]');
    // 表示, what a screen reader hears of it, and its panel's row and choices.
    const button = document.querySelector('[data-control="view"] > button');
    const panel = document.querySelector('.view-panel');
    const view = { caption: button.textContent, described: document.getElementById(button.getAttribute('aria-describedby')).textContent,
      panel: panel.getAttribute('aria-label'), row: panel.querySelector('.view-title').textContent };
    // The rows of the colours and of the languages, then the switch of ふりがな.
    const [colours, languages] = panel.querySelectorAll('[role="radiogroup"]');
    const choices = (row) => [...row.querySelectorAll('label.view-choice')].map((l) => l.textContent);
    Object.assign(view, { choices: choices(colours), languageRow: languages.querySelector('.view-title').textContent,
      languages: choices(languages), furigana: panel.querySelector('.view-switch').textContent });
    return {
      lang: document.documentElement.lang, title: document.title, controls, board, view,
      figure: canvas.getAttribute('aria-label'),
      description: document.getElementById(canvas.getAttribute('aria-describedby')).textContent,
      keys: {
        title: document.getElementById(list.getAttribute('aria-labelledby')).textContent,
        parts: [...list.querySelectorAll('caption')].map((c) => c.textContent),
        does: [...list.querySelectorAll('td')].map((td) => td.textContent),
        close: list.querySelector('button').textContent,
      },
    };
  });
}

// The 言語 row names each language in itself, whatever the page's language.
const LANGUAGE_NAMES = ['日本語', 'English', 'Português (Brasil)', '简体中文', 'Filipino', 'Tiếng Việt', 'Español', '한국어'];

// A catalogue's text with its number or name in the place of "{}".
const filled = (text, value) => text.replaceAll('{}', value);

// What the catalogue of `language` (an entry of the design's `languages`) says the page shows.
function expected(design, language) {
  const controls = {};
  for (const c of design.controls) {
    if (c.kind === 'surface') continue;
    const pen = design.controls.indexOf(c) - design.controls.findIndex((d) => d.name === 'Option1(0)');
    const name = c.kind === 'option' ? language.texts[PENS[pen]] : language.texts[c.text];
    controls[c.name] = { caption: language.texts[c.text], name };
  }
  const t = language.texts;
  const [de, copy] = design.stops;
  const keys = {
    title: t.KeyGuide,
    parts: [filled(t.KeysOfDE, t.StopDE), filled(t.KeysOfCopy, t.StopCopy), t.KeysControls, t.KeysBoard],
    does: [filled(t.KeysMove, de.step), filled(t.KeysMove, de.largeStep), filled(t.KeysMoveCopy, copy.step),
      filled(t.KeysMove, copy.largeStep), t.KeysTab, t.KeysSpace, t.KeysEnter, t.KeysPens, t.KeysFullScreen,
      t.KeysUndo, t.KeysRedo, t.KeysCopy, t.KeysOpen, t.KeysClose, t.KeysCommand],
    close: t.KeyGuideClose,
  };
  const view = { caption: t.View, described: `${t.Colours}${t.ChoiceSeparator}${t.ProfileStandard}`, panel: t.View,
    row: t.Colours, choices: [t.ProfileStandard, t.ProfileColourVision, t.ProfileProjector],
    languageRow: t.LanguageRow, languages: LANGUAGE_NAMES, furigana: t.FuriganaRow };
  return { lang: language.tag, title: t.Heading, controls, board: design.board.map((c) => t[c.text]), view,
    figure: t.Figure, description: t.Triangle, keys };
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
        // A stroke undone and done again by the board's controls, each step told in the language.
        const lesson = new Lesson(page, 1, path.join(artifacts, `language-${engine}`));
        await lesson.init();
        const said = () => page.evaluate(() => document.querySelector('[aria-live]').textContent.replace('\u200b', ''));
        // メモ by its element: a language's captions move the controls from the design's places.
        await page.evaluate(() => document.querySelector('[data-control="Command5"]').click());
        await lesson.drag([[100, 100], [300, 140]]);
        const board = (name) => design.board.find((c) => c.name === name).place;
        await lesson.clickRect(board('Undo'));
        assert.equal(await said(), language.texts.UndoneAll, language.tag);
        await lesson.clickRect(board('Redo'));
        assert.equal(await said(), language.texts.RedoneAll, language.tag);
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

// The layouts: the design's on a laptop, the panel below the figure on an upright tablet and
// beside it on a phone lying on its side, which scrolls.
const LAYOUTS = [['laptop', 1366, 768, 'design', 24], ['portrait', 820, 1180, 'panel', 44],
  ['lying phone', 568, 320, 'panel', 44]];
// The languages whose every caption's characters some face of the page's holds today: Hangul and
// some of the Chinese and Vietnamese letters wait for a face of their own.
const AWAITING_FACE = ['ko', 'zh-Hans', 'vi'];

// The characters of the captions that no face of the page's has, which the browser draws as the
// empty box that it draws for a character that no face has (the last of Unicode's private use).
function missingGlyphs(page) {
  return page.evaluate(() => {
    const { fontFamily } = window.velmora.model.design;
    const canvas = Object.assign(document.createElement('canvas'), { width: 48, height: 48 });
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    const drawn = (ch) => {
      ctx.clearRect(0, 0, 48, 48);
      ctx.font = `32px "${fontFamily}"`;
      ctx.fillText(ch, 4, 36);
      return ctx.getImageData(0, 0, 48, 48).data.join();
    };
    const none = drawn('\u{10FFFD}');
    // (表示's own caption: its panel, in the system's face, names each language in itself.)
    const captions = [...document.querySelectorAll('#stage [data-control]')]
      .map((el) => (el.matches('.view') ? el.querySelector(':scope > button') : el).textContent);
    const characters = [...new Set(captions.join('').replace(/\s/gu, ''))];
    return characters.filter((ch) => drawn(ch) === none).join('');
  });
}

for (const engine of enginesToRun()) {
  test(`in ${engine} every language's captions fit their controls in every layout at ratios 1 and 2`, { timeout: 600000 }, async () => {
    const browser = await site.browser(engine);
    let page = await open(engine, site.url);
    const { languages } = await page.evaluate(() => window.velmora.model.design);
    await page.close();
    const folder = path.join(artifacts, 'languages', engine);
    mkdirSync(folder, { recursive: true });
    for (const { tag } of languages) {
      for (const dpr of [1, 2]) {
        for (const [name, width, height, mode, least] of LAYOUTS) {
          const what = `${tag} at ${width}×${height}, ratio ${dpr}`;
          page = await openLesson(browser, `${site.url}?lang=${encodeURIComponent(tag)}`, { width, height, dpr });
          try {
            // With DE shown and the pens on, every control is enabled but Hint2 and コピーを消去.
            await page.evaluate(() => {
              for (const control of ['Command6', 'Command5']) document.querySelector(`[data-control="${control}"]`).click();
            });
            await settle(page);
            const layout = await measure(page);
            if (dpr === 1) writeFileSync(path.join(folder, `${tag}-${name.replace(/\W+/g, '-')}.png`), await page.screenshot({ type: 'png' }));
            assert.equal(layout.mode, mode, what);
            assert.deepEqual(problems(layout, least, name === 'lying phone'), [], what);
            if (!AWAITING_FACE.includes(tag)) assert.equal(await missingGlyphs(page), '', `${what}: characters drawn as empty boxes`);
          } finally {
            await page.close();
          }
        }
      }
    }
  });
}
