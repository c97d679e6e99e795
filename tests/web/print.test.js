// A print of the lesson, to PDF as a teacher prints a worksheet: the figure and the ink as on the
// screen, on one landscape page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { artifacts } from './harness.js';
import { enginesToRun, servedLesson } from './engines.js';
import { Lesson } from './session.js';
import { Shot, decodePng, near } from './shot.js';
import * as F from './figure.js';
import { DESIGN } from './figure.js';

const site = servedLesson();

// The lesson printed to PDF and that PDF as a PNG at 96 dots an inch, a CSS pixel a dot.
async function printed(lesson, engine, name, printBackground = true) {
  const folder = path.join(artifacts, 'print');
  mkdirSync(folder, { recursive: true });
  const pdf = path.join(folder, `${engine}${name}.pdf`);
  // Chromium takes the paper from the page's own @page; Firefox's printing over WebDriver BiDi
  // takes none from the page, so it is given the paper that the page asks for.
  const paper = engine === 'chromium' ? { preferCSSPageSize: true } : { format: 'a4', landscape: true };
  writeFileSync(pdf, await lesson.page.pdf({ ...paper, printBackground }));
  execFileSync('pdftoppm', ['-png', '-r', '96', '-singlefile', pdf, pdf.replace(/\.pdf$/, '')]);
  return new Shot(decodePng(readFileSync(pdf.replace(/\.pdf$/, '.png'))));
}

function count(shot, colour, tol) {
  let n = 0;
  shot.each([0, 0, shot.width, shot.height], (x, y, c) => { if (near(c, colour, tol)) ++n; });
  return n;
}

const CHOSEN = [0, 0x75, 0xff];  // the chosen pen's dot and a ticked box (style.css)

for (const engine of enginesToRun(['chromium', 'firefox'])) {
  // The browser's default is no background graphics: the ticked 長さ１, the chosen pen and the
  // dotted separator print all the same, as with them on. And the print leaves the canvases at the
  // screen's size: fitted to the print's resolution, every stroke of the ink is drawn twice.
  test(`${engine}: a print without background graphics keeps the controls' states, and the canvases' sizes`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine);
    const lesson = await Lesson.open(browser, site.url, { folder: `print-states-${engine}` });
    try {
      await lesson.clickControl('ＤＥ');
      await lesson.clickControl('長さ１');
      await lesson.clickControl('メモ');
      await lesson.page.evaluate(() => {
        window.resized = [];
        const observer = new MutationObserver((records) => window.resized.push(...records.map((r) => r.attributeName)));
        for (const canvas of document.querySelectorAll('#gamen canvas')) observer.observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
      });
      const withBackgrounds = await printed(lesson, engine, '-backgrounds');
      const without = await printed(lesson, engine, '-plain', false);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual(await lesson.page.evaluate(() => window.resized), [], 'the canvases were given new sizes');
      // The separator's dots of one pixel print blended with the paper: bluish pixels along it.
      const [x0, y, x1] = DESIGN.separator.ends;
      const bluish = (shot) => {
        let n = 0;
        shot.each([x0, y - 2, x1, y + 3], (px, py, [r, g, b]) => { if (b > r + 20 && b > g + 20) ++n; });
        return n;
      };
      for (const [what, measure] of [['the ticked box and the chosen pen', (shot) => count(shot, CHOSEN, 40)], ['the dotted separator', bluish]]) {
        const [on, off] = [measure(withBackgrounds), measure(without)];
        assert.ok(on > 50 && off >= 0.9 * on, `${what}: ${off} pixels without background graphics, ${on} with`);
      }
    } finally {
      await lesson.page.close();
    }
  });


  test(`${engine}: a print shows the surface, the figure and the ink on one landscape page`, { timeout: 60000 }, async () => {
    const browser = await site.browser(engine);
    const lesson = await Lesson.open(browser, site.url, { folder: `print-${engine}` });
    try {
      await lesson.clickControl('ＤＥ');
      await lesson.clickControl('メモ');
      await lesson.drag([[40, 60], [170, 60], [300, 60]]);
      const folder = path.join(artifacts, 'print');
      mkdirSync(folder, { recursive: true });
      const pdf = path.join(folder, `${engine}.pdf`);
      // Chromium takes the paper from the page's own @page; Firefox's printing over WebDriver BiDi
      // takes none from the page, so it is given the paper that the page asks for.
      const paper = engine === 'chromium' ? { preferCSSPageSize: true } : { format: 'a4', landscape: true };
      writeFileSync(pdf, await lesson.page.pdf({ ...paper, printBackground: true }));
      const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
      assert.match(info, /^Pages:\s+1$/m, 'one page');
      const [, w, h] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+)/m).map(Number);
      assert.ok(w > h, `landscape, not ${w} x ${h}`);
      // The page at 96 dots an inch, a CSS pixel a dot: the lesson's numbers find its parts.
      execFileSync('pdftoppm', ['-png', '-r', '96', '-singlefile', pdf, pdf.replace(/\.pdf$/, '')]);
      const shot = new Shot(decodePng(readFileSync(pdf.replace(/\.pdf$/, '.png'))));
      const count = (colour, tol) => {
        let n = 0;
        shot.each([0, 0, shot.width, shot.height], (x, y, c) => { if (near(c, colour, tol)) ++n; });
        return n;
      };
      // gamen's surface is 789 x 637 CSS pixels; a stroke of 260 pixels, DE of 368 and the sides.
      assert.ok(count(F.BACKGROUND, 30) > 0.8 * 789 * 637, 'the surface');
      assert.ok(count(F.RED, 60) > 260 + 368, 'DE and the ink');
      assert.ok(count(F.WHITE, 30) > 1000, 'the sides of the triangle');
    } finally {
      await lesson.page.close();
    }
  });
}
