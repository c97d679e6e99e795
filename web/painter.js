// Painting gamen: the border, then every element in drawing order over the ink, as the desktop
// window paints it. All drawing is in surface pixels through one transform, so it stays sharp at
// any scale and device pixel ratio.
import { css, cssTriple } from './model.js';

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
const centreOffset = (width) => (width % 2 !== 0 ? 0.5 : 0);

export function fontOf(family, pixels, bold) {
  return `${bold ? 'bold ' : ''}${pixels}px "${family}"`;
}

// The face's height above and below the baseline, in its units, as the desktop's font engine
// takes them: the ascent and descent that its OS/2 table gives for Windows. The browser goes by
// the hhea table instead, whose descent is 246, and rounds both to whole pixels, which would make
// every box 2 pixels lower and its text half a pixel off.
const FACE = { unitsPerEm: 2048, ascent: 1802, descent: 401 };

// A height of the face at `pixels`, in 64ths of a pixel cut off towards zero, as the desktop's.
const faceHeight = (units, pixels) => Math.trunc(Math.trunc(units * pixels * 64) / FACE.unitsPerEm) / 64;

// The box of a label: exactly its caption in its font, its baseline the face's ascent below the
// top.
export function captionBox(ctx, family, label) {
  ctx.font = fontOf(family, label.pixels, label.bold);
  const m = ctx.measureText(label.caption);
  const ascent = faceHeight(FACE.ascent, label.pixels);
  return { width: m.width, ascent, height: ascent + faceHeight(FACE.descent, label.pixels) };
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

// How far the face's outlines grow to each side when a bold is asked of it, which it lacks: a
// 48th of its size, in 64ths of a pixel cut off towards zero, as the desktop's font engine
// emboldens it.
const emboldening = (pixels) => Math.trunc(Math.trunc((pixels * 64) / 24) / 2) / 64;

function drawLabel(ctx, family, l, k) {
  const box = captionBox(ctx, family, l);
  ctx.fillStyle = css(l.back);
  ctx.fillRect(l.left, l.top, box.width, box.height);
  ctx.fillStyle = css(l.fore);
  if (!l.bold) {
    ctx.fillText(l.caption, l.left, l.top + box.ascent);
    return;
  }
  // The browser's own bold of the face is lighter and grows evenly all round; the desktop's grows
  // each outline by the same amount outwards and then moves it as far right and up, so its left
  // and bottom edges stay. Drawn the same way: the regular outline filled, stroked twice as wide
  // as it grows, and moved. The desktop puts the baseline on the nearest whole device pixel and
  // the outline that much above it; the browser sets text on whole device pixels only, so the
  // outline goes up by the nearest whole number of them.
  const grow = emboldening(l.pixels);
  ctx.font = fontOf(family, l.pixels, false);
  ctx.strokeStyle = ctx.fillStyle;
  ctx.lineWidth = 2 * grow;
  ctx.lineJoin = 'miter';
  const x = l.left + grow;
  const y = (Math.round((l.top + box.ascent) * k) - Math.round(grow * k)) / k;
  ctx.fillText(l.caption, x, y);
  ctx.strokeText(l.caption, x, y);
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
    else drawLabel(ctx, design.fontFamily, model.label(id), k);
  }
  ctx.restore();
}
