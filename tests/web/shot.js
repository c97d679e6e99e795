// Screenshots: PNG files read into pixels, addressed in surface pixels of gamen, and the probes
// that say what a screenshot must show.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 4: 2, 6: 4 };  // by colour type: grey, RGB, grey+alpha, RGBA

// The pixels of an 8-bit, non-interlaced PNG file (what Chromium writes) as RGB bytes.
export function decodePng(file) {
  const data = Buffer.from(file);
  if (!data.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let width = 0, height = 0, type = 0, depth = 0, interlace = 0;
  const parts = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const tag = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (tag === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (tag === 'IDAT') {
      parts.push(body);
    } else if (tag === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = CHANNELS[type];
  if (depth !== 8 || !channels || interlace !== 0) {
    throw new Error(`PNG of depth ${depth}, colour type ${type}, interlace ${interlace} is not read here`);
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const rows = new Uint8Array(stride * height);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`unknown PNG filter ${filter}`);
      }
      out[i] = v & 0xff;
    }
    previous = out;
  }
  const rgb = new Uint8Array(width * height * 3);
  for (let p = 0; p < width * height; ++p) {
    for (let k = 0; k < 3; ++k) rgb[p * 3 + k] = channels >= 3 ? rows[p * channels + k] : rows[p * channels];
  }
  return { width, height, rgb };
}

export function near(pixel, colour, tol) {
  return Math.abs(pixel[0] - colour[0]) <= tol && Math.abs(pixel[1] - colour[1]) <= tol &&
    Math.abs(pixel[2] - colour[2]) <= tol;
}

export function same(a, b) {
  return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
}

// One screenshot, addressed in logical pixels of a frame: device pixel = origin + logical * scale.
export class Shot {
  constructor({ width, height, rgb }, origin = [0, 0], scale = 1) {
    Object.assign(this, { width, height, rgb, origin, scale });
  }

  // The device pixel that holds the logical point (x, y).
  device(x, y) {
    return [Math.floor(this.origin[0] + x * this.scale + 1e-6), Math.floor(this.origin[1] + y * this.scale + 1e-6)];
  }

  pixelAt(px, py) {
    if (px < 0 || py < 0 || px >= this.width || py >= this.height) return null;
    const i = (py * this.width + px) * 3;
    return [this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]];
  }

  // The colour of the logical pixel whose top-left corner is (x, y).
  pixel(x, y) {
    return this.pixelAt(...this.device(x + 0.5 / this.scale, y + 0.5 / this.scale));
  }

  // Device pixel bounds [x0, x1) x [y0, y1) that cover a logical rect [left, top, right, bottom].
  deviceRect([x0, y0, x1, y1]) {
    const [ox, oy] = this.origin, s = this.scale;
    return [Math.max(0, Math.floor(ox + x0 * s + 1e-6)), Math.max(0, Math.floor(oy + y0 * s + 1e-6)),
      Math.min(this.width, Math.ceil(ox + x1 * s - 1e-6)), Math.min(this.height, Math.ceil(oy + y1 * s - 1e-6))];
  }

  // Calls visit(logical x, logical y, colour, device x, device y) for every device pixel of a rect;
  // the logical point is the pixel's top-left corner.
  each(rect, visit) {
    const [x0, y0, x1, y1] = this.deviceRect(rect);
    const [ox, oy] = this.origin;
    for (let py = y0; py < y1; ++py) {
      for (let px = x0; px < x1; ++px) {
        const i = (py * this.width + px) * 3;
        const colour = [this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]];
        if (visit((px - ox) / this.scale, (py - oy) / this.scale, colour, px, py) === false) return;
      }
    }
  }

  count(rect, colour, tol) {
    let n = 0;
    this.each(rect, (x, y, c) => { if (near(c, colour, tol)) ++n; });
    return n;
  }

  // The logical bounding box [x0, y0, x1, y1] of the pixels near the colour, or null.
  extent(rect, colour, tol) {
    let box = null;
    const step = 1 / this.scale;
    this.each(rect, (x, y, c) => {
      if (!near(c, colour, tol)) return;
      if (!box) box = [x, y, x + step, y + step];
      else box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + step), Math.max(box[3], y + step)];
    });
    return box;
  }
}

// One expectation about a screenshot: test(shot) returns null or what is wrong.
export function probe(description, test) {
  return { description, check: (shot) => { const wrong = test(shot); return wrong ? `${description}: ${wrong}` : null; } };
}

const around = (x, y, radius) => [x - radius, y - radius, x + radius + 1, y + radius + 1];
const fmt = (v) => (Array.isArray(v) ? `(${v.map((n) => +n.toFixed(1)).join(', ')})` : String(v));

// Some pixel within radius of the logical point (x, y) has the colour.
export function colourAt(description, x, y, colour, tol, radius = 1) {
  return probe(description, (shot) => (shot.count(around(x, y, radius), colour, tol) ? null
    : `expected ${fmt(colour)} near ${fmt([x, y])}, saw ${fmt(shot.pixel(x, y))}`));
}

// No pixel within radius of the logical point (x, y) has the colour.
export function colourNotAt(description, x, y, colour, tol, radius = 1) {
  return probe(description, (shot) => {
    const n = shot.count(around(x, y, radius), colour, tol);
    return n ? `${n} pixels of ${fmt(colour)} near ${fmt([x, y])}` : null;
  });
}

// At least so many logical pixels' worth of a rect have the colour.
export function pixelsIn(description, rect, colour, tol, atLeast = 1) {
  return probe(description, (shot) => {
    const n = shot.count(rect, colour, tol);
    return n >= atLeast * shot.scale ** 2 ? null : `only ${n} pixels of ${fmt(colour)} in ${fmt(rect)}`;
  });
}

export function noPixelsIn(description, rect, colour, tol) {
  return probe(description, (shot) => {
    const found = [];
    shot.each(rect, (x, y, c) => { if (near(c, colour, tol)) found.push([x, y, c]); });
    return found.length ? `${found.length} pixels of ${fmt(colour)} in ${fmt(rect)}, first at ${fmt(found[0].slice(0, 2))}: ${fmt(found[0][2])}` : null;
  });
}

// Every pixel of a rect passes allowed(colour).
export function onlyColours(description, rect, allowed) {
  return probe(description, (shot) => {
    const bad = [];
    shot.each(rect, (x, y, c) => {
      if (!allowed(c)) bad.push([x, y, c]);
      return bad.length < 5;
    });
    return bad.length ? `foreign colours, e.g. ${bad.slice(0, 3).map(([x, y, c]) => `${fmt(c)} at ${fmt([x, y])}`).join(', ')}` : null;
  });
}
