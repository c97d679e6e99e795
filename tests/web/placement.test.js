// gamen's placement on its canvas, as the painter, the ink and the pointer take it: a surface
// point is drawn where the pointer's way back finds it again, at the pixel ratios of a classroom's
// screens and at scales that are not whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root } from './harness.js';
import { Placement } from '../../web/placement.js';

const design = JSON.parse(readFileSync(process.env.VELMORA_WEB_DESIGN ?? path.join(root, 'build-web/web/design.json'), 'utf8'));
const [sw, sh] = design.surface;
const POINTS = [[0, 0], [sw - 1, sh - 1], [123.5, 456.25], [-40, 700.75], [1e7, -1e7]];

// The transform that a context is given, as a function of surface points to canvas pixels.
function transformOf(placement) {
  let m = null;
  placement.apply({ setTransform: (...args) => { m = args; } });
  const [a, b, c, d, e, f] = m;
  return ([x, y]) => [a * x + c * y + e, b * x + d * y + f];
}

const near = (got, want, what) => {
  const slack = 1e-9 * Math.max(1, Math.abs(want));
  assert.ok(Math.abs(got - want) <= slack, `${what}: ${got}, not ${want}`);
};

for (const ratio of [1, 1.25, 1.5, 2]) {
  test(`at ratio ${ratio}, the pointer finds each surface point where the painter draws it`, () => {
    for (const scale of [1, 0.77, 1.6180339]) {
      const [width, height] = Placement.canvasSize(design, scale, ratio);
      assert.equal(width, Math.round((sw + 2 * design.surfaceBorder) * scale * ratio));
      assert.equal(height, Math.round((sh + 2 * design.surfaceBorder) * scale * ratio));
      const placement = new Placement(design, scale, ratio);
      assert.deepEqual([placement.width, placement.height], [width, height]);
      // The window's own scale, not one stretched to the canvas's whole pixels.
      near(placement.k, scale * ratio, 'canvas pixels to a surface pixel');
      const drawn = transformOf(placement);
      for (const p of POINTS) {
        const [cx, cy] = drawn(p);
        // The canvas is shown pixel for pixel: a canvas pixel is 1 / ratio of a CSS pixel.
        const [sx, sy] = placement.toSurface(cx / ratio, cy / ratio);
        near(sx, p[0], `x of ${p} at scale ${scale}`);
        near(sy, p[1], `y of ${p} at scale ${scale}`);
        const [bx, by] = placement.fromSurface(...p);
        near(bx * ratio, cx, `x of ${p} back at scale ${scale}`);
        near(by * ratio, cy, `y of ${p} back at scale ${scale}`);
        near(placement.canvas(p[0]), cx, `the canvas's x of ${p}`);
        near(placement.canvas(p[1]), cy, `the canvas's y of ${p}`);
      }
      // The surface's corner lies past the border on the nearest whole canvas pixel, the drawing
      // area as far inside the canvas's far edges, and the surface's far corner no further from that
      // area's than the three roundings take it (the canvas's size and the border twice).
      const border = Math.round(design.surfaceBorder * placement.k);
      const [x0, y0] = drawn([0, 0]);
      assert.deepEqual([x0, y0], [border, border], 'the corner');
      assert.deepEqual(placement.area(), [border, border, width - 2 * border, height - 2 * border]);
      const [x1, y1] = drawn([sw, sh]);
      assert.ok(Math.abs(x1 - (width - border)) <= 1.5 && Math.abs(y1 - (height - border)) <= 1.5,
        `the far corner at (${x1}, ${y1}) in ${width} × ${height}`);
    }
  });
}
