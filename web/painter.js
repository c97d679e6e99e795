// Painting gamen: the border, then every element in drawing order over the ink, as the desktop
// window paints it. All drawing is in surface pixels through one transform, so it stays sharp at
// any scale and device pixel ratio.
import { css, cssTriple } from './model.js';

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
const centreOffset = (width) => (width % 2 !== 0 ? 0.5 : 0);

export function fontOf(family, pixels, bold) {
  return `${bold ? 'bold ' : ''}${pixels}px "${family}"`;
}

// The box of a label: exactly its caption in its font.
export function captionBox(ctx, family, label) {
  ctx.font = fontOf(family, label.pixels, label.bold);
  const m = ctx.measureText(label.caption);
  return { width: m.width, ascent: m.fontBoundingBoxAscent, height: m.fontBoundingBoxAscent + m.fontBoundingBoxDescent };
}

// The sunken border, one logical pixel a shade, as rectangles of whole pixels.
function drawBorder(ctx, design, w, h) {
  const [outerDark, innerDark, outerLight, innerLight] = design.borderShades.map(cssTriple);
  const rows = [
    [outerDark, 0, 0, w - 1, 1], [outerDark, 0, 0, 1, h - 1],
    [innerDark, 1, 1, w - 3, 1], [innerDark, 1, 1, 1, h - 3],
    [outerLight, 0, h - 1, w, 1], [outerLight, w - 1, 0, 1, h],
    [innerLight, 1, h - 2, w - 2, 1], [innerLight, w - 2, 1, 1, h - 2],
  ];
  for (const [colour, x, y, rw, rh] of rows) {
    ctx.fillStyle = colour;
    ctx.fillRect(x, y, rw, rh);
  }
}

function drawLine(ctx, l) {
  const o = centreOffset(l.width);
  ctx.strokeStyle = css(l.colour);
  ctx.lineWidth = l.width;
  ctx.lineCap = l.dotted ? 'butt' : 'round';
  ctx.setLineDash(l.dotted ? [1, 1] : []);
  ctx.beginPath();
  ctx.moveTo(l.x1 + o, l.y1 + o);
  ctx.lineTo(l.x2 + o, l.y2 + o);
  ctx.stroke();
}

function drawLabel(ctx, family, l) {
  const box = captionBox(ctx, family, l);
  ctx.fillStyle = css(l.back);
  ctx.fillRect(l.left, l.top, box.width, box.height);
  ctx.fillStyle = css(l.fore);
  ctx.fillText(l.caption, l.left, l.top + box.ascent);
}

// Paints the whole of gamen's canvas: `k` device pixels to a surface pixel.
export function paintFigure(ctx, model, k) {
  const { design } = model;
  const [gw, gh] = [design.surface[0] + 2 * design.surfaceBorder, design.surface[1] + 2 * design.surfaceBorder];
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.setTransform(k, 0, 0, k, 0, 0);
  drawBorder(ctx, design, gw, gh);
  ctx.save();
  ctx.translate(design.surfaceBorder, design.surfaceBorder);
  ctx.beginPath();
  ctx.rect(0, 0, design.surface[0], design.surface[1]);
  ctx.clip();
  ctx.textBaseline = 'alphabetic';
  for (let id = 0; id < model.elements.length; ++id) {
    if (!model.visible(id)) continue;
    if (model.elements[id].kind === 'line') drawLine(ctx, model.line(id));
    else drawLabel(ctx, design.fontFamily, model.label(id));
  }
  ctx.restore();
}
