"""A whole lesson as a teacher gives it, at the scale given on the command line."""

import os
import shutil

import figure
import harness
import xscreen
from figure import BACKGROUND, PENS

FIRST_DRAG, SECOND_DRAG = -60, 100      # DE from y 412 to 352, then to 452
GRAB_X = 400
STROKE_X = (40, 300)                    # memo strokes run across the empty top left
PEN_ROWS = {0: 25, 1: 45, 2: 65, 4: 95, 5: 115, 6: 135}
ERASER_X = {3: 120, 7: 200}             # each eraser crosses the three strokes of its row
SAMPLE_X = (60, 160, 250, 290)          # on every stroke, clear of both erasers
WIDTH_X = 250                           # where the strokes' widths are measured
BUTTON_BORDER = 3                       # a button's border, its inner shade darkest, and a pixel
GREYED_TOL = 150                        # a greyed caption's pixels are this near the text's colour
DOCS_IMAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs',
                          'lesson.png')


def drag_de(session, from_y, dy):
    steps = [from_y + 8 + dy * k / 4 for k in range(5)]
    session.drag([figure.client((GRAB_X, y)) for y in steps])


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


def build(session):
    """Show DE, drag it up, check both lengths, show DF and both hints; return D and E."""
    size = session.client_size()
    assert size == harness.CLIENT_SIZE, 'client area is %s at scale %d' % (size, session.scale)
    session.expect('start-up', figure.triangle_only() + buttons_look(
        ['初期画面', '終了', 'メモ', 'ＤＥ'], ['Hint1', 'ＤＦ', 'Hint2', 'コピーを消去']))
    d0, e0 = figure.de_after(0)
    session.click_rect(figure.CONTROLS['ＤＥ'])
    session.expect('de-shown', figure.de_probes(d0, e0))
    d, e = figure.de_after(FIRST_DRAG)
    drag_de(session, figure.DE_Y, FIRST_DRAG)
    session.expect('de-dragged', figure.de_probes(d, e) + figure.no_de_probes(d0, e0))
    session.click_rect(figure.CONTROLS['長さ１'])
    session.expect('lengths-1', figure.fixed_value_probes()
                   + figure.value_probes(d, e, ('AD', 'AE')))
    session.click_rect(figure.CONTROLS['長さ２'])
    session.expect('lengths-2', figure.value_probes(d, e, ('DB', 'EC')))
    session.click_rect(figure.CONTROLS['ＤＦ'])
    session.expect('df-shown', figure.df_probes(d, avoid=labels_avoid(d, e)))
    session.click_rect(figure.CONTROLS['Hint2'])
    session.expect('hint-2', figure.hint_probes('Hint2', d, e, avoid=labels_avoid(d, e)))
    session.click_rect(figure.CONTROLS['Hint1'])
    session.expect('hint-1', figure.hint_probes('Hint1', d, e, avoid=labels_avoid(d, e)))
    return d, e


def copy_step(session, d, e):
    """Lay the copy of triangle DBF with its D onto A, then erase it."""
    grab = figure.copy_centre(d, figure.f_of(d))
    grab = (round(grab[0]), round(grab[1]))
    shift = figure.shift_onto_a(d)
    session.press(*figure.client(grab))
    for k in range(1, 5):
        session.move(*figure.client((grab[0] + shift[0] * k / 4, grab[1] + shift[1] * k / 4)))
    session.release()
    moved = figure.copy_corners(d, shift)
    session.expect('copy-moved', figure.copy_probes(moved, avoid=labels_avoid(d, e)))
    session.click_rect(figure.CONTROLS['コピーを消去'])
    session.expect('copy-erased', figure.copy_probes(moved, shown=False))


def stroke_probes(index):
    y = PEN_ROWS[index]
    _, colour, width = PENS[index]
    probes = []
    for x in SAMPLE_X:
        cx, cy = figure.client((x, y))
        probes.append(xscreen.colour_at('pen %d at x %d' % (index, x), cx, cy, colour,
                                        figure.LINE_TOL))
    return probes + [ink_width(index, (WIDTH_X, y), colour, width)]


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
    x = ERASER_X[index]
    width = PENS[index][2]
    probes = []
    for pen in range(index - 3, index):
        y = PEN_ROWS[pen]
        colour = PENS[pen][1]
        erased = figure.surface_rect(x - width / 2 + 1, y - 5, x + width / 2 - 1, y + 6)
        probes.append(xscreen.only_colours('erased by pen %d across pen %d' % (index, pen),
                                           erased, lambda c: c == BACKGROUND))
        probes.append(gap_width(index, pen, (x, y), colour, width))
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


def memo_step(session):
    """Switch the memo pen on and draw with each of the eight pens; switch it off."""
    session.click_rect(figure.CONTROLS['メモ'])
    session.expect('memo-on', figure.pens_enabled(True))
    for index, (rect, _, _) in enumerate(PENS):
        session.click_rect(rect)
        if index in ERASER_X:
            x = ERASER_X[index]
            rows = [PEN_ROWS[p] for p in range(index - 3, index)]
            points = [(x, rows[0] - 15), (x, rows[1]), (x, rows[2] + 15)]
            probes = eraser_probes(index)
        else:
            y = PEN_ROWS[index]
            points = [(px, y) for px in range(STROKE_X[0], STROKE_X[1] + 1, 65)]
            probes = stroke_probes(index)
        session.drag([figure.client(p) for p in points])
        session.expect('pen-%d' % index, probes)
    session.click_rect(figure.CONTROLS['メモ'])
    session.expect('memo-off', figure.pens_enabled(False) + stroke_probes(0) + stroke_probes(4))


def last_drag(session, d, e):
    """With the pen off the pointer drags DE again; everything on it follows; the ink stays."""
    d2, e2 = figure.de_after(FIRST_DRAG + SECOND_DRAG)
    drag_de(session, d[1], SECOND_DRAG)
    avoid = labels_avoid(d2, e2)
    probes = figure.de_probes(d2, e2) + figure.no_de_probes(d, e)
    probes += figure.value_probes(d2, e2, ('AD', 'AE', 'DB', 'EC'))
    probes += figure.df_probes(d2, avoid=avoid) + figure.hint_probes('Hint2', d2, e2, avoid)
    probes += figure.hint_probes('Hint1', d2, e2, avoid)
    return session.expect('de-dragged-again', probes + stroke_probes(1) + stroke_probes(5))


def finish(session):
    session.click(*figure.client((700, 80)), button=3)
    session.expect('reset', figure.triangle_only() + figure.pens_enabled(False))
    session.click_rect(figure.CONTROLS['終了'])
    code = session.wait_exit()
    assert code == 0, 'exit code %s after 終了, expected 0' % code


def main():
    args = harness.parse_args(__doc__)
    folder = harness.artifact_dir(args, 'scale-%d' % args.scale)
    with harness.Session(args.program, folder, screen=args.screen, scale=args.scale) as session:
        d, e = build(session)
        copy_step(session, d, e)
        memo_step(session)
        last_drag(session, d, e)
        if os.environ.get('VELMORA_UPDATE_DOCS') == '1' and args.scale == 1:
            shutil.copyfile(session.last_saved, DOCS_IMAGE)
        finish(session)


if __name__ == '__main__':
    harness.run(main)
