// The lesson's model in WebAssembly, behind a small object: the page calls the model through here
// and nowhere else. Every rule of the lesson runs inside the model.

// The stops of gamen that keys move.
export const STOP = { de: 0, copy: 1 };

// A list of names as their numbers: ['x1', 'y1'] as { x1: 0, y1: 1 }.
const numbered = (names) => Object.fromEntries(names.map((name, i) => [name, i]));

export class Model {
  constructor(wasm) {
    this.wasm = wasm;
    this.design = JSON.parse(wasm.UTF8ToString(wasm._velmora_design()));
    this.controls = this.design.controls;
    this.elements = this.design.elements;
    this.captions = new Map();  // the short captions seen, by their first three bytes and the rest
    // The numbers of the calls' fields, as the binding has them: { line: { x1: 0, ... }, ... }.
    const fields = JSON.parse(wasm.UTF8ToString(wasm._velmora_fields()));
    this.fields = Object.fromEntries(Object.entries(fields).map(([list, names]) => [list, numbered(names)]));
    // The model's codes of the mouse's buttons by name, and dragMode's values by name.
    this.buttons = Object.fromEntries(fields.buttons.map((name, i) => [name, 1 << i]));
    this.dragModes = this.fields.dragMode;
  }

  // The lesson's words from now on in language `index` of the design's `languages`: the design
  // data's captions and names, and every text that the model says. The figure stays as it is.
  useLanguage(index) {
    const json = this.wasm._velmora_use_language(index);
    if (!json) return;
    this.design = JSON.parse(this.wasm.UTF8ToString(json));
    this.controls = this.design.controls;
    this.elements = this.design.elements;
  }

  // Where the controls stand for captions of `widths`, as the page's face sets each in its design
  // font, by the model's rule: the design's controls, then the board's commands, then 表示, each
  // as { left, top, width, height, type } in the design's pixels, with whether every row fits.
  fit(widths) {
    widths.forEach((width, i) => this.wasm._velmora_fit_width(i, width));
    const fits = this.wasm._velmora_fit() === 1;
    const { fit } = this.fields;
    const places = widths.map((_, i) => Object.fromEntries(Object.entries(fit)
      .map(([name, field]) => [name, this.wasm._velmora_fitted(i, field)])));
    return { fits, places };
  }

  start() { this.wasm._velmora_start(); }
  get ended() { return this.wasm._velmora_ended() === 1; }

  click(control) { this.wasm._velmora_click(control); }
  enabled(control) { return this.wasm._velmora_control_enabled(control) === 1; }
  checked(control) { return this.wasm._velmora_control_checked(control) === 1; }

  pointerDown(button, x, y) { this.wasm._velmora_pointer_down(button, x, y); }
  pointerMove(buttons, x, y) { this.wasm._velmora_pointer_move(buttons, x, y); }
  pointerUp(button, x, y) { this.wasm._velmora_pointer_up(button, x, y); }
  // The end of a hold, by the model's rule: `buttons` are those that the browser reports down, and
  // a held button not among them was let up unheard; a lost pointer lets up every held button.
  pointerHeld(buttons) { this.wasm._velmora_pointer_held(buttons); }
  pointerLost() { this.wasm._velmora_pointer_lost(); }
  get heldButtons() { return this.wasm._velmora_held_buttons(); }
  get holdsPointer() { return this.heldButtons !== 0; }
  // The stop that the held pointer drags, STOP.de or STOP.copy, or -1.
  get draggedStop() { return this.wasm._velmora_dragged_stop(); }

  // Keys on gamen's stops, STOP.de and STOP.copy: a key of the stops' table (its index in the
  // design data's stopKeys), with or without Shift, or a step of (dx, dy) surface pixels; each
  // returns whether it moved anything. A stop is there to be focused while stopShown.
  keyPress(stop, key, shift) { return this.wasm._velmora_key_press(stop, key, shift ? 1 : 0) === 1; }
  keyStep(stop, dx, dy) { return this.wasm._velmora_key_step(stop, dx, dy) === 1; }
  stopShown(stop) { return this.wasm._velmora_stop_shown(stop) === 1; }
  // The stop as a slider: { now, min, max }, within the range that key steps keep it in.
  slider(stop) {
    const { slider } = this.fields;
    const f = (field) => this.wasm._velmora_slider(stop, field);
    return { now: f(slider.now), min: f(slider.min), max: f(slider.max) };
  }
  // When the stop's changed value is to be announced, by the model's policy, at `now`
  // milliseconds: 0 at once, else after how many; and when it was.
  announceWait(stop, now, moveEnded) { return this.wasm._velmora_announce_wait(stop, now, moveEnded ? 1 : 0); }
  announced(now) { this.wasm._velmora_announced(now); }

  // What a screen reader hears, in the lesson's language: the figure's description, and each stop's name and
  // value text. A control's own name is `accessibleName` in the design data.
  figureDescription() { return this.wasm.UTF8ToString(this.wasm._velmora_figure_description()); }
  stopName(stop) { return this.wasm.UTF8ToString(this.wasm._velmora_stop_name(stop)); }
  stopValueText(stop) { return this.wasm.UTF8ToString(this.wasm._velmora_stop_value_text(stop)); }

  // The board's commands by their index in the design data's `board`: a run returns whether it
  // ran, and the pictures are then the page's to make; its text is what a screen reader hears.
  boardShown(command) { return this.wasm._velmora_board_shown(command) === 1; }
  boardEnabled(command) { return this.wasm._velmora_board_enabled(command) === 1; }
  boardRun(command) { return this.wasm._velmora_board_run(command) === 1; }
  boardText(command) { return this.wasm.UTF8ToString(this.wasm._velmora_board_text(command)); }
  // The name of a picture of the board taken at `date`, in its local time.
  pictureName(date) {
    return this.wasm.UTF8ToString(this.wasm._velmora_picture_name(date.getFullYear(),
      date.getMonth() + 1, date.getDate(), date.getHours(), date.getMinutes()));
  }

  // How many elements changed since the last call.
  takeChanges() { return this.wasm._velmora_take_changes(); }
  // The id of the `i`th element that the last takeChanges() counted.
  changed(i) { return this.wasm._velmora_changed(i); }

  // What the painter reads of every element, one record each, made once and kept up to date in
  // place by refresh(): a move allocates nothing for the garbage collector.
  records() {
    return this.elements.map((e) => (e.kind === 'line'
      ? { line: true, visible: false, x1: 0, y1: 0, x2: 0, y2: 0, colour: 0, width: 0 }
      : { line: false, visible: false, left: 0, top: 0, fore: 0, back: 0, pixels: 0, bold: false, caption: '' }));
  }

  // Brings the records up to the model: all of them, or only the `changes` elements of the last
  // takeChanges(). Tells whether an element was shown or hidden.
  refresh(records, changes = -1) {
    const { wasm } = this;
    const { line: LINE, label: LABEL } = this.fields;
    const count = changes < 0 ? records.length : changes;
    let shownChanged = false;
    for (let i = 0; i < count; ++i) {
      const id = changes < 0 ? i : wasm._velmora_changed(i);
      const r = records[id];
      const visible = wasm._velmora_visible(id) === 1;
      if (r.visible !== visible) shownChanged = true;
      r.visible = visible;
      if (r.line) {
        r.x1 = wasm._velmora_line(id, LINE.x1);
        r.y1 = wasm._velmora_line(id, LINE.y1);
        r.x2 = wasm._velmora_line(id, LINE.x2);
        r.y2 = wasm._velmora_line(id, LINE.y2);
        r.colour = wasm._velmora_line(id, LINE.colour);
        r.width = wasm._velmora_line(id, LINE.width);
      } else {
        r.left = wasm._velmora_label(id, LABEL.left);
        r.top = wasm._velmora_label(id, LABEL.top);
        r.fore = wasm._velmora_label(id, LABEL.fore);
        r.back = wasm._velmora_label(id, LABEL.back);
        r.pixels = wasm._velmora_label(id, LABEL.pixels);
        r.bold = wasm._velmora_label(id, LABEL.bold) === 1;
        r.caption = this.caption(id);
      }
    }
    return shownChanged;
  }

  // A label's caption, read without making a new string when it is one seen before: a caption of
  // up to six bytes (a value, a letter) is known by its bytes, packed into two small integers.
  caption(id) {
    const at = this.wasm._velmora_caption(id);
    const heap = this.wasm.HEAPU8;
    let head = 0, tail = 0;
    for (let i = 0; heap[at + i] !== 0; ++i) {
      if (i === 6) return this.wasm.UTF8ToString(at);
      if (i < 3) head = (head << 8) | heap[at + i];
      else tail = (tail << 8) | heap[at + i];
    }
    let known = this.captions.get(head);
    if (!known) this.captions.set(head, known = new Map());
    let text = known.get(tail);
    if (text === undefined) known.set(tail, text = this.wasm.UTF8ToString(at));
    return text;
  }

  visible(id) { return this.wasm._velmora_visible(id) === 1; }
  line(id) {
    const LINE = this.fields.line;
    const f = (field) => this.wasm._velmora_line(id, field);
    return {
      x1: f(LINE.x1), y1: f(LINE.y1), x2: f(LINE.x2), y2: f(LINE.y2),
      colour: f(LINE.colour), width: f(LINE.width),
    };
  }
  label(id) {
    const LABEL = this.fields.label;
    const f = (field) => this.wasm._velmora_label(id, field);
    return {
      left: f(LABEL.left), top: f(LABEL.top), fore: f(LABEL.fore), back: f(LABEL.back),
      pixels: f(LABEL.pixels), bold: f(LABEL.bold) === 1,
      caption: this.wasm.UTF8ToString(this.wasm._velmora_caption(id)),
    };
  }

  get inkClears() { return this.wasm._velmora_ink_clears(); }
  get inkCount() { return this.wasm._velmora_ink_count(); }
  stroke(index) {
    const STROKE = this.fields.stroke;
    const f = (field) => this.wasm._velmora_ink_stroke(index, field);
    return {
      x1: f(STROKE.x1), y1: f(STROKE.y1), x2: f(STROKE.x2), y2: f(STROKE.y2),
      colour: f(STROKE.colour), width: f(STROKE.width), erases: f(STROKE.erases) === 1,
    };
  }

  // The record: dragMode (a value of dragModes), memoMode, dfShown, penColor, penDown; for the
  // page's tests.
  state() {
    return Object.fromEntries(Object.entries(this.fields.state)
      .map(([name, field]) => [name, this.wasm._velmora_state(field)]));
  }
}

export function css(rgb) {
  return '#' + rgb.toString(16).padStart(6, '0');
}

export function cssTriple([r, g, b]) {
  return `rgb(${r}, ${g}, ${b})`;
}
