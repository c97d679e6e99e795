// Pointer Events on gamen, for mouse, touch and pen alike, turned into the model's press, move and
// release, with the buttons that each event reports down. The canvas keeps the pointer while the
// model holds it; when the hold ends is the model's rule, whether a release, a move with fewer
// buttons, a cancelled gesture or a lost capture tells of it.

// The mouse's buttons by Pointer Events' number (`button`) and bit (`buttons`), with the model's
// names for them. A pen's tip is button 0 and so the left; its eraser end (5) counts as the left
// too.
const BUTTONS = [
  { button: 0, bit: 1, name: 'left' }, { button: 1, bit: 4, name: 'middle' },
  { button: 2, bit: 2, name: 'right' }, { button: 3, bit: 8, name: 'back' },
  { button: 4, bit: 16, name: 'forward' }, { button: 5, bit: 32, name: 'left' },
];

// `placement` gives gamen's placement on the canvas as it was last laid out; `signal` ends the
// listeners that outlive the canvas (the window's), when the lesson ends.
export function attachPointer(canvas, model, handled, placement, signal) {
  let active = null;  // the pointer that holds gamen; others are ignored meanwhile

  // Surface pixels of an event, back through the placement that the figure is painted with: the
  // canvas is shown pixel for pixel on the screen's, so it goes through the canvas's pixels and
  // the device pixel ratio they were laid out for, not its laid-out size, which layout keeps to a
  // coarser grid. The screen's ratio may have changed since, before the page heard.
  const at = (e) => {
    const r = canvas.getBoundingClientRect();
    return placement().toSurface(e.clientX - r.left, e.clientY - r.top);
  };
  const codes = BUTTONS.map((b) => ({ ...b, code: model.buttons[b.name] }));
  const left = model.buttons.left;
  const codeOf = (e) => (e.pointerType === 'mouse' ? codes.find((b) => b.button === e.button)?.code ?? 0 : left);
  // The model's mask of held buttons: for touch and pen only the left.
  const heldOf = (e) => {
    if (e.pointerType !== 'mouse') return e.buttons ? left : 0;
    let held = 0;
    for (const b of codes) if (e.buttons & b.bit) held |= b.code;
    return held;
  };

  canvas.addEventListener('pointerdown', (e) => {
    if (active !== null && e.pointerId !== active) return;  // a second finger while one holds
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    if (active === null) {
      // A pointer that the browser does not hold down cannot be kept, and its release might never
      // come here: such a press is not taken.
      try {
        canvas.setPointerCapture(e.pointerId);
      } catch {
        return;
      }
      active = e.pointerId;
    }
    model.pointerDown(codeOf(e), ...at(e));
    settle();
  });

  canvas.addEventListener('pointermove', (e) => {
    if (active !== null && e.pointerId !== active) return;
    if (active === null && e.pointerType !== 'mouse') return;  // no hover without contact
    // A mouse pressing or releasing a second button while one is held sends a move.
    if (active !== null && e.pointerType === 'mouse' && e.button >= 0) {
      const code = codeOf(e);
      const down = (heldOf(e) & code) !== 0;
      const held = (model.heldButtons & code) !== 0;
      if (down && !held) model.pointerDown(code, ...at(e));
      else if (!down && held) model.pointerUp(code, ...at(e));
      settle();
      return;
    }
    // A mouse may come back with fewer buttons down than it left with: their releases came where
    // this page does not hear them, outside the frame of another site that it may be embedded in.
    const events = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const m of events.length ? events : [e]) model.pointerMove(heldOf(m), ...at(m));
    settle();
  });

  // A pointer that comes up is gone for the model too, but for a mouse's buttons still down.
  const release = (e) => {
    if (e.pointerId !== active) return;
    model.pointerUp(codeOf(e), ...at(e));
    model.pointerHeld(heldOf(e));
    settle();
  };
  // The canvas keeps the pointer only while the model holds it.
  const settle = () => {
    if (active !== null && !model.holdsPointer) {
      if (canvas.hasPointerCapture(active)) canvas.releasePointerCapture(active);
      active = null;
    }
    handled();
  };
  // Whatever ends the gesture without a release: no release will come for any button.
  const lost = (e) => {
    if (e.pointerId !== active) return;
    model.pointerLost();
    settle();
  };

  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', lost);
  canvas.addEventListener('lostpointercapture', lost);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The mouse's back and forward buttons would leave the lesson, and the ink with it. A press on
  // gamen is taken from its pointerdown on, so its mouse events may not come: every event that
  // reports one of these buttons is kept from the browser.
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mouseup', 'auxclick']) {
    canvas.addEventListener(type, (e) => {
      if (codes.some((b) => b.button === e.button && (b.name === 'back' || b.name === 'forward'))) e.preventDefault();
    });
  }
  // The window losing the focus, or the page left for another (perhaps to come back from the
  // back/forward cache): no release will come.
  const gone = () => {
    if (!model.holdsPointer) return;
    model.pointerLost();
    settle();
  };
  window.addEventListener('blur', gone, { signal });
  window.addEventListener('pagehide', gone, { signal });
  window.addEventListener('pageshow', gone, { signal });
}
