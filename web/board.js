// The teacher's board on the page: the board as a picture, offered as a download or put on the
// clipboard, and the keys of the board's commands. Undo and redo themselves are the model's.
import { Ink } from './ink.js';
import { CANVAS, paintFigure } from './painter.js';
import { Placement } from './placement.js';

// The board's commands by their index in the design data's "board".
export const BOARD = { undo: 0, redo: 1, save: 2, copy: 3 };

// The command of a key, from the design data's `boardKeys` ("Ctrl+Shift+Z"): Ctrl stands for ⌘ on
// a Mac's keyboard too, and the letter is taken by its place on the keyboard as well, so that a
// layout whose letters lie elsewhere, or an input method's, still has it. Copying takes gamen's
// focus.
export function commandOfKey(design, e, gamenFocused) {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return -1;
  const letter = e.code?.startsWith('Key') ? e.code.slice(3) : e.key.toUpperCase();
  for (const { command, keys } of design.boardKeys) {
    const parts = keys.split('+');
    if (parts.at(-1) !== letter || parts.includes('Shift') !== e.shiftKey) continue;
    const index = design.board.findIndex((c) => c.name === command);
    if (index === BOARD.copy && !gamenFocused) continue;
    return index;
  }
  return -1;
}

// gamen's drawing area as it is, the figure over the ink, at the design's picture scale in canvas
// pixels to a surface pixel whatever the screen's ratio, in the colour profile shown: painted afresh
// by the page's own painters on canvases of their own.
export function boardCanvas(model, profile) {
  const { design } = model;
  const placement = new Placement(design, 1, design.pictureScale);
  const { width, height } = placement;
  const canvas = (w, h) => Object.assign(document.createElement('canvas'), { width: w, height: h });
  const still = canvas(width, height);
  const ink = new Ink(still, design);
  ink.setProfile(profile);
  do ink.update(model, placement); while (ink.pending);
  const whole = canvas(width, height);
  const records = model.records();
  model.refresh(records);
  profile.restyle(records);
  paintFigure(whole.getContext('2d', CANVAS), design, records, placement, still);
  const [x, y, w, h] = placement.area();
  const picture = canvas(w, h);
  picture.getContext('2d', CANVAS).drawImage(whole, -x, -y);
  for (const c of [still, whole]) c.width = c.height = 0;  // their memory back at once
  return picture;
}

// The picture as PNG bytes, at once: a clipboard takes it only within the key's or click's own
// turn in some browsers.
export function pngOf(canvas) {
  const data = atob(canvas.toDataURL('image/png').split(',')[1]);
  const bytes = new Uint8Array(data.length);
  for (let i = 0; i < data.length; ++i) bytes[i] = data.charCodeAt(i);
  return new Blob([bytes], { type: 'image/png' });
}

// A download of `blob` under `name`, as a link to it clicked.
export function offerDownload(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = Object.assign(document.createElement('a'), { href: url, download: name });
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // Firefox reads the link's bytes after the click has returned.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Whether the picture went onto the clipboard.
export async function copyToClipboard(blob) {
  if (!navigator.clipboard?.write || typeof ClipboardItem !== 'function') return false;
  try {
    await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    return true;
  } catch (error) {
    console.warn('no copy:', error);
    return false;
  }
}
