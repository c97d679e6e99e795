// Painting gamen: the border, then every element in drawing order over the ink, as the desktop
// window paints it. All drawing is in surface pixels through one transform, so it stays sharp at
// any scale and device pixel ratio.
import { css, cssTriple } from './model.js';
import { FACE } from './face.js';

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
const centreOffset = (width) => (width % 2 !== 0 ? 0.5 : 0);

export function fontOf(family, pixels, bold) {
  return `${bold ? 'bold ' : ''}${pixels}px "${family}"`;
}

// The face's height above and below the baseline, in its units, as the desktop's font engine
// takes them: the ascent and descent that its OS/2 table gives for Windows, which the build reads
// out of the face into face.js. The browser goes by the hhea table instead, whose descent is
// smaller, and rounds both to whole pixels, which would make every box lower and its text half a
// pixel off. A height of the face at `pixels` is in 64ths of a pixel cut off towards zero, as
// the desktop's.
const faceHeight = (units, pixels) => Math.trunc(Math.trunc(units * pixels * 64) / FACE.unitsPerEm) / 64;

// The box of a label: exactly its caption in its font, its baseline the face's ascent below the
// top. Measured once a caption and font: measuring is dear, and so is giving a canvas a font.
const boxes = new Map();
let measurer = null;
export function captionBox(family, label) {
  const key = `${label.pixels} ${label.bold} ${label.caption}`;
  let box = boxes.get(key);
  if (box) return box;
  if (boxes.size >= 1024) boxes.clear();
  measurer ??= document.createElement('canvas').getContext('2d');
  measurer.font = fontOf(family, label.pixels, label.bold);
  const ascent = faceHeight(FACE.ascent, label.pixels);
  box = { width: measurer.measureText(label.caption).width, ascent,
          height: ascent + faceHeight(FACE.descent, label.pixels) };
  boxes.set(key, box);
  return box;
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
  ctx.lineCap = 'round';
  ctx.beginPath();
  ctx.moveTo(l.x1 + o, l.y1 + o);
  ctx.lineTo(l.x2 + o, l.y2 + o);
  ctx.stroke();
}

// How far the face's outlines grow to each side when a bold is asked of it, which it lacks: a
// 48th of its size, in 64ths of a pixel cut off towards zero, as the desktop's font engine
// emboldens it.
const emboldening = (pixels) => Math.trunc(Math.trunc((pixels * 64) / 24) / 2) / 64;

// A caption's text, drawn once into a small canvas of its own and copied from there at every
// paint: text is by far the dearest thing to draw. The copy lands on whole device pixels, so the
// text keeps its own position within a quarter of a device pixel, as the key says.
const SUBPIXELS = 4;
const MAX_CACHED = 1024;
// Their pixels, too, are kept within a bound: a tablet gives a page little room for canvases, and
// at a high pixel ratio each caption's canvas is large.
const MAX_CACHED_PIXELS = 2 ** 21;
const captions = new Map();
let cachedPixels = 0;

// What the kept captions' canvases hold, in pixels.
export const cachedCaptionPixels = () => cachedPixels;

function forgetCaptions() {
  for (const { canvas } of captions.values()) canvas.width = canvas.height = 0;  // freed at once
  captions.clear();
  cachedPixels = 0;
}

function drawText(ctx, family, l, grow) {
  ctx.fillStyle = css(l.fore);
  if (!l.bold) {
    ctx.font = fontOf(family, l.pixels, false);
    ctx.fillText(l.caption, 0, 0);
    return;
  }
  // The browser's own bold of the face is lighter and grows evenly all round; the desktop's grows
  // each outline by the same amount outwards and then moves it as far right and up, so its left
  // and bottom edges stay. Drawn the same way: the regular outline filled and stroked twice as
  // wide as it grows.
  ctx.font = fontOf(family, l.pixels, false);
  ctx.strokeStyle = ctx.fillStyle;
  ctx.lineWidth = 2 * grow;
  ctx.lineJoin = 'miter';
  ctx.fillText(l.caption, 0, 0);
  ctx.strokeText(l.caption, 0, 0);
}

function cachedText(family, l, box, grow, k, fx, fy) {
  const key = `${k} ${l.pixels} ${l.bold} ${l.fore} ${fx} ${fy} ${l.caption}`;
  let entry = captions.get(key);
  if (entry) return entry;
  const pad = Math.ceil((grow + 2) * k) + 2;
  const above = Math.ceil(box.ascent * k) + pad;
  const width = Math.ceil((box.width + grow) * k) + 2 * pad;
  const height = above + Math.ceil((box.height - box.ascent) * k) + pad;
  if (captions.size >= MAX_CACHED || cachedPixels + width * height > MAX_CACHED_PIXELS) forgetCaptions();
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  cachedPixels += width * height;
  const c = canvas.getContext('2d');
  c.setTransform(k, 0, 0, k, pad + fx, above + fy);
  c.textBaseline = 'alphabetic';
  drawText(c, family, l, grow);
  entry = { canvas, pad, above };
  captions.set(key, entry);
  return entry;
}

function drawLabel(ctx, family, l, k) {
  const box = captionBox(family, l);
  ctx.fillStyle = css(l.back);
  ctx.fillRect(l.left, l.top, box.width, box.height);
  // Where the text's origin falls, in device pixels. The desktop puts a bold caption's baseline on
  // the nearest whole device pixel and the outline that much above it; the browser sets text on
  // whole device pixels only, so the outline goes up by the nearest whole number of them.
  const grow = l.bold ? emboldening(l.pixels) : 0;
  const t = ctx.getTransform();
  const x = t.e + (l.left + grow) * k;
  const y = l.bold ? t.f + Math.round((l.top + box.ascent) * k) - Math.round(grow * k)
                   : t.f + (l.top + box.ascent) * k;
  const ix = Math.floor(x), iy = Math.floor(y);
  const fx = Math.round((x - ix) * SUBPIXELS) / SUBPIXELS, fy = Math.round((y - iy) * SUBPIXELS) / SUBPIXELS;
  const text = cachedText(family, l, box, grow, k, fx, fy);
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(text.canvas, ix - text.pad, iy - text.above);
  ctx.restore();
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
