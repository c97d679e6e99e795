"""A whole lesson as a teacher gives it, at the scale given on the command line: the scene of
tests/support/lesson.json, which the page's test plays too, step by step with real X input."""

import json
import os
import shutil

import figure
import harness
import xscreen
from figure import BACKGROUND, PENS

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, '..', 'support', 'lesson.json'), encoding='utf-8') as scene_file:
    SCENE = json.load(scene_file)
N = SCENE['numbers']
PEN_ROWS = {int(k): v for k, v in N['penRows'].items()}
ERASER_X = {int(k): v for k, v in N['eraserX'].items()}
COLOURS = {'red': figure.RED, 'magenta': figure.MAGENTA, 'yellow': figure.YELLOW,
           'blue': figure.BLUE}
BUTTONS = {c['caption'] for c in harness.DESIGN['controls'] if c['kind'] == 'button'}
BUTTON_BORDER = 3                       # a button's border, its inner shade darkest, and a pixel
GREYED_TOL = 150                        # a greyed caption's pixels are this near the text's colour
DOCS_IMAGE = os.path.join(HERE, '..', '..', 'docs', 'lesson.png')


def labels_avoid(d, e):
    boxes = [figure.value_box(c) for c in figure.value_labels(d, e).values()]
    boxes += [figure.letter_box(c) for c in figure.letter_corners(d, e)]
    return boxes + [figure.mark_box(figure.mid(figure.C, figure.A))]


def buttons_look(enabled, disabled):
    """Inside their borders, the captions of enabled buttons as dark as the window's text, those of
    disabled ones greyed: drawn, but with no pixel near as dark."""
    text = tuple(harness.DESIGN['windowText'])
    probes = []
    for name in enabled + disabled:
        x, y, w, h = figure.CONTROLS[name]
        inside = (x + BUTTON_BORDER, y + BUTTON_BORDER, x + w - BUTTON_BORDER, y + h - BUTTON_BORDER)
        if name in enabled:
            probes.append(xscreen.pixels_in('%s enabled' % name, inside, text, figure.DARK_TOL, 20))
        else:
            probes += [xscreen.no_pixels_in('%s disabled' % name, inside, text, figure.DARK_TOL),
                       xscreen.pixels_in('%s greyed' % name, inside, text, GREYED_TOL, 20)]
    return probes


def expand(names):
    out = []
    for name in names:
        out += SCENE['sets'][name[1:]] if name.startswith('@') else [name]
    return out


def controls_look(controls):
    """The buttons' captions as the step's controls have them. Which controls are checked, and the
    check boxes' and options' states, only the page's test reads (from its widgets); the pens'
    captions are the probe `pens`."""
    enabled = set(expand(controls['enabled']))
    return buttons_look(sorted(BUTTONS & enabled), sorted(BUTTONS - enabled))


# The scene's points and paths in surface pixels (see its `about`).

def grab(given):
    what, dy = given
    d, _ = figure.de_after(dy)
    if what == 'de':
        return (N['grabX'], d[1] + N['grabBelow'])
    if what == 'copy':
        centre = figure.copy_centre(d, figure.f_of(d))
        return (round(centre[0]), round(centre[1]))
    raise ValueError('no point %s' % what)


def path4(start, by):
    return [(start[0] + by[0] * k / 4, start[1] + by[1] * k / 4) for k in range(1, 5)]


def scene_path(given):
    if not isinstance(given[0], str):
        return [tuple(p) for p in given]
    what, dy = given[:2]
    if what == 'de':
        return path4(grab(('de', dy)), (0, given[2]))
    if what == 'copy onto A':
        return path4(grab(('copy', dy)), figure.shift_onto_a(figure.de_after(dy)[0]))
    raise ValueError('no path %s' % what)


def scene_point(given):
    return grab(given) if isinstance(given[0], str) else tuple(given)


def stroke_path(index):
    return [(x, PEN_ROWS[index]) for x in N['strokeXs']]


def eraser_path(index):
    """Each eraser runs aslant across the three strokes of its row, so that its edges cut pixels."""
    x = ERASER_X[index]
    rows = [PEN_ROWS[p] for p in range(index - 3, index)]
    slant = N['eraserSlant']
    return [(x - slant, rows[0] - 15), (x, rows[1]), (x + slant, rows[2] + 15)]


def stroke_probes(index):
    y = PEN_ROWS[index]
    _, colour, width = PENS[index]
    probes = []
    for x in N['sampleXs']:
        cx, cy = figure.client((x, y))
        probes.append(xscreen.colour_at('pen %d at x %d' % (index, x), cx, cy, colour,
                                        figure.LINE_TOL))
    return probes + [ink_width(index, (N['widthX'], y), colour, width)]


def ink_width(index, point, colour, width):
    """The stroke's thickness across its middle: thin 3, bold 6, give or take antialiasing."""
    x, y = figure.client(point)

    def test(shot):
        rows = shot.count((x, y - 12, x + 1 / shot.scale, y + 12), colour, figure.LINE_TOL)
        seen = rows / shot.scale
        return None if width - 1.5 <= seen <= width + 0.5 else 'about %.1f px thick' % seen
    return xscreen.Probe('pen %d width %d' % (index, width), test)


def eraser_probes(index):
    """No ink is left where the eraser went across the strokes of its row; beside it, ink is."""
    (px, py), _, (qx, qy) = eraser_path(index)

    def x_at(row):
        return px + (qx - px) * (row - py) / (qy - py)
    width = PENS[index][2]
    probes = []
    for pen in range(index - 3, index):
        y = PEN_ROWS[pen]
        colour = PENS[pen][1]
        for row in range(y - 5, y + 6):
            x = x_at(row + 0.5)
            erased = figure.surface_rect(x - width / 2 + 1, row, x + width / 2 - 1, row + 1)
            probes.append(xscreen.only_colours('erased by pen %d across pen %d, row %d'
                                               % (index, pen, row), erased,
                                               lambda c: c == BACKGROUND))
        probes.append(gap_width(index, pen, (x_at(y), y), colour, width))
    return probes


def gap_width(index, pen, point, colour, width):
    """Along the erased stroke the gap in its ink is as wide as the eraser."""
    x, y = figure.client(point)

    def test(shot):
        step = 1 / shot.scale
        left = right = x
        while left > x - 2 * width and not figure_ink(shot, left - step, y, colour):
            left -= step
        while right < x + 2 * width and not figure_ink(shot, right + step, y, colour):
            right += step
        gap = right - left + step
        return None if abs(gap - width) <= 2 else 'gap of %.1f px' % gap
    return xscreen.Probe('eraser %d across pen %d' % (index, pen), test)


def figure_ink(shot, x, y, colour):
    return xscreen.near(shot.pixel(x, y), colour, figure.LINE_TOL)


def probes_of(given):
    """The scene's probes (see its `about`), in the desktop's figure module."""
    kind, args = given[0], given[1:]
    de = figure.de_after

    def copy_at(dy, where):
        d, _ = de(dy)
        return figure.copy_corners(d, figure.shift_onto_a(d) if where == 'onA' else (0, 0))

    if kind == 'triangleOnly':
        return figure.triangle_only()
    if kind == 'de':
        return figure.de_probes(*de(args[0]), colour=COLOURS[args[1]] if len(args) > 1 else figure.RED)
    if kind == 'noDe':
        return figure.no_de_probes(*de(args[0]))
    if kind == 'deEnds':
        # DE reaches exactly from D to E: red at its ends, not beyond them.
        d, e = de(args[0])
        probes = []
        for name, inside, outside in (('D', d[0] + 1.5, d[0] - 8), ('E', e[0] - 1.5, e[0] + 4)):
            probes += [xscreen.colour_at('DE reaches %s' % name, *figure.client((inside, d[1])),
                                         figure.RED, figure.LINE_TOL, radius=0),
                       xscreen.colour_not_at('DE ends at %s' % name,
                                             *figure.client((outside, d[1])), figure.RED,
                                             figure.LINE_TOL, radius=0)]
        return probes
    if kind == 'line':
        return figure.line(args[0], *de(args[1]), COLOURS[args[2]])
    if kind == 'noLine':
        return figure.no_line(args[0], *de(args[1]), COLOURS[args[2]])
    if kind == 'fixedValues':
        return figure.fixed_value_probes()
    if kind == 'values':
        return figure.value_probes(*de(args[0]), args[1])
    if kind == 'df':
        return figure.df_probes(de(args[0])[0], avoid=labels_avoid(*de(args[0])))
    if kind == 'hint':
        return figure.hint_probes(args[0], *de(args[1]), avoid=labels_avoid(*de(args[1])))
    if kind == 'noHint':
        return figure.no_hint_probes(args[0], *de(args[1]))
    if kind == 'copy':
        return figure.copy_probes(copy_at(*args), avoid=labels_avoid(*de(args[0])))
    if kind == 'noCopy':
        return figure.copy_probes(copy_at(*args), shown=False)
    if kind == 'pens':
        return figure.pens_enabled(args[0])
    if kind == 'stroke':
        return stroke_probes(args[0])
    if kind == 'erased':
        return eraser_probes(args[0])
    if kind == 'colour':
        x, y = figure.client(args[1])
        return [xscreen.colour_at(args[0], x, y, COLOURS[args[2]], figure.LINE_TOL)]
    raise ValueError('no probe %s' % kind)


BUTTON_CODES = {'left': 1, 'right': 3}


def play(session, step, args):
    """One step of the scene: its input, then what it expects. Its `page` part is the page's."""
    button = BUTTON_CODES[step.get('button', 'left')]
    if 'click' in step:
        session.click_rect(figure.CONTROLS[step['click']])
    elif 'pen' in step:
        session.click_rect(PENS[step['pen']][0])
    elif 'press' in step:
        session.press(*figure.client(scene_point(step['press'])), button=button)
    elif 'moves' in step:
        for point in scene_path(step['moves']):
            session.move(*figure.client(point))
    elif 'release' in step:
        session.release(BUTTON_CODES[step['release']])
    elif 'drag' in step:
        points = scene_path(step['drag'])
        if isinstance(step['drag'][0], str):
            points = [grab(step['drag'][:2])] + points
        session.drag([figure.client(p) for p in points])
    elif 'stroke' in step:
        session.drag([figure.client(p) for p in stroke_path(step['stroke'])])
    elif 'erase' in step:
        session.drag([figure.client(p) for p in eraser_path(step['erase'])])
    if 'expect' in step:
        probes = [p for given in step.get('see', []) for p in probes_of(given)]
        if 'controls' in step:
            probes += controls_look(step['controls'])
        session.expect(step['expect'], probes)
    if step.get('desktop', {}).get('docsPicture') and (
            os.environ.get('VELMORA_UPDATE_DOCS') == '1' and args.scale == 1):
        shutil.copyfile(session.last_saved, DOCS_IMAGE)
    if step.get('ends'):
        # 終了 ends the program; the page shows its end screen instead.
        code = session.wait_exit()
        assert code == 0, 'exit code %s after 終了, expected 0' % code


def main():
    args = harness.parse_args(__doc__)
    folder = harness.artifact_dir(args, 'scale-%d' % args.scale)
    with harness.Session(args.program, folder, screen=args.screen, scale=args.scale) as session:
        size = session.client_size()
        assert size == harness.CLIENT_SIZE, 'client area is %s at scale %d' % (size, session.scale)
        for part in SCENE['parts']:
            for step in part['steps']:
                play(session, step, args)


if __name__ == '__main__':
    harness.run(main)
