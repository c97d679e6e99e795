// Where the window's controls and gamen stand: the design's layout, every control at its place and
// the whole window scaled to the viewport, or the panel, the figure with the controls in rows or
// columns beside it. fit() alone decides the scale, and gives gamen's place and placement.
import { HEADING } from './controls.js';
import { Placement } from './placement.js';

const ROW_PITCH = 16;      // the rows of the bar above gamen stand this far apart in the design
const PANEL_TEXT = 1.5;    // the panel's type against the design's
const PANEL_PADDING = 12;  // CSS pixels around the panel, and between its columns, as its
const PANEL_GAP = 12;      // stylesheet has them
const TEXT_SLACK = 1.1;    // text drawn this much wider than its font says is enlarged
const LEAST_TARGET = 24;   // CSS pixels each way: below the scale that keeps a target so, the panel

export class Layout {
  // The controls' `items` and the figure's `slot` in `stage`, ordered for the panel. `refit` is
  // called when the browser's text size changes, now or later; `fitCaptions` is the model's fit of
  // the controls to their captions' widths (Model.fit).
  constructor(design, lesson, stage, { items, slot }, refit, fitCaptions) {
    Object.assign(this, { design, lesson, stage, items, slot });
    this.mode = null;   // 'design' or 'panel', as last laid out
    this.scale = 1;
    this.ratio = window.devicePixelRatio || 1;  // the device pixel ratio that fit() laid out for
    const gamen = design.controls.find((c) => c.kind === 'surface');
    this.gamenPlace = [gamen.place[0], gamen.place[1]];
    this.gamenSize = [gamen.place[2], gamen.place[3]];
    this.orderPanel();
    this.fitted = this.fitCaptions(fitCaptions);
    this.penTargets = this.placePenTargets();
    // The design's layout down to the scale at which its smallest target is still LEAST_TARGET
    // pixels each way: below it (a phone lying, a small window, the page zoomed) the panel, whose
    // targets keep their size and which scrolls where it does not fit.
    const sizes = this.items.flatMap(({ el, c }) => {
      if (c.kind === 'option') return [this.penTargets.get(el).height, this.penTargets.get(el).width];
      return c.kind === 'button' || c.kind === 'checkbox' ? [c.place[2], c.place[3]] : [];
    });
    this.leastDesignScale = LEAST_TARGET / Math.min(...sizes);
    // A line of the design's smallest type, watched: larger text, now or later, fits anew.
    this.textProbe = document.createElement('span');
    this.textProbe.className = 'text-probe';
    this.textProbe.setAttribute('aria-hidden', 'true');
    const small = Math.min(...design.controls.filter((c) => c.font).map((c) => c.font[0]));
    this.textProbe.style.font = `${small}px "${design.fontFamily}"`;
    this.textProbe.textContent = design.controls.map((c) => c.caption).join('');
    lesson.append(this.textProbe);
    // It is seen at once, at the width that the first fit has just measured: that needs no second.
    this.probeWidth = -1;
    this.textWatch = new ResizeObserver(([entry]) => {
      if (this.mode && entry.contentRect.width !== this.probeWidth) refit();
    });
    this.textWatch.observe(this.textProbe);
  }

  remove() {
    this.textProbe.remove();
    this.textWatch.disconnect();
  }

  // The window is gone: whatever fit comes next lays it out afresh.
  forget() {
    this.mode = null;
  }

  // The panel's order, from the design's places: the column beside gamen from the top, the
  // separator where it stands in it and 終了 last; then the bar above gamen row by row, each row
  // of pens on a line of its own behind its label, and undo and redo of the ink after 初期画面 and
  // メモ, just above the pens. The heading, 表示 beside it, and the figure come first.
  orderPanel() {
    const [gx, gy] = this.gamenPlace, [gw] = this.gamenSize;
    const beside = [], above = [], board = [];
    let heading = null, view = null;
    for (const item of this.items) {
      const [left, top] = item.c.place;
      if (item.c.name === HEADING) heading = item;
      else if (item.c.memoOnly) board.push(item);
      else if (item.c.kind === 'view') view = item;
      else if (left >= gx + gw) beside.push(item);
      else if (top < gy) above.push(item);
    }
    const rowOf = (item) => Math.round(item.c.place[1] / ROW_PITCH);
    beside.sort((a, b) => a.c.place[1] - b.c.place[1]);
    above.sort((a, b) => rowOf(a) - rowOf(b) || a.c.place[0] - b.c.place[0]);
    const sequence = [heading, view, this.slot, ...beside, 'break'];
    // Each row of pens behind its label in a container of its own, which the panel keeps in one
    // piece, however large the text (the design's layout sees through it). It stands where its
    // first pen stood, so that the focus order is the design's.
    let row = null;
    for (const item of above) {
      if (item.c.kind === 'label') {
        sequence.push(...board.splice(0), 'break');
        const pens = above.filter((i) => i.c.kind === 'option' && rowOf(i) === rowOf(item)).map((i) => i.el);
        if (pens.length) {
          row = document.createElement('div');
          row.className = 'pen-row';
          pens[0].before(row);
          row.append(item.el, ...pens);
          sequence.push({ el: row });
          continue;
        }
      }
      if (item.el.parentElement !== row) sequence.push(item);
    }
    beside.at(-1).el.classList.add('last');
    sequence.forEach((item, i) => {
      let el = item?.el ?? item;
      if (item === 'break') {
        el = document.createElement('div');
        el.className = 'break';
        this.stage.append(el);
      }
      el.style.order = String(i);
    });
  }

  // Each control's place and type in the design's layout, as the model fits them to the captions'
  // widths in the page's face (the design's own where the caption fits its box), by element; and
  // whether they fit at all, else the panel.
  fitCaptions(fit) {
    const { controls, board, view } = this.design;
    const ctx = document.createElement('canvas').getContext('2d');
    const width = (c) => {
      if (!c?.font || !c.caption) return 0;
      ctx.font = `${c.font[1] ? 'bold ' : ''}${c.font[0]}px "${this.design.fontFamily}"`;
      return ctx.measureText(c.caption).width;
    };
    const { fits, places } = fit([...controls, ...board, view].map(width));
    this.captionsFit = fits;
    const fitted = new Map();
    for (const { el, c, rubyPlace } of this.items) {
      // ふりがな's places, in Japanese alone, whose captions fit the design's boxes.
      if (rubyPlace) {
        fitted.set(el, { place: rubyPlace, type: 1 });
        continue;
      }
      const i = c.kind === 'view' ? controls.length + board.length
        : controls.includes(c) ? controls.indexOf(c) : board.includes(c) ? controls.length + board.indexOf(c) : -1;
      const p = places[i];
      fitted.set(el, p ? { place: [p.left, p.top, p.width, p.height], type: p.type } : { place: c.place, type: 1 });
    }
    return fitted;
  }

  // The pens' targets in the design's layout: each reaches from the window's top to gamen's, the
  // height shared evenly between the rows, and across its box up to the next pen's in its row
  // (a box may overlap the next one's by a pixel). By element: top, height, width.
  placePenTargets() {
    const gamenTop = this.gamenPlace[1];
    const options = this.items.filter((i) => i.c.kind === 'option');
    const placeOf = (item) => this.fitted.get(item.el).place;
    const rows = [...new Set(options.map((i) => placeOf(i)[1]))].sort((a, b) => a - b);
    const targets = new Map();
    for (const item of options) {
      const [left, top, width] = placeOf(item);
      const r = rows.indexOf(top);
      const next = Math.min(...options.map(placeOf).filter((p) => p[1] === top && p[0] > left).map((p) => p[0]));
      const [from, to] = [gamenTop * r / rows.length, gamenTop * (r + 1) / rows.length];
      targets.set(item.el, { top: from - top, height: to - from, width: Math.min(width, next - left) });
    }
    return targets;
  }

  // Portrait, with text larger than the design's boxes hold, or where the design's targets would
  // shrink under LEAST_TARGET, the panel; else the design. Returns where gamen's corner goes, in
  // CSS pixels from the lesson's, and its placement.
  fit() {
    const portrait = innerHeight > innerWidth;
    // The first fit lays the design out before it measures the text, so that the browser lays out
    // the page once for both where the text is the design's, as it nearly always is.
    if (this.mode === null && !portrait) {
      this.mode = 'design';
      this.layoutDesign();
    }
    const enlarged = this.textEnlarged() || !this.captionsFit || this.designScale() < this.leastDesignScale;
    const mode = portrait || enlarged ? 'panel' : 'design';
    if (mode !== this.mode) {
      this.mode = mode;
      if (mode === 'panel') this.layoutPanel();
      else this.layoutDesign();
    }
    this.ratio = window.devicePixelRatio || 1;
    const [left, top] = mode === 'panel' ? this.fitPanel(portrait, enlarged) : this.fitDesign();
    return { left, top, placement: new Placement(this.design, this.scale, this.ratio) };
  }

  // The design's layout: every control at its place in the window, in its font; the whole window
  // scaled in fit(). The pens' inputs reach from the window's top to gamen's (placePenTargets).
  layoutDesign() {
    const { design, stage } = this;
    stage.classList.remove('panel');
    stage.style.width = `${design.clientArea[0]}px`;
    stage.style.height = `${design.clientArea[1]}px`;
    for (const { el, c } of this.items) {
      const { place: [left, top, width, height], type } = this.fitted.get(el);
      Object.assign(el.style, { left: `${left}px`, top: `${top}px` });
      if (c.kind !== 'label') Object.assign(el.style, { width: `${width}px`, height: `${height}px` });
      if (c.font) this.setFont(el, c.font, type);
      const input = el.querySelector(':scope > input');
      if (!input) continue;
      if (c.kind !== 'option') {
        Object.assign(input.style, { top: '0px', width: `${width}px`, height: `${height}px` });
        continue;
      }
      const target = this.penTargets.get(el);
      Object.assign(input.style, { top: `${target.top}px`, height: `${target.height}px`, width: `${target.width}px` });
    }
  }

  // The panel: the figure across the viewport's width, the controls below it, in their design's
  // colours and larger type, each at least 44 pixels square and free to grow with its caption.
  layoutPanel() {
    const { stage } = this;
    stage.classList.add('panel');
    stage.style.width = stage.style.height = '';
    for (const { el, c } of this.items) {
      for (const p of ['left', 'top', 'width', 'height']) el.style[p] = '';
      if (c.font) this.setFont(el, c.font, PANEL_TEXT);
      const input = el.querySelector(':scope > input');
      if (input) input.style.top = input.style.width = input.style.height = '';
    }
  }

  setFont(el, [pixels, bold], times) {
    el.style.font = `${bold ? 'bold ' : ''}${pixels * times}px "${this.design.fontFamily}"`;
  }

  // Whether the browser draws text larger than the page asks (a minimum font size, or text zoomed
  // alone): the design's boxes would not hold their captions then.
  textEnlarged() {
    const probe = this.textProbe;
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = probe.style.font;
    this.probeWidth = probe.getBoundingClientRect().width;
    return this.probeWidth > ctx.measureText(probe.textContent).width * TEXT_SLACK;
  }

  // The largest uniform scale at which the whole window fits the viewport.
  designScale() {
    const [w, h] = this.design.clientArea;
    return Math.min(document.documentElement.clientWidth / w, document.documentElement.clientHeight / h);
  }

  // The window at designScale(), centred to the nearest device pixel that puts gamen's corner on one.
  fitDesign() {
    const [w, h] = this.design.clientArea;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const scale = this.designScale();
    const [gx, gy] = this.gamenPlace;
    const snap = (v) => Math.round(v * this.ratio) / this.ratio;
    const left = snap((vw - w * scale) / 2 + gx * scale), top = snap((vh - h * scale) / 2 + gy * scale);
    this.scale = scale;
    this.stage.style.transform = `translate(${left - gx * scale}px, ${top - gy * scale}px) scale(${scale})`;
    this.stage.style.setProperty('--unscale', String(1 / scale));
    return [left, top];
  }

  // Upright, gamen as wide as the viewport with the controls in rows below it; lying, gamen as
  // tall as it fits beside the controls, which stand in columns to its right. Where the text is
  // enlarged, gamen upright gives up some of its width too, so that the controls fit below it.
  // Never under half the size that the width allows: the page scrolls then. Its corner on a
  // device pixel.
  fitPanel(portrait, enlarged) {
    const { stage, slot } = this;
    stage.style.transform = '';
    stage.style.setProperty('--unscale', '1');
    stage.classList.toggle('side', !portrait);
    const [gw, gh] = this.gamenSize;
    const width = stage.clientWidth - 2 * PANEL_PADDING;
    const whole = width / gw;
    let scale = whole;
    slot.style.width = slot.style.height = '0px';
    if (!portrait) {
      // The slot fills the first column under the heading; the controls take what they need of
      // the width beside it, and gamen the rest of the column.
      // (Less a pixel, which layout's rounding might otherwise take for a column of its own.)
      const height = Math.floor(stage.getBoundingClientRect().bottom - PANEL_PADDING - slot.getBoundingClientRect().top) - 1;
      slot.style.height = `${height}px`;
      const controls = [...stage.children].filter((el) => el !== slot && el.localName !== 'h1' && el.offsetParent)
        .map((el) => el.getBoundingClientRect());
      const used = Math.max(...controls.map((r) => r.right)) - Math.min(...controls.map((r) => r.left));
      scale = Math.max(Math.min((width - used - PANEL_GAP) / gw, height / gh), whole / 2);
    } else {
      if (enlarged) {
        const bottom = Math.max(...[...stage.children].map((el) => el.getBoundingClientRect().bottom));
        const rest = bottom - stage.getBoundingClientRect().top + PANEL_PADDING;
        scale = Math.min(whole, Math.max((document.documentElement.clientHeight - rest) / gh, whole / 2));
      }
      slot.style.height = `${gh * scale}px`;
    }
    this.scale = scale;
    slot.style.width = `${gw * scale}px`;
    const r = slot.getBoundingClientRect(), frame = this.lesson.getBoundingClientRect();
    const snap = (v) => Math.round(v * this.ratio) / this.ratio;
    return [snap(r.left - frame.left), snap(r.top - frame.top + this.lesson.scrollTop)];
  }
}
