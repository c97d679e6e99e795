// gamen puts together only what a move changed: every paint of its canvas, over a sweep of DE,
// a sweep with DF and both hints shown, a drag of the copy and strokes of every pen, has exactly
// the pixels of the whole figure painted afresh beside it, at ratios 1, 1.5 and 2; and the paint
// was the partial one, which left unchanged elements far from the change undrawn. The same in the
// colour profiles other than the design's, whose wider strokes, dashes and underlines reach further.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openLesson, serve } from './harness.js';
import { enginesToRun, launch } from './engines.js';

const VIEWPORT = { width: 1014, height: 700 };  // the design's window at scale 1

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

// In the page: plays each scenario's steps through the model, paints after every one or two of
// them as a frame does, and compares the canvas with the whole figure painted afresh.
async function playAndCompare(overwriteRects) {
  const { model, page: p } = window.velmora;
  if (overwriteRects !== null) p.surface.figure.overwriteRects = overwriteRects;
  const names = model.design.controls.map((c) => c.name);
  const elements = model.design.elements.map((e) => e.name);
  const click = (name) => {
    model.click(names.indexOf(name));
    p.handled();
  };
  const whole = document.createElement('canvas');
  const wholeCtx = whole.getContext('2d', p.surface.figure.attributes);  // as gamen's canvas
  const results = {};
  let current = null;
  let middle = false;  // whether DE stands halfway between A and BC, far from both
  const frame = () => {
    p.paint();
    const { width, height } = p.canvas;
    if (whole.width !== width || whole.height !== height) Object.assign(whole, { width, height });
    p.surface.figure.paintAfresh(wholeCtx, p.placement, p.inkCanvas);
    const a = p.ctx.getImageData(0, 0, width, height).data;
    const b = wholeCtx.getImageData(0, 0, width, height).data;
    let differing = 0, first = -1;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        if (first < 0) first = i / 4;
        ++differing;
      }
    }
    const r = current;
    ++r.frames;
    if (!p.surface.figure.whole) ++r.partial;
    if (p.surface.figure.overwrote) ++r.overwrote;
    r.mostDrawn = Math.max(r.mostDrawn, p.surface.figure.drawn);
    if (middle) for (let i = 0; i < p.surface.figure.drawn; ++i) r.drawnMiddle.add(elements[p.surface.figure.ids[i]]);
    if (differing && r.differ.length < 5) r.differ.push({ frame: r.frames, differing, at: [first % width, Math.floor(first / width)] });
  };
  const scenario = (name, play) => {
    current = results[name] = { frames: 0, partial: 0, overwrote: 0, mostDrawn: 0, drawnMiddle: new Set(), differ: [] };
    play();
    current.drawnMiddle = [...current.drawnMiddle];
  };
  // 1 to 3 moves a frame, as a pointer's come.
  const moves = (points, move) => points.forEach((point, i) => {
    move(...point);
    if (i % 3 !== 1) frame();
  });
  const sweep = (x, from, to, step) => {
    const points = [];
    for (let y = from; step > 0 ? y <= to : y >= to; y += step) points.push([x, y]);
    return points;
  };
  const dragDE = () => {
    model.pointerDown(1, 400, 412);
    frame();
    moves([...sweep(400, 412, 300, -5), ...sweep(400, 300, 640, 9), ...sweep(400, 640, 120, -11), ...sweep(400, 120, 412, 6)],
          (x, y) => {
            model.pointerMove(1, x, y);
            middle = y >= 280 && y <= 440;
          });
    middle = false;
    model.pointerUp(1, 400, 412);
    frame();
  };

  click('Command6');  // ＤＥ
  click('Check1');    // 長さ１
  p.paint();
  scenario('DE', dragDE);
  scenario('DF', () => {
    for (const n of ['Command3', 'Command8', 'Command7', 'Check2']) click(n);  // ＤＦ, both hints, 長さ２
    frame();
    dragDE();
  });
  scenario('copy', () => {
    // A press inside triangle DBF makes the copy; then it goes round, past the surface's edges.
    const corners = ['Line4(0)', 'Line4(1)', 'Line4(2)'].map((n) => model.line(elements.indexOf(n)));
    const x = Math.round(corners.reduce((s, l) => s + l.x1, 0) / 3);
    const y = Math.round(corners.reduce((s, l) => s + l.y1, 0) / 3);
    model.pointerDown(1, x, y);
    frame();
    const points = [];
    for (let i = 1; i <= 60; ++i) {
      const t = (i / 60) * 2 * Math.PI;
      points.push([x + Math.round(420 * Math.sin(t)), y - Math.round(330 * Math.sin(t / 2)) + Math.round(40 * Math.cos(3 * t))]);
    }
    moves(points, (px, py) => model.pointerMove(1, px, py));
    model.pointerUp(1, x, y);
    frame();
  });
  scenario('pen', () => {
    click('Command5');  // メモ
    frame();
    for (let pen = 0; pen < 8; ++pen) {
      click(`Option1(${pen})`);
      const [x0, y0] = [60 + 80 * pen, 80 + 50 * pen];
      model.pointerDown(1, x0, y0);
      const points = [];
      for (let i = 1; i <= 12; ++i) points.push([x0 + 31 * i - 200 * (pen % 2), y0 + 17 * i * (pen % 3 - 1) + 9 * i]);
      moves(points, (px, py) => model.pointerMove(1, px, py));
      model.pointerUp(1, ...points.at(-1));
      frame();
    }
  });
  scenario('inked', () => {
    click('Command5');  // メモ again: the pointer drags DE over the ink
    frame();
    dragDE();
  });
  return { results, shown: p.surface.records.filter((r) => r.visible).length, k: p.placement.k, colours: p.profile.key,
           ink: model.inkCount };
}

for (const engine of enginesToRun()) {
  test(`${engine}: each paint of only what changed is the whole figure painted afresh, at ratios 1, 1.5 and 2`, { timeout: 280000 }, async () => {
    const browser = await launch(engine);
    try {
      for (const [ratio, colours] of [[1, null], [1.5, null], [2, null], [1, 'colour-vision'], [2, 'projector']]) {
        // WebKit here takes whole ratios only: at 1.5 its window is as much larger at ratio 1,
        // which gives gamen's canvas the same pixels to a surface pixel.
        const emulated = engine === 'webkit' && !Number.isInteger(ratio);
        const url = colours ? `${server.url}?colors=${colours}` : server.url;
        const page = await openLesson(browser, url, emulated
          ? { width: VIEWPORT.width * ratio, height: VIEWPORT.height * ratio, dpr: 1 } : { ...VIEWPORT, dpr: ratio });
        try {
          // Each move that damages many rectangles draws the whole figure over the canvas, others
          // put it together through the layer: both kinds as the page chooses them, and then every
          // move through the layer, which leaves unchanged elements undrawn.
          const chosen = await page.evaluate(playAndCompare, null);
          for (const [name, r] of Object.entries(chosen.results)) {
            const where = `${name} at ratio ${ratio}${colours ? `, ${colours}` : ''}, as the page chooses`;
            assert.deepEqual(r.differ, [], `${where}: frames that differ from the whole figure`);
            assert.equal(r.partial, r.frames, `${where}: frames painted whole`);
          }
          assert.ok(chosen.results.DF.overwrote > 0, 'no move with DF and both hints drew the whole figure over the canvas');
          assert.ok(chosen.ink > 0 && chosen.results.inked.overwrote > 0, 'no move drew the whole figure over the ink');
          assert.ok(chosen.results.pen.overwrote < chosen.results.pen.frames, 'every pen segment drew the whole figure over the canvas');
          await page.reload();
          await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
          const { results, shown, k, colours: drawnIn } = await page.evaluate(playAndCompare, Number.MAX_VALUE);
          assert.equal(drawnIn, colours ?? 'standard', 'the colour profile drawn in');
          assert.ok(Math.abs(k - ratio) < 0.01, `gamen at ${k} canvas pixels to a surface pixel, not ${ratio}`);
          for (const [name, r] of Object.entries(results)) {
            const where = `${name} at ratio ${ratio}${colours ? `, ${colours}` : ''}`;
            assert.ok(r.frames >= 30, `${where}: only ${r.frames} frames`);
            assert.deepEqual(r.differ, [], `${where}: frames that differ from the whole figure`);
            assert.equal(r.partial, r.frames, `${where}: frames painted whole`);
            assert.equal(r.overwrote, 0, `${where}: frames drawn whole over the canvas`);
            assert.ok(r.mostDrawn < shown, `${where}: a frame drew all ${shown} elements shown`);
          }
          // While DE stands halfway, the letters Ａ Ｂ Ｃ, BC with its arrowhead and AC's 6 lie far
          // from all that changes, and are not drawn.
          for (const name of ['Label2(0)', 'Label2(1)', 'Label2(2)', 'Line1(1)', 'Line3(0)', 'Line3(1)', 'Label8(3)']) {
            assert.ok(!results.DE.drawnMiddle.includes(name), `${name} drawn while DE moved halfway: ${results.DE.drawnMiddle}`);
          }
        } finally {
          await page.close();
        }
      }
    } finally {
      await browser.close();
    }
  });
}
