// gamen: one canvas taking the pointer, which shows the figure over the still picture of the ink,
// the key stops over it, and the figure's description. Its canvas is placed pixel for pixel on the
// screen's; paint() puts together what the model reports changed, once a frame however many events
// come in one.
import { Ink } from './ink.js';
import { Figure } from './painter.js';
import { Placement } from './placement.js';
import { attachPointer } from './pointer.js';

let painted = false;  // whether this page has painted its first figure

export class Surface {
  // gamen of the design's control `c`, with the `stops`' elements; `handled()` follows every
  // pointer event that the model took.
  constructor(model, c, stops, profile, handled) {
    this.model = model;
    this.profile = profile;  // the colour profile that gamen is drawn in (profiles.js)
    this.design = model.design;
    this.stops = stops;
    this.box = document.createElement('div');
    this.box.id = 'gamen';
    this.box.dataset.control = c.name;
    this.inkCanvas = document.createElement('canvas');  // the still picture, never shown
    this.canvas = document.createElement('canvas');
    // The figure is a picture to assistive technology, named 図 and described by the model; what
    // moves on it has stand-ins of its own. It takes the focus from a press, not from Tab.
    this.canvas.tabIndex = -1;
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', c.accessibleName);
    // The description is read with the picture, and as text after it.
    this.description = document.createElement('p');
    this.description.id = 'figure-description';
    this.description.className = 'visually-hidden';
    this.canvas.setAttribute('aria-describedby', this.description.id);
    this.box.append(this.canvas, ...stops.elements, this.description);
    this.ink = new Ink(this.inkCanvas, this.design);
    this.ink.setProfile(profile);
    this.records = model.records();
    this.figure = new Figure(this.canvas, this.design, this.records, profile);
    this.ctx = this.figure.ctx;
    // gamen's placement on its canvas, as place() last laid it out.
    this.placement = new Placement(this.design, 1, window.devicePixelRatio || 1);
    this.session = new AbortController();
    attachPointer(this.canvas, model, handled, () => this.placement, this.session.signal);
    this.dirty = true;
    this.frame = 0;
    this.paintAtFrame = () => this.paint();
    this.stopsBehind = false;  // whether the stops wait for the figure's last changes (see paint)
    this.describe = false;     // whether the description waits for a part shown or hidden
  }

  // The lesson has ended: gamen and the listeners that outlive it go.
  remove() {
    this.session.abort();
    this.box.remove();
  }

  // gamen's canvases are shown pixel for pixel on the screen's, so that the figure stays sharp at
  // any scale: they lie over the window, outside its scaling, at exactly the size of their pixels,
  // with their corner at `left`, `top` in CSS pixels.
  place({ left, top, placement }) {
    const dpr = placement.ratio;
    // Layout rounds places and sizes to whole CSS pixels, which a device pixel need not be: so the
    // canvases are laid out at their pixels' count and the whole of gamen shrunk by the ratio.
    this.box.style.transform = `translate(${left}px, ${top}px) scale(${1 / dpr})`;
    this.box.style.setProperty('--unscale', String(dpr));
    // A canvas given a size loses its pixels, even when the size is the one it had: the ink is
    // drawn again whenever that happens, though the scale may not have changed.
    const { width, height } = placement;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.ink.keep();
      for (const el of [this.box, this.canvas]) {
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

  // gamen in another colour profile: all of it, the ink too, drawn again at the next frame.
  setProfile(profile) {
    this.profile = profile;
    this.figure.profile = profile;
    this.ink.setProfile(profile);
    this.dirty = true;
    this.schedule();
  }

  // A paint at the next frame, unless one is already asked for.
  schedule() {
    if (!this.frame) this.frame = requestAnimationFrame(this.paintAtFrame);
  }

  // Reads back only the elements that changed and puts together only where they and the new ink
  // fall, unless the canvas is new or resized, or all of the ink changed. The stops and the
  // description follow the figure too, but not while gamen holds the pointer: laying them out
  // again at every frame of a drag costs a slow machine more than the figure's own paint. They
  // catch up at the frame after the release.
  paint() {
    this.frame = 0;
    const changes = this.model.takeChanges();
    const { figure } = this;
    const inked = this.ink.update(this.model, this.placement, figure.damage);
    if (changes > 0 || this.dirty || inked || !figure.damage.empty) {
      const whole = this.dirty || inked;
      const shownChanged = figure.paint(this.model, changes, this.placement, this.inkCanvas, whole, this.ink.plain);
      if (changes > 0 || whole) {
        this.stopsBehind = true;
        this.describe ||= shownChanged || this.dirty;
      }
      if (!painted) markFirstFigure();
    }
    if ((this.stopsBehind || this.stops.stale()) && !this.model.holdsPointer) {
      this.stops.sync(this.records, this.placement);
      if (this.describe) {
        const description = this.model.figureDescription();
        if (this.description.textContent !== description) this.description.textContent = description;
      }
      this.stopsBehind = this.describe = false;
    }
    this.dirty = false;
    // A long ink log being drawn again at a new scale goes on at the next frame.
    if (this.ink.pending && !this.frame) this.frame = requestAnimationFrame(this.paintAtFrame);
  }
}

// For the benchmarks: when the figure was first painted into its canvas, and when the browser
// has rendered the frame that shows it (a task queued from the frame's animation callbacks runs
// after the frame's own rendering).
function markFirstFigure() {
  painted = true;
  performance.mark('velmora-figure-painted');
  requestAnimationFrame(() => setTimeout(() => performance.mark('velmora-figure-shown')));
}
