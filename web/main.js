// The page: builds the window's controls from the design data, passes every click and pointer
// event to the model, shows the controls' states after each, and paints gamen once a frame.
import createVelmora from './velmora.js';
import { Model, STOP, cssTriple } from './model.js';
import { Ink } from './ink.js';
import { captionBox, paintFigure } from './painter.js';
import { Placement } from './placement.js';
import { attachPointer } from './pointer.js';

const WASM_FILE = new URL('velmora.wasm', import.meta.url);
const FONT_FILE = new URL('velmora-gothic.woff2', import.meta.url);
// boot.js's: the failure message and the stall timer. Without it the lesson runs unguarded.
const start = window.velmoraStart ?? { failed() {}, progressed() {} };
const HEADING = 'Label1';  // the window's heading: the page's h1
const ROW_PITCH = 16;      // the rows of the bar above gamen stand this far apart in the design
const PANEL_TEXT = 1.5;    // the panel's type against the design's
const PANEL_PADDING = 12;  // CSS pixels around the panel, and between its columns, as its
const PANEL_GAP = 12;      // stylesheet has them
const TEXT_SLACK = 1.1;    // text drawn this much wider than its font says is enlarged
const BIG_STEP = 10;       // surface pixels a key step takes with Shift; 1 without
const STOP_REACH = 12;     // a stop reaches this far around what it moves, in surface pixels
const SPEAK_EVERY_MS = 1000;  // during a drag the lengths are announced at most this often
// The keys of each stop, with the step that each takes: DE goes up and down only. Page Up and
// Page Down take the large step, as a slider's do.
const STOP_KEYS = [
  { ArrowUp: [0, -1], ArrowDown: [0, 1], PageUp: [0, -1], PageDown: [0, 1] },
  { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0], PageUp: [0, -1], PageDown: [0, 1] },
];
// What each stop stands over, by the catalogue's names: DE; the copy, or triangle DBF before it.
const STOP_LINES = [['Line2(1)'], ['Line6(0)', 'Line6(1)', 'Line6(2)'], ['Line4(0)', 'Line4(1)', 'Line4(2)']];

class Page {
  constructor(model) {
    this.model = model;
    this.design = model.design;
    this.lesson = document.getElementById('lesson');
    this.stage = document.getElementById('stage');
    this.widgets = [];   // by control index: the element whose state shows the model's
    this.shown = [];     // by control index: the state that its element shows, see syncControls
    this.scale = 1;
    this.ratio = window.devicePixelRatio || 1;  // the device pixel ratio that fit() laid out for
    // gamen's placement on its canvas, as fit() last laid it out.
    this.placement = new Placement(this.design, this.scale, this.ratio);
    this.dirty = true;
    this.frame = 0;
    this.used = false;  // whether the user has done anything here yet
    this.painted = false;
    this.printing = false;  // the page is being printed: laid out for the paper, not fitted to it
    this.paintAtFrame = () => this.paint();
    this.stopsBehind = false;  // whether the stops wait for the figure's last changes (see paint)
    this.describe = false;     // whether the description waits for a part shown or hidden
  }

  build() {
    const { design, stage } = this;
    stage.replaceChildren();
    this.gamen?.remove();
    this.shown = [];
    stage.style.background = cssTriple(design.windowColor);
    stage.style.color = cssTriple(design.windowText);
    document.body.style.background = cssTriple(design.windowColor);
    this.items = [];  // every element of the window with its design: the layouts place them
    this.mode = null;

    // Controls in their focus order, so the keyboard walks them as the design says.
    const order = design.controls.map((c, index) => ({ c, index }))
      .sort((a, b) => (a.c.tab < 0) - (b.c.tab < 0) || a.c.tab - b.c.tab);
    for (const { c, index } of order) {
      let el;
      let input = null;
      switch (c.kind) {
        case 'label':
          el = document.createElement(c.name === HEADING ? 'h1' : 'div');
          el.className = 'text';
          el.textContent = c.caption;
          el.style.color = cssTriple(c.fore);
          el.style.background = cssTriple(c.back);
          break;
        case 'button':
          el = document.createElement('button');
          el.type = 'button';
          el.textContent = c.caption;
          input = el;
          break;
        case 'checkbox':
        case 'option':
          // The input covers its label, and more where the label is small: the label draws it.
          el = document.createElement('label');
          el.className = c.kind;
          input = document.createElement('input');
          input.type = c.kind === 'checkbox' ? 'checkbox' : 'radio';
          if (c.kind === 'option') input.name = 'pen';
          if (c.accessibleName !== c.caption) input.setAttribute('aria-label', c.accessibleName);
          el.append(input, Object.assign(document.createElement('span'), { className: 'box' }), c.caption);
          break;
        case 'surface':
          el = this.buildSurface(c);
          break;
      }
      el.dataset.control = c.name;
      if (input) {
        input.addEventListener('click', () => this.click(index));
        this.widgets[index] = input;
      }
      // gamen lies over the window, outside its scaling (see fit); first, for the focus order.
      if (c.kind === 'surface') stage.before(el);
      else {
        stage.append(el);
        this.items.push({ el, c });
      }
    }

    const s = design.separator;
    const line = document.createElement('div');
    line.className = 'separator';
    const colour = cssTriple(s.color);
    // One dash and its gap as a tile, repeated: WebKit blurs a repeating gradient of such stops.
    const [dash, gap] = s.dash;
    line.style.background = `linear-gradient(to right, ${colour} ${dash}px, transparent ${dash}px) 0 0 / ${dash + gap}px 100% repeat-x`;
    stage.append(line);
    this.items.push({ el: line, c: { place: [s.ends[0], s.ends[1], s.ends[2] - s.ends[0], s.width] } });
    // In the panel, the place that the figure takes.
    this.slot = document.createElement('div');
    this.slot.className = 'figure-slot';
    stage.append(this.slot);
    this.orderPanel();
    // Where the lengths are announced as a move ends.
    this.announcer?.remove();
    this.announcer = document.createElement('p');
    this.announcer.className = 'visually-hidden';
    this.announcer.setAttribute('aria-live', 'polite');
    this.lesson.append(this.announcer);
    // A line of the design's smallest type, watched: larger text, now or later, fits anew.
    this.textProbe?.remove();
    this.textProbe = document.createElement('span');
    this.textProbe.className = 'text-probe';
    this.textProbe.setAttribute('aria-hidden', 'true');
    const small = Math.min(...design.controls.filter((c) => c.font).map((c) => c.font[0]));
    this.textProbe.style.font = `${small}px "${design.fontFamily}"`;
    this.textProbe.textContent = design.controls.map((c) => c.caption).join('');
    this.lesson.append(this.textProbe);
    this.textWatch?.disconnect();
    this.textWatch = new ResizeObserver(() => { if (this.mode) this.fit(); });
    this.textWatch.observe(this.textProbe);
    stage.hidden = false;
    this.syncControls();
  }

  // The panel's order, from the design's places: the column beside gamen from the top, the
  // separator where it stands in it and 終了 last; then the bar above gamen row by row, each row
  // of pens on a line of its own behind its label. The heading and the figure come first.
  orderPanel() {
    const [gx, gy, gw] = this.design.controls.find((c) => c.kind === 'surface').place;
    const beside = [], above = [];
    let heading = null;
    for (const item of this.items) {
      const [left, top] = item.c.place;
      if (item.c.name === HEADING) heading = item;
      else if (left >= gx + gw) beside.push(item);
      else if (top < gy) above.push(item);
    }
    const rowOf = (item) => Math.round(item.c.place[1] / ROW_PITCH);
    beside.sort((a, b) => a.c.place[1] - b.c.place[1]);
    above.sort((a, b) => rowOf(a) - rowOf(b) || a.c.place[0] - b.c.place[0]);
    const sequence = [heading, this.slot, ...beside, 'break'];
    for (const item of above) {
      if (item.c.kind === 'label') sequence.push('break');
      sequence.push(item);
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

  // The design's layout: every control at its place in the window, in its font; the whole window
  // scaled in fit(). The pens' inputs reach from the window's top to gamen's, split between their
  // rows, so that each is at least 24 pixels tall.
  layoutDesign() {
    const { design, stage } = this;
    stage.classList.remove('panel');
    stage.style.width = `${design.clientArea[0]}px`;
    stage.style.height = `${design.clientArea[1]}px`;
    const gamenTop = design.controls.find((c) => c.kind === 'surface').place[1];
    const options = this.items.filter((i) => i.c.kind === 'option');
    const rows = [...new Set(options.map((i) => i.c.place[1]))].sort((a, b) => a - b);
    const bottoms = rows.map((top) => top + options.find((i) => i.c.place[1] === top).c.place[3]);
    const edges = [0, ...rows.slice(1).map((top, r) => (bottoms[r] + top) / 2), gamenTop];
    for (const { el, c } of this.items) {
      const [left, top, width, height] = c.place;
      Object.assign(el.style, { left: `${left}px`, top: `${top}px` });
      if (c.kind !== 'label') Object.assign(el.style, { width: `${width}px`, height: `${height}px` });
      if (c.font) this.setFont(el, c.font, 1);
      const input = el.querySelector('input');
      if (!input) continue;
      if (c.kind !== 'option') {
        Object.assign(input.style, { top: '0px', width: `${width}px`, height: `${height}px` });
        continue;
      }
      // A pen's box may overlap the next one's in its row by a pixel; its target stops there.
      const r = rows.indexOf(top);
      const next = Math.min(...options.map((o) => o.c.place).filter((p) => p[1] === top && p[0] > left).map((p) => p[0]));
      Object.assign(input.style, { top: `${edges[r] - top}px`, height: `${edges[r + 1] - edges[r]}px`,
        width: `${Math.min(width, next - left)}px` });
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
      const input = el.querySelector('input');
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
    return probe.getBoundingClientRect().width > ctx.measureText(probe.textContent).width * TEXT_SLACK;
  }

  // gamen: the ink canvas beneath, the figure's canvas over it taking the pointer.
  buildSurface(c) {
    const box = document.createElement('div');
    box.id = 'gamen';
    this.inkCanvas = document.createElement('canvas');
    this.inkCanvas.className = 'ink';
    this.canvas = document.createElement('canvas');
    // The figure is a picture to assistive technology, named 図 and described by the model; what
    // moves on it has stand-ins of its own. It takes the focus from a press, not from Tab.
    this.canvas.tabIndex = -1;
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', c.accessibleName);
    this.inkCanvas.setAttribute('aria-hidden', 'true');
    // The description is read with the picture, and as text after it.
    this.description = document.createElement('p');
    this.description.id = 'figure-description';
    this.description.className = 'visually-hidden';
    this.canvas.setAttribute('aria-describedby', this.description.id);
    box.append(this.inkCanvas, this.canvas, ...this.buildStops(), this.description);
    this.gamen = box;
    this.gamenPlace = [c.place[0], c.place[1]];
    this.gamenSize = [c.place[2], c.place[3]];
    this.ink = new Ink(this.inkCanvas, this.design);
    this.ctx = this.canvas.getContext('2d');
    this.records = this.model.records();
    this.session = new AbortController();
    attachPointer(this.canvas, this.model, () => this.handled(), () => this.placement,
      this.session.signal);
    this.canvas.addEventListener('pointerdown', () => { this.used = true; });
    return box;
  }

  // gamen's key stops, in its place in the focus order: a slider for DE, and one for the copy of
  // triangle DBF, each over what it moves so that its focus shows there. Each is there while the
  // model says so.
  buildStops() {
    const ids = STOP_LINES.map((names) => names.map((n) => this.design.elements.findIndex((e) => e.name === n)));
    this.stopLines = ids;
    this.stops = [STOP.de, STOP.copy].map((stop) => {
      const el = document.createElement('div');
      el.className = 'stop';
      el.tabIndex = 0;
      el.hidden = true;
      el.setAttribute('role', 'slider');
      el.setAttribute('aria-label', this.model.stopName(stop));
      el.setAttribute('aria-orientation', stop === STOP.de ? 'vertical' : 'horizontal');
      el.addEventListener('keydown', (e) => this.key(stop, e));
      el.addEventListener('keyup', (e) => { if (STOP_KEYS[stop][e.key]) this.speak(stop, true); });
      return el;
    });
    this.spoken = { text: '', at: -Infinity, timer: 0, stop: STOP.de };
    this.sayLater = () => {
      this.spoken.timer = 0;
      this.say();
    };
    this.stopBoxes = this.stops.map(() => ['', '', '', '']);  // the style's place and size last set
    this.stopTexts = this.stops.map(() => null);                // the value text last set
    return this.stops;
  }

  key(stop, e) {
    const step = STOP_KEYS[stop][e.key];
    if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    const n = e.shiftKey || e.key.startsWith('Page') ? BIG_STEP : 1;
    this.used = true;
    if (this.model.keyStep(stop, step[0] * n, step[1] * n)) {
      this.handled();
      this.speak(stop, false);
    }
  }

  // The stop's value, announced: at once when a move ends, at most once a second while it goes on.
  // A drag's many moves each ask: the one timer that waits says the stop's value as it is then.
  speak(stop, ended) {
    const spoken = this.spoken;
    spoken.stop = stop;
    const wait = spoken.at + SPEAK_EVERY_MS - performance.now();
    if (ended || wait <= 0) {
      clearTimeout(spoken.timer);
      spoken.timer = 0;
      this.say();
    } else if (!spoken.timer) spoken.timer = setTimeout(this.sayLater, wait);
  }

  say() {
    const spoken = this.spoken;
    const text = this.model.stopValueText(spoken.stop);
    if (text === spoken.text) return;
    spoken.text = text;
    spoken.at = performance.now();
    this.announcer.textContent = text;
  }

  // The stops over what they move, and what they and the description say, as the model has it.
  // The lines' ends come from the painter's records, just brought up to date; an element is
  // touched only where it shows something else.
  syncStops(shownChanged = true) {
    const [gw, gh] = this.gamenSize;
    const { border } = this.placement;
    const clamp = (v, hi) => Math.min(Math.max(v, -border), hi + border);
    for (let stop = 0; stop < this.stops.length; ++stop) {
      const el = this.stops[stop];
      const shown = this.model.stopShown(stop);
      if (el.hidden === shown) el.hidden = !shown;
      if (!shown) continue;
      const lines = stop === STOP.copy && !this.records[this.stopLines[1][0]].visible ? this.stopLines[2] : this.stopLines[stop];
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (const id of lines) {
        const l = this.records[id];
        x0 = Math.min(x0, l.x1, l.x2);
        x1 = Math.max(x1, l.x1, l.x2);
        y0 = Math.min(y0, l.y1, l.y2);
        y1 = Math.max(y1, l.y1, l.y2);
      }
      // Within gamen, where its focus can be seen, though what it moves may lie beyond.
      const left = clamp(x0 - STOP_REACH, gw), right = clamp(x1 + STOP_REACH, gw);
      const top = clamp(y0 - STOP_REACH, gh), bottom = clamp(y1 + STOP_REACH, gh);
      const box = this.stopBoxes[stop];
      const { k } = this.placement;
      const place = [`${this.placement.canvas(left)}px`, `${this.placement.canvas(top)}px`,
        `${Math.max(right - left, 1) * k}px`, `${Math.max(bottom - top, 1) * k}px`];
      if (place[0] !== box[0]) el.style.left = box[0] = place[0];
      if (place[1] !== box[1]) el.style.top = box[1] = place[1];
      if (place[2] !== box[2]) el.style.width = box[2] = place[2];
      if (place[3] !== box[3]) el.style.height = box[3] = place[3];
      const text = this.model.stopValueText(stop);
      if (this.stopTexts[stop] !== text) {
        this.stopTexts[stop] = text;
        el.setAttribute('aria-valuetext', text);
      }
      // A number for the slider's value too: how high DE stands, or how far right the copy.
      const [sw, sh] = this.design.surface;
      const first = this.records[lines[0]];
      const value = String(Math.round(stop === STOP.de ? sh - first.y1 : first.x1));
      if (el.getAttribute('aria-valuenow') !== value) {
        el.setAttribute('aria-valuenow', value);
        el.setAttribute('aria-valuemin', '0');
        el.setAttribute('aria-valuemax', String(stop === STOP.de ? sh : sw));
      }
    }
    if (!shownChanged) return;
    const description = this.model.figureDescription();
    if (this.description.textContent !== description) this.description.textContent = description;
  }

  click(index) {
    this.used = true;
    this.shown.fill(-1);
    this.model.click(index);
    this.handled();
    if (this.model.ended) this.end();
  }

  // After every handler: the controls as the model has them, and a paint at the next frame of
  // what the model reports changed. However many events come in a frame, the model takes each in
  // turn and the figure is painted once.
  handled() {
    this.syncControls();
    // A drag's lengths are announced while it goes on, and when it ends.
    const dragged = this.model.holdsPointer ? this.model.dragMode : 0;
    if (dragged || this.dragged) this.speak(dragged === 2 || this.dragged === 2 ? STOP.copy : STOP.de, !dragged);
    this.dragged = dragged;
    if (!this.frame) this.frame = requestAnimationFrame(this.paintAtFrame);
  }

  // Each control's state is compared with the one last shown, and its element touched only when
  // the two differ; a click may have changed its element itself, so after a click all are looked at.
  syncControls() {
    const { model, widgets, shown } = this;
    for (let index = 0; index < widgets.length; ++index) {
      const input = widgets[index];
      if (!input) continue;
      const enabled = model.enabled(index);
      const checked = input.type === 'button' ? false : model.checked(index);
      const state = (enabled ? 1 : 0) | (checked ? 2 : 0);
      if (state === shown[index]) continue;
      shown[index] = state;
      if (input.disabled === enabled) input.disabled = !enabled;
      if (input.type !== 'button' && input.checked !== checked) input.checked = checked;
    }
  }

  // Portrait, or with text larger than the design's boxes hold, the panel; else the design.
  fit() {
    const portrait = innerHeight > innerWidth;
    const enlarged = this.textEnlarged();
    const mode = portrait || enlarged ? 'panel' : 'design';
    if (mode !== this.mode) {
      this.mode = mode;
      if (mode === 'panel') this.layoutPanel();
      else this.layoutDesign();
    }
    this.ratio = window.devicePixelRatio || 1;
    const [left, top] = mode === 'panel' ? this.fitPanel(portrait, enlarged) : this.fitDesign();
    this.placeGamen(left, top);
  }

  // The largest uniform scale at which the whole window fits the viewport, centred to the nearest
  // device pixel that puts gamen's corner on one.
  fitDesign() {
    const [w, h] = this.design.clientArea;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const scale = Math.min(vw / w, vh / h);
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

  // gamen's canvases are shown pixel for pixel on the screen's, so that the figure stays sharp at
  // any scale: they lie over the window, outside its scaling, at exactly the size of their pixels.
  placeGamen(left, top) {
    const dpr = this.ratio;
    // Layout rounds places and sizes to whole CSS pixels, which a device pixel need not be: so the
    // canvases are laid out at their pixels' count and the whole of gamen shrunk by the ratio.
    this.gamen.style.transform = `translate(${left}px, ${top}px) scale(${1 / dpr})`;
    this.gamen.style.setProperty('--unscale', String(dpr));
    // A canvas given a size loses its pixels, even when the size is the one it had: the ink is
    // drawn again whenever that happens, though the scale may not have changed.
    const placement = new Placement(this.design, this.scale, dpr);
    const { width, height } = placement;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.ink.keep();
      for (const el of [this.gamen, this.inkCanvas, this.canvas]) {
        el.style.width = `${width}px`;
        el.style.height = `${height}px`;
      }
      for (const canvas of [this.inkCanvas, this.canvas]) {
        canvas.width = width;
        canvas.height = height;
      }
      this.ink.lost();
    }
    this.placement = placement;
    this.dirty = true;
    this.paint();
  }

  // Reads back only the elements that changed, unless the canvas is new or resized. The ink has a
  // canvas of its own beneath the figure's: new ink alone leaves the figure as it is. The stops and
  // the texts beside the figure follow it too, but not while gamen holds the pointer: laying them
  // out again at every frame of a drag costs a slow machine more than the figure's own paint.
  // They catch up at the frame after the release.
  paint() {
    this.frame = 0;
    const changes = this.model.takeChanges();
    this.ink.update(this.model, this.placement);
    if (changes > 0 || this.dirty) {
      const shownChanged = this.model.refresh(this.records, this.dirty ? -1 : changes);
      paintFigure(this.ctx, this.design, this.records, this.placement);
      this.stopsBehind = true;
      this.describe ||= shownChanged || this.dirty;
      if (!this.painted) this.markFirstFigure();
    }
    if (this.stopsBehind && !this.model.holdsPointer) {
      this.syncStops(this.describe);
      this.stopsBehind = this.describe = false;
    }
    this.dirty = false;
    // A long ink log being drawn again at a new scale goes on at the next frame.
    if (this.ink.pending && !this.frame) this.frame = requestAnimationFrame(this.paintAtFrame);
  }

  // For the benchmarks: when the figure was first painted into its canvas, and when the browser
  // has rendered the frame that shows it (a task queued from the frame's animation callbacks runs
  // after the frame's own rendering).
  markFirstFigure() {
    this.painted = true;
    performance.mark('velmora-figure-painted');
    requestAnimationFrame(() => setTimeout(() => performance.mark('velmora-figure-shown')));
  }

  end() {
    this.mode = null;
    this.session.abort();
    this.stage.hidden = true;
    this.stage.replaceChildren();
    this.gamen.remove();
    const ended = document.getElementById('ended');
    ended.style.fontFamily = `"${this.design.fontFamily}"`;
    document.getElementById('ended-text').textContent = this.design.texts.ended;
    const restart = document.getElementById('restart');
    restart.textContent = this.design.texts.restart;
    restart.onclick = () => {
      ended.hidden = true;
      this.model.start();
      this.build();
      this.fit();
    };
    ended.hidden = false;
    restart.focus();
  }
}

// The worker that served this page, as it came: none on a first visit. Read before the start,
// during which the first visit's worker may take the page over.
const servedBy = navigator.serviceWorker?.controller ?? null;

// A worker's build, as it tells it; one that never answers is never asked to take over.
function buildOf(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('build', [channel.port2]);
  });
}

// After one visit the service worker serves every file of this build, also with the network gone.
// A newer build's worker waits; it takes over, with one reload, only while no lesson has begun here.
function keepOffline(page) {
  // The single file is already local: no worker.
  if (!('serviceWorker' in navigator) || !window.isSecureContext || document.documentElement.dataset.edition) return;
  let asked = false;
  const takeOver = async (worker) => {
    // The worker that serves the page now: the one that served it, or the first visit's, which
    // took the page over once it had kept the build that the page came with.
    const current = navigator.serviceWorker.controller ?? servedBy;
    if (!worker || page.used || !current || worker === current) return;
    // WebKit may install the same build again beside the one that serves: nothing new to take.
    const [now, next] = await Promise.all([buildOf(current), buildOf(worker)]);
    if (now === next || page.used) return;
    asked = true;
    worker.postMessage('take-over');
  };
  // Only the take-over that this page asked for reloads it. The first visit's worker also takes
  // over the page it did not serve: nothing to reload then.
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (asked && !page.used) location.reload();
  });
  // The worker's script, which lists the build, never from the HTTP cache: a new build is seen on
  // the next visit whatever caching headers the server gives.
  navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
    // A page that a worker served asks for a newer build itself: WebKit does not on a navigation
    // when the server lets it keep the old files.
    if (servedBy) registration.update().catch(() => {});
    takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(worker);
      });
    });
  }, (error) => console.warn('no offline copy:', error));
}

function showIcon() {
  const icon = document.createElement('link');
  icon.rel = 'icon';
  icon.href = 'icons/icon-192.png';
  document.head.append(icon);
}

// A print shows gamen as it is on the screen: laid out again for the paper, its canvases would
// lose their pixels, and no frame comes to paint them again before the page is printed. Chromium
// prints the figure's canvas over a white ground (the clearing of each paint), hiding the ink, and
// not quite at its place: so the print shows one canvas of both in their stead.
function printAsShown(page) {
  let sheet = null;
  const canvases = () => [page.inkCanvas, page.canvas];
  window.addEventListener('beforeprint', () => {
    page.printing = true;
    page.paint();
    sheet?.remove();
    sheet = document.createElement('canvas');
    Object.assign(sheet, { width: page.canvas.width, height: page.canvas.height });
    Object.assign(sheet.style, { width: page.canvas.style.width, height: page.canvas.style.height });
    const ctx = sheet.getContext('2d');
    for (const canvas of canvases()) ctx.drawImage(canvas, 0, 0);
    page.gamen.append(sheet);
    for (const canvas of canvases()) canvas.style.visibility = 'hidden';
  });
  window.addEventListener('afterprint', () => {
    page.printing = false;
    if (sheet) {
      sheet.remove();
      sheet.width = sheet.height = 0;  // its memory back at once
      sheet = null;
    }
    for (const canvas of canvases()) canvas.style.visibility = '';
    page.fit();
  });
}

// F11 shows the lesson alone on the whole screen, as a projector wants it.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen?.();
  else document.documentElement.requestFullscreen?.().catch(() => {});
}

// A file's bytes: from the page itself where the build put them there (the single file), else
// from the server, every chunk that arrives counted as progress.
async function bytesOf(url) {
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  const inline = document.querySelector(`script[data-file="${name}"]`);
  if (inline) return Uint8Array.from(atob(inline.textContent.trim()), (c) => c.charCodeAt(0));
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    start.progressed();
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Whether this page may compile WebAssembly at all: a Content-Security-Policy without
// 'wasm-unsafe-eval' refuses even the smallest module.
function wasmRefused() {
  try {
    new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    return false;
  } catch {
    return true;
  }
}

// The model, its module instantiated from the bytes that bytesOf gives.
function loadModel(wasmBytes) {
  return new Promise((resolve, reject) => {
    createVelmora({
      instantiateWasm(imports, receive) {
        wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then(({ instance, module }) => receive(instance, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

function fail(error) {
  document.getElementById('gamen')?.remove();
  start.failed(typeof WebAssembly === 'object' && wasmRefused() ? 'wasm' : undefined);
  if (error) console.error(error);
}

async function main() {
  if (typeof WebAssembly !== 'object') return fail();
  if (wasmRefused()) return fail();
  // The face comes down while the module compiles; its family's name is in the design data.
  const wasmBytes = bytesOf(WASM_FILE);
  const fontData = bytesOf(FONT_FILE);
  fontData.catch(() => {});  // a failure is reported where it is awaited
  const wasm = await loadModel(wasmBytes);
  const model = new Model(wasm);
  const face = new FontFace(model.design.fontFamily, await fontData);
  document.fonts.add(await face.load());
  model.start();
  const page = new Page(model);
  page.build();
  page.fit();
  printAsShown(page);
  window.addEventListener('resize', () => { if (!page.printing) page.fit(); });
  // A window moved to a screen of another pixel ratio is drawn again at that ratio.
  const watchRatio = () => matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => { page.fit(); watchRatio(); }, { once: true });
  watchRatio();
  window.addEventListener('keydown', (e) => {
    // Where the page may not go full screen (a frame without allow="fullscreen"), F11 is the
    // browser's own.
    if (e.key === 'F11' && document.fullscreenEnabled) {
      e.preventDefault();
      toggleFullScreen();
    }
  });
  keepOffline(page);
  // The tab's icon only once the figure is on the screen: nothing that the figure does not need
  // comes before it. The single file has none.
  if (!document.documentElement.dataset.edition) requestAnimationFrame(() => setTimeout(showIcon));
  window.velmora = { model, page, captionBox };  // for the page's own tests and benchmarks
  // A slow start may have shown the failure message meanwhile: the lesson is here after all.
  document.getElementById('failure').hidden = true;
  delete document.documentElement.dataset.failed;
  document.documentElement.dataset.ready = 'true';
}

main().catch(fail);
