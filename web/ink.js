// The memo ink, in the still picture beneath gamen's figure: a canvas of its own, never shown, that
// holds the surface's colour and the ink and nothing else; the figure's paint copies from it.
// Colour pens are antialiased strokes with round ends; the erasers paint whole device pixels in
// the surface's colour, so they leave a hard edge and no fringe of the ink they cover.
import { css, cssTriple } from './model.js';
import { CANVAS } from './painter.js';

// How much of a frame's time may go to drawing a long log again at a new scale.
const SLICE_MS = 8;
// New strokes beyond this many in one frame repaint the whole figure rather than each its own.
const FEW_STROKES = 64;

export class Ink {
  constructor(canvas, design) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', CANVAS);
    this.design = design;
    this.background = cssTriple(design.surfaceColor);
    this.profile = null;  // the colour profile that the ink is drawn in; null for the design's
    this.drawn = 0;      // strokes of the model's log already on the canvas
    this.clears = -1;    // the model's count of clears that the canvas shows
    this.placement = null;  // gamen's placement that the canvas shows the log at
    this.sized = false;  // whether the canvas has kept its pixels since the last update
    // After a new scale, a long log is drawn again a slice a frame on a canvas of its own, and the
    // old picture, scaled, stands in for it meanwhile, with the new strokes drawn over it.
    this.standIn = null;
    this.again = null;   // { ctx, drawn }
    this.pending = false;  // whether the log is not all drawn yet: the page asks for another frame
  }

  // The canvas is about to be given a size: its picture, to stand in until the log is drawn again.
  keep() {
    if (!this.sized || this.drawn === 0) return;
    const copy = this.standIn ?? document.createElement('canvas');
    copy.width = this.canvas.width;
    copy.height = this.canvas.height;
    copy.getContext('2d', CANVAS).drawImage(this.canvas, 0, 0);
    this.standIn = copy;
  }

  // The ink in the colours of another profile (profiles.js): all of the log again at the next
  // update, over the profile's board.
  setProfile(profile) {
    this.profile = profile;
    this.background = profile.background;
    this.release();
    this.sized = false;
  }

  // The canvas lost its pixels (it was given a size): all of the log again at the next update.
  lost() {
    this.sized = false;
  }


  // Brings the canvas up to the model's log: after a clear all of it again, after a new scale all
  // of it again too, across frames when it is long. The extent of each new stroke goes into
  // `damage` (painter.js's Damage); returns whether all of the canvas changed.
  update(model, placement, damage) {
    const { ctx } = this;
    const clears = model.inkClears;
    const count = model.inkCount;
    let changed = false;
    if (clears !== this.clears || !this.sized || placement.k !== this.placement?.k) {
      const standIn = clears === this.clears ? this.standIn : null;
      this.clears = clears;
      this.placement = placement;
      this.sized = true;
      this.again = null;
      this.fill(ctx);
      if (standIn) {
        ctx.drawImage(standIn, 0, 0, ctx.canvas.width, ctx.canvas.height);
        const again = document.createElement('canvas');
        again.width = ctx.canvas.width;
        again.height = ctx.canvas.height;
        this.again = { ctx: again.getContext('2d', CANVAS), drawn: 0 };
        this.fill(this.again.ctx);
      } else {
        this.drawn = 0;
      }
      this.release();
      changed = true;
    }
    const deadline = performance.now() + SLICE_MS;
    if (this.drawn < count) {
      const few = !changed && count - this.drawn <= FEW_STROKES;
      this.drawn = this.strokes(ctx, model, this.drawn, count, this.again ? Infinity : deadline, few ? damage : null);
      changed ||= !few;
    }
    if (this.again) {
      const again = this.again;
      again.drawn = this.strokes(again.ctx, model, again.drawn, count, deadline);
      if (again.drawn === count) {
        ctx.drawImage(again.ctx.canvas, 0, 0);
        this.drawn = count;
        again.ctx.canvas.width = again.ctx.canvas.height = 0;  // its memory back at once
        this.again = null;
        changed = true;
      }
    }
    this.pending = this.again !== null || this.drawn < count;
    return changed;
  }

  // The canvas's one colour while it holds no ink, else null.
  get plain() {
    return this.sized && this.drawn === 0 && !this.again ? this.background : null;
  }

  fill(ctx) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = this.background;
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  }

  // The stand-in is let go once its picture is on the canvas.
  release() {
    if (!this.standIn) return;
    this.standIn.width = this.standIn.height = 0;
    this.standIn = null;
  }

  // Strokes `from` to `to` of the log onto `ctx`, or as many as fit before `deadline`, each one's
  // extent into `damage` unless it is null: returns the index of the first not drawn.
  strokes(ctx, model, from, to, deadline, damage = null) {
    // One clip to the drawing area for all the strokes, in whole canvas pixels as the figure's:
    // setting it costs more than a short stroke.
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    this.area = this.placement.area();
    ctx.rect(...this.area);
    ctx.clip();
    this.placement.apply(ctx);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    let i = from;
    while (i < to) {
      const end = Math.min(to, i + 64);
      for (; i < end; ++i) {
        const s = model.stroke(i);
        this.stroke(ctx, s);
        if (damage) this.damaged(damage, s);
      }
      if (performance.now() >= deadline) break;
    }
    ctx.restore();
    return i;
  }

  // The canvas pixels that a segment may touch.
  damaged(damage, s) {
    const at = this.placement;
    damage.addStroke(at.canvas(s.x1), at.canvas(s.y1), at.canvas(s.x2), at.canvas(s.y2),
                     (Math.max(s.width, 1) / 2) * at.k, this.area);
  }

  colourOf(colour) {
    return this.profile ? this.profile.inkColour(colour) : colour;
  }

  // One segment, within the drawing area's clip that strokes() set.
  stroke(ctx, s) {
    const at = this.placement;
    const w = Math.max(s.width, 1);
    if (s.erases) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = css(this.colourOf(s.colour));
      fillCapsule(ctx, at.canvas(s.x1), at.canvas(s.y1), at.canvas(s.x2), at.canvas(s.y2), (w / 2) * at.k);
      at.apply(ctx);
    } else {
      ctx.strokeStyle = css(this.colourOf(s.colour));
      ctx.lineWidth = w;
      ctx.beginPath();
      ctx.moveTo(s.x1, s.y1);
      ctx.lineTo(s.x2, s.y2);
      ctx.stroke();
    }
  }
}

// Fills every device pixel whose centre lies within `r` of the segment from (x1, y1) to (x2, y2):
// one run of pixels a row, since the shape is convex.
function fillCapsule(ctx, x1, y1, x2, y2, r) {
  if (![x1, y1, x2, y2, r].every(Number.isFinite)) return;
  const { width, height } = ctx.canvas;
  const top = Math.max(0, Math.ceil(Math.min(y1, y2) - r - 0.5));
  const bottom = Math.min(height - 1, Math.floor(Math.max(y1, y2) + r - 0.5));
  const dx = x2 - x1, dy = y2 - y1;
  const length = Math.hypot(dx, dy);
  // The rows as one path of whole pixels, filled at once: a fill of its own a row costs more.
  ctx.beginPath();
  for (let row = top; row <= bottom; ++row) {
    const y = row + 0.5;
    let lo = Infinity, hi = -Infinity;
    const disc = (cx, cy) => {
      const h = r * r - (y - cy) * (y - cy);
      if (h < 0) return;
      const half = Math.sqrt(h);
      lo = Math.min(lo, cx - half);
      hi = Math.max(hi, cx + half);
    };
    disc(x1, y1);
    disc(x2, y2);
    if (length > 0) {
      // The band between the two discs: points whose projection falls on the segment and that
      // lie within r of its line, cut along this row.
      const ux = dx / length, uy = dy / length;
      const corners = [
        [x1 - uy * r, y1 + ux * r], [x2 - uy * r, y2 + ux * r],
        [x2 + uy * r, y2 - ux * r], [x1 + uy * r, y1 - ux * r],
      ];
      for (let i = 0; i < 4; ++i) {
        const [ax, ay] = corners[i];
        const [bx, by] = corners[(i + 1) % 4];
        if ((ay - y) * (by - y) > 0 || ay === by) continue;
        const x = ax + ((y - ay) / (by - ay)) * (bx - ax);
        lo = Math.min(lo, x);
        hi = Math.max(hi, x);
      }
    }
    const first = Math.max(0, Math.ceil(lo - 0.5));
    const last = Math.min(width - 1, Math.floor(hi - 0.5));
    if (last >= first) ctx.rect(first, row, last - first + 1, 1);
  }
  ctx.fill();
}
