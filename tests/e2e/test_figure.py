"""The figure, built up by real clicks: DE, the lengths, DF, both hints, values after a drag."""

import locale
import os
import sys

import figure
import harness
import xscreen
from figure import RED, WHITE

D, E = figure.D_START, figure.E_START
LABELS = figure.value_labels(D, E)
CROSSING = [figure.value_box(c) for c in LABELS.values()] + [figure.mark_box(figure.mid(
    figure.C, figure.A))]
FIRST_DRAG = -100   # AE 2.5, AD 3.8: none of the values is whole
LETTER_DRAG = -242  # DE at y 170: the label of AE then stands over the foot of letter A

STEPS = [
    ('ＤＥ', lambda: de_start_probes()),
    ('長さ１', lambda: figure.fixed_value_probes() + figure.value_probes(D, E, ('AD', 'AE'))),
    ('長さ２', lambda: figure.value_probes(D, E, ('DB', 'EC'))),
    ('ＤＦ', lambda: figure.df_probes(D)),
    ('Hint1', lambda: figure.hint_probes('Hint1', D, E, avoid=CROSSING)),
    ('Hint2', lambda: figure.hint_probes('Hint2', D, E, avoid=CROSSING)),
]


def de_start_probes():
    """DE at its start, and reaching exactly from D to E: red at its ends, not beyond them."""
    probes = figure.de_probes(D, E)
    for name, inside, outside in (('D', D[0] + 1.5, D[0] - 8), ('E', E[0] - 1.5, E[0] + 4)):
        cx, cy = figure.client((inside, figure.DE_Y))
        probes.append(xscreen.colour_at('DE reaches ' + name, cx, cy, RED, figure.LINE_TOL, 0))
        cx, cy = figure.client((outside, figure.DE_Y))
        probes.append(xscreen.colour_not_at('DE ends at ' + name, cx, cy, RED, figure.LINE_TOL, 0))
    return probes


def drag_de(session, dy, from_y):
    """Grab DE 8 pixels below its height and move the pointer dy pixels in four moves."""
    x = 400
    steps = [from_y + 8 + dy * k / 4 for k in range(5)]
    session.drag([figure.client((x, y)) for y in steps])


def value_rect(corner):
    left, top = corner
    return figure.surface_rect(left - 4, top - 4, left + 2.2 * figure.VALUE_PX,
                               top + 1.3 * figure.VALUE_PX)


def label_starts_at(name, corner):
    """The value's text begins at its label's corner, so that a whole value's shift shows."""
    left, top = corner
    rect = figure.surface_rect(left - 2, top - 2, left + 2.2 * figure.VALUE_PX,
                               top + figure.VALUE_PX)

    def test(shot):
        box = shot.extent(rect, figure.VALUE_COLOURS[name], figure.TEXT_TOL)
        want = figure.client(corner)
        if box is None:
            return 'no text near %s' % (want,)
        if not (want[0] - 1 <= box[0] <= want[0] + 6 and want[1] <= box[1] <= want[1] + 12):
            return 'text starts at (%.1f, %.1f), label at (%.1f, %.1f)' % (box[:2] + want)
        return None
    return xscreen.Probe('value %s' % name, test)


def label_extents(shot, d, e):
    """The glyph extent of each value label, relative to its corner."""
    extents = {}
    for name, corner in figure.value_labels(d, e).items():
        box = shot.extent(value_rect(corner), figure.VALUE_COLOURS[name], figure.TEXT_TOL)
        cx, cy = figure.client(corner)
        extents[name] = box and tuple(round(v, 1) for v in
                                      (box[0] - cx, box[1] - cy, box[2] - cx, box[3] - cy))
    return extents


def label_hides_letter(corner, letter_corner):
    """The AE label's box lies over the lower part of letter A and hides it."""
    def test(shot):
        left, top = figure.client(corner)
        glyphs = shot.extent((left, top, left + 2.2 * figure.VALUE_PX, top + figure.VALUE_PX),
                             RED, figure.TEXT_TOL)
        if glyphs is None:
            return 'no AE text at %s' % ((left, top),)
        inner = (glyphs[0] + 2, glyphs[1] + 2, glyphs[2] - 2, glyphs[3] - 2)
        lx, ly = figure.client(letter_corner)
        letter = (lx, ly, lx + figure.LETTER_PX, ly + figure.LETTER_PX)
        overlap = (max(inner[0], letter[0]), max(inner[1], letter[1]),
                   min(inner[2], letter[2]), min(inner[3], letter[3]))
        if overlap[2] - overlap[0] < 15 or overlap[3] - overlap[1] < 8:
            return 'the label no longer lies over the letter: %s' % (overlap,)
        if not shot.count((lx, ly, letter[2], top), WHITE, figure.TEXT_TOL):
            return 'the top of letter A does not show above the label'
        whites = [(x, y) for x, y, c in shot.pixels(inner) if whitish(c)]
        return None if not whites else 'letter A shows through the label at %s' % whites[:3]
    return xscreen.Probe('label AE over letter A', test)


def whitish(colour):
    return colour[0] >= 60 and figure.on_background_or_white(colour)


def build_figure(session):
    session.expect('start-up', figure.triangle_only())
    for control, probes in STEPS:
        session.click_rect(figure.CONTROLS[control])
        session.expect('after-' + control, probes())


def clear_for_measuring(session):
    """Hide both hints and uncheck 長さ１, so that nothing crosses the values but the sides."""
    for hint in ('Hint1', 'Hint2'):
        session.click_rect(figure.CONTROLS[hint])
        session.expect('hide-' + hint, figure.no_hint_probes(hint, D, E))
    session.click_rect(figure.CONTROLS['長さ１'])
    probes = [figure.no_text(name, corner, figure.VALUE_PX, WHITE)
              for name, corner in figure.FIXED_VALUES.items()]
    probes += figure.arc_probes(shown=False) + figure.value_probes(D, E, ('AD', 'AE'))
    session.expect('uncheck-長さ１', probes)


def drag_measure(session):
    """Drag DE up so that no value is whole; probe the labels; return their extents."""
    d, e = figure.de_after(FIRST_DRAG)
    drag_de(session, FIRST_DRAG, figure.DE_Y)
    probes = figure.line('dragged DE', d, e, RED, fractions=(0.1, 0.3, 0.9))
    probes += [label_starts_at(name, corner) for name, corner in figure.value_labels(d, e).items()]
    shot = session.expect('dragged-%d' % -FIRST_DRAG, probes)
    return label_extents(shot, d, e)


def label_over_letter(session):
    d, e = figure.de_after(LETTER_DRAG)
    drag_de(session, LETTER_DRAG - FIRST_DRAG, figure.DE_Y + FIRST_DRAG)
    corners = figure.value_labels(d, e)
    probes = [label_hides_letter(corners['AE'], figure.VERTEX_LETTERS['A'])]
    probes += [label_starts_at(name, corner) for name, corner in corners.items()]
    session.expect('label-over-letter-A', probes)


def locale_is_c():
    name = os.environ.get('LC_ALL') or os.environ.get('LC_NUMERIC') or os.environ.get('LANG')
    return name in (None, '', 'C', 'POSIX', 'C.UTF-8', 'C.utf8')


def locale_available():
    try:
        locale.setlocale(locale.LC_ALL, '')
    except locale.Error:
        return False
    return True


def reference_extents(args):
    """The labels' extents after the same drag, with the program in the C locale."""
    folder = harness.artifact_dir(args, 'reference-C')
    env = {'LC_ALL': 'C.UTF-8', 'LANG': 'C.UTF-8'}
    with harness.Session(args.program, folder, env=env) as session:
        for control in ('ＤＥ', '長さ２'):
            session.click_rect(figure.CONTROLS[control])
        session.expect('values-shown', figure.value_probes(D, E, ('AD', 'AE', 'DB', 'EC')))
        return drag_measure(session)


def main():
    args = harness.parse_args(__doc__)
    with harness.Session(args.program, harness.artifact_dir(args, 'figure')) as session:
        build_figure(session)
        clear_for_measuring(session)
        extents = drag_measure(session)
        label_over_letter(session)
    if not locale_is_c():
        reference = reference_extents(args)
        assert extents == reference, (
            'value labels differ from the C locale (a decimal comma?): %s, C: %s'
            % (extents, reference))


if __name__ == '__main__':
    if not locale_is_c() and not locale_available():
        print('locale %s is not installed' % os.environ.get('LC_ALL'))
        sys.exit(harness.SKIP_RETURN_CODE)
    harness.run(main)
