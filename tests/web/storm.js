// The storm of random input that runs inside the page: synthetic pointer events of every kind on
// gamen's canvas, cancels, lost captures, a lost focus, resizes, key steps on gamen's stops, and
// clicks on any control, enabled or not.
// After every event the model's invariants (checked by the module's velmora_check) and the
// widgets' states must hold. Called in the page through page.evaluate, chunk by chunk, so that
// the page paints between the chunks as well.
export function stormChunk({ seed, events, paintEvery }) {
  const { model, page } = window.velmora;
  const wasm = model.wasm;
  const s = window.stormState ??= {
    random: seed >>> 0, n: 0, log: [], errors: [], held: new Map(), x: 400, y: 420,
    seen: { deDragged: 0, copyDragged: 0, penDown: 0, dfShown: 0, restarts: 0 },
  };
  if (!s.listening) {
    s.listening = true;
    window.addEventListener('error', (e) => s.errors.push(String(e.message)));
  }
  // mulberry32: small, seeded, the same sequence in every browser.
  const next = () => {
    s.random = (s.random + 0x6d2b79f5) >>> 0;
    let t = s.random;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const chance = (p) => next() < p;
  const design = model.design;
  const border = design.surfaceBorder;

  // Surface pixels to client pixels through the canvas's place on the page.
  const toClient = (x, y) => {
    const r = page.canvas.getBoundingClientRect();
    const [gw, gh] = page.gamenSize;
    return [r.left + (x + border) * (r.width / gw), r.top + (y + border) * (r.height / gh)];
  };
  // Mostly near the figure, sometimes far off the canvas and the page.
  const coordinate = (centre, spread) => {
    switch (pick(0, 19)) {
      case 0: return pick(-1, 1) * 1e7;
      case 1: return (next() - 0.5) * 2e5;
      case 2: return centre + (next() - 0.5) * 4 * spread;
      default: return centre + (next() - 0.5) * 2 * spread;
    }
  };
  const aim = () => {
    const de = model.line(4), db = model.line(15), bf = model.line(16);
    switch (pick(0, 3)) {
      case 0: s.y = de.y1 + (next() - 0.5) * 120; s.x = coordinate(400, 420); break;
      case 1: s.x = (bf.x1 + bf.x2) / 2 + (next() - 0.5) * 120; s.y = (db.y1 + db.y2) / 2 + (next() - 0.5) * 120; break;
      default: s.x = coordinate(400, 420); s.y = coordinate(320, 340);
    }
  };

  // Pointer Events' buttons as the browser reports them: the bit of each button in `buttons`.
  const BIT = [1, 4, 2, 8, 16, 32];
  const mask = (id) => s.held.get(id)?.buttons ?? 0;
  const send = (type, id, kind, button, buttons) => {
    const [clientX, clientY] = toClient(s.x, s.y);
    const init = { pointerId: id, pointerType: kind, isPrimary: true, button, buttons, clientX, clientY,
      bubbles: true, cancelable: true, composed: true, pressure: buttons ? 0.5 : 0 };
    page.canvas.dispatchEvent(new PointerEvent(type, init));
    return `${type} ${kind} ${id} button ${button} buttons ${buttons} at (${s.x.toFixed(1)}, ${s.y.toFixed(1)})`;
  };
  // The browser lets a page keep only the pointers it knows to be down, and of synthetic events
  // only the mouse's: touches and pens come mostly with its id, now and then with one it refuses.
  const KINDS = { mouse: [1], touch: [1, 1, 1, 2, 3], pen: [1, 1, 6] };
  const anyHeld = () => [...s.held.keys()][pick(0, s.held.size - 1)];

  const move = () => {
    if (chance(0.2)) aim();
    else { s.x += (next() - 0.5) * 16; s.y += (next() - 0.5) * 16; }
    if (s.held.size && chance(0.9)) {
      const id = anyHeld();
      const { kind } = s.held.get(id);
      return send('pointermove', id, kind, -1, mask(id));
    }
    return send('pointermove', chance(0.8) ? 1 : pick(2, 6), chance(0.8) ? 'mouse' : 'pen', -1, 0);
  };

  const press = () => {
    aim();
    let kind = ['mouse', 'mouse', 'mouse', 'touch', 'touch', 'pen'][pick(0, 5)];
    const id = KINDS[kind][pick(0, KINDS[kind].length - 1)];
    kind = s.held.get(id)?.kind ?? kind;  // one pointer, one kind, while it is down
    const button = kind === 'touch' ? 0 : kind === 'pen' ? (chance(0.9) ? 0 : 5)
      : chance(0.75) ? 0 : chance(0.4) ? 2 : pick(1, 5);
    const buttons = mask(id) | BIT[button];
    if (mask(id) & BIT[button]) return 'held already';
    s.held.set(id, { kind, buttons });
    // A second mouse button comes as a move, as browsers send it; now and then as a press all the same.
    const chord = kind === 'mouse' && mask(id) !== BIT[button] && chance(0.8);
    return send(chord ? 'pointermove' : 'pointerdown', id, kind, button, buttons);
  };

  const release = () => {
    if (!s.held.size || chance(0.05)) return send('pointerup', pick(1, 6), 'mouse', 0, 0);  // nothing was down
    const id = anyHeld();
    const h = s.held.get(id);
    const bits = BIT.map((b, i) => [b, i]).filter(([b]) => h.buttons & b);
    const [bit, button] = bits[pick(0, bits.length - 1)];
    h.buttons &= ~bit;
    if (!h.buttons) s.held.delete(id);
    const chord = h.kind === 'mouse' && h.buttons && chance(0.8);
    return send(chord ? 'pointermove' : 'pointerup', id, h.kind, button, h.buttons);
  };

  const lose = () => {
    const id = s.held.size && chance(0.8) ? anyHeld() : pick(1, 6);
    const kind = s.held.get(id)?.kind ?? 'touch';
    s.held.delete(id);
    if (chance(0.5)) return send('pointercancel', id, kind, -1, 0);
    return send('lostpointercapture', id, kind, -1, 0);
  };

  const blur = () => {
    window.dispatchEvent(new Event('blur'));
    return 'blur';
  };
  const resize = () => {
    window.dispatchEvent(new Event('resize'));
    return 'resize';
  };

  // Any control, enabled or not, by the element's click() (which a disabled one ignores) or by a
  // dispatched click event; 終了 seldom, so that the figure has time to grow.
  const click = () => {
    const controls = [...document.querySelectorAll('#stage [data-control]')];
    let el = controls[pick(0, controls.length - 1)];
    if (el.dataset.control === 'Command2' && !chance(0.02)) el = controls[pick(0, controls.length - 1)];
    if (el.dataset.control === 'Command1' && !chance(0.1)) el = document.querySelector('[data-control="Command6"]');
    const input = el.querySelector('input') ?? el;
    const how = pick(0, 2);
    if (how === 0) input.click();
    else if (how === 1) input.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    else el.click();
    return `click ${el.dataset.control} (${['click()', 'event', 'its label'][how]})`;
  };

  // A key step on either stop, through the model and the page's handling after it, as the page's
  // stops pass their arrows: 1 or 10 pixels one way, now and then a step that no key makes.
  const key = () => {
    const stop = pick(0, 1);
    const step = (chance(0.5) ? 1 : -1) * (chance(0.3) ? 10 : 1);
    let [dx, dy] = chance(0.5) ? [step, 0] : [0, step];
    if (chance(0.02)) [dx, dy] = [coordinate(0, 400), chance(0.5) ? NaN : coordinate(0, 400)];
    const moved = model.keyStep(stop, dx, dy);
    page.handled();
    return `key on ${stop ? 'the copy' : 'DE'} by (${dx}, ${dy})${moved ? '' : ', refused'}`;
  };

  const restart = () => {
    document.getElementById('restart').click();
    s.held.clear();
    return 'restart';
  };

  const widgetsWrong = () => {
    if (model.ended) return document.getElementById('stage').hidden ? null : 'the lesson shows after 終了';
    for (const [index, c] of model.controls.entries()) {
      const input = page.widgets[index];
      if (!input) continue;
      if (input.disabled !== !model.enabled(index)) return `${c.name} shows ${input.disabled ? 'disabled' : 'enabled'}`;
      if (c.kind !== 'button' && input.checked !== model.checked(index)) return `${c.name} shows ${input.checked ? '' : 'un'}checked`;
    }
    return null;
  };

  for (let k = 0; k < events; ++k, ++s.n) {
    let event;
    if (model.ended) {
      event = restart();
      ++s.seen.restarts;
    } else {
      const kind = pick(0, 99);
      if (kind < 38) event = move();
      else if (kind < 52) event = press();
      else if (kind < 64) event = release();
      else if (kind < 67) event = lose();
      else if (kind < 68) event = chance(0.5) ? blur() : resize();
      else if (kind < 76) event = key();
      else event = click();
    }
    s.log.push(event);
    if (s.log.length > 30) s.log.shift();
    const broken = wasm.UTF8ToString(wasm._velmora_check()) || widgetsWrong() || s.errors[0];
    if (broken) return { failed: `${broken} after event ${s.n}: ${event}`, log: s.log };
    const state = model.state();
    if (state.dragMode === 1) ++s.seen.deDragged;
    if (state.dragMode === 2) ++s.seen.copyDragged;
    if (state.penDown === 1) ++s.seen.penDown;
    if (state.dfShown === 1) ++s.seen.dfShown;
    if (s.n % paintEvery === 0) {
      try {
        page.paint();
      } catch (error) {
        return { failed: `painting after event ${s.n}: ${error}`, log: s.log };
      }
    }
  }
  return { failed: null, n: s.n, seen: s.seen };
}

// After the storm: every pointer that is down comes up, so that real input starts afresh.
export function stormEnd() {
  const { model, page } = window.velmora;
  const s = window.stormState;
  for (const [id, { kind }] of s.held) {
    page.canvas.dispatchEvent(new PointerEvent('pointerup', { pointerId: id, pointerType: kind, button: 0, buttons: 0, bubbles: true }));
  }
  s.held.clear();
  if (model.ended) document.getElementById('restart').click();
  return { holds: model.holdsPointer, errors: s.errors };
}
