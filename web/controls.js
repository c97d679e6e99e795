// The window's controls, built from the design data: labels, buttons, the check box and the pens,
// with the separator and the place that the figure takes in the panel. A click goes to the page;
// sync() shows the model's states on them.
import { cssTriple } from './model.js';

export const HEADING = 'Label1';  // the window's heading: the page's h1

export class Controls {
  // Every control but gamen, appended to `stage` in the focus order, so that the keyboard walks
  // them as the design says, then the board's commands, and `view` (view.js) last, where the
  // design has nothing. `click(index)` hears of a click on control `index`, `run(index)` of one on
  // the board's command `index`. With `furigana`, each caption that has readings shows them above
  // its kanji, and its control stands where the design places it for them.
  constructor(design, stage, click, run, view, furigana = false) {
    this.widgets = [];  // by control index: the element whose state shows the model's
    this.shown = [];    // by control index: the state that its element shows, see sync
    this.items = [];    // every element of the window with its design: the layouts place them
    this.stage = stage;
    const order = design.controls.map((c, index) => ({ c, index }))
      .sort((a, b) => (a.c.tab < 0) - (b.c.tab < 0) || a.c.tab - b.c.tab);
    for (const { c, index } of order) {
      if (c.kind === 'surface') continue;
      const ruby = furigana ? c.ruby : null;
      const { el, input } = control(c, ruby);
      el.dataset.control = c.name;
      if (input) {
        input.addEventListener('click', () => click(index));
        this.widgets[index] = input;
      }
      stage.append(el);
      // With readings, the design's layout places the control where the design does for them.
      this.items.push({ el, c, rubyPlace: ruby?.place ?? null });
    }
    this.board = design.board.map((c, index) => {
      const { el } = control(c);
      el.dataset.control = c.name;
      el.addEventListener('click', () => run(index));
      stage.append(el);
      this.items.push({ el, c });
      return el;
    });
    this.boardShown = [];

    stage.append(view.el);
    this.items.push({ el: view.el, c: { name: 'view', kind: 'view', ...design.view } });

    const s = design.separator;
    const line = document.createElement('div');
    line.className = 'separator';
    // One dash and its gap as a tile, repeated: WebKit blurs a repeating gradient of such stops.
    // Its colour is a property of its own, which a forced theme replaces (style.css).
    const [dash, gap] = s.dash;
    line.style.setProperty('--separator', cssTriple(s.color));
    line.style.background = `linear-gradient(to right, var(--separator) ${dash}px, transparent ${dash}px) 0 0 / ${dash + gap}px 100% repeat-x`;
    stage.append(line);
    this.items.push({ el: line, c: { place: [s.ends[0], s.ends[1], s.ends[2] - s.ends[0], s.width] } });
    // In the panel, the place that the figure takes.
    this.slot = document.createElement('div');
    this.slot.className = 'figure-slot';
    stage.append(this.slot);
  }

  // The focus where it would fall to the page's body: from control `index`, which has disabled
  // itself, to the nearest control before it in the focus order that takes the focus, else the
  // nearest after it (ＤＦ after コピーを消去); with no `index`, to the first. A pen takes it only
  // as the chosen one, as Tab gives it.
  focusNear(index) {
    const inputs = [...this.stage.querySelectorAll('button, input')];
    const takes = (el) => !el.disabled && (el.type !== 'radio' || el.checked);
    const at = index === undefined ? -1 : inputs.indexOf(this.widgets[index]);
    const target = inputs.slice(0, Math.max(at, 0)).reverse().find(takes) ?? inputs.slice(at + 1).find(takes);
    target?.focus();
  }

  // A click may have changed its element itself: every state is looked at again after it.
  forget() {
    this.shown.fill(-1);
    this.boardShown.fill(-1);
  }

  // Each control's state is compared with the one last shown, and its element touched only when
  // the two differ. Returns whether a control was shown or hidden: the layout may then fit anew.
  sync(model) {
    const { widgets, shown } = this;
    for (let index = 0; index < widgets.length; ++index) {
      const input = widgets[index];
      if (!input) continue;
      const enabled = model.enabled(index);
      const checked = input.type === 'button' ? false : model.checked(index);
      const state = (enabled ? 1 : 0) | (checked ? 2 : 0);
      if (state === shown[index]) continue;
      shown[index] = state;
      if (input.disabled === enabled) input.disabled = !enabled;
      if (input.type !== 'button' && input.checked !== checked) input.checked = checked;
    }
    let reflowed = false;
    this.board.forEach((el, index) => {
      const state = (model.boardShown(index) ? 1 : 0) | (model.boardEnabled(index) ? 2 : 0);
      if (state === this.boardShown[index]) return;
      this.boardShown[index] = state;
      reflowed ||= el.hidden === Boolean(state & 1);
      el.hidden = !(state & 1);
      el.disabled = !(state & 2);
    });
    return reflowed;
  }
}

// A caption with the readings of its kanji above them: each run of kanji a <ruby> with its
// reading in <rt>, which a screen reader reads with it. The <rt> is laid out as no more than a line
// of no height: the kana that the eye reads stand beside it, hidden from assistive technology, centred
// above the run, so that the kanji stand where they stand without them in every engine. Their
// size, in the caption's ems, is the design's.
function rubyCaption(c, ruby) {
  const el = document.createElement('span');
  el.className = 'ruby';
  el.style.setProperty('--ruby', String(ruby.pixels / c.font[0]));
  for (const [base, reading] of ruby.runs) {
    if (!reading) {
      el.append(base);
      continue;
    }
    const run = document.createElement('span');
    run.className = 'run';
    const r = document.createElement('ruby');
    const rt = document.createElement('rt');
    rt.textContent = reading;
    r.append(base, rt);
    const kana = document.createElement('span');
    kana.className = 'kana';
    kana.setAttribute('aria-hidden', 'true');
    kana.textContent = reading;
    run.append(r, kana);
    el.append(run);
  }
  return el;
}

// One control's element, and the input that takes its clicks, if it has one; its caption with the
// readings of `ruby` where they are given.
function control(c, ruby = null) {
  const caption = ruby ? rubyCaption(c, ruby) : c.caption;
  switch (c.kind) {
    case 'label': {
      const el = document.createElement(c.name === HEADING ? 'h1' : 'div');
      el.className = 'text';
      // The box grows above the caption to hold its readings.
      if (ruby) el.style.paddingTop = `${ruby.pixels / c.font[0]}em`;
      el.append(caption);
      el.style.color = cssTriple(c.fore);
      el.style.background = cssTriple(c.back);
      return { el, input: null };
    }
    case 'button': {
      const el = document.createElement('button');
      el.type = 'button';
      el.append(caption);
      return { el, input: el };
    }
    case 'checkbox':
    case 'option': {
      // The input covers its label, and more where the label is small: the label draws it.
      const el = document.createElement('label');
      el.className = c.kind;
      const input = document.createElement('input');
      input.type = c.kind === 'checkbox' ? 'checkbox' : 'radio';
      if (c.kind === 'option') input.name = 'pen';
      if (c.accessibleName !== c.caption) input.setAttribute('aria-label', c.accessibleName);
      el.append(input, Object.assign(document.createElement('span'), { className: 'box' }), caption);
      return { el, input };
    }
  }
}
