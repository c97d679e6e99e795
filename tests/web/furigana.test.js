// ふりがな on the page, in Chromium, Firefox and WebKit, at ratios 1 and 2: a band of kana ink above
// each run of kanji, centred over it and over no other caption nor gamen, and every caption's own
// pixels as they are without it; Chromium's accessibility tree reads each caption with its readings;
// the 表示 panel's rows of the language and ふりがな by pointer and by keys, kept after a reload, and
// ふりがな by the address for one visit; axe-core finds nothing with it on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { artifacts, openLesson } from './harness.js';
import { decodePng } from './shot.js';
import { enginesToRun, servedLesson } from './engines.js';
import { settle } from './session.js';
import { violations } from './axe.js';

const site = servedLesson();

async function open(engine, url) {
  const page = await openLesson(await site.browser(engine), url);
  await settle(page);
  return page;
}

// ふりがな: where each caption with readings lies, by control: its line (the caption's text), and
// with ふりがな on each reading's box, the run of kanji under it and the colour it is drawn in. In
// CSS pixels of the viewport.
async function captions(page) {
  return page.evaluate(() => {
    const box = (r) => [r.left, r.top, r.right, r.bottom];
    const out = {};
    for (const c of window.velmora.model.design.controls) {
      if (!c.ruby) continue;
      const el = document.querySelector(`[data-control="${c.name}"]`);
      const ruby = el.querySelector('.ruby');
      let line;
      if (ruby) {
        line = box(ruby.getBoundingClientRect());
      } else {
        const range = document.createRange();
        const text = [...el.childNodes].find((n) => n.nodeType === Node.TEXT_NODE);
        range.selectNodeContents(text);
        line = box(range.getBoundingClientRect());
      }
      const readings = [...el.querySelectorAll('.run')].map((run) => {
        const kana = run.querySelector('.kana');
        return { text: kana.textContent, rt: run.querySelector('rt').textContent,
          hidden: kana.getAttribute('aria-hidden'), box: box(kana.getBoundingClientRect()),
          run: box(run.querySelector('ruby').getBoundingClientRect()),
          colour: getComputedStyle(kana).color.match(/[\d.]+/g).map(Number) };
      });
      out[c.name] = { line, readings, runs: c.ruby.runs.filter(([, r]) => r).map(([, r]) => r) };
    }
    const g = document.getElementById('gamen').getBoundingClientRect();
    return { controls: out, gamen: box(g) };
  });
}

// The device pixels of `box` (CSS pixels) in `image`, a row of RGB triples each.
function pixelsOf(image, [left, top, right, bottom], dpr) {
  const x0 = Math.round(left * dpr), y0 = Math.round(top * dpr);
  const x1 = Math.round(right * dpr), y1 = Math.round(bottom * dpr);
  const rows = [];
  for (let y = y0; y < y1; ++y) {
    const row = [];
    for (let x = x0; x < x1; ++x) row.push(...image.rgb.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3));
    rows.push(row.join(','));
  }
  return rows;
}

// Pixels of `box` at least a quarter of the way from the box's commonest colour, its ground, to the
// text's `colour` ([r, g, b] or [r, g, b, alpha]), as that colour is laid over the ground.
function inkIn(image, [left, top, right, bottom], dpr, [r, g, b, alpha = 1]) {
  const pixels = [];
  for (let y = Math.floor(top * dpr); y < Math.ceil(bottom * dpr); ++y) {
    for (let x = Math.floor(left * dpr); x < Math.ceil(right * dpr); ++x) {
      pixels.push([...image.rgb.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3)]);
    }
  }
  const counts = new Map();
  for (const p of pixels) counts.set(p.join(), (counts.get(p.join()) ?? 0) + 1);
  const ground = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
  const distance = (a, c) => a.reduce((s, v, i) => s + Math.abs(v - c[i]), 0);
  const colour = [r, g, b].map((v, i) => v * alpha + ground[i] * (1 - alpha));
  return pixels.filter((p) => distance(p, ground) * 4 >= distance(colour, ground)).length;
}

const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

for (const engine of enginesToRun()) {
  for (const dpr of [1, 2]) {
    test(`ふりがな in ${engine} at ratio ${dpr}: kana ink above each run of kanji, the captions untouched`, { timeout: 120000 }, async () => {
      const browser = await site.browser(engine, {}, engine);
      const look = async (furigana) => {
        const page = await openLesson(browser, `${site.url}?lang=ja&furigana=${furigana}`, { dpr });
        try {
          await settle(page);
          // Some captions greyed, some not.
          await page.evaluate(() => document.querySelector('[data-control="Command6"]').click());
          await settle(page);
          const where = await captions(page);
          const image = decodePng(await page.screenshot({ type: 'png' }));
          mkdirSync(path.join(artifacts, 'furigana'), { recursive: true });
          writeFileSync(path.join(artifacts, 'furigana', `furigana-${furigana}-${engine}-${dpr}.png`), await page.screenshot({ type: 'png' }));
          return { where, image };
        } finally {
          await page.close();
        }
      };
      const off = await look('off'), on = await look('on');
      const names = Object.keys(on.where.controls);
      assert.equal(names.length, 16, 'every caption with kanji');
      for (const name of names) {
        const was = off.where.controls[name], now = on.where.controls[name];
        assert.deepEqual(was.readings, [], `${name}: no readings with ふりがな off`);
        assert.deepEqual(now.readings.map((r) => r.text), now.runs, name);
        // The caption's own pixels, whole, wherever its control now stands.
        // (The rows of its line that hold its ink: a reading may reach into the empty top of the
        // line's box, above the glyphs.)
        const [a, b] = [pixelsOf(on.image, now.line, dpr), pixelsOf(off.image, was.line, dpr)];
        const ground = b[0].split(',').slice(0, 3).join(',');
        const plain = Array(b[0].split(',').length / 3).fill(ground).join(',');
        const inked = b.map((row, i) => (row === plain ? -1 : i)).filter((i) => i >= 0);
        assert.ok(inked.length >= 8 * dpr, `${name}: no caption found`);
        assert.deepEqual(inked.map((i) => a[i]), inked.map((i) => b[i]), `${name}: its caption is covered or changed`);
        for (const r of now.readings) {
          const what = `${name} ${r.text}`;
          assert.equal(r.rt, r.text, `${what}: the ruby's reading`);
          assert.equal(r.hidden, 'true', `${what}: the kana seen are not read twice`);
          assert.ok(r.box[3] <= now.line[1] + 0.5, `${what}: not above its caption (${r.box} over ${now.line})`);
          const middle = (r.box[0] + r.box[2]) / 2;
          assert.ok(Math.abs(middle - (r.run[0] + r.run[2]) / 2) < 1, `${what}: not centred over its kanji`);
          assert.ok(!meets(r.box, on.where.gamen), `${what}: over gamen`);
          for (const other of names) {
            if (other !== name) assert.ok(!meets(r.box, on.where.controls[other].line), `${what}: over ${other}'s caption`);
          }
          const ink = inkIn(on.image, r.box, dpr, r.colour);
          assert.ok(ink >= 2 * dpr * dpr, `${what}: no kana ink (${ink})`);
        }
      }
    });
  }
}

// The page in the panel's state now: its language, whether ふりがな shows, what has the focus, and
// the choices kept.
const state = (page) => page.evaluate(() => {
  const el = document.activeElement;
  const focus = el?.type === 'radio' || el?.type === 'checkbox' ? `${el.type} ${el.parentElement.textContent}`
    : el?.closest('[data-control]')?.dataset.control ?? null;
  return { lang: document.documentElement.lang, kana: document.querySelectorAll('#stage .kana').length, focus,
    open: !document.querySelector('.view-panel').hidden,
    kept: [localStorage.getItem('velmora-language'), localStorage.getItem('velmora.furigana')] };
});
const centreOf = (page, selector, text = null) => page.evaluate(({ s, t }) => {
  const el = [...document.querySelectorAll(s)].find((e) => t === null || e.textContent === t);
  const r = el.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
}, { s: selector, t: text });

for (const engine of enginesToRun()) {
  test(`${engine}: 言語 and ふりがな in the 表示 panel by pointer and by keys, kept after a reload, and by the address; axe-core`, { timeout: 120000 }, async () => {
    const page = await open(engine, site.url);
    const until = (want) => page.waitForFunction((w) => document.documentElement.lang === w.lang &&
      document.querySelectorAll('#stage .kana').length === w.kana, {}, want);
    const reload = async (url = null) => {
      if (url) await page.goto(url);
      else await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      await settle(page);
    };
    try {
      await page.evaluate(() => localStorage.clear());
      await reload();
      // By pointer: 表示, then ふりがな; the panel stays open on the switch.
      await page.mouse.click(...await centreOf(page, '.view > button'));
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      // Each language named in itself, in its own language.
      const { languages } = await page.evaluate(() => window.velmora.model.design);
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.view-choice span[lang]')]
        .map((s) => [s.lang, s.textContent])), languages.slice(0, -1).map((l) => [l.tag, l.texts.LanguageName]));
      await page.mouse.click(...await centreOf(page, '.view-switch label'));
      await until({ lang: 'ja', kana: 18 });
      assert.deepEqual(await state(page), { lang: 'ja', kana: 18, focus: 'checkbox ふりがな', open: true, kept: [null, 'on'] });
      assert.deepEqual(await violations(page), [], 'axe, ふりがな on and the panel open');
      // By keys: Escape closes, Space opens on the colours, Tab goes to the language, the arrows
      // choose: English has no readings, and ふりがな stays on for Japanese.
      await page.keyboard.press('Escape');
      assert.equal((await state(page)).focus, 'view');
      await page.keyboard.press(' ');
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      await page.keyboard.press('Tab');
      assert.equal((await state(page)).focus, 'radio 日本語');
      await page.keyboard.press('ArrowDown');
      await until({ lang: 'en', kana: 0 });
      assert.deepEqual(await state(page), { lang: 'en', kana: 0, focus: 'radio English', open: true, kept: ['en', 'on'] });
      await reload();
      assert.deepEqual(await state(page), { lang: 'en', kana: 0, focus: null, open: false, kept: ['en', 'on'] });
      // Back to Japanese by pointer, with its readings.
      await page.mouse.click(...await centreOf(page, '.view > button'));
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      await page.mouse.click(...await centreOf(page, '.view-choice', '日本語'));
      await until({ lang: 'ja', kana: 18 });
      await reload();
      assert.deepEqual(await state(page), { lang: 'ja', kana: 18, focus: null, open: false, kept: ['ja', 'on'] });
      // The address wins for its visit, and changes nothing kept.
      await reload(`${site.url}?furigana=off`);
      assert.deepEqual(await state(page), { lang: 'ja', kana: 0, focus: null, open: false, kept: ['ja', 'on'] });
      await reload(site.url);
      assert.equal((await state(page)).kana, 18);
      // Off by keys: from 表示, Space, Tab twice to the switch, Space.
      await page.mouse.click(...await centreOf(page, '.view > button'));
      await page.waitForFunction(() => !document.querySelector('.view-panel').hidden);
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      assert.equal((await state(page)).focus, 'checkbox ふりがな');
      await page.keyboard.press(' ');
      await until({ lang: 'ja', kana: 0 });
      assert.deepEqual((await state(page)).kept, ['ja', 'off']);
      await page.evaluate(() => localStorage.clear());
    } finally {
      await page.close();
    }
  });
}

// What Chromium's accessibility tree holds of the captions with ふりがな: each run of kanji a ruby
// whose description is its reading, and the control named by its caption alone, as without it.
test('chromium: the accessibility tree reads each caption with its readings', { timeout: 60000 }, async (t) => {
  if (!enginesToRun().includes('chromium')) return t.skip('chromium is not run');
  const page = await open('chromium', `${site.url}?lang=ja&furigana=on`);
  try {
    const client = await page.createCDPSession();
    await client.send('Accessibility.enable');
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const read = (n) => (n.childIds ?? []).map((id) => byId.get(id)).filter((k) => k && !k.ignored)
      .map((k) => (k.role?.value === 'Ruby' ? `${k.childIds.map((id) => byId.get(id)).filter((c) => !c.ignored).map((c) => c.name?.value).join('')}《${k.description?.value}》` : k.name?.value ?? '')).join('');
    const named = (role, name) => nodes.find((n) => !n.ignored && n.role?.value === role && n.name?.value === name);
    const expected = [['button', '初期画面', '初期《しょき》画面《がめん》'], ['button', '終了', '終了《しゅうりょう》'],
      ['button', 'コピーを消去', 'コピーを消去《しょうきょ》'], ['heading', '相似と比', '相似《そうじ》と比《ひ》']];
    for (const [role, name, reading] of expected) {
      const node = named(role, name);
      assert.ok(node, `no ${role} named ${name}`);
      assert.equal(read(node), reading, name);
    }
    await client.detach();
  } finally {
    await page.close();
  }
});
