// Where gamen's surface lies on its canvas: `k` canvas pixels to a surface pixel, the surface's
// corner past the border. The figure's painter, the ink's and the pointer's way back all go
// through one placement, so that what is drawn and what is pointed at cannot drift apart.

export class Placement {
  // gamen's canvas `canvasWidth` pixels across, its border included, laid out at `ratio` of them
  // to a CSS pixel.
  constructor(design, canvasWidth, ratio) {
    this.border = design.surfaceBorder;
    this.k = canvasWidth / (design.surface[0] + 2 * this.border);
    this.edge = this.border * this.k;  // the surface's corner, in canvas pixels
    this.ratio = ratio;
  }

  // The canvas's size in its pixels for gamen at `scale` CSS pixels to a surface pixel.
  static canvasSize(design, scale, ratio) {
    const b = design.surfaceBorder;
    const k = scale * ratio;
    return [Math.round((design.surface[0] + 2 * b) * k), Math.round((design.surface[1] + 2 * b) * k)];
  }

  // Lets `ctx` draw in surface pixels.
  apply(ctx) {
    ctx.setTransform(this.k, 0, 0, this.k, this.edge, this.edge);
  }

  // A surface coordinate in canvas pixels.
  canvas(v) {
    return (v + this.border) * this.k;
  }

  // The surface point of a position in CSS pixels from the canvas's corner, and back.
  toSurface(x, y) {
    const c = this.k / this.ratio;  // CSS pixels to a surface pixel
    return [x / c - this.border, y / c - this.border];
  }
  fromSurface(x, y) {
    const c = this.k / this.ratio;
    return [(x + this.border) * c, (y + this.border) * c];
  }
}
