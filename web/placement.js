// Where gamen's surface lies on its canvas: `k` canvas pixels to a surface pixel, exactly the
// layout's scale times the device pixel ratio, as the desktop window has it, and the surface's
// corner past the border's whole canvas pixels. The figure's painter, the ink's and the pointer's
// way back all go through one placement, so that what is drawn and what is pointed at cannot
// drift apart.

export class Placement {
  // gamen laid out at `scale` CSS pixels to a surface pixel and `ratio` canvas pixels to a CSS
  // pixel.
  constructor(design, scale, ratio) {
    this.border = design.surfaceBorder;
    this.k = scale * ratio;
    this.ratio = ratio;
    [this.width, this.height] = Placement.canvasSize(design, scale, ratio);
    this.edge = this.whole(this.border);  // the surface's corner, in canvas pixels
  }

  // The canvas's size in its pixels for gamen at `scale` CSS pixels to a surface pixel.
  static canvasSize(design, scale, ratio) {
    const b = design.surfaceBorder;
    const k = scale * ratio;
    return [Math.round((design.surface[0] + 2 * b) * k), Math.round((design.surface[1] + 2 * b) * k)];
  }

  // A length of `v` surface pixels in whole canvas pixels, rounded to the nearest as the window's
  // toolkit rounds a widget's: the border's rows, and the drawing area within them.
  whole(v) {
    return Math.round(v * this.k);
  }

  // The drawing area inside the border, in canvas pixels: [x, y, width, height].
  area() {
    const e = this.edge;
    return [e, e, this.width - 2 * e, this.height - 2 * e];
  }

  // Lets `ctx` draw in surface pixels.
  apply(ctx) {
    ctx.setTransform(this.k, 0, 0, this.k, this.edge, this.edge);
  }

  // A surface coordinate in canvas pixels.
  canvas(v) {
    return this.edge + v * this.k;
  }

  // The surface point of a position in CSS pixels from the canvas's corner, and back.
  toSurface(x, y) {
    return [(x * this.ratio - this.edge) / this.k, (y * this.ratio - this.edge) / this.k];
  }
  fromSurface(x, y) {
    return [this.canvas(x) / this.ratio, this.canvas(y) / this.ratio];
  }
}
