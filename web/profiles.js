// The colour profiles of the design data, as the painter and the ink read them: each element's
// look by the colour that the model gives it, and the ink's colours. The standard profile has no
// looks: the model's colours are drawn as they are.
import { css } from './model.js';

const packed = ([r, g, b]) => (r << 16) | (g << 8) | b;

export class Profile {
  constructor(design, index) {
    const p = design.profiles[index];
    this.index = index;
    this.key = p.key;
    this.name = p.name;
    this.surface = packed(p.surfaceColor);
    this.background = css(this.surface);
    this.ink = new Map(p.ink.map(([from, to]) => [packed(from), packed(to)]));
    // By element: its looks, each for one colour that the model may give it.
    this.looks = p.elements?.map((looks) => looks.map(([from, l]) => ({
      from: packed(from),
      colour: packed(l.color),
      width: l.width,
      dash: l.dash[0] > 0 ? l.dash : null,
      underline: l.mark === 'underline' ? l.width : 0,
      back: this.surface,
    }))) ?? null;
  }

  // Each record's look for what the model gives it now, or null where it is drawn as it is.
  restyle(records) {
    for (let id = 0; id < records.length; ++id) this.restyleOne(records[id], id);
  }

  // The look of element `id`'s record alone: it follows the record's own colour, so a record that
  // did not change keeps its look.
  restyleOne(r, id) {
    const looks = this.looks?.[id];
    if (!looks) {
      r.look = null;
      return;
    }
    const colour = r.line ? r.colour : r.fore;
    r.look = looks.find((l) => l.from === colour) ?? looks[0];
  }

  inkColour(colour) {
    return this.ink.get(colour) ?? colour;
  }
}

// The profiles of the design, in its order, and the one of `key`, if any.
export function profiles(design) {
  return design.profiles.map((_, index) => new Profile(design, index));
}
