// The sessions that the desktop window and the page both play, step by step, before gamen is
// compared: the same clicks and pointer events in the same order, in surface pixels and the
// model's button codes (1 left, 2 right, 4 middle).

const LEFT = 1;

const click = (name) => ['click', name];
const down = (x, y, button = LEFT) => ['down', button, x, y];
const move = (x, y, buttons = LEFT) => ['move', buttons, x, y];
const up = (x, y, button = LEFT) => ['up', button, x, y];
// The colour profile of that key, chosen at once.
const colours = (key) => ['profile', key];

// A press at the first point, moves through the rest, a release at the last.
function drag(points) {
  const [first, ...rest] = points;
  const last = points[points.length - 1];
  return [down(...first), ...rest.map((p) => move(...p)), up(...last)];
}

// `n` points from a to b, b included, a not.
function along([ax, ay], [bx, by], n) {
  return Array.from({ length: n }, (_, i) => [ax + ((bx - ax) * (i + 1)) / n, ay + ((by - ay) * (i + 1)) / n]);
}

// A closed loop of `n` segments around (cx, cy).
function loop(cx, cy, rx, ry, n) {
  return Array.from({ length: n + 1 }, (_, i) => {
    const t = (2 * Math.PI * i) / n;
    return [Math.round((cx + rx * Math.cos(t)) * 4) / 4, Math.round((cy + ry * Math.sin(t)) * 4) / 4];
  });
}

const everything = ['Command6', 'Check1', 'Check2', 'Command3', 'Command8', 'Command7'].map(click);

// The copy made inside triangle DBF and laid with its D over A, over the values and arcs.
const copyMoved = [
  click('Command6'), click('Check1'), click('Command3'), click('Command7'),
  ...drag([[216, 470], ...along([216, 470], [533, 195], 12)]),
];

// Ink in the colour pens, thin and bold, under DE, a letter and a value's box; both erasers
// across it; a stroke that leaves the surface and comes back.
const memo = [
  click('Command6'), click('Check1'), click('Command5'),
  ...drag([[60, 80], [120, 140], [180, 90], [240, 150], [300, 95]]),  // thin red
  click('Option1(5)'),
  ...drag([[330, 200], ...along([330, 200], [520, 470], 10)]),  // bold yellow across DE and AD's value
  click('Option1(2)'),
  ...drag(loop(150, 300, 60, 45, 24)),  // thin blue
  click('Option1(6)'),
  ...drag([[560, 600], [700, 580], [820, 560], [700, 620], [560, 630.5]]),  // bold blue, off the right edge
  click('Option1(7)'),
  ...drag([[50, 120], ...along([50, 120], [320, 115], 6)]),  // the bold eraser through the red
  click('Option1(3)'),
  ...drag([[150, 240], ...along([150, 240], [150, 360], 5)]),  // the thin eraser through the loop
  click('Option1(4)'),
  ...drag([[420, 300.5], [460.25, 330.75], [470, 380]]),  // bold red
];

export const scenes = [
  { name: 'start', steps: [] },
  { name: 'everything', steps: everything },
  {
    // DE grabbed below itself and taken up, at whole and half pixels, sideways too.
    name: 'de-dragged',
    steps: [
      ...everything,
      ...drag([[400, 420], ...along([400, 420], [430, 330], 9), [431, 318.5], [431, 311]]),
    ],
  },
  { name: 'copy-moved', steps: copyMoved },
  { name: 'memo', steps: memo },
  // Again in the other colour profiles: dashes, wider strokes, underlines, DE held, the ink.
  { name: 'everything-colour-vision', steps: [colours('colour-vision'), ...everything] },
  {
    name: 'de-held-projector',
    steps: [colours('projector'), ...everything, down(400, 420), ...along([400, 420], [430, 330], 4).map((p) => move(...p))],
  },
  { name: 'copy-moved-projector', steps: [colours('projector'), ...copyMoved] },
  { name: 'memo-colour-vision', steps: [colours('colour-vision'), ...memo] },
];
