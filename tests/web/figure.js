// The lesson's figure in numbers, and probes that say where its elements must show. Every probe
// is in surface pixels of gamen, origin at the top-left corner of its drawing area.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { colourAt, colourNotAt, noPixelsIn, onlyColours, pixelsIn, probe } from './shot.js';

// The design data that the build wrote: the window and its controls, the figure's elements, the
// triangle and where DE starts, the bows, the pens, where the letters stand from their points.
export const DESIGN = JSON.parse(readFileSync(process.env.VELMORA_WEB_DESIGN ??
  fileURLToPath(new URL('../../build-web/web/design.json', import.meta.url)), 'utf8'));
const control = (name) => DESIGN.controls.find((c) => c.name === name);
const element = (name) => DESIGN.elements.find((e) => e.name === name);

export const BACKGROUND = DESIGN.surfaceColor;
export const WHITE = [255, 255, 255];
export const RED = [255, 0, 0];
export const MAGENTA = [255, 0, 255];
export const YELLOW = [255, 255, 0];
export const BLUE = [0, 0, 255];
export const MARK_GREEN = [0, 255, 0];
export const ORANGE = [255, 128, 0];

export const LINE_TOL = 60;   // antialiased lines: the best pixel near the centre line
export const TEXT_TOL = 60;   // glyph cores of bold text
export const MIX_TOL = 12;    // a blend of the background with white stays on this line
export const ARC_TOL = 110;   // one-pixel arcs are faint where they run aslant
// Caption text of an enabled control. The page greys a caption with the stylesheet's
// rgba(16, 16, 16, 0.3), about 139 at its darkest, and not in the design's greyed colour as the
// desktop does (tests/e2e/figure.py): so its tolerance is wider than the desktop's, which WebKit's
// thin strokes of the regular captions need (終了 has 19 pixels within 75 of black there).
export const DARK_TOL = 100;

export const SURFACE_SIZE = DESIGN.surface;
export const { A, B, C } = DESIGN.triangle;
export const { D: D_START, E: E_START } = DESIGN.deStart;
export const DE_Y = D_START[1];
export const LETTER_PX = element('Label2(0)').font[0];
export const VALUE_PX = element('Label8(0)').font[0];
// Where a letter's box stands from its point.
const LETTERS = DESIGN.letters;
const beside = (point, [dx, dy]) => [point[0] + dx, point[1] + dy];
// The letters A, B, C beside their vertices.
export const VERTEX_LETTERS = { A: beside(A, LETTERS.A), B: beside(B, LETTERS.B), C: beside(C, LETTERS.C) };
export const FIXED_VALUES = { AB: [270, 300], AC: [710, 300] };
// The pieces of the two bows along AB and AC, each bow with one gap: [from, to].
export const BOWS = DESIGN.bows.map(({ from, to }) => [from, to]);
export const WHOLE_SHIFT = 25;  // a whole value on side AB stands this much further right
export const VALUE_COLOURS = { AD: RED, AE: RED, DB: BLUE, EC: BLUE };

// The buttons and check boxes by caption, at their places in client pixels of the window:
// [left, top, width, height]; and the model's names of the same controls.
const BUTTONS = DESIGN.controls.filter((c) => c.kind === 'button' || c.kind === 'checkbox');
export const CONTROLS = Object.fromEntries(BUTTONS.map((c) => [c.caption, c.place]));
export const CONTROL_NAMES = Object.fromEntries(BUTTONS.map((c) => [c.caption, c.name]));
// By option index: client rect, ink colour, width; the erasers paint the background.
export const PENS = DESIGN.pens.map(({ color, width }, index) => [control(`Option1(${index})`).place, color, width]);

// gamen's surface pixel (0, 0) in client pixels: its place plus its border, from the design.
const gamen = control('gamen').place;
let surfaceOffset = [gamen[0] + DESIGN.surfaceBorder, gamen[1] + DESIGN.surfaceBorder];
export function setSurfaceOffset(offset) { surfaceOffset = offset; }
export function client([x, y]) { return [x + surfaceOffset[0], y + surfaceOffset[1]]; }
// A client rect [left, top, width, height] as a surface rect [left, top, right, bottom].
export function fromClient([left, top, width, height]) {
  const [ox, oy] = surfaceOffset;
  return [left - ox, top - oy, left + width - ox, top + height - oy];
}

export const lerp = (p, q, t) => [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t];
export const mid = (p, q) => lerp(p, q, 0.5);

// D and E after DE has been dragged dy pixels down from its start (negative: up).
export function deAfter(dy) {
  return [[D_START[0] + (A[0] - B[0]) * dy / (A[1] - B[1]), DE_Y + dy],
    [E_START[0] + (A[0] - C[0]) * dy / (A[1] - C[1]), DE_Y + dy]];
}

// F on BC, where the parallel to CA through D meets it.
export function fOf(d) {
  return [(A[0] - C[0]) * (B[1] - d[1]) / (A[1] - C[1]) + d[0], B[1]];
}

// An arrowhead's two strokes: from its tip 20 back and 10 to either side.
const arrowhead = (tip) => [[tip, [tip[0] - 20, tip[1] + 10]], [tip, [tip[0] - 20, tip[1] - 10]]];
export const deArrowhead = (d, e) => arrowhead([(d[0] + e[0]) / 2, d[1]]);
// The one on BC stands 100 right of its middle.
export const BC_ARROWHEAD = arrowhead([(B[0] + C[0]) / 2 + 100, B[1]]);

export function parallelMark(tip) {
  return [[tip, [tip[0] - 3, tip[1] + 20]], [tip, [tip[0] + 15, tip[1] + 15]]];
}

const dist = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1]);

// The four measured values for E: AE rounded to tenths, AD from it, DB, EC.
export function values(e) {
  const ae = Math.floor(dist(A, e) / 7 + 0.5) / 10;
  const ad = Math.floor(ae * 1.5 * 10 + 0.5) / 10;
  return { AD: ad, AE: ae, DB: (90 - Math.round(ad * 10)) / 10, EC: (60 - Math.round(ae * 10)) / 10 };
}

// The captions the values show: no exponent, no trailing zeros.
export function captions(e) {
  return Object.fromEntries(Object.entries(values(e)).map(([k, v]) => [k, String(v)]));
}

// Top-left corner of each measured value's label, for D and E.
export function valueLabels(d, e) {
  const v = values(e);
  const shift = (name) => (v[name] === Math.floor(v[name]) ? WHOLE_SHIFT : 0);
  return {
    AD: [(A[0] + d[0]) / 2 - 58 + shift('AD'), (A[1] + d[1]) / 2 - 20],
    AE: [(A[0] + e[0]) / 2 + 5, (A[1] + e[1]) / 2 - 20],
    DB: [(B[0] + d[0]) / 2 - 58 + shift('DB'), (B[1] + d[1]) / 2 - 20],
    EC: [(C[0] + e[0]) / 2 + 5, (C[1] + e[1]) / 2 - 20],
  };
}

// Middle of the square that grabs the copy of triangle DBF: mid-x of BF, mid-y of DB.
export function copyCentre(d, f) { return [(B[0] + f[0]) / 2, (d[1] + B[1]) / 2]; }

// Where the letters D and E stand: beside their points, on swapped sides above A.
export function letterCorners(d, e) {
  if (d[1] >= A[1]) return [beside(d, LETTERS.left), beside(e, LETTERS.right)];
  return [beside(d, LETTERS.right), beside(e, LETTERS.left)];
}

export const markBox = (tip) => [tip[0] - 3, tip[1], tip[0] + 15, tip[1] + 20];
// A generous box around a value label at its corner (its exact size is the font's).
export const valueBox = ([left, top]) => [left, top, left + 2.2 * VALUE_PX, top + 1.1 * VALUE_PX];
export const letterBox = ([left, top]) => [left, top, left + LETTER_PX, top + LETTER_PX];

const inside = ([x, y], rects, margin = 3) =>
  rects.some((r) => r[0] - margin <= x && x < r[2] + margin && r[1] - margin <= y && y < r[3] + margin);
const pct = (t) => `${Math.round(t * 100)}%`;

// The line from p to q shows the colour at each fraction of its length outside avoid.
export function line(name, p, q, colour, fractions = [0.2, 0.4, 0.6, 0.8], tol = LINE_TOL, avoid = []) {
  return fractions.map((t) => [t, lerp(p, q, t)]).filter(([, point]) => !inside(point, avoid))
    .map(([t, [x, y]]) => colourAt(`${name} at ${pct(t)}`, x, y, colour, tol));
}

export function noLine(name, p, q, colour, fractions = [0.2, 0.4, 0.6, 0.8], tol = LINE_TOL) {
  return fractions.map((t) => {
    const [x, y] = lerp(p, q, t);
    return colourNotAt(`no ${name} at ${pct(t)}`, x, y, colour, tol, 2);
  });
}

// A label at its corner shows glyph pixels of its colour inside its first em box.
export function text(name, [left, top], size, colour, atLeast = 20, tol = TEXT_TOL) {
  return pixelsIn(`${name} text`, [left, top, left + size * 0.8, top + size], colour, tol, atLeast);
}

export function noText(name, [left, top], size, colour, tol = TEXT_TOL) {
  return noPixelsIn(`no ${name} text`, [left, top, left + size * 0.8, top + size], colour, tol);
}

// DE from D to E in its colour, its arrowhead and its letters; and the arrowhead on BC.
export function deProbes(d, e, colour = RED) {
  const probes = line('DE', d, e, colour, [0.1, 0.3, 0.6, 0.9]);
  for (const [p, q] of [...BC_ARROWHEAD, ...deArrowhead(d, e)]) probes.push(...line('arrowhead', p, q, YELLOW, [0.3, 0.7]));
  const [dCorner, eCorner] = letterCorners(d, e);
  probes.push(text('letter D', dCorner, LETTER_PX, RED), text('letter E', eCorner, LETTER_PX, RED));
  return probes;
}

// The place that DE has left is plain green again, its arrowhead gone too.
export function noDeProbes(d, e) {
  const probes = [];
  for (const t of [0.1, 0.3, 0.6, 0.9]) {
    const [x, y] = lerp(d, e, t);
    probes.push(colourAt(`green where DE was, at ${pct(t)}`, x, y, BACKGROUND, 8, 0));
  }
  for (const colour of [RED, MAGENTA]) probes.push(...noLine('DE', d, e, colour, [0.1, 0.3, 0.6, 0.9]));
  for (const [p, q] of deArrowhead(d, e)) probes.push(...noLine('arrowhead', p, q, YELLOW, [0.3, 0.7]));
  return probes;
}

// A one-pixel white line on the green through the point: its coverage summed over the 3 by 3
// pixels around it. Antialiasing spreads a thin aslant line over two pixels of a row, so no single
// pixel needs to be white; a line through the box covers about three pixels' worth.
export function whiteLineAt(description, [x, y], atLeast = 1.5) {
  return probe(description, (shot) => {
    let sum = 0;
    shot.each([x - 1, y - 1, x + 2, y + 2], (lx, ly, c) => { if (onBackgroundOrWhite(c)) sum += c[0] / 255; });
    sum /= shot.scale ** 2;
    return sum >= atLeast ? null : `only ${sum.toFixed(2)} pixels of white near (${x.toFixed(1)}, ${y.toFixed(1)})`;
  });
}

export function arcProbes(shown = true) {
  return BOWS.map(([p, q]) => (shown ? whiteLineAt('arc', mid(p, q)) : colourNotAt('no arc', ...mid(p, q), WHITE, ARC_TOL, 2)));
}

// The arcs along AB and AC, and the fixed lengths 9 and 6 in their gaps.
export function fixedValueProbes() {
  return [...arcProbes(), ...Object.entries(FIXED_VALUES).map(([name, corner]) => text(name, corner, VALUE_PX, WHITE))];
}

export function valueProbes(d, e, names) {
  const corners = valueLabels(d, e);
  return names.map((name) => text(name, corners[name], VALUE_PX, VALUE_COLOURS[name]));
}

// The glyphs of a value lie inside its label's box, `size` = [width, height] of its caption in
// its font, and begin at its corner: nothing of its colour in a margin around the box.
export function valueInBox(name, corner, size, colour = VALUE_COLOURS[name], margin = 10) {
  const [left, top] = corner;
  const box = [left, top, left + size[0], top + size[1]];
  return probe(`value ${name} inside its box`, (shot) => {
    const found = shot.extent([left - margin, top - margin, box[2] + margin, box[3] + margin], colour, TEXT_TOL);
    if (!found) return `no text of ${name} near (${left}, ${top})`;
    const slack = 1 / shot.scale;
    if (found[0] < box[0] - slack || found[1] < box[1] - slack || found[2] > box[2] + slack || found[3] > box[3] + slack) {
      return `glyphs at [${found.map((v) => v.toFixed(1))}] reach out of the box [${box.map((v) => v.toFixed(1))}]`;
    }
    if (found[0] > left + 6 || found[1] > top + 12) return `glyphs at [${found.map((v) => v.toFixed(1))}] do not start at the corner`;
    return null;
  });
}

// DF from F to D, the letter F, and the parallel marks on DF and on CA.
export function dfProbes(d, avoid = []) {
  const f = fOf(d);
  const probes = line('DF', f, d, BLUE, [0.15, 0.3, 0.7, 0.85], LINE_TOL, avoid);
  probes.push(text('letter F', beside(f, LETTERS.F), LETTER_PX, BLUE));
  for (const tip of [mid(f, d), mid(C, A)]) {
    for (const [p, q] of parallelMark(tip)) probes.push(...line('parallel mark', p, q, MARK_GREEN, [0.4, 0.8], LINE_TOL, avoid));
  }
  return probes;
}

export const HINT_COLOURS = { Hint1: RED, Hint2: BLUE };
const HINT_FRACTIONS = [0.1, 0.15, 0.4, 0.75, 0.85];

function hintLines(d, e) {
  const f = fOf(d);
  return { Hint1: [['AD', A, d], ['EA', e, A]], Hint2: [['DB', d, B], ['BF', B, f]] };
}

export function hintProbes(hint, d, e, avoid = []) {
  return hintLines(d, e)[hint].flatMap(([name, p, q]) => line(`hint ${name}`, p, q, HINT_COLOURS[hint], HINT_FRACTIONS, LINE_TOL, avoid));
}

export function noHintProbes(hint, d, e) {
  return hintLines(d, e)[hint].flatMap(([name, p, q]) => noLine(`hint ${name}`, p, q, HINT_COLOURS[hint], HINT_FRACTIONS));
}

// The corners D, B, F of the copy of triangle DBF, moved by shift from where it was made.
export function copyCorners(d, shift) {
  return [d, B, fOf(d)].map((p) => [p[0] + shift[0], p[1] + shift[1]]);
}

// The whole-pixel pointer motion that lays the copy's D onto vertex A.
export const shiftOntoA = (d) => [Math.round(A[0] - d[0]), Math.round(A[1] - d[1])];

export function copyLetterCorners([d, b, f]) {
  return [beside(d, LETTERS.copyD), beside(b, LETTERS.copyB), beside(f, LETTERS.copyF)];
}

// The orange copy's three sides and letters at its corners, or nothing of it there.
export function copyProbes(corners, shown = true, avoid = []) {
  const [d, b, f] = corners;
  const probes = [];
  for (const [name, p, q] of [['DB', d, b], ['BF', b, f], ['FD', f, d]]) {
    probes.push(...(shown ? line(`copy ${name}`, p, q, ORANGE, [0.25, 0.5, 0.75], LINE_TOL, avoid)
      : noLine(`copy ${name}`, p, q, ORANGE, [0.25, 0.5, 0.75])));
  }
  copyLetterCorners(corners).forEach((corner, i) => {
    probes.push(shown ? text(`copy letter ${'DBF'[i]}`, corner, LETTER_PX, ORANGE) : noText(`copy letter ${'DBF'[i]}`, corner, LETTER_PX, ORANGE));
  });
  return probes;
}

// True for the surface's green, white, and the blends of the two that antialiasing makes.
export function onBackgroundOrWhite([r, g, b]) {
  return Math.abs(r - b) <= MIX_TOL && Math.abs(g - (128 + r * 127 / 255)) <= MIX_TOL;
}

// A surface that shows triangle ABC with its letters and nothing else; at a scale that is no whole
// number the device pixels along its edges are shared with the border, and `inset` leaves them out.
export function triangleOnly(inset = 0) {
  const probes = [];
  for (const [name, [p, q]] of Object.entries({ AB: [A, B], BC: [B, C], CA: [C, A] })) {
    probes.push(...line(`side ${name}`, p, q, WHITE, [0.1, 0.5, 0.9]));
  }
  for (const [name, corner] of Object.entries(VERTEX_LETTERS)) probes.push(text(`letter ${name}`, corner, LETTER_PX, WHITE));
  const centroid = [(A[0] + B[0] + C[0]) / 3, (A[1] + B[1] + C[1]) / 3];
  probes.push(colourAt('green inside', ...centroid, BACKGROUND, 0, 0), colourAt('green outside', 60, 60, BACKGROUND, 0, 0));
  probes.push(onlyColours('nothing but the triangle', [inset, inset, SURFACE_SIZE[0] - inset, SURFACE_SIZE[1] - inset], onBackgroundOrWhite));
  return probes;
}

// A control's caption is dark while it is enabled, and shows no dark pixel while it is greyed.
export function captionLook(name, rect, enabled) {
  const box = fromClient(rect);
  return enabled ? pixelsIn(`${name} enabled`, box, [0, 0, 0], DARK_TOL, 20)
    : noPixelsIn(`${name} greyed`, box, [0, 0, 0], DARK_TOL);
}

export function pensLook(enabled) {
  return PENS.map(([rect], index) => captionLook(`pen ${index}`, rect, enabled));
}
