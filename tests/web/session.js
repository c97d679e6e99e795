// One lesson in a browser page, driven by real input events and checked by screenshots.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { artifacts, openLesson } from './harness.js';
import { CONTROLS, CONTROL_NAMES, captionLook, client, setSurfaceOffset } from './figure.js';
import { Shot, decodePng } from './shot.js';

const POLL_MS = 5000;

// Waits until the page has painted what its handlers left: two animation frames.
export function settle(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

export class Lesson {
  // The lesson at `url` in a viewport of the window's size at the device pixel ratio; screenshots
  // go to a folder of their own under the artefacts.
  static async open(browser, url, { dpr = 1, touch = false, folder = 'lesson', width = 1014, height = 700 } = {}) {
    const page = await openLesson(browser, url, { dpr, touch, width, height });
    const lesson = new Lesson(page, dpr, path.join(artifacts, folder));
    await lesson.init();
    return lesson;
  }

  constructor(page, dpr, folder) {
    Object.assign(this, { page, dpr, folder, shots: 0, errors: [] });
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  async init() {
    const ready = await this.page.evaluate(() => document.documentElement.dataset.ready === 'true');
    if (!ready) throw new Error('the lesson did not start: the page shows its failure message');
    this.design = await this.page.evaluate(() => window.velmora.model.design);
    // Surface pixel (0, 0): gamen's place in the window plus its border.
    const gamen = this.design.controls.find((c) => c.name === 'gamen');
    this.offset = [gamen.place[0] + this.design.surfaceBorder, gamen.place[1] + this.design.surfaceBorder];
    setSurfaceOffset(this.offset);
    await this.readFrame();
  }

  // The page scales the window to fit the viewport and centres it: the stage's transform.
  async readFrame() {
    const [a, b, c, d, tx, ty] = await this.page.evaluate(() => {
      const m = new DOMMatrix(getComputedStyle(document.getElementById('stage')).transform);
      return [m.a, m.b, m.c, m.d, m.e, m.f];
    });
    assert.deepEqual([b, c, d], [0, 0, a], 'the window is scaled alike in both directions, not turned');
    this.scale = a;
    this.translate = [tx, ty];
  }

  // Page coordinates of a point in the window's client pixels, and of a surface point.
  atClient([x, y]) { return [this.translate[0] + x * this.scale, this.translate[1] + y * this.scale]; }
  at(point) { return this.atClient(client(point)); }

  // A new size of the viewport, as when the browser's window is resized.
  async resize(width, height) {
    await this.page.setViewport({ width, height, deviceScaleFactor: this.dpr });
    await this.page.waitForFunction((w) => document.documentElement.clientWidth === w, {}, width);
    await settle(this.page);
    await this.readFrame();
  }

  // A screenshot of the whole viewport, addressed in surface pixels.
  async shot(label) {
    const file = await this.page.screenshot({ type: 'png' });
    const image = decodePng(file);
    const shot = new Shot(image, this.atClient(this.offset).map((v) => v * this.dpr), this.scale * this.dpr);
    shot.file = file;
    if (label) this.save(shot, label);
    return shot;
  }

  save(shot, label) {
    const name = `${String(++this.shots).padStart(2, '0')}-${label}.png`;
    const file = path.join(this.folder, name);
    writeFileSync(file, shot.file);
    return file;
  }

  // Waits until every probe holds in a screenshot; saves it; fails with what is wrong after a while.
  async expect(label, probes) {
    const deadline = Date.now() + POLL_MS;
    for (;;) {
      await settle(this.page);
      const shot = await this.shot();
      const problems = probes.map((p) => p.check(shot)).filter(Boolean);
      if (!problems.length) {
        this.save(shot, label);
        return shot;
      }
      if (Date.now() > deadline) {
        const file = this.save(shot, `${label}-FAILED`);
        throw new Error(`${label} at ratio ${this.dpr} (${file}):\n  ${problems.slice(0, 25).join('\n  ')}` +
          (problems.length > 25 ? `\n  and ${problems.length - 25} more` : ''));
      }
    }
  }

  // Real input, in surface pixels for gamen and by name for the controls.
  async clickControl(name) { await this.clickRect(CONTROLS[name]); }

  async clickRect([left, top, width, height]) {
    await this.page.mouse.click(...this.atClient([left + Math.floor(width / 2), top + Math.floor(height / 2)]));
  }

  async press(point, button = 'left') {
    await this.page.mouse.move(...this.at(point));
    await this.page.mouse.down({ button });
  }

  async move(point) { await this.page.mouse.move(...this.at(point)); }

  async release(button = 'left') { await this.page.mouse.up({ button }); }

  async drag(points) {
    await this.press(points[0]);
    for (const p of points.slice(1)) await this.move(p);
    await this.release();
  }

  // What the page's widgets show, and what the model says they should show, by control name.
  async widgets() {
    return this.page.evaluate(() => {
      const { model } = window.velmora;
      const out = {};
      model.controls.forEach((c, index) => {
        if (!['button', 'checkbox', 'option'].includes(c.kind)) return;
        const el = document.querySelector(`[data-control="${c.name}"]`);
        const input = el.tagName === 'LABEL' ? el.querySelector('input') : el;
        out[c.name] = { disabled: input.disabled, checked: c.kind === 'button' ? false : input.checked,
          enabled: model.enabled(index), modelChecked: model.checked(index) };
      });
      return out;
    });
  }

  // The widgets as `enabled` (names, in the lesson's captions or the model's) and `checked` say;
  // every other control disabled and unchecked. Their captions' look too, as probes.
  async expectControls(enabled, checked = []) {
    const name = (n) => CONTROL_NAMES[n] ?? n;
    const on = new Set(enabled.map(name)), ticked = new Set(checked.map(name));
    const widgets = await this.widgets();
    const wrong = [];
    for (const [control, w] of Object.entries(widgets)) {
      const want = { disabled: !on.has(control), checked: ticked.has(control) };
      if (w.disabled !== want.disabled || w.checked !== want.checked) {
        wrong.push(`${control} shows ${w.disabled ? 'disabled' : 'enabled'}${w.checked ? ', checked' : ''}`);
      }
      if (w.disabled !== !w.enabled || w.checked !== w.modelChecked) wrong.push(`${control} differs from the model`);
    }
    if (wrong.length) throw new Error(`controls at ratio ${this.dpr}: ${wrong.join('; ')}`);
    return Object.entries(CONTROLS).map(([caption, rect]) => captionLook(caption, rect, on.has(name(caption))));
  }

  state() { return this.page.evaluate(() => window.velmora.model.state()); }
  // An element of gamen as the model holds it, by its name in the catalogue ("Line2(1)").
  element(name) {
    return this.page.evaluate((n) => {
      const { model } = window.velmora;
      const id = model.elements.findIndex((e) => e.name === n);
      if (id < 0) throw new Error(`no element ${n}`);
      const e = model.elements[id].kind === 'line' ? model.line(id) : model.label(id);
      return { ...e, visible: model.visible(id) };
    }, name);
  }

  // The box of a caption in a font of the design, in surface pixels, as the page's painter sets it
  // at its scale.
  captionSize(caption, pixels, bold = true) {
    return this.page.evaluate((label) => {
      const { model, page, captionBox } = window.velmora;
      const box = captionBox(model.design.fontFamily, label, page.placement.k);
      return [box.width, box.height];
    }, { caption, pixels, bold });
  }
}
