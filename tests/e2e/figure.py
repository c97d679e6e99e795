"""The lesson's figure in numbers, and probes that say where its elements must show."""

import math

import xscreen
from harness import DESIGN, SURFACE_OFFSET, SURFACE_SIZE, design_place

BACKGROUND = tuple(DESIGN['surfaceColor'])
WHITE = (255, 255, 255)
RED = (255, 0, 0)
MAGENTA = (255, 0, 255)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
MARK_GREEN = (0, 255, 0)
ORANGE = (255, 128, 0)

LINE_TOL = 60       # antialiased lines: the best pixel near the centre line
TEXT_TOL = 60       # glyph cores of bold text
MIX_TOL = 12        # a blend of the background with white stays on this line
ARC_TOL = 110       # one-pixel arcs are faint where they run aslant
# Caption text of an enabled control: nearer black than a greyed caption's darkest pixel, the
# design's greyed text colour (85, 85, 85), by a margin. The page greys its captions otherwise
# and has a tolerance of its own (tests/web/figure.js).
DARK_TOL = min(DESIGN['disabledText']) - 10


def _element_font_px(name):
    return next(e['font'][0] for e in DESIGN['elements'] if e['name'] == name)


def _beside(point, offset):
    """Where a letter's box stands from its point."""
    return (point[0] + offset[0], point[1] + offset[1])


# The triangle, where DE starts, the letters' places and sizes, the values' sizes, the bows and the
# pens, from the design data.
LETTERS = DESIGN['letters']
A, B, C = (tuple(DESIGN['triangle'][v]) for v in 'ABC')
D_START, E_START = (tuple(DESIGN['deStart'][v]) for v in 'DE')
DE_Y = D_START[1]
LETTER_PX = _element_font_px('Label2(0)')
VALUE_PX = _element_font_px('Label8(0)')
VERTEX_LETTERS = {v: _beside(p, LETTERS[v]) for v, p in zip('ABC', (A, B, C))}
FIXED_VALUES = {'AB': (270, 300), 'AC': (710, 300)}
# The pieces of the two bows along AB and AC, each bow with one gap: (from, to).
BOWS = [(tuple(b['from']), tuple(b['to'])) for b in DESIGN['bows']]
WHOLE_SHIFT = 25    # a whole value on side AB stands this much further right
VALUE_COLOURS = {'AD': RED, 'AE': RED, 'DB': BLUE, 'EC': BLUE}

# The buttons and check boxes by caption, at their places in the design.
CONTROLS = {c['caption']: tuple(c['place']) for c in DESIGN['controls']
            if c['kind'] in ('button', 'checkbox')}
PENS = [  # by option index: client rect, ink colour, width; the erasers paint the background
    (design_place('Option1(%d)' % index), tuple(pen['color']), pen['width'])
    for index, pen in enumerate(DESIGN['pens'])
]


def client(point):
    """Client coordinates of a surface point."""
    return (point[0] + SURFACE_OFFSET[0], point[1] + SURFACE_OFFSET[1])


def surface_rect(left, top, right, bottom):
    """Client rect of a surface rect given by its edges."""
    ox, oy = SURFACE_OFFSET
    return (left + ox, top + oy, right + ox, bottom + oy)


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def mid(p, q):
    return lerp(p, q, 0.5)


def de_after(dy):
    """D and E after DE has been dragged dy pixels down from its start (negative: up)."""
    d = (D_START[0] + (A[0] - B[0]) * dy / (A[1] - B[1]), DE_Y + dy)
    e = (E_START[0] + (A[0] - C[0]) * dy / (A[1] - C[1]), DE_Y + dy)
    return d, e


def f_of(d):
    """F on BC, where the parallel to CA through D meets it."""
    return ((A[0] - C[0]) * (B[1] - d[1]) / (A[1] - C[1]) + d[0], B[1])


def arrowhead(tip):
    """An arrowhead's two strokes: from its tip 20 back and 10 to either side."""
    return [(tip, (tip[0] - 20, tip[1] + 10)), (tip, (tip[0] - 20, tip[1] - 10))]


def de_arrowhead(d, e):
    """The two strokes of the parallel mark on DE: tip at the middle, arms back and aside."""
    return arrowhead(((d[0] + e[0]) / 2, d[1]))


BC_ARROWHEAD = arrowhead(((B[0] + C[0]) / 2 + 100, B[1]))  # 100 right of BC's middle


def parallel_mark(tip):
    """The mark that DF and CA share: one arm down and a little left, one down-right."""
    return [(tip, (tip[0] - 3, tip[1] + 20)), (tip, (tip[0] + 15, tip[1] + 15))]


def values(e):
    """The four measured values for E: AE rounded to tenths, AD from it, DB, EC."""
    ae = math.floor(math.dist(A, e) / 7 + 0.5) / 10
    ad = math.floor(ae * 1.5 * 10 + 0.5) / 10
    return {'AD': ad, 'AE': ae, 'DB': (90 - round(ad * 10)) / 10,
            'EC': (60 - round(ae * 10)) / 10}


def value_labels(d, e):
    """Top-left corner of each measured value's label, for D and E."""
    v = values(e)

    def shift(name):
        return WHOLE_SHIFT if v[name] == math.floor(v[name]) else 0

    return {
        'AD': ((A[0] + d[0]) / 2 - 58 + shift('AD'), (A[1] + d[1]) / 2 - 20),
        'AE': ((A[0] + e[0]) / 2 + 5, (A[1] + e[1]) / 2 - 20),
        'DB': ((B[0] + d[0]) / 2 - 58 + shift('DB'), (B[1] + d[1]) / 2 - 20),
        'EC': ((C[0] + e[0]) / 2 + 5, (C[1] + e[1]) / 2 - 20),
    }


def copy_centre(d, f):
    """Middle of the square that grabs the copy of triangle DBF: mid-x of BF, mid-y of DB."""
    return ((B[0] + f[0]) / 2, (d[1] + B[1]) / 2)


def letter_corners(d, e):
    """Where the letters D and E stand: beside their points, on swapped sides above A."""
    if d[1] >= A[1]:
        return _beside(d, LETTERS['left']), _beside(e, LETTERS['right'])
    return _beside(d, LETTERS['right']), _beside(e, LETTERS['left'])


def mark_box(tip):
    """The box around a parallel mark with its tip at tip."""
    return (tip[0] - 3, tip[1], tip[0] + 15, tip[1] + 20)


def value_box(corner):
    """A generous box around a value label at its corner (its exact size is the font's)."""
    left, top = corner
    return (left, top, left + 2.2 * VALUE_PX, top + 1.1 * VALUE_PX)


def letter_box(corner):
    left, top = corner
    return (left, top, left + LETTER_PX, top + LETTER_PX)


# Probes, all in surface coordinates.

def _inside(point, rects, margin=3):
    x, y = point
    return any(r[0] - margin <= x < r[2] + margin and r[1] - margin <= y < r[3] + margin
               for r in rects)


def line(name, p, q, colour, fractions=(0.2, 0.4, 0.6, 0.8), tol=LINE_TOL, avoid=()):
    """The line from p to q shows the colour at each fraction of its length outside avoid."""
    probes = []
    for t in fractions:
        point = lerp(p, q, t)
        if not _inside(point, avoid):
            x, y = client(point)
            probes.append(xscreen.colour_at('%s at %.0f%%' % (name, t * 100), x, y, colour, tol))
    return probes


def no_line(name, p, q, colour, fractions=(0.2, 0.4, 0.6, 0.8), tol=LINE_TOL):
    """Nothing of the colour where the line from p to q would be."""
    probes = []
    for t in fractions:
        x, y = client(lerp(p, q, t))
        probes.append(xscreen.colour_not_at('no %s at %.0f%%' % (name, t * 100), x, y, colour,
                                            tol, radius=2))
    return probes


def text(name, corner, size, colour, at_least=20, tol=TEXT_TOL):
    """A label at its corner shows glyph pixels of its colour inside its first em box."""
    left, top = corner
    rect = surface_rect(left, top, left + size * 0.8, top + size)
    return xscreen.pixels_in(name + ' text', rect, colour, tol, at_least)


def no_text(name, corner, size, colour, tol=TEXT_TOL):
    left, top = corner
    rect = surface_rect(left, top, left + size * 0.8, top + size)
    return xscreen.no_pixels_in('no ' + name + ' text', rect, colour, tol)


def de_probes(d, e, colour=RED):
    """DE from D to E in its colour, its arrowhead and its letters; and the arrowhead on BC."""
    probes = line('DE', d, e, colour, fractions=(0.1, 0.3, 0.6, 0.9))
    for p, q in BC_ARROWHEAD + de_arrowhead(d, e):
        probes += line('arrowhead', p, q, YELLOW, fractions=(0.3, 0.7))
    d_corner, e_corner = letter_corners(d, e)
    probes.append(text('letter D', d_corner, LETTER_PX, RED))
    probes.append(text('letter E', e_corner, LETTER_PX, RED))
    return probes


def no_de_probes(d, e):
    """The place that DE has left is plain green again, its arrowhead gone too."""
    probes = []
    for t in (0.1, 0.3, 0.6, 0.9):
        x, y = client(lerp(d, e, t))
        probes.append(xscreen.colour_at('green where DE was, at %.0f%%' % (t * 100), x, y,
                                        BACKGROUND, 8, radius=0))
    for colour in (RED, MAGENTA):
        probes += no_line('DE', d, e, colour, fractions=(0.1, 0.3, 0.6, 0.9))
    for p, q in de_arrowhead(d, e):
        probes += no_line('arrowhead', p, q, YELLOW, fractions=(0.3, 0.7))
    return probes


def arc_probes(shown=True):
    probes = []
    for p, q in BOWS:
        probe = line if shown else no_line
        probes += probe('arc', p, q, WHITE, fractions=(0.5,), tol=ARC_TOL)
    return probes


def fixed_value_probes():
    """The arcs along AB and AC, and the fixed lengths 9 and 6 in their gaps."""
    probes = arc_probes()
    for name, corner in FIXED_VALUES.items():
        probes.append(text(name, corner, VALUE_PX, WHITE))
    return probes


def value_probes(d, e, names):
    corners = value_labels(d, e)
    return [text(name, corners[name], VALUE_PX, VALUE_COLOURS[name]) for name in names]


def df_probes(d, avoid=()):
    """DF from F to D, the letter F, and the parallel marks on DF and on CA."""
    f = f_of(d)
    probes = line('DF', f, d, BLUE, fractions=(0.15, 0.3, 0.7, 0.85), avoid=avoid)
    probes.append(text('letter F', _beside(f, LETTERS['F']), LETTER_PX, BLUE))
    for tip in (mid(f, d), mid(C, A)):
        for p, q in parallel_mark(tip):
            probes += line('parallel mark', p, q, MARK_GREEN, fractions=(0.4, 0.8), avoid=avoid)
    return probes


def hint_lines(d, e):
    """The lines of both hints: AD and EA in red, DB and BF in blue."""
    f = f_of(d)
    return {'Hint1': [('AD', A, d), ('EA', e, A)], 'Hint2': [('DB', d, B), ('BF', B, f)]}


HINT_COLOURS = {'Hint1': RED, 'Hint2': BLUE}
HINT_FRACTIONS = (0.1, 0.15, 0.4, 0.75, 0.85)


def hint_probes(hint, d, e, avoid=()):
    """The lines of one hint, sampled where no label or mark lies over them."""
    probes = []
    for name, p, q in hint_lines(d, e)[hint]:
        probes += line('hint ' + name, p, q, HINT_COLOURS[hint], HINT_FRACTIONS, avoid=avoid)
    return probes


def no_hint_probes(hint, d, e):
    probes = []
    for name, p, q in hint_lines(d, e)[hint]:
        probes += no_line('hint ' + name, p, q, HINT_COLOURS[hint], HINT_FRACTIONS)
    return probes


def copy_corners(d, shift):
    """The corners D, B, F of the copy of triangle DBF, moved by shift from where it was made."""
    f = f_of(d)
    return [(p[0] + shift[0], p[1] + shift[1]) for p in (d, B, f)]


def shift_onto_a(d):
    """The whole-pixel pointer motion that lays the copy's D onto vertex A."""
    return (round(A[0] - d[0]), round(A[1] - d[1]))


def copy_letter_corners(corners):
    d, b, f = corners
    return [_beside(d, LETTERS['copyD']), _beside(b, LETTERS['copyB']), _beside(f, LETTERS['copyF'])]


def copy_probes(corners, shown=True, avoid=()):
    """The orange copy's three sides and letters at its corners, or nothing of it there."""
    d, b, f = corners
    probes = []
    for name, p, q in (('DB', d, b), ('BF', b, f), ('FD', f, d)):
        if shown:
            probes += line('copy ' + name, p, q, ORANGE, fractions=(0.25, 0.5, 0.75), avoid=avoid)
        else:
            probes += no_line('copy ' + name, p, q, ORANGE, fractions=(0.25, 0.5, 0.75))
    for name, corner in zip('DBF', copy_letter_corners(corners)):
        probe = text if shown else no_text
        probes.append(probe('copy letter ' + name, corner, LETTER_PX, ORANGE))
    return probes


def on_background_or_white(colour):
    """True for the surface's green, white, and the blends of the two that antialiasing makes."""
    r, g, b = colour
    return abs(r - b) <= MIX_TOL and abs(g - (128 + r * 127 / 255)) <= MIX_TOL


def triangle_only():
    """The probes of a surface that shows triangle ABC with its letters and nothing else."""
    probes = []
    for name, (p, q) in {'AB': (A, B), 'BC': (B, C), 'CA': (C, A)}.items():
        probes += line('side ' + name, p, q, WHITE, fractions=(0.1, 0.5, 0.9))
    for name, corner in VERTEX_LETTERS.items():
        probes.append(text('letter ' + name, corner, LETTER_PX, WHITE))
    centroid = ((A[0] + B[0] + C[0]) / 3, (A[1] + B[1] + C[1]) / 3)
    for where, point in {'inside': centroid, 'outside': (60, 60)}.items():
        x, y = client(point)
        probes.append(xscreen.colour_at('green ' + where, x, y, BACKGROUND, 0, radius=0))
    probes.append(xscreen.only_colours('nothing but the triangle', surface_rect(
        0, 0, *SURFACE_SIZE), on_background_or_white))
    return probes


def pens_enabled(enabled):
    """The eight pen choices show dark captions when enabled and grey ones when not."""
    probes = []
    for index, (rect, _, _) in enumerate(PENS):
        x, y, w, h = rect
        box = (x, y, x + w, y + h)
        name = 'pen %d %s' % (index, 'enabled' if enabled else 'disabled')
        if enabled:
            probes.append(xscreen.pixels_in(name, box, (0, 0, 0), DARK_TOL, at_least=20))
        else:
            probes.append(xscreen.no_pixels_in(name, box, (0, 0, 0), DARK_TOL))
    return probes
