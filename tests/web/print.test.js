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

const site = servedLesson();

for (const engine of enginesToRun(['chromium', 'firefox'])) {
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
