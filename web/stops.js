// gamen's key stops, in its place in the focus order: a slider for DE, and one for the copy of
// triangle DBF, each over what it moves so that its focus shows there. Each is there while the
// model says so. Their keys step the model; sync() lays them over the figure as it is painted.
import { STOP } from './model.js';

const BIG_STEP = 10;    // surface pixels a key step takes with Shift; 1 without
const STOP_REACH = 12;  // a stop reaches this far around what it moves, in surface pixels
// The keys of each stop, with the step that each takes: DE goes up and down only. Page Up and
// Page Down take the large step, as a slider's do.
const STOP_KEYS = [
  { ArrowUp: [0, -1], ArrowDown: [0, 1], PageUp: [0, -1], PageDown: [0, 1] },
  { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0], PageUp: [0, -1], PageDown: [0, 1] },
];
// What each stop stands over, by the catalogue's names: DE; the copy, or triangle DBF before it.
const STOP_LINES = [['Line2(1)'], ['Line6(0)', 'Line6(1)', 'Line6(2)'], ['Line4(0)', 'Line4(1)', 'Line4(2)']];

export class Stops {
  // `stepped(stop, moved)` hears of every key step that the stop takes, and whether the model
  // moved for it; `released(stop)` of the release of such a key.
  constructor(model, { stepped, released }) {
    this.model = model;
    this.design = model.design;
    this.gamenSize = this.design.controls.find((c) => c.kind === 'surface').place.slice(2, 4);
    this.lines = STOP_LINES.map((names) => names.map((n) => this.design.elements.findIndex((e) => e.name === n)));
    this.elements = [STOP.de, STOP.copy].map((stop) => {
      const el = document.createElement('div');
      el.className = 'stop';
      el.tabIndex = 0;
      el.hidden = true;
      el.setAttribute('role', 'slider');
      el.setAttribute('aria-label', model.stopName(stop));
      el.setAttribute('aria-orientation', stop === STOP.de ? 'vertical' : 'horizontal');
      el.addEventListener('keydown', (e) => this.key(stop, e, stepped));
      el.addEventListener('keyup', (e) => { if (STOP_KEYS[stop][e.key]) released(stop); });
      return el;
    });
    this.boxes = this.elements.map(() => ['', '', '', '']);  // the style's place and size last set
    this.texts = this.elements.map(() => null);              // the value text last set
  }

  key(stop, e, stepped) {
    const step = STOP_KEYS[stop][e.key];
    if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    const n = e.shiftKey || e.key.startsWith('Page') ? BIG_STEP : 1;
    stepped(stop, this.model.keyStep(stop, step[0] * n, step[1] * n));
  }

  // Whether a stop is shown where the model has none, or hidden where it has one: the memo pen
  // takes the stops away, and out of the focus order, without a change to the figure.
  stale() {
    return this.elements.some((el, stop) => el.hidden === this.model.stopShown(stop));
  }

  // The stops over what they move, and what they say, as the model has it. The lines' ends come
  // from the painter's `records`, just brought up to date, through gamen's `placement`; an
  // element is touched only where it shows something else.
  sync(records, placement) {
    const [gw, gh] = this.gamenSize;
    const { border, k } = placement;
    const clamp = (v, hi) => Math.min(Math.max(v, -border), hi + border);
    for (let stop = 0; stop < this.elements.length; ++stop) {
      const el = this.elements[stop];
      const shown = this.model.stopShown(stop);
      if (el.hidden === shown) el.hidden = !shown;
      if (!shown) continue;
      const lines = stop === STOP.copy && !records[this.lines[1][0]].visible ? this.lines[2] : this.lines[stop];
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (const id of lines) {
        const l = records[id];
        x0 = Math.min(x0, l.x1, l.x2);
        x1 = Math.max(x1, l.x1, l.x2);
        y0 = Math.min(y0, l.y1, l.y2);
        y1 = Math.max(y1, l.y1, l.y2);
      }
      // Within gamen, where its focus can be seen, though what it moves may lie beyond.
      const left = clamp(x0 - STOP_REACH, gw), right = clamp(x1 + STOP_REACH, gw);
      const top = clamp(y0 - STOP_REACH, gh), bottom = clamp(y1 + STOP_REACH, gh);
      const box = this.boxes[stop];
      const place = [`${placement.canvas(left)}px`, `${placement.canvas(top)}px`,
        `${Math.max(right - left, 1) * k}px`, `${Math.max(bottom - top, 1) * k}px`];
      if (place[0] !== box[0]) el.style.left = box[0] = place[0];
      if (place[1] !== box[1]) el.style.top = box[1] = place[1];
      if (place[2] !== box[2]) el.style.width = box[2] = place[2];
      if (place[3] !== box[3]) el.style.height = box[3] = place[3];
      const text = this.model.stopValueText(stop);
      if (this.texts[stop] !== text) {
        this.texts[stop] = text;
        el.setAttribute('aria-valuetext', text);
      }
      // A number for the slider's value too: how high DE stands, or how far right the copy.
      const [sw, sh] = this.design.surface;
      const first = records[lines[0]];
      const value = String(Math.round(stop === STOP.de ? sh - first.y1 : first.x1));
      if (el.getAttribute('aria-valuenow') !== value) {
        el.setAttribute('aria-valuenow', value);
        el.setAttribute('aria-valuemin', '0');
        el.setAttribute('aria-valuemax', String(stop === STOP.de ? sh : sw));
      }
    }
  }
}
