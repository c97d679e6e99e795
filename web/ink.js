// The memo ink: a canvas beneath gamen's figure. Colour pens are antialiased strokes with round
// ends; the erasers paint whole device pixels in the surface's colour, so they leave a hard edge
// and no fringe of the ink they cover.
import { css, cssTriple } from './model.js';

export class Ink {
  constructor(canvas, design) {
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.design = design;
    this.background = cssTriple(design.surfaceColor);
    this.backgroundRgb = (design.surfaceColor[0] << 16) | (design.surfaceColor[1] << 8) | design.surfaceColor[2];
    this.drawn = 0;      // strokes of the model's log already on the canvas
    this.clears = -1;    // the model's count of clears that the canvas shows
    this.k = 1;
  }

  // The canvas lost its pixels (it was given a size): all of the log again at the next update.
  lost() {
    this.clears = -1;
  }

  // Brings the canvas up to the model's log: after a clear or a new scale, all of it again.
  update(model, k) {
    const { ctx } = this;
    const clears = model.inkClears;
    if (clears !== this.clears || k !== this.k) {
      this.clears = clears;
      this.k = k;
      this.drawn = 0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = this.background;
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    }
    const count = model.inkCount;
    if (this.drawn === count) return false;
    // One clip to the surface for all the strokes: setting it costs more than a short stroke.
    const b = this.design.surfaceBorder;
    const [sw, sh] = this.design.surface;
    ctx.save();
    ctx.setTransform(k, 0, 0, k, b * k, b * k);
    ctx.beginPath();
    ctx.rect(0, 0, sw, sh);
    ctx.clip();
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    for (; this.drawn < count; ++this.drawn) this.stroke(model.stroke(this.drawn));
    ctx.restore();
    return true;
  }

  // One segment, within the surface's clip that update() set.
  stroke(s) {
    const { ctx, k } = this;
    const b = this.design.surfaceBorder;
    const w = Math.max(s.width, 1);
    if (s.colour === this.backgroundRgb) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = css(s.colour);
      fillCapsule(ctx, (s.x1 + b) * k, (s.y1 + b) * k, (s.x2 + b) * k, (s.y2 + b) * k, (w / 2) * k);
      ctx.setTransform(k, 0, 0, k, b * k, b * k);
    } else {
      ctx.strokeStyle = css(s.colour);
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
