// Painting gamen on its one canvas: the still picture of the surface and the ink, the border, then
// every element in drawing order over them, as the desktop window paints it; a move puts together
// again only what it changed. All drawing is in surface pixels through one transform, so it stays
// sharp at any scale and device pixel ratio.
import { css, cssTriple } from './model.js';
import { FACE } from './face.js';

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
const centreOffset = (width) => (width % 2 !== 0 ? 0.5 : 0);

export function fontOf(family, pixels, bold) {
  return `${bold ? 'bold ' : ''}${pixels}px "${family}"`;
}

// A caption's font is drawn at its size rounded to whole device pixels, as the desktop draws it.
export const devicePixels = (pixels, k) => Math.max(1, Math.round(pixels * k));

// The face's height above and below the baseline at `size` device pixels, as the desktop's font
// engine takes it: the build measures it there for every size up to a largest one, and larger
// sizes are scaled from that. (The browser goes by another table of the face, whose descent is
// smaller, and rounds both to whole pixels, which would make every box lower and its text half a
// pixel off.)
function faceHeights(size) {
  const last = FACE.heights.length - 1;
  if (size <= last) return FACE.heights[size];
  return FACE.heights[last].map((h) => (h * size) / last);
}

// The box of a label at `k` device pixels to a surface pixel, in surface pixels: exactly its
// caption in its font at its device size, its baseline the face's ascent below the top; with the
// font to draw it in, and how far a bold's outlines grow, which the face lacks. Measured once a
// caption, font and scale: measuring is dear, and so is giving a canvas a font.
const boxes = new Map();
let measurer = null;
export function captionBox(family, label, k) {
  const key = `${label.pixels} ${label.bold} ${k} ${label.caption}`;
  let box = boxes.get(key);
  if (box) return box;
  if (boxes.size >= 1024) boxes.clear();
  const size = devicePixels(label.pixels, k);
  measurer ??= document.createElement('canvas').getContext('2d');
  measurer.font = fontOf(family, size, false);
  const text = measurer.measureText(label.caption);
  const [ascent, descent] = faceHeights(size);
  // The bold's outlines grow by the same amount outwards, and move as far right and up.
  const grow = label.bold ? FACE.boldGrowth * size : 0;
  box = {
    size, font: fontOf(family, size / k, false), width: text.width / k, ascent: ascent / k,
    height: (ascent + descent) / k, grow: grow / k,
    // The glyphs' extent from the box's corner, in device pixels.
    ink: { left: -text.actualBoundingBoxLeft, right: text.actualBoundingBoxRight + 2 * grow,
           top: ascent - text.actualBoundingBoxAscent - 2 * grow, bottom: ascent + text.actualBoundingBoxDescent },
  };
  boxes.set(key, box);
  return box;
}

// The sunken border, one logical pixel a shade, as rectangles of whole canvas pixels: each shade's
// rows and the drawing area within them rounded as the placement rounds them, as the window does.
// Worked out once for each placement.
let border = null;
function drawBorder(ctx, design, placement) {
  if (border?.design !== design || border.placement !== placement) {
    const [outerDark, innerDark, outerLight, innerLight] = design.borderShades.map(cssTriple);
    const { width: w, height: h, edge: e } = placement;
    const o = placement.whole(1);  // the outer shade's rows; the inner ones reach the area
    const rows = [
      [outerDark, 0, 0, w - o, o], [outerDark, 0, 0, o, h - o],
      [innerDark, o, o, w - e - o, e - o], [innerDark, o, o, e - o, h - e - o],
      [outerLight, 0, h - o, w, o], [outerLight, w - o, 0, o, h - o],
      [innerLight, o, h - e, w - 2 * o, e - o], [innerLight, w - e, o, e - o, h - e - o],
    ];
    border = { design, placement, rows };
  }
  for (const [colour, x, y, rw, rh] of border.rows) {
    ctx.fillStyle = colour;
    ctx.fillRect(x, y, rw, rh);
  }
}

// Colours as the canvas takes them, made once each.
const colours = new Map();
function colourOf(rgb) {
  let text = colours.get(rgb);
  if (text === undefined) colours.set(rgb, text = css(rgb));
  return text;
}

// A label's text and box as its colour profile draws them (profiles.js), else as the model gives them.
const foreOf = (l) => (l.look ? l.look.colour : l.fore);
const backOf = (l) => (l.look ? l.look.back : l.back);

function drawText(ctx, l, box) {
  ctx.fillStyle = colourOf(foreOf(l));
  ctx.font = box.font;
  if (!l.bold) {
    ctx.fillText(l.caption, 0, 0);
    return;
  }
  // The browser's own bold of the face is lighter and grows evenly all round; the desktop's grows
  // each outline by the same amount outwards and then moves it as far right and up, so its left
  // and bottom edges stay. Drawn the same way: the regular outline filled and stroked twice as
  // wide as it grows.
  ctx.strokeStyle = ctx.fillStyle;
  ctx.lineWidth = 2 * box.grow;
  ctx.lineJoin = 'miter';
  ctx.fillText(l.caption, 0, 0);
  ctx.strokeText(l.caption, 0, 0);
}

// Every caption's text is drawn once, for each quarter of a device pixel that its origin falls on,
// into a picture of its own on a sheet of pictures, and copied from there at every paint: text is
// by far the dearest thing to draw. A sheet is one canvas of its own, its context taken once, and
// the pictures lie on it in shelves of about their height, so that the pictures of one look fill
// their shelves. A new sheet is made only when the others are full. A tablet gives a sheet little
// room for canvases: the sheets are kept within 2 million pixels, and when they are all full the
// oldest is cleared and filled again, so a drag that goes back and forth draws each value once
// for as long as its values fit. A new scale starts them all afresh.
const SUBPIXELS = 4;
const PHASES = SUBPIXELS + 1;  // a quarter rounds up to the next whole pixel too
const SHEET_WIDTH = 1024, SHEET_HEIGHT = 512;
const SHEETS = 4;              // 2 million pixels in all
const GAP = 1;                 // a clear pixel between two pictures, whatever a copy samples
const MAX_TEXTS = 65536;       // captions known by number before they all start afresh

// How gamen's canvases are drawn on: opaque; and in WebKit by the browser's own rasterizer, not
// the GPU's, whose smoothing of a line's edges there depends a little on what it drew before, so
// that a paint of part of the figure would not have the pixels of a paint of all of it. (Its
// caption sheets too: a copy from a canvas of the GPU's to one of its own reads the GPU back.)
const RASTER_HERE = typeof navigator !== 'undefined' && navigator.vendor?.startsWith('Apple') === true;
export const CANVAS = { alpha: false, willReadFrequently: RASTER_HERE };

const newCanvas = (width, height) => {
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
};

class Sheet {
  constructor(width, height) {
    this.canvas = newCanvas(width, height);
    this.ctx = this.canvas.getContext('2d', { willReadFrequently: RASTER_HERE });
    this.width = width;
    this.height = height;
    this.shelves = [];  // { top, height, x }
    this.bottom = 0;    // the first row below every shelf
    this.keys = [];     // the keys of the pictures on it
    this.frame = -1;    // the last frame that took a picture from it
  }

  // Puts a picture of `width` × `height` on this sheet, its place in `at`; false when it is full.
  place(width, height, at) {
    for (const shelf of this.shelves) {
      // A shelf takes a picture up to an eighth lower than itself.
      if (shelf.height >= height && shelf.height - height <= height >> 3 && shelf.x + width <= this.width) {
        at.x = shelf.x;
        at.y = shelf.top;
        shelf.x += width + GAP;
        return true;
      }
    }
    if (this.bottom + height > this.height || width > this.width) return false;
    this.shelves.push({ top: this.bottom, height, x: width + GAP });
    at.x = 0;
    at.y = this.bottom;
    this.bottom += height + GAP;
    return true;
  }

  clear() {
    this.ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.ctx.clearRect(0, 0, this.width, this.height);
    this.shelves.length = 0;
    this.bottom = 0;
    this.keys.length = 0;
  }
}

class Pictures {
  constructor() {
    this.k = 0;
    this.sheets = [];         // in the order they were filled, the newest last
    this.kept = new Map();    // by key(), see there
    this.styles = new Map();  // a label's colours and font, by one number, to a small integer
    this.texts = new Map();   // a caption to a small integer
    this.frame = 0;
    this.retake = false;      // whether a sheet that this frame took pictures from was cleared
    this.passes = 0;          // how often this frame has begun to take its pictures
    this.at = { x: 0, y: 0 };
    this.sheetSize = [SHEET_WIDTH, SHEET_HEIGHT];  // of a new sheet, at least (see sizeSheets)
    this.scratch = null;      // a context to measure with
    this.draws = new Map();   // for the benchmarks: how often each picture was drawn
  }

  get pixels() {
    let pixels = 0;
    for (const sheet of this.sheets) pixels += sheet.width * sheet.height;
    return pixels;
  }

  forget() {
    for (const sheet of this.sheets) sheet.clear();
    this.kept.clear();
    this.texts.clear();
  }

  // A frame takes its pictures first and copies them after: a sheet drawn on after the frame has
  // copied from it would be copied whole.
  startFrame(k) {
    if (k !== this.k || this.texts.size > MAX_TEXTS) {
      this.forget();
      this.k = k;
    }
    ++this.frame;
    this.passes = 0;
  }

  // The picture of label `l`'s text with its origin at (fx, fy) of a device pixel: drawn now if it
  // is not kept yet.
  get(family, l, box, fx, fy) {
    const { k } = this;
    const key = this.key(l, fx, fy);
    let picture = this.kept.get(key);
    if (!picture) {
      // The picture holds the text's ink, as the face's outlines bound it, grown as a bold grows
      // and with two clear device pixels all round: the soft edges, and the phase.
      const ink = this.measurer(family, box).measureText(l.caption);
      const grow = box.grow * k;
      const margin = Math.ceil(grow) + 2;
      const reach = (device) => Math.ceil(Math.max(0, device + grow)) + margin;
      const ox = reach(ink.actualBoundingBoxLeft), oy = reach(ink.actualBoundingBoxAscent);
      const width = ox + reach(ink.actualBoundingBoxRight) + 1;
      const height = oy + reach(ink.actualBoundingBoxDescent) + 1;
      const sheet = this.room(width, height);
      const { x, y } = this.at;
      const c = sheet.ctx;
      // Nothing of the text reaches a neighbour.
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.beginPath();
      c.rect(x, y, width, height);
      c.clip();
      c.setTransform(k, 0, 0, k, x + ox + fx, y + oy + fy);
      c.textBaseline = 'alphabetic';
      drawText(c, l, box);
      c.restore();
      picture = { sheet, x, y, width, height, ox, oy };
      this.kept.set(key, picture);
      sheet.keys.push(key);
      const name = `${k} ${foreOf(l)} ${l.pixels} ${l.bold} ${fx} ${fy} ${l.caption}`;
      this.draws.set(name, (this.draws.get(name) ?? 0) + 1);
    }
    picture.sheet.frame = this.frame;
    return picture;
  }

  // A context with the label's font at its size in device pixels, to measure its text's ink.
  measurer(family, box) {
    this.scratch ??= newCanvas(1, 1).getContext('2d');
    this.scratch.font = fontOf(family, box.size, false);
    return this.scratch;
  }

  // The sheet with room for a picture of `width` × `height`, its place in this.at: one with room
  // left, or a new one, or once there are SHEETS of them the oldest that this frame has not taken a
  // picture from, cleared. When the frame has taken pictures from all of them, the oldest is
  // cleared all the same and the frame has to take its pictures again (`retake`).
  room(width, height) {
    for (const sheet of this.sheets) {
      if (sheet.place(width, height, this.at)) return sheet;
    }
    let sheet = null;
    let oldest = -1;
    // A frame whose own pictures fill every sheet (at a scale far beyond a screen's) gets more.
    if (this.sheets.length >= SHEETS && this.passes < SHEETS) {
      oldest = this.sheets.findIndex((p) => p.frame !== this.frame);
      if (oldest < 0) {
        oldest = 0;
        this.retake = true;
      }
    }
    if (oldest >= 0) {
      [sheet] = this.sheets.splice(oldest, 1);
      for (const key of sheet.keys) this.kept.delete(key);
      if (width <= sheet.width && height <= sheet.height) sheet.clear();
      else sheet = null;
    }
    sheet ??= new Sheet(Math.max(width, this.sheetSize[0]), Math.max(height, this.sheetSize[1]));
    this.sheets.push(sheet);
    sheet.place(width, height, this.at);
    return sheet;
  }

  // One small integer for the label's look, its caption and the phase: a number key that the map
  // finds without making anything.
  key(l, fx, fy) {
    const look = (foreOf(l) * 256 + l.pixels) * 2 + (l.bold ? 1 : 0);
    let style = this.styles.get(look);
    if (style === undefined) this.styles.set(look, style = this.styles.size);
    let text = this.texts.get(l.caption);
    if (text === undefined) this.texts.set(l.caption, text = this.texts.size);
    return ((text * 64 + style) * PHASES + fx * SUBPIXELS) * PHASES + fy * SUBPIXELS;
  }
}

const pictures = new Pictures();

// What the kept captions' pictures hold, in pixels.
export const cachedCaptionPixels = () => pictures.pixels;
// For the benchmarks: how often each caption's picture was drawn, by its look, phase and text.
export const captionDraws = () => pictures.draws;
// For the tests: sheets of another size from now on, every picture taken again on new ones. Sheets
// as small as a picture are all full at a screen's scale, as those of the usual size are only at a
// scale of about 16.
export function sizeSheets(width = SHEET_WIDTH, height = SHEET_HEIGHT) {
  pictures.forget();
  pictures.sheets.length = 0;
  pictures.sheetSize = [width, height];
}

// The frame's own state, set once a frame and then only when an element needs another value.
let lastStroke = '', lastWidth = -1, lastFill = '', lastDash = null;

function pen(ctx, colour, width, dash) {
  const text = colourOf(colour);
  if (text !== lastStroke) ctx.strokeStyle = lastStroke = text;
  if (width !== lastWidth) ctx.lineWidth = lastWidth = width;
  if (dash !== lastDash) ctx.setLineDash(lastDash = dash ?? NO_DASH);
}
const NO_DASH = [];

// A line in its colour profile's colour, width and dashes (profiles.js), else the model's.
function drawLine(ctx, l) {
  const { look } = l;
  const width = look ? look.width : l.width;
  const o = centreOffset(width);
  pen(ctx, look ? look.colour : l.colour, width, look ? look.dash ?? NO_DASH : NO_DASH);
  ctx.beginPath();
  ctx.moveTo(l.x1 + o, l.y1 + o);
  ctx.lineTo(l.x2 + o, l.y2 + o);
  ctx.stroke();
}

// Takes the picture of a label's text for this frame, drawing it if it is new, and where it goes.
// `e` is where the surface's origin falls, in device pixels.
function takePicture(family, l, k, e) {
  // The box is kept with the label's record while its caption, font and the scale stay.
  if (l.boxText !== l.caption || l.boxPixels !== l.pixels || l.boxBold !== l.bold || l.boxK !== k) {
    l.box = captionBox(family, l, k);
    l.boxText = l.caption;
    l.boxPixels = l.pixels;
    l.boxBold = l.bold;
    l.boxK = k;
  }
  const { box } = l;
  // Where the text's origin falls, in device pixels. The desktop puts a bold caption's baseline on
  // the nearest whole device pixel and the outline that much above it; the browser sets text on
  // whole device pixels only, so the outline goes up by the nearest whole number of them.
  const { grow } = box;
  const x = e + (l.left + grow) * k;
  const y = l.bold ? e + Math.round((l.top + box.ascent) * k) - Math.round(grow * k)
                   : e + (l.top + box.ascent) * k;
  const ix = Math.floor(x), iy = Math.floor(y);
  const fx = Math.round((x - ix) * SUBPIXELS) / SUBPIXELS, fy = Math.round((y - iy) * SUBPIXELS) / SUBPIXELS;
  l.picture = pictures.get(family, l, box, fx, fy);
  l.pictureX = ix;
  l.pictureY = iy;
}

// A label's box and its text's picture, taken for this frame.
function drawLabel(ctx, l, k, e) {
  const { box, picture: p } = l;
  const back = colourOf(backOf(l));
  if (back !== lastFill) ctx.fillStyle = lastFill = back;
  ctx.fillRect(l.left, l.top, box.width, box.height);
  // The copy lands on whole device pixels, pixel for pixel: the frame's transform is undone in the
  // destination's numbers. (Asking for the nearest pixel's sampling would not help: Firefox then
  // copies the picture's clear pixels over the box's soft edge.)
  ctx.drawImage(p.sheet.canvas, p.x, p.y, p.width, p.height,
                (l.pictureX - p.ox - e) / k, (l.pictureY - p.oy - e) / k, p.width / k, p.height / k);
  // A profile's underline, along the box's foot and within it, its round ends too.
  const under = l.look?.underline;
  if (under) {
    const y = l.top + box.height - under / 2;
    pen(ctx, l.look.colour, under, NO_DASH);
    ctx.beginPath();
    ctx.moveTo(l.left + under / 2, y);
    ctx.lineTo(l.left + box.width - under / 2, y);
    ctx.stroke();
  }
}

// Canvas pixels that an element may touch beyond its outline: a touched pixel's far side, half a
// pixel past its centre, as much again where its edges fall between pixels, and the browsers' soft
// edges of a stroke, which reach up to a pixel beyond it.
const MARGIN = 2;
const ROW = 16;   // canvas pixels in a row of an extent
const JOIN = 16;  // runs of a row closer than this are repainted as one

// The canvas pixels that an element touches, row by row: in each row of ROW pixels the runs of
// whole pixels from `left` to before `right`, inside the drawing area. A slanted line touches a
// narrow run of each row, where its box would take a wide rectangle.
export class Extent {
  constructor() {
    this.runs = [];  // row, left, right; row, left, right; ...
  }

  clear() {
    this.runs.length = 0;
  }

  get empty() {
    return this.runs.length === 0;
  }

  // Every pixel that the box from (x0, y0) to (x1, y1) reaches into, in canvas pixels.
  addBox(x0, y0, x1, y1, [ax, ay, aw, ah]) {
    const left = Math.max(ax, Math.floor(x0)), right = Math.min(ax + aw, Math.ceil(x1));
    const top = Math.max(ay, Math.floor(y0)), bottom = Math.min(ay + ah, Math.ceil(y1));
    if (!(left < right && top < bottom)) return;  // also where a number is not finite
    for (let row = Math.floor(top / ROW); row * ROW < bottom; ++row) this.runs.push(row, left, right);
  }

  // Every pixel within `reach` of the segment from (x1, y1) to (x2, y2), in canvas pixels: along
  // each row, the part of the segment within reach of it, widened by the reach.
  addLine(x1, y1, x2, y2, reach, [ax, ay, aw, ah]) {
    const top = Math.max(ay, Math.floor(Math.min(y1, y2) - reach));
    const bottom = Math.min(ay + ah, Math.ceil(Math.max(y1, y2) + reach));
    if (!(top < bottom) || !Number.isFinite(x1 + x2)) return;
    const dy = y2 - y1;
    for (let row = Math.floor(top / ROW); row * ROW < bottom; ++row) {
      let from = Math.min(x1, x2), to = Math.max(x1, x2);
      if (dy !== 0) {
        const t0 = Math.min(Math.max((row * ROW - reach - y1) / dy, 0), 1);
        const t1 = Math.min(Math.max(((row + 1) * ROW + reach - y1) / dy, 0), 1);
        const xa = x1 + (x2 - x1) * t0, xb = x1 + (x2 - x1) * t1;
        from = Math.min(xa, xb);
        to = Math.max(xa, xb);
      }
      const left = Math.max(ax, Math.floor(from - reach)), right = Math.min(ax + aw, Math.ceil(to + reach));
      if (left < right) this.runs.push(row, left, right);
    }
  }
}

// What a paint has to put together again: the extents of what changed, where it was and where it
// is, and of the new ink, as runs of whole canvas pixels in each row.
export class Damage {
  constructor() {
    this.rows = [];     // by row: left, right, left, right, ...
    this.used = [];     // the rows that hold runs
    this.scratch = new Extent();
  }

  get empty() {
    return this.used.length === 0;
  }

  clear() {
    for (const row of this.used) this.rows[row].length = 0;
    this.used.length = 0;
  }

  add({ runs }) {
    for (let i = 0; i < runs.length; i += 3) {
      const row = runs[i];
      const runsOfRow = this.rows[row] ??= [];
      if (runsOfRow.length === 0) this.used.push(row);
      runsOfRow.push(runs[i + 1], runs[i + 2]);
    }
  }

  // A stroke of the ink, `half` canvas pixels on each side of its segment.
  addStroke(x1, y1, x2, y2, half, area) {
    this.scratch.clear();
    this.scratch.addLine(x1, y1, x2, y2, half + MARGIN, area);
    this.add(this.scratch);
  }

  // Each row's runs in order, those that overlap or lie closer than JOIN joined into one.
  merge() {
    for (const r of this.used) {
      const runs = this.rows[r];
      // Few runs a row: sorted in place by their left ends.
      for (let i = 2; i < runs.length; i += 2) {
        const left = runs[i], right = runs[i + 1];
        let j = i;
        for (; j > 0 && runs[j - 2] > left; j -= 2) {
          runs[j] = runs[j - 2];
          runs[j + 1] = runs[j - 1];
        }
        runs[j] = left;
        runs[j + 1] = right;
      }
      let n = 0;
      for (let i = 0; i < runs.length; i += 2) {
        if (n > 0 && runs[i] < runs[n - 1] + JOIN) runs[n - 1] = Math.max(runs[n - 1], runs[i + 1]);
        else {
          runs[n++] = runs[i];
          runs[n++] = runs[i + 1];
        }
      }
      runs.length = n;
    }
  }

  // Whether an element's extent meets a run (after merge).
  meets({ runs }) {
    for (let i = 0; i < runs.length; i += 3) {
      const row = this.rows[runs[i]];
      if (!row) continue;
      const left = runs[i + 1], right = runs[i + 2];
      for (let j = 0; j < row.length; j += 2) {
        if (row[j] < right && left < row[j + 1]) return true;
      }
    }
    return false;
  }

  // How many rectangles path() makes of the runs (after merge).
  count([, ay, , ah]) {
    let count = 0;
    for (const r of this.used) {
      if (Math.min((r + 1) * ROW, ay + ah) > Math.max(r * ROW, ay)) count += this.rows[r].length / 2;
    }
    return count;
  }

  // The runs as rectangles of whole canvas pixels, cut to the drawing area's rows, as `ctx`'s
  // path; returns how many.
  path(ctx, [, ay, , ah]) {
    let count = 0;
    ctx.beginPath();
    for (const r of this.used) {
      const top = Math.max(r * ROW, ay), bottom = Math.min((r + 1) * ROW, ay + ah);
      if (top >= bottom) continue;
      const runs = this.rows[r];
      for (let i = 0; i < runs.length; i += 2) {
        ctx.rect(runs[i], top, runs[i + 1] - runs[i], bottom - top);
        ++count;
      }
    }
    return count;
  }
}

// Works out where an element falls on the canvas: its extent, and for a label its text's picture
// for this frame. A hidden element touches nothing.
function place(r, family, placement, area) {
  const extent = r.extent ??= new Extent();
  extent.clear();
  if (!r.visible) return;
  const { k, edge: e } = placement;
  if (r.line) {
    const width = r.look ? r.look.width : r.width;  // as drawLine draws it
    const o = centreOffset(width);
    extent.addLine(placement.canvas(r.x1 + o), placement.canvas(r.y1 + o), placement.canvas(r.x2 + o),
                   placement.canvas(r.y2 + o), (Math.max(width, 1) / 2) * k + MARGIN, area);
    return;
  }
  takePicture(family, r, k, e);
  const { box, picture: p } = r;
  const left = placement.canvas(r.left), top = placement.canvas(r.top);
  const x = r.pictureX - p.ox, y = r.pictureY - p.oy;
  extent.addBox(Math.min(left, x) - MARGIN, Math.min(top, y) - MARGIN,
                Math.max(left + box.width * k, x + p.width) + MARGIN, Math.max(top + box.height * k, y + p.height) + MARGIN,
                area);
}

// Draws the listed elements in surface pixels through the placement's one transform, within the
// clip that the caller set.
function drawElements(ctx, records, ids, count, placement) {
  const { k, edge: e } = placement;
  placement.apply(ctx);
  ctx.lineCap = 'round';
  lastStroke = lastFill = '';
  lastWidth = -1;
  lastDash = null;
  for (let i = 0; i < count; ++i) {
    const r = records[ids[i]];
    if (r.line) drawLine(ctx, r);
    else drawLabel(ctx, r, k, e);
  }
}

// Takes the pictures of the listed labels for this frame, again if a sheet that it took one from
// had to be cleared meanwhile: all before any is copied.
function takePictures(family, records, ids, count, placement) {
  const { k, edge: e } = placement;
  do {
    pictures.retake = false;
    ++pictures.passes;
    for (let i = 0; i < count; ++i) {
      const r = records[ids[i]];
      if (!r.line) takePicture(family, r, k, e);
    }
  } while (pictures.retake);
}

const everyone = [];  // the ids of every element, in drawing order

// Paints the whole of gamen's canvas from the elements' records (Model.records): the still picture
// beneath (the surface and the ink, `still`), the border, and every element shown, in surface
// pixels through the placement's one transform for the whole frame. Places every element anew.
export function paintFigure(ctx, design, records, placement, still) {
  const area = placement.area();
  pictures.startFrame(placement.k);
  let shown = 0;
  for (let id = 0; id < records.length; ++id) {
    place(records[id], design.fontFamily, placement, area);
    if (records[id].visible) everyone[shown++] = id;
  }
  drawWhole(ctx, design, records, shown, placement, still);
  return shown;
}

// Draws the whole canvas over whatever it held: the still picture and the border in canvas pixels,
// then the first `shown` of `everyone`, placed, in surface pixels within the drawing area. A still
// picture of one colour (`plain`, else null) is filled rather than copied: Firefox copies a canvas's
// last picture forward at a frame's first drawing unless that is a fill of all of it.
function drawWhole(ctx, design, records, shown, placement, still, plain = null) {
  takePictures(design.fontFamily, records, everyone, shown, placement);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (plain) {
    ctx.fillStyle = plain;
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  } else {
    ctx.drawImage(still, 0, 0);
  }
  drawBorder(ctx, design, placement);
  ctx.save();
  ctx.beginPath();
  ctx.rect(...placement.area());
  ctx.clip();
  drawElements(ctx, records, everyone, shown, placement);
  ctx.restore();
}

// gamen's one canvas: the still picture with the figure over it. A paint puts together only what
// changed, as the window does: within the extents of the elements that changed, where they were
// and where they are now, and of the new ink, it copies the still picture and draws every element
// whose extent meets them, in drawing order; an element that they do not meet is not drawn.
export class Figure {
  constructor(canvas, design, records, profile) {
    this.canvas = canvas;
    this.profile = profile;      // the colour profile that it is drawn in (profiles.js)
    // Opaque: the page composites one layer, the figure and the ink in it (see CANVAS).
    this.ctx = canvas.getContext('2d', CANVAS);
    this.attributes = CANVAS;    // for the tests
    this.design = design;
    this.records = records;
    this.damage = new Damage();  // the ink adds its new strokes' extents here
    this.ids = [];               // the elements that the last paint drew
    this.drawn = 0;              // how many
    this.rects = 0;              // how many rectangles it put together, none for all
    this.layer = null;           // see paint()
    this.whole = false;          // whether the last paint was of the whole canvas
    // A move whose damage makes at least this many rectangles draws the whole canvas over again
    // from the elements as they are placed, rather than the damage through a layer (see paint());
    // 0 for always, Infinity for never.
    this.overwriteRects = OVERWRITE_RECTS;
    this.overwrote = false;      // whether the last paint did
  }

  // A context of a canvas as large as `canvas`, taken once for each size.
  layerOf({ width, height }) {
    if (this.layer?.canvas.width !== width || this.layer.canvas.height !== height) {
      if (this.layer) this.layer.canvas.width = this.layer.canvas.height = 0;  // its memory back at once
      this.layer = newCanvas(width, height).getContext('2d', CANVAS);
    }
    return this.layer;
  }

  // Paints what changed since the last paint: the `changes` elements of the model's last take
  // (Model.takeChanges), brought up to date here, and the damage that the ink added; the whole
  // canvas with every element when `whole`. `plain` is the still picture's one colour while it
  // holds no ink, else null. Returns whether an element was shown or hidden.
  paint(model, changes, placement, still, whole, plain = null) {
    const { ctx, design, records, damage } = this;
    this.whole = whole;
    this.overwrote = false;
    if (whole) {
      const shownChanged = model.refresh(records);
      this.profile.restyle(records);
      damage.clear();
      this.drawn = paintFigure(ctx, design, records, placement, still);
      this.rects = 0;
      return shownChanged;
    }
    for (let i = 0; i < changes; ++i) damage.add(records[model.changed(i)].extent ?? NONE);
    const shownChanged = changes > 0 && model.refresh(records, changes);
    const area = placement.area();
    pictures.startFrame(placement.k);
    for (let i = 0; i < changes; ++i) {
      const id = model.changed(i);
      const r = records[id];
      this.profile.restyleOne(r, id);
      place(r, design.fontFamily, placement, area);
      damage.add(r.extent);
    }
    this.drawn = this.rects = 0;
    if (damage.empty) return shownChanged;
    damage.merge();
    if (damage.count(area) >= this.overwriteRects) {
      let shown = 0;
      for (let id = 0; id < records.length; ++id) if (records[id].visible) everyone[shown++] = id;
      drawWhole(ctx, design, records, shown, placement, still, plain);
      damage.clear();
      this.drawn = shown;
      this.overwrote = true;
      return shownChanged;
    }
    const { ids } = this;
    let count = 0;
    for (let id = 0; id < records.length; ++id) {
      const r = records[id];
      if (r.visible && damage.meets(r.extent)) ids[count++] = id;
    }
    takePictures(design.fontFamily, records, ids, count, placement);
    // The elements are drawn on a layer of the canvas's size, under the drawing area's clip as the
    // whole figure's paint has it, and only the damage is copied onto the canvas: a clip that cuts
    // across a line changes how the browser smooths its edges, even inside the clip. A copy of
    // whole pixels through the damage's clip is exact, and one copy costs less than one a
    // rectangle.
    const layer = this.layerOf(this.canvas);
    layer.setTransform(1, 0, 0, 1, 0, 0);
    layer.save();
    this.rects = damage.path(layer, area);
    layer.clip();
    layer.drawImage(still, 0, 0);
    layer.restore();
    layer.save();
    layer.beginPath();
    layer.rect(...area);
    layer.clip();
    drawElements(layer, records, ids, count, placement);
    layer.restore();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.save();
    damage.path(ctx, area);
    ctx.clip();
    ctx.drawImage(layer.canvas, 0, 0);
    ctx.restore();
    damage.clear();
    this.drawn = count;
    return shownChanged;
  }

  // The whole figure as it stands, painted afresh into another context: what every paint of this
  // canvas must equal.
  paintAfresh(ctx, placement, still) {
    return paintFigure(ctx, this.design, this.records, placement, still);
  }
}

const NONE = new Extent();

// A move whose damage is many rectangles costs more put together through the layer, two copies
// through a clip of all of them, than the whole figure drawn over the canvas: in the page's own
// timing of a DE move with everything shown (57 rectangles at ratio 1, 119 at ratio 2), 0.8–1.0
// against 0.33 ms in Chromium and 1.5 against 1.1 ms in Firefox. A pen's segment, one to three
// rectangles, costs less through the layer.
const OVERWRITE_RECTS = 8;
