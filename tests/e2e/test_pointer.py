"""The pointer: dragging DE, making and dragging the copy of triangle DBF, the memo pen, reset; a
zigzag of moves sent in one batch, each of whose teeth the ink keeps."""

import figure
import harness
from figure import MAGENTA, RED

DRAG = -100                 # DE from y 412 to y 312
GRAB = (400, 420)           # inside the band around DE, not on the segment itself
STROKE = [(100, 100), (150, 100), (200, 100), (250, 100), (300, 100)]
RESET_AT = (700, 80)
# The zigzag: a move to each tip in turn, down and up, left to right above the triangle.
ZIGZAG_MOVES, ZIGZAG_X, ZIGZAG_STEP, ZIGZAG_TOP, ZIGZAG_BOTTOM = 150, 40, 4, 30, 80


def steps_between(p, q, n=4):
    return [figure.lerp(p, q, k / n) for k in range(1, n + 1)]


def drag_de(session):
    d0, e0 = figure.de_after(0)
    d, e = figure.de_after(DRAG)
    end = (GRAB[0], GRAB[1] + DRAG)
    session.press(*figure.client(GRAB))
    session.expect('de-grabbed', figure.line('held DE', d0, e0, MAGENTA))
    for point in steps_between(GRAB, end):
        session.move(*figure.client(point))
    session.expect('de-moved', figure.de_probes(d, e, MAGENTA) + figure.no_de_probes(d0, e0))
    session.release()
    probes = figure.de_probes(d, e) + figure.no_line('held DE', d, e, MAGENTA)
    session.expect('de-released', probes)
    return d, e


def drag_copy(session, d):
    """Press in the middle of the copy square, lay the copy's D onto A, release, erase it.

    The copy's DB then runs along AB and its FD along CA, over the white sides.
    """
    session.click_rect(figure.CONTROLS['ＤＦ'])
    session.expect('df-shown', figure.df_probes(d))
    grab = figure.copy_centre(d, figure.f_of(d))
    grab = (round(grab[0]), round(grab[1]))
    session.press(*figure.client(grab))
    made = figure.copy_corners(d, (0, 0))
    session.expect('copy-made', figure.copy_probes(made))
    shift = figure.shift_onto_a(d)
    end = (grab[0] + shift[0], grab[1] + shift[1])
    for point in steps_between(grab, end):
        session.move(*figure.client(point))
    session.release()
    moved = figure.copy_corners(d, shift)
    probes = figure.copy_probes(moved) + figure.df_probes(d, avoid=[bounds(moved)])
    session.expect('copy-moved', probes)
    session.click_rect(figure.CONTROLS['コピーを消去'])
    session.expect('copy-erased', figure.copy_probes(moved, shown=False))


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def memo_stroke(session):
    session.click_rect(figure.CONTROLS['メモ'])
    session.expect('memo-on', figure.pens_enabled(True))
    session.drag([figure.client(p) for p in STROKE])
    session.expect('memo-stroke', ink_probes(STROKE, RED))


def zigzag(session):
    """A zigzag of 150 moves sent in one batch, with the pen down: every move is a point of the
    stroke, so that each of its 75 teeth keeps its tip."""
    points = [(ZIGZAG_X + ZIGZAG_STEP * i, ZIGZAG_TOP if i % 2 == 0 else ZIGZAG_BOTTOM)
              for i in range(ZIGZAG_MOVES + 1)]
    session.press(*figure.client(points[0]))
    moves = []
    for point in points[1:]:
        moves += ['mousemove'] + [str(v) for v in session.screen_point(*figure.client(point))]
    session.x('xdotool', *moves)
    session.release()
    shot = session.expect('zigzag', figure.line('the last stroke', points[-2], points[-1], RED))
    tips = [p for p in points if p[1] == ZIGZAG_BOTTOM]
    kept = [p for p in tips
            if any(shot.pixel(*figure.client((p[0] + dx, p[1] - 1 + dy))) == RED
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1))]
    assert len(kept) == len(tips), 'the zigzag kept %d of its %d teeth (%s)' % (
        len(kept), len(tips), session.last_saved)


def ink_probes(points, colour):
    probes = []
    for p, q in zip(points, points[1:]):
        probes += figure.line('ink', p, q, colour, fractions=(0.25, 0.75))
    return probes


def reset(session):
    session.click(*figure.client(RESET_AT), button=3)
    session.expect('reset', figure.triangle_only() + figure.pens_enabled(False))


def main():
    args = harness.parse_args(__doc__)
    with harness.Session(args.program, harness.artifact_dir(args, 'pointer')) as session:
        session.expect('start-up', figure.triangle_only())
        session.click_rect(figure.CONTROLS['ＤＥ'])
        session.expect('de-shown', figure.de_probes(*figure.de_after(0)))
        d, _ = drag_de(session)
        drag_copy(session, d)
        memo_stroke(session)
        zigzag(session)
        reset(session)


if __name__ == '__main__':
    harness.run(main)
