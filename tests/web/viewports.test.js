// The lesson on any screen, from a tablet held upright to a 4K projector, in each browser engine:
// the whole window scaled alike in both directions to the largest size that fits, centred, with
// margins in the window's colour; gamen's canvases drawn one to one onto device pixels; the pointer
// landing where the figure shows; and a tablet turned with ink on it keeps figure and ink in place.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { artifacts, openLesson } from './harness.js';
import { enginesToRun, resize, servedLesson } from './engines.js';
import { Lesson, settle } from './session.js';
import * as F from './figure.js';
import { Shot, decodePng, near, noPixelsIn, pixelsIn, probe } from './shot.js';

// The lesson's window and gamen's place in it, border included, in the window's pixels.
const WINDOW_SIZE = [1014, 700];
const GAMEN = [8, 48, 793, 641];
const BORDER = 2;
const WINDOW_COLOUR = [192, 255, 192];
const OUTER_DARK = [128, 128, 128], OUTER_LIGHT = [255, 255, 255];

const SIZES = { portrait: [820, 1180], landscape: [1180, 820], laptop: [1366, 768], hd: [1920, 1080], uhd: [3840, 2160] };
// Every size at both ratios in every engine; the upright tablet is turned at each ratio.
const RUNS = Object.keys(SIZES).flatMap((name) => [[name, 1], [name, 2]]);

const GRAB = [400, 420];         // in DE's band, 8 pixels below it
const DRAG = -100;               // DE from y 412 to 312, in four moves
const STROKE = [[40, 60], [130, 60], [215, 60], [300, 60]];  // the red pen across the empty top left
const STROKE_WIDTH = 3;
const CRISP_REGION = [520, 95, 700, 215];  // around A: its letter and both sides, in surface pixels

// Where the page has to put things in a viewport of CSS size [vw, vh] at ratio dpr. Upright, the
// controls go to a panel below gamen, which takes the viewport's width less the panel's padding.
const PANEL_PADDING = 12;
function expectedFit([vw, vh], dpr) {
  if (vh > vw) {
    const scale = (vw - 2 * PANEL_PADDING) / GAMEN[2];
    return { panel: true, scale, left: PANEL_PADDING, corner: [PANEL_PADDING * dpr],
      pixels: [Math.round(GAMEN[2] * scale * dpr), Math.round(GAMEN[3] * scale * dpr)] };
  }
  const scale = Math.min(vw / WINDOW_SIZE[0], vh / WINDOW_SIZE[1]);
  const left = (vw - WINDOW_SIZE[0] * scale) / 2, top = (vh - WINDOW_SIZE[1] * scale) / 2;
  return {
    scale, left, top,
    // gamen's corner, centred exactly, and its canvases' pixels: CSS size × scale × ratio.
    corner: [(left + GAMEN[0] * scale) * dpr, (top + GAMEN[1] * scale) * dpr],
    pixels: [Math.round(GAMEN[2] * scale * dpr), Math.round(GAMEN[3] * scale * dpr)],
  };
}

function measure(page) {
  return page.evaluate(() => {
    const stage = document.getElementById('stage');
    const m = new DOMMatrix(getComputedStyle(stage).transform);
    return {
      viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      dpr: window.devicePixelRatio,
      matrix: [m.a, m.b, m.c, m.d, m.e, m.f],
      canvases: [...document.querySelectorAll('[data-control="gamen"] canvas')].map((c) => {
        const r = c.getBoundingClientRect();
        return { pixels: [c.width, c.height], rect: [r.left, r.top, r.width, r.height] };
      }),
    };
  });
}

const close = (a, b, tol) => Math.abs(a - b) <= tol;

// A lesson addressed through gamen's canvas as the page shows it: surface pixel p lies at device
// pixel corner + border + p × k, k being the window's scale times the device pixel ratio and the
// border rounded to whole device pixels.
class FittedLesson extends Lesson {
  async fit(size) {
    const want = expectedFit(size, this.dpr);
    const got = await measure(this.page);
    const where = `${size.join('×')} at ratio ${this.dpr}`;
    assert.deepEqual(got.viewport, size, `viewport ${where}`);
    assert.equal(got.dpr, this.dpr, `ratio ${where}`);
    const [a, b, c, d, tx, ty] = got.matrix;
    if (want.panel) {
      assert.deepEqual(got.matrix, [1, 0, 0, 1, 0, 0], `the panel is not scaled, ${where}`);
      assert.ok(want.scale >= 0.95, `gamen at ${want.scale} of its size, ${where}`);
      // Under the heading, wherever that ends.
      want.corner[1] = got.canvases[0].rect[1] * this.dpr;
    } else {
      assert.deepEqual([b, c], [0, 0], `not turned or skewed, ${where}`);
      assert.ok(close(a, want.scale, 1e-5 * want.scale) && close(d, want.scale, 1e-5 * want.scale),
        `scale ${a} × ${d}, not ${want.scale}, ${where}`);
      // Centred to half a device pixel, so that gamen's corner falls on a whole one.
      assert.ok(close(tx, want.left, 0.5 / this.dpr + 1e-3) && close(ty, want.top, 0.5 / this.dpr + 1e-3),
        `window at (${tx}, ${ty}), not centred at (${want.left}, ${want.top}), ${where}`);
    }
    const corner = got.canvases[0].rect.slice(0, 2).map((v) => v * this.dpr);
    for (const [i, canvas] of got.canvases.entries()) {
      assert.deepEqual(canvas.pixels, want.pixels, `canvas ${i}'s pixels ${where}`);
      const [x, y, w, h] = canvas.rect.map((v) => v * this.dpr);
      assert.ok([x, y].every((v, j) => close(v, Math.round(v), 1e-3) && close(v, want.corner[j], 0.5 + 1e-3) &&
        close(v, corner[j], 1e-3)), `canvas ${i} at device (${x}, ${y}), not on a whole pixel at (${want.corner}), ${where}`);
      // Layout keeps sizes to 1/64 of a CSS pixel of the window.
      const layout = want.scale * this.dpr / 64 + 1e-3;
      assert.ok(close(w, want.pixels[0], layout) && close(h, want.pixels[1], layout),
        `canvas ${i} shown ${w} × ${h} device pixels for its ${want.pixels.join(' × ')}, ${where}`);
    }
    this.size = size;
    this.want = want;
    this.corner = corner.map(Math.round);
    // The window's scale, the surface's corner past the border's whole device pixels.
    this.k = want.scale * this.dpr;
    this.origin = this.corner.map((v) => v + Math.round(BORDER * this.k));
    await this.readFrame();
  }

  // In the panel the controls stand where its layout puts them: they are found by their elements.
  async clickControl(name) {
    if (!this.want.panel) return super.clickControl(name);
    const [x, y, w, h] = await this.controlRect(name);
    await this.page.mouse.click(x + w / 2, y + h / 2);
  }

  controlRect(name) {
    return this.page.evaluate((n) => {
      const r = document.querySelector(`[data-control="${n}"]`).getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }, F.CONTROL_NAMES[name]);
  }

  // How a control's caption looks, where the page shows it, as a probe.
  async captionLook(name, enabled) {
    if (!this.want.panel) return F.captionLook(name, F.CONTROLS[name], enabled);
    const [x, y, w, h] = await this.controlRect(name);
    const [left, top] = this.surfaceOf([x, y]), [right, bottom] = this.surfaceOf([x + w, y + h]);
    return (enabled ? pixelsIn : noPixelsIn)(`${name} ${enabled ? 'enabled' : 'greyed'}`, [left, top, right, bottom],
      [0, 0, 0], F.DARK_TOL, 20);
  }

  // Page coordinates of a surface point, and the surface point of page coordinates.
  at([x, y]) { return [(this.origin[0] + x * this.k) / this.dpr, (this.origin[1] + y * this.k) / this.dpr]; }
  surfaceOf([x, y]) { return [(x * this.dpr - this.origin[0]) / this.k, (y * this.dpr - this.origin[1]) / this.k]; }

  async shot(label) {
    const file = await this.page.screenshot({ type: 'png' });
    const shot = new Shot(decodePng(file), this.origin, this.k);
    shot.file = file;
    if (label) this.save(shot, label);
    return shot;
  }

  // Every pointer event on gamen from now on, where the browser put it.
  recordPointer() {
    return this.page.evaluate(() => {
      window.pointerSeen = [];
      const canvas = document.querySelector('[data-control="gamen"] canvas:not(.ink)');
      for (const type of ['pointerdown', 'pointermove', 'pointerup']) {
        canvas.addEventListener(type, (e) => window.pointerSeen.push({ type, x: e.clientX, y: e.clientY, buttons: e.buttons }));
      }
    });
  }

  async pointerSeen() {
    return (await this.page.evaluate(() => window.pointerSeen.splice(0))).map((e) => ({ ...e, at: this.surfaceOf([e.x, e.y]) }));
  }
}

async function openFitted(browser, url, [name, dpr]) {
  const size = SIZES[name];
  const page = await openLesson(browser, url, { width: size[0], height: size[1], dpr });
  const lesson = new FittedLesson(page, dpr, path.join(artifacts, 'viewports', `${browser.engine}-${size.join('x')}-dpr${dpr}`));
  await lesson.init();
  await lesson.fit(size);
  return lesson;
}

// Device pixels of the shot outside the window, as far as the window leaves any: the window's
// colour and nothing else. The pixel along the window's edge may be shared, so it is left out.
function marginProbe(lesson) {
  const { want, dpr, size } = lesson;
  const [vw, vh] = size.map((v) => v * dpr);
  const box = [want.left * dpr, want.top * dpr, (want.left + WINDOW_SIZE[0] * want.scale) * dpr,
    (want.top + WINDOW_SIZE[1] * want.scale) * dpr];
  const bands = [[0, 0, vw, Math.floor(box[1]) - 1], [0, Math.ceil(box[3]) + 1, vw, vh],
    [0, 0, Math.floor(box[0]) - 1, vh], [Math.ceil(box[2]) + 1, 0, vw, vh]]
    .filter(([x0, y0, x1, y1]) => x1 > x0 && y1 > y0);
  return probe('margins in the window colour', (shot) => {
    assert.deepEqual([shot.width, shot.height], [vw, vh], 'the screenshot is the viewport in device pixels');
    let seen = 0;
    for (const [x0, y0, x1, y1] of bands) {
      for (let py = y0; py < y1; ++py) {
        for (let px = x0; px < x1; ++px) {
          const c = shot.pixelAt(px, py);
          if (!near(c, WINDOW_COLOUR, 0)) return `${c} at device (${px}, ${py})`;
          ++seen;
        }
      }
    }
    return seen > 0 ? null : 'no margin at all';
  });
}

// gamen's canvases exactly on their device pixels: the window's colour just outside each edge,
// gamen's border just inside.
function borderProbe(lesson) {
  const [x0, y0] = lesson.corner, [w, h] = lesson.want.pixels;
  const [mx, my] = [x0 + Math.floor(w / 2), y0 + Math.floor(h / 2)];
  const outside = [[x0 - 1, my], [x0 + w, my], [mx, y0 - 1], [mx, y0 + h]];
  const inside = [[x0, my], [x0 + w - 1, my], [mx, y0], [mx, y0 + h - 1]];
  return probe('gamen on its device pixels', (shot) => {
    for (const [px, py] of outside) {
      if (!near(shot.pixelAt(px, py), WINDOW_COLOUR, 0)) return `${shot.pixelAt(px, py)} just outside gamen at device (${px}, ${py})`;
    }
    for (const [px, py] of inside) {
      if (near(shot.pixelAt(px, py), WINDOW_COLOUR, 0)) return `the window's colour just inside gamen at device (${px}, ${py})`;
    }
    return null;
  });
}

// What the screenshot shows of gamen is exactly its canvas's pixels, the figure over the ink: no
// resampling blurs the figure. The region holds antialiased edges, which any blur would change.
async function crispProbe(lesson) {
  const k = lesson.k;
  const [x0, y0] = [Math.floor((CRISP_REGION[0] + BORDER) * k), Math.floor((CRISP_REGION[1] + BORDER) * k)];
  const [w, h] = [Math.ceil((CRISP_REGION[2] - CRISP_REGION[0]) * k), Math.ceil((CRISP_REGION[3] - CRISP_REGION[1]) * k)];
  const url = await lesson.page.evaluate(([x, y, cw, ch]) => {
    const canvases = document.querySelectorAll('[data-control="gamen"] canvas');
    if (canvases.length !== 1) throw new Error(`gamen shows ${canvases.length} canvases`);
    const [figure] = canvases;
    const c = document.createElement('canvas');
    c.width = cw;
    c.height = ch;
    const g = c.getContext('2d', { alpha: false });
    g.drawImage(figure, x, y, cw, ch, 0, 0, cw, ch);
    return c.toDataURL('image/png');
  }, [x0, y0, w, h]);
  const own = decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  return probe('gamen shown pixel for pixel', (shot) => {
    let edges = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const i = (y * w + x) * 3;
        const c = [own.rgb[i], own.rgb[i + 1], own.rgb[i + 2]];
        const seen = shot.pixelAt(lesson.corner[0] + x0 + x, lesson.corner[1] + y0 + y);
        if (!near(seen, c, 3)) return `device (${lesson.corner[0] + x0 + x}, ${lesson.corner[1] + y0 + y}) shows ${seen}, its canvas ${c}`;
        if (!near(c, F.BACKGROUND, 0) && !near(c, F.WHITE, 0)) ++edges;
      }
    }
    return edges >= 50 ? null : `only ${edges} antialiased pixels in the region`;
  });
}

// The memo stroke at its surface points, and its width across it: the pen's, times the scale.
function strokeProbes() {
  const probes = [];
  for (let i = 0; i + 1 < STROKE.length; ++i) probes.push(...F.line('stroke', STROKE[i], STROKE[i + 1], F.RED, [0.25, 0.75]));
  probes.push(probe(`stroke ${STROKE_WIDTH} px wide`, (shot) => {
    // Its ink in one column of device pixels, a partly covered pixel at each edge counted by its share.
    const [px] = shot.device(170, 0);
    const [, top] = shot.device(0, STROKE[0][1] - 12), [, bottom] = shot.device(0, STROKE[0][1] + 12);
    let ink = 0;
    for (let py = top; py < bottom; ++py) {
      const [r, g, b] = shot.pixelAt(px, py);
      if (b < 40 && r + g / 128 * 255 > 200) ink += r / 255;
    }
    const seen = ink / shot.scale;
    return close(seen, STROKE_WIDTH, 0.6 / shot.scale + 0.15) ? null : `about ${seen.toFixed(2)} px thick`;
  }));
  return probes;
}

// The model got each pointer position as the page shows the figure there, whatever the browser
// rounded the position to.
function assertLanded(model, seen, what) {
  assert.ok(close(model[0], seen[0], 2e-3) && close(model[1], seen[1], 2e-3),
    `${what}: the model has (${model}), the pointer was at (${seen.map((v) => v.toFixed(4))})`);
}

async function dragAndWrite(lesson) {
  await lesson.clickControl('ＤＥ');
  await lesson.recordPointer();
  await lesson.drag([0, 1, 2, 3, 4].map((i) => [GRAB[0], GRAB[1] + DRAG * i / 4]));
  const drag = await lesson.pointerSeen();
  const down = drag.find((e) => e.type === 'pointerdown'), last = drag.filter((e) => e.type === 'pointermove').at(-1);
  // The browser may round the pointer to whole CSS pixels: at most half of one, in surface pixels.
  const slack = 0.5 * lesson.dpr / lesson.k + 1e-3;
  assert.ok(close(down.at[1], GRAB[1], slack) && close(last.at[1], GRAB[1] + DRAG, slack), 'the pointer went where it was sent');
  const dy = last.at[1] - down.at[1];
  const [d, e] = F.deAfter(dy);
  const de = await lesson.element('Line2(1)');
  assertLanded([de.x1, de.y1], d, 'D');
  assertLanded([de.x2, de.y2], e, 'E');

  await lesson.clickControl('メモ');
  await lesson.drag(STROKE);
  // Where the pen touched: the press, then each move with the button held.
  const seen = await lesson.pointerSeen();
  const points = seen.slice(seen.findIndex((ev) => ev.type === 'pointerdown'))
    .filter((ev) => ev.type === 'pointerdown' || (ev.type === 'pointermove' && ev.buttons & 1)).map((ev) => ev.at);
  assert.equal(points.length, STROKE.length, 'a press and a move for each point');
  const ink = await lesson.page.evaluate(() => {
    const { model } = window.velmora;
    return [...Array(model.inkCount).keys()].map((i) => model.stroke(i));
  });
  assert.equal(ink.length, STROKE.length - 1, 'one segment a move');
  ink.forEach((s, i) => {
    assertLanded([s.x1, s.y1], points[i], `segment ${i}'s start`);
    assertLanded([s.x2, s.y2], points[i + 1], `segment ${i}'s end`);
    assert.deepEqual([s.colour, s.width], [0xff0000, STROKE_WIDTH]);
  });
  await lesson.clickControl('メモ');
  return [d, e];
}

const site = servedLesson();

for (const engine of enginesToRun()) {
  for (const run of RUNS) {
    const [name, dpr] = run;
    test(`${engine}, ${SIZES[name].join('×')} at ratio ${dpr}: the lesson fits, sharp, and the pointer lands on the figure`,
      { timeout: 60000 }, async () => {
        const lesson = await openFitted(await site.browser(engine), site.url, run);
        try {
          // Upright, the panel fills what gamen leaves of the viewport: no margin to look at.
          const margins = () => (lesson.want.panel ? [] : [marginProbe(lesson)]);
          await lesson.expect('fitted', [...F.triangleOnly(2), ...margins(), borderProbe(lesson), await crispProbe(lesson),
            ...await Promise.all(['ＤＥ', '終了'].map((c) => lesson.captionLook(c, true)))]);
          const [d, e] = await dragAndWrite(lesson);
          const shown = () => [...F.deProbes(d, e), ...F.noDeProbes(...F.deAfter(0)), ...strokeProbes()];
          await lesson.expect('dragged-and-written', [...shown(), ...margins()]);
          if (name === 'portrait') {
            // Turned to landscape: the window fits anew; DE and the ink stay where they were in the figure.
            const [width, height] = SIZES.landscape;
            const before = await lesson.page.evaluate(() => window.velmora.model.inkCount);
            await resize(lesson.page, { width, height, dpr });
            await lesson.page.waitForFunction((w, h) => document.documentElement.clientWidth === w &&
              document.querySelector('[data-control="gamen"] canvas').width === Math.round(793 * Math.min(w / 1014, h / 700) * devicePixelRatio),
            {}, width, height);
            await settle(lesson.page);
            await lesson.fit(SIZES.landscape);
            await lesson.expect('turned', [...shown(), marginProbe(lesson), borderProbe(lesson), await crispProbe(lesson)]);
            assert.equal(await lesson.page.evaluate(() => window.velmora.model.inkCount), before, 'the same ink');
            assertLanded(await lesson.element('Line2(1)').then((l) => [l.x1, l.y1]), d, 'D after turning');
          }
          assert.deepEqual(lesson.errors, [], 'errors in the page');
        } finally {
          await lesson.page.close();
        }
      });
  }
}
