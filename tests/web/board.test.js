// The teacher's board on the page, in Chromium and Firefox with real input: undo and redo of the
// memo's ink by keys and by their controls, each compared by pixels with the same strokes drawn
// anew; and the board as a picture, downloaded and copied, decoded and compared with gamen's
// screenshot at ratio 2.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { enginesToRun, servedLesson } from './engines.js';
import { dist } from './harness.js';
import { DESIGN } from './figure.js';
import { Lesson, settle } from './session.js';
import { decodePng } from './shot.js';
import { violations } from './axe.js';

const site = servedLesson();
// A folder of downloads for each engine: a second picture of the same minute gets another name.
const folders = mkdtempSync(path.join(tmpdir(), 'velmora-board-'));
process.on('exit', () => rmSync(folders, { recursive: true, force: true }));
const downloadsOf = (engine) => path.join(folders, engine);

const placeOf = (name) => (DESIGN.controls.find((c) => c.name === name) ?? DESIGN.board.find((c) => c.name === name)).place;

// Strokes of every pen (its option index), crossing each other; the erasers cross the colours.
const STROKES = [
  [0, [[100, 100], [300, 140], [420, 260]]],
  [6, [[120, 200], [260, 90], [280, 95]]],
  [7, [[90, 120], [320, 150]]],
  [1, [[200, 60], [210, 300]]],
  [4, [[150, 250], [400, 240]]],
  [2, [[500, 100], [520, 400]]],
  [5, [[480, 300], [600, 320]]],
  [3, [[250, 95], [250, 260], [520, 250]]],
];

async function draw(lesson, index) {
  const [pen, way] = STROKES[index];
  await lesson.clickRect(placeOf(`Option1(${pen})`));
  await lesson.drag(way);
}

// Ctrl with `key`, and Shift too: real key events.
async function chord(lesson, key, shift = false) {
  const { keyboard } = lesson.page;
  await keyboard.down('Control');
  if (shift) await keyboard.down('Shift');
  await keyboard.press(key);
  if (shift) await keyboard.up('Shift');
  await keyboard.up('Control');
}

// gamen's drawing area in a screenshot, as rows of RGB.
async function area(lesson, label) {
  await settle(lesson.page);
  const shot = await lesson.shot(label);
  const [x0, y0, x1, y1] = shot.deviceRect([0, 0, ...DESIGN.surface]);
  const width = x1 - x0, height = y1 - y0;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    rgb.set(shot.rgb.subarray(((y0 + y) * shot.width + x0) * 3, ((y0 + y) * shot.width + x1) * 3), y * width * 3);
  }
  return { width, height, rgb };
}

function differing(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  let n = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) ++n;
  }
  return n;
}

// The single file, from a folder of its own.
let alone;
const singleFile = () => {
  if (!alone) {
    alone = mkdtempSync(path.join(folders, 'single-'));
    copyFileSync(path.join(dist, 'soujitohi.html'), path.join(alone, 'soujitohi.html'));
  }
  return pathToFileURL(path.join(alone, 'soujitohi.html')).href;
};

// Chromium downloads into the folder by its context's leave, Firefox by its preferences.
async function open(engine, folder, dpr = 1, url = site.url) {
  const downloads = downloadsOf(engine);
  const browser = await site.browser(engine, { downloads }, `${engine}-board`);
  const where = engine === 'chromium'
    ? await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } }) : browser;
  return Lesson.open(where, url, { dpr, folder: `board-${engine}-${folder}` });
}

// The strokes drawn on a fresh page.
async function anew(engine, strokes, dpr) {
  const lesson = await open(engine, `anew-${strokes.join('')}`, dpr);
  try {
    await lesson.clickControl('メモ');
    for (const i of strokes) await draw(lesson, i);
    return await area(lesson, 'anew');
  } finally {
    await lesson.page.close();
  }
}

for (const engine of enginesToRun(['chromium', 'firefox'])) {
  test(`${engine}: undo and redo, by keys and controls, leave the pixels of the strokes left drawn anew`, { timeout: 120000 }, async () => {
    const lesson = await open(engine, 'steps');
    const { page } = lesson;
    const state = () => page.evaluate(() => ['Undo', 'Redo'].map((name) => {
      const el = document.querySelector(`[data-control="${name}"]`);
      return el.hidden ? 'hidden' : el.disabled ? 'disabled' : 'enabled';
    }));
    const said = () => page.evaluate(() => document.querySelector('[aria-live]').textContent.replace('\u200b', ''));
    const expect = async (label, strokes) => {
      assert.equal(differing(await area(lesson, label), await anew(engine, strokes, 1)), 0, `${label}: the pixels of ${strokes} drawn anew`);
    };
    try {
      assert.deepEqual(await state(), ['hidden', 'hidden']);
      await lesson.clickControl('メモ');
      assert.deepEqual(await state(), ['disabled', 'disabled']);
      for (const i of [0, 1, 2, 3]) await draw(lesson, i);
      await chord(lesson, 'z');
      await chord(lesson, 'z');
      assert.equal(await said(), '元に戻しました。あと2回戻せます');
      await expect('two undone, the eraser too', [0, 1]);
      await chord(lesson, 'Z', true);
      assert.deepEqual(await state(), ['enabled', 'enabled']);
      await expect('the eraser again', [0, 1, 2]);
      await lesson.clickRect(placeOf('Undo'));
      await expect('undone by its control', [0, 1]);
      await lesson.clickRect(placeOf('Redo'));
      await chord(lesson, 'y');
      assert.equal(await said(), 'やり直しました。これ以上はやり直せません');
      await expect('both again by the control and Ctrl+Y', [0, 1, 2, 3]);
      await chord(lesson, 'z');
      await chord(lesson, 'z');
      await draw(lesson, 4);  // drops the two undone
      assert.deepEqual(await state(), ['enabled', 'disabled']);
      await chord(lesson, 'y');
      await expect('a new stroke after an undo', [0, 1, 4]);
      await lesson.clickControl('初期画面');
      await lesson.clickControl('メモ');
      assert.deepEqual(await state(), ['disabled', 'disabled']);
      await chord(lesson, 'z');
      await expect('初期画面 cleared the history', []);
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });

  for (const single of [false, true]) test(`${engine}: 画像で保存 and 画像をコピー give gamen as it shows at ratio 2, figure and ink${single ? ', in the single file' : ''}`, { timeout: 120000 }, async () => {
    const lesson = await open(engine, single ? 'picture-single' : 'picture', 2, single ? singleFile() : site.url);
    const { page } = lesson;
    try {
      for (const control of ['ＤＥ', '長さ１', '長さ２', 'Hint1', 'ＤＦ', 'Hint2', 'メモ']) await lesson.clickControl(control);
      for (let i = 0; i < STROKES.length; ++i) await draw(lesson, i);
      const shown = await area(lesson, 'full lesson');
      assert.deepEqual([shown.width, shown.height], DESIGN.surface.map((v) => v * DESIGN.pictureScale));

      const downloads = downloadsOf(engine);
      // Emptied first: a picture of the same minute would take the same name.
      rmSync(downloads, { recursive: true, force: true });
      mkdirSync(downloads, { recursive: true });
      const before = new Set();
      await lesson.clickRect(placeOf('SavePicture'));
      let saved = null;
      for (let wait = 0; wait < 100 && !saved; ++wait) {
        saved = readdirSync(downloads).find((f) => !before.has(f) && f.endsWith('.png'));
        if (!saved) await new Promise((r) => setTimeout(r, 100));
      }
      assert.ok(saved, 'a picture was downloaded');
      assert.match(saved, /^相似と比-20\d\d-\d\d-\d\d-\d{4}\.png$/);
      await new Promise((r) => setTimeout(r, 300));  // written whole
      const picture = decodePng(readFileSync(path.join(downloads, saved)));
      assert.equal(differing(picture, shown), 0, 'the saved picture is gamen at ratio 2');

      // Ctrl+C with the focus on gamen, as a press there gives it. Chromium's clipboard is read
      // back where it may be let read; headless Firefox's holds text alone, so there, and in a
      // file's page, what the page gave the clipboard is read.
      if (engine === 'chromium' && !single) {
        await page.browserContext().overridePermissions(site.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      } else {
        await page.evaluate(() => {
          const write = navigator.clipboard.write.bind(navigator.clipboard);
          navigator.clipboard.write = (items) => { window.copiedItems = items; return write(items); };
        });
      }
      await page.focus('[data-control="gamen"] canvas:not(.ink)');
      await chord(lesson, 'c');
      await page.waitForFunction(() => document.querySelector('[aria-live]').textContent.startsWith('画像をコピーしました'));
      const copied = await page.evaluate(async () => {
        const [item] = window.copiedItems ?? await navigator.clipboard.read();
        const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
        return Array.from(bytes);
      });
      assert.equal(differing(decodePng(Uint8Array.from(copied)), shown), 0, 'the copied picture is gamen at ratio 2');
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });
}

// The caps of the stops' keys as the list shows them, from the browser's names in the design data.
const CAPS = { ArrowUp: '↑', ArrowDown: '↓', ArrowLeft: '←', ArrowRight: '→', PageUp: 'Page Up', PageDown: 'Page Down' };

// What the list must name, worked out from the design data's stops and board keys: each stop's
// keys, with Shift those of its small step; the board's keys; ? and F1, Esc and Command.
function expectedKeys() {
  const stops = DESIGN.stops.map((stop) => stop.keys.flatMap((k) => (k.large ? [CAPS[k.key]] : [CAPS[k.key], `Shift＋${CAPS[k.key]}`])).sort());
  const board = [...DESIGN.boardKeys.map((k) => k.keys.replaceAll('+', '＋')), '?', 'F1', 'Esc', 'Command'].sort();
  return { stops, board };
}

for (const engine of enginesToRun(['chromium', 'firefox'])) {
  test(`${engine}: ? and F1 open the list of keys, which names exactly the lesson's keys; Escape closes it and the focus goes back`, { timeout: 60000 }, async () => {
    const lesson = await open(engine, 'keys');
    const { page } = lesson;
    const state = () => page.evaluate(() => {
      const dialog = document.getElementById('keys');
      const focused = document.activeElement;
      return { open: dialog.open, focused: focused?.closest('[data-control]')?.dataset.control ?? focused?.localName ?? null,
        inside: dialog.contains(focused) };
    });
    try {
      await lesson.clickControl('ＤＥ');
      await page.focus('[data-control="Command1"]');
      for (const key of ['?', 'F1']) {
        await page.keyboard.press(key);
        assert.deepEqual(await state(), { open: true, focused: 'button', inside: true }, `${key} opens it with the focus on 閉じる`);
        const listed = await page.evaluate(() => [...document.querySelectorAll('#keys table')].map((t) => ({
          title: t.caption.textContent, keys: [...t.querySelectorAll('kbd')].map((k) => k.textContent),
        })));
        const { stops, board } = expectedKeys();
        DESIGN.stops.forEach((stop, i) => {
          const section = listed.find((s) => s.title.startsWith(stop.name));
          assert.ok(section, `a part for ${stop.name}`);
          assert.deepEqual(section.keys.sort(), stops[i], stop.name);
        });
        assert.deepEqual(listed.find((s) => s.title === 'メモと画像').keys.sort(), board);
        // Keys meant for the lesson do nothing while it is open.
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('Escape');
        assert.deepEqual(await state(), { open: false, focused: 'Command1', inside: false }, `closed after ${key}, the focus back`);
      }
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });
}

for (const engine of enginesToRun(['chromium', 'firefox'])) {
  test(`${engine}: キーの使い方 in the 表示 panel opens the list of keys, by keys and by pointer; Escape or 閉じる closes it and the focus goes back to 表示`, { timeout: 60000 }, async () => {
    const lesson = await open(engine, 'keys-panel');
    const { page } = lesson;
    const state = () => page.evaluate(() => {
      const focused = document.activeElement;
      const view = document.querySelector('[data-control="view"]');
      return { list: document.getElementById('keys').open, panel: !view.querySelector('.view-panel').hidden,
        focused: focused === view.querySelector('button') ? '表示' : focused?.closest('label')?.textContent ?? focused?.textContent ?? null };
    });
    const row = async () => {
      const [x, y] = await page.evaluate(() => {
        const r = document.querySelector('[data-control="view"] .view-command').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await page.mouse.click(x, y);
    };
    try {
      await page.focus('[data-control="view"] > button');
      await page.keyboard.press('Enter');
      assert.deepEqual(await state(), { list: false, panel: true, focused: DESIGN.profiles[0].name }, 'the panel open on the chosen profile');
      // Past the language's row and ふりがな, the settings below the colours.
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
      assert.deepEqual(await state(), { list: false, panel: true, focused: DESIGN.keyGuide.title }, 'Tab comes to キーの使い方');
      await lesson.shot('the-panel-with-its-command');
      await page.keyboard.press('Enter');
      assert.deepEqual(await state(), { list: true, panel: false, focused: DESIGN.keyGuide.close }, 'the list open, the panel closed');
      await page.keyboard.press('Escape');
      assert.deepEqual(await state(), { list: false, panel: false, focused: '表示' }, 'Escape: the focus back on 表示');
      await page.keyboard.press(' ');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
      await page.keyboard.press(' ');
      assert.deepEqual(await state(), { list: true, panel: false, focused: DESIGN.keyGuide.close }, 'by Space');
      await page.keyboard.press('Escape');
      assert.deepEqual(await state(), { list: false, panel: false, focused: '表示' }, 'Escape after Space');

      await lesson.clickRect(DESIGN.view.place);
      await row();
      assert.deepEqual(await state(), { list: true, panel: false, focused: DESIGN.keyGuide.close }, 'by pointer');
      await lesson.shot('keys-from-the-panel');
      await page.keyboard.press('Enter');  // 閉じる
      assert.deepEqual(await state(), { list: false, panel: false, focused: '表示' }, '閉じる: the focus back on 表示');
      assert.deepEqual(lesson.errors, []);
    } finally {
      await page.close();
    }
  });
}

test('axe finds nothing with the list of keys open', { timeout: 60000 }, async () => {
  if (!enginesToRun(['chromium']).length) return;
  const lesson = await open('chromium', 'keys-axe');
  try {
    await lesson.clickControl('メモ');
    await lesson.page.keyboard.press('F1');
    await settle(lesson.page);
    assert.deepEqual(await violations(lesson.page), []);
    await lesson.shot('keys-open');
  } finally {
    await lesson.page.close();
  }
});
