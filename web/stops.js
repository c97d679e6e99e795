// gamen's key stops, in its place in the focus order: a slider for DE, and one for the copy of
// triangle DBF, each over what it moves so that its focus shows there. Each is there while the
// model says so. Their keys, steps and ranges, and what their rings go round, are the stops'
// table in the design data; the model moves them. sync() lays them over the figure as painted.
import { STOP } from './model.js';

export class Stops {
  // `stepped(stop, moved)` hears of every key step that the stop takes, and whether the model
  // moved for it; `released(stop)` of the release of such a key, which ends the move.
  constructor(model, { stepped, released }) {
    this.model = model;
    this.design = model.design;
    const id = (name) => this.design.elements.findIndex((e) => e.name === name);
    // Each stop's keys by their names, with their numbers for the model.
    this.keys = this.design.stops.map((s) => new Map(s.keys.map((k) => [k.key, this.design.stopKeys.indexOf(k.key)])));
    // What each ring goes round: the outline, or the one before the first of it is shown.
    this.outlines = this.design.stops.map((s) => [s.outline.map(id), s.outlineBefore.map(id)]);
    this.elements = [STOP.de, STOP.copy].map((stop) => {
      const el = document.createElement('div');
      el.className = 'stop';
      el.tabIndex = 0;
      el.hidden = true;
      el.setAttribute('role', 'slider');
      el.setAttribute('aria-label', model.stopName(stop));
      el.setAttribute('aria-orientation', stop === STOP.de ? 'vertical' : 'horizontal');
      el.addEventListener('keydown', (e) => this.key(stop, e, stepped));
      el.addEventListener('keyup', (e) => { if (this.keys[stop].has(e.key)) released(stop); });
      return el;
    });
    this.boxes = this.elements.map(() => ['', '', '', '']);  // the style's place and size last set
    this.texts = this.elements.map(() => null);              // the value text last set
    this.values = this.elements.map(() => '');               // the slider's numbers last set
  }

  key(stop, e, stepped) {
    const key = this.keys[stop].get(e.key);
    if (key === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    stepped(stop, this.model.keyPress(stop, key, e.shiftKey));
  }

  // Whether a stop is shown where the model has none, or hidden where it has one: the memo pen
  // takes the stops away, and out of the focus order, without a change to the figure.
  stale() {
    return this.elements.some((el, stop) => el.hidden === this.model.stopShown(stop));
  }

  // The stops over what they move, and what they say, as the model has it. Their outlines come
  // from the painter's `records`, just brought up to date and drawn, through gamen's `placement`;
  // an element is touched only where it shows something else.
  sync(records, placement) {
    const [gw, gh] = this.design.surface;
    const { border, k } = placement;
    const clamp = (v, hi) => Math.min(Math.max(v, -border), hi + border);
    for (let stop = 0; stop < this.elements.length; ++stop) {
      const el = this.elements[stop];
      const shown = this.model.stopShown(stop);
      if (el.hidden === shown) el.hidden = !shown;
      if (!shown) continue;
      const [outline, before] = this.outlines[stop];
      const ids = before.length && !records[outline[0]].visible ? before : outline;
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (const id of ids) {
        const r = records[id];
        if (!r.visible) continue;
        if (r.line) {
          const half = r.width / 2;
          x0 = Math.min(x0, Math.min(r.x1, r.x2) - half);
          x1 = Math.max(x1, Math.max(r.x1, r.x2) + half);
          y0 = Math.min(y0, Math.min(r.y1, r.y2) - half);
          y1 = Math.max(y1, Math.max(r.y1, r.y2) + half);
        } else if (r.box) {
          // The label's box and its glyphs, as the painter drew them (their extent is in canvas
          // pixels from the box's corner).
          const { box } = r;
          x0 = Math.min(x0, r.left + Math.min(0, box.ink.left / k));
          x1 = Math.max(x1, r.left + Math.max(box.width, box.ink.right / k));
          y0 = Math.min(y0, r.top + Math.min(0, box.ink.top / k));
          y1 = Math.max(y1, r.top + Math.max(box.height, box.ink.bottom / k));
        }
      }
      // The ring just outside the gap, within gamen where it can be seen, though what the stop
      // moves may lie beyond.
      const gap = this.design.stops[stop].ringGap;
      const left = clamp(x0 - gap, gw), right = clamp(x1 + gap, gw);
      const top = clamp(y0 - gap, gh), bottom = clamp(y1 + gap, gh);
      const box = this.boxes[stop];
      const place = [`${Math.floor(placement.canvas(left))}px`, `${Math.floor(placement.canvas(top))}px`,
        `${Math.ceil(placement.canvas(right)) - Math.floor(placement.canvas(left))}px`,
        `${Math.ceil(placement.canvas(bottom)) - Math.floor(placement.canvas(top))}px`];
      if (place[0] !== box[0]) el.style.left = box[0] = place[0];
      if (place[1] !== box[1]) el.style.top = box[1] = place[1];
      if (place[2] !== box[2]) el.style.width = box[2] = place[2];
      if (place[3] !== box[3]) el.style.height = box[3] = place[3];
      const text = this.model.stopValueText(stop);
      if (this.texts[stop] !== text) {
        this.texts[stop] = text;
        el.setAttribute('aria-valuetext', text);
      }
      // A number for the slider's value too, within the range that the keys keep it in.
      const { now, min, max } = this.model.slider(stop);
      const value = `${now} ${min} ${max}`;
      if (this.values[stop] !== value) {
        this.values[stop] = value;
        el.setAttribute('aria-valuenow', String(now));
        el.setAttribute('aria-valuemin', String(min));
        el.setAttribute('aria-valuemax', String(max));
      }
    }
  }
}
