// The page's controls as it lays them out, and what is wrong with a layout: a control beyond the
// viewport, a caption beyond its control, a target too small, one control over another or over
// gamen. The layout's and the languages' tests share them.

const SLACK = 0.5;  // layout's rounding, in CSS pixels

// Every control's boxes as the page lays them out: the element, its target (a check box's or a
// pen's input lies over its label, reaching further), and the ink of its caption.
export function measure(page) {
  return page.evaluate(() => {
    const box = (r) => [r.left, r.top, r.right, r.bottom];
    const textBox = (el) => {
      const rects = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).flatMap((n) => {
        const range = document.createRange();
        range.selectNodeContents(n);
        return [...range.getClientRects()];
      }).filter((r) => r.width > 0);
      return rects.length ? box({ left: Math.min(...rects.map((r) => r.left)), top: Math.min(...rects.map((r) => r.top)),
        right: Math.max(...rects.map((r) => r.right)), bottom: Math.max(...rects.map((r) => r.bottom)) }) : null;
    };
    const controls = [...document.querySelectorAll('#stage [data-control]')].map((el) => {
      const target = el.localName === 'label' ? el.querySelector('input') : el.localName === 'button' ? el : null;
      return { name: el.dataset.control, box: box(el.getBoundingClientRect()), target: target && box(target.getBoundingClientRect()),
        text: textBox(el) };
    });
    const lesson = document.getElementById('lesson');
    return {
      mode: window.velmora.page.mode,
      viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      extent: [lesson.scrollWidth, lesson.scrollHeight],
      gamen: box(document.getElementById('gamen').getBoundingClientRect()),
      controls,
    };
  });
}

const overlap = (a, b) => Math.min(a[2], b[2]) - Math.max(a[0], b[0]) > SLACK && Math.min(a[3], b[3]) - Math.max(a[1], b[1]) > SLACK;
const inside = (a, b) => a[0] >= b[0] - SLACK && a[1] >= b[1] - SLACK && a[2] <= b[2] + SLACK && a[3] <= b[3] + SLACK;
const fmt = (r) => `[${r.map((v) => v.toFixed(1)).join(', ')}]`;

// The design's rows of pens, each its label's name and its pens' names.
const PEN_ROWS = [['Label6(0)', [4, 5, 6, 7]], ['Label6(1)', [0, 1, 2, 3]]]
  .map(([label, pens]) => [label, pens.map((i) => `Option1(${i})`)]);

// What is wrong with a layout, each a line. Where the page scrolls (`scrolls`), what lies below
// or beside the viewport is reached by scrolling.
export function problems({ mode, viewport, extent, gamen, controls }, least, scrolls = false) {
  const wrong = [];
  const screen = [0, 0, ...(scrolls ? extent : viewport)];
  if (!inside(gamen, screen)) wrong.push(`gamen ${fmt(gamen)} beyond the viewport`);
  for (const c of controls) {
    if (!inside(c.box, screen)) wrong.push(`${c.name} ${fmt(c.box)} beyond the viewport`);
    if (c.text && !inside(c.text, c.box)) wrong.push(`${c.name}'s caption ${fmt(c.text)} beyond its control ${fmt(c.box)}`);
    if (c.target) {
      const [w, h] = [c.target[2] - c.target[0], c.target[3] - c.target[1]];
      if (w < least - SLACK || h < least - SLACK) wrong.push(`${c.name}'s target ${w.toFixed(1)} × ${h.toFixed(1)}, under ${least}`);
    }
    // In the design a pen's target reaches up to gamen's edge: it may touch it, not cover it.
    for (const part of [c.target, c.text].filter(Boolean)) {
      if (overlap(part, gamen)) wrong.push(`${c.name} ${fmt(part)} over gamen`);
    }
  }
  // The design's pens' boxes overlap by a pixel, but neither their targets nor their captions do.
  for (const [i, a] of controls.entries()) {
    for (const b of controls.slice(i + 1)) {
      const partsA = [a.target, a.text].filter(Boolean), partsB = [b.target, b.text].filter(Boolean);
      if (mode === 'panel') partsA.push(a.box), partsB.push(b.box);
      if (partsA.some((p) => partsB.some((q) => overlap(p, q)))) wrong.push(`${a.name} and ${b.name} overlap`);
    }
  }
  // In the panel a row of pens stays together behind its label: none of them wholly above it or
  // before it, as at the head of another column.
  if (mode === 'panel') {
    const named = Object.fromEntries(controls.map((c) => [c.name, c]));
    for (const [label, pens] of PEN_ROWS) {
      const l = named[label].box;
      for (const pen of pens) {
        const p = named[pen].box;
        if (p[3] < l[1] - SLACK || p[0] < l[0] - SLACK) wrong.push(`${pen} ${fmt(p)} apart from its row's label ${label} ${fmt(l)}`);
      }
    }
  }
  return wrong;
}

