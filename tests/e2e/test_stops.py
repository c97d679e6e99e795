"""gamen's stops by real X keys, as the stops' table has them: Page Up and Page Down move 線分ＤＥ
and the copy of DBF by ten; a focused stop's ring changes no pixel of gamen but its own, and
covers none of the stop's; held Shift+← ends with the copy at gamen's left edge and held Shift+↑
with D at A; with the memo pen on, Tab passes gamen by and no ring shows on it."""

import math

import figure
import harness
import xscreen
from test_keyboard import RING_WIDTH, STOP_GAP, de_rect, key, letter_extent

RING = (0, 0, 0)
RING_TOL = 20


def ring_band(inside):
    """The ring's outer rect and its inside, as edges, from the inside's (left, top, w, h)."""
    left, top, width, height = inside
    inner = (left, top, left + width, top + height)
    outer = (left - RING_WIDTH, top - RING_WIDTH, left + width + RING_WIDTH,
             top + height + RING_WIDTH)
    return outer, inner


def within(x, y, rect):
    return rect[0] <= x < rect[2] and rect[1] <= y < rect[3]


def check_ring(unfocused, focused, inside, stop_colours, name):
    """Every pixel of gamen that the focus changed lies on the ring, the ring is drawn, and none
    of the stop's own pixels lies under it."""
    outer, inner = ring_band(inside)
    area = figure.surface_rect(0, 0, *harness.SURFACE_SIZE)
    changed, ringed, covered = [], 0, []
    for (x, y, before), (_, _, after) in zip(unfocused.pixels(area), focused.pixels(area)):
        on_ring = within(x, y, outer) and not within(x, y, inner)
        if before != after and not on_ring:
            changed.append((x, y))
        if on_ring:
            ringed += xscreen.near(after, RING, RING_TOL)
            if any(xscreen.near(before, c, figure.TEXT_TOL) for c in stop_colours):
                covered.append((x, y, before))
    assert not changed, '%s: %d pixels changed off the ring, first %s' % (name, len(changed), changed[:5])
    assert not covered, '%s: the ring covers %d of the stop\'s pixels, first %s' % (
        name, len(covered), covered[:5])
    assert ringed > 0.9 * 2 * RING_WIDTH * (outer[2] - outer[0] + outer[3] - outer[1] - 4 * RING_WIDTH), \
        '%s: only %d pixels of the ring drawn' % (name, ringed)


def dbf_rect(d):
    """Triangle DBF's ring's inside before its copy is made, in client coordinates: its sides
    (two pixels wide) and the letters Ｄ, Ｂ and Ｆ where they are drawn, with the gap, in whole
    pixels."""
    f = figure.f_of(d)
    boxes = [(p[0] - 1, p[1] - 1, p[0] + 1, p[1] + 1) for p in (d, figure.B, f)]
    (d_corner, _) = figure.letter_corners(d, d)
    for caption, (left, top) in (('Ｄ', d_corner), ('Ｂ', figure.VERTEX_LETTERS['B']),
                                 ('Ｆ', (f[0], f[1] + 5))):
        x0, y0, x1, y1 = letter_extent(caption)
        boxes.append((left + x0, top + y0, left + x1, top + y1))
    left, top = figure.client((min(b[0] for b in boxes) - STOP_GAP, min(b[1] for b in boxes) - STOP_GAP))
    right, bottom = figure.client((max(b[2] for b in boxes) + STOP_GAP,
                                   max(b[3] for b in boxes) + STOP_GAP))
    left, top, right, bottom = math.floor(left), math.floor(top), math.ceil(right), math.ceil(bottom)
    return (left, top, right - left, bottom - top)


def hold(session, name, times):
    """A key pressed so many times, quickly, as a held key's repeats come."""
    session.x('xdotool', 'key', '--delay', '5', '--repeat', str(times), name, timeout=60)


def black_in_gamen(shot):
    return shot.count(figure.surface_rect(0, 0, *harness.SURFACE_SIZE), RING, RING_TOL)


def main():
    args = harness.parse_args(__doc__)
    artifacts = harness.artifact_dir(args, 'stops')
    with harness.Session(args.program, artifacts, args.screen, args.scale) as session:
        session.x('xdotool', 'windowfocus', '--sync', str(session.window))
        session.click_rect(figure.CONTROLS['ＤＥ'])
        session.click_rect(figure.CONTROLS['ＤＦ'])
        d0, e0 = figure.de_after(0)
        key(session, 'shift+Tab', repeat=2)    # 終了, 初期画面: gamen holds no ring
        unfocused = session.expect('unfocused', figure.de_probes(d0, e0) + figure.df_probes(d0))
        key(session, 'shift+Tab')              # the copy's stop, triangle DBF before it is made
        copy_ring = session.expect('copy-focused', [xscreen.colour_at(
            'copy ring', dbf_rect(d0)[0] - 1, dbf_rect(d0)[1] + 40, RING, RING_TOL)])
        check_ring(unfocused, copy_ring, dbf_rect(d0), (figure.BLUE,), 'DBF')  # DE, red, crosses it
        key(session, 'shift+Tab')              # 線分ＤＥ
        left, top, width, _ = de_rect(d0, e0)
        de_ring = session.expect('de-focused', [xscreen.colour_at(
            'DE ring', left + width // 2, top - 1, RING, RING_TOL)])
        check_ring(unfocused, de_ring, de_rect(d0, e0), (figure.RED, figure.YELLOW), 'DE')

        # Page Up and Page Down: ten pixels.
        key(session, 'Prior')
        d, e = figure.de_after(-10)
        session.expect('de-page-up', figure.de_probes(d, e))
        key(session, 'Next', 'Next')
        d, e = figure.de_after(10)
        session.expect('de-page-down', figure.de_probes(d, e))
        key(session, 'Prior')
        key(session, 'Tab')                    # the copy's stop
        key(session, 'Next')                   # makes the copy, ten pixels down
        session.expect('copy-page-down', figure.copy_probes(figure.copy_corners(d0, (0, 10))))
        key(session, 'Prior', 'Prior')
        session.expect('copy-page-up', figure.copy_probes(figure.copy_corners(d0, (0, -10))))
        key(session, 'Next')

        # Held Shift+←: the copy's B at gamen's left edge, and no further.
        hold(session, 'shift+Left', 400)
        at_edge = figure.copy_corners(d0, (-figure.B[0], 0))
        # (Its letter Ｂ stands left of B, beyond the edge.)
        on_gamen = lambda probes: [p for p in probes if 'letter B' not in p.description]
        session.expect('copy-at-the-edge', on_gamen(figure.copy_probes(at_edge)))
        key(session, 'Right')
        session.expect('copy-back-by-one', on_gamen(figure.copy_probes(
            figure.copy_corners(d0, (1 - figure.B[0], 0)))))

        # Held Shift+↑: D at A, E at A, the letters on their sides of it.
        key(session, 'shift+Tab')
        hold(session, 'shift+Up', 100)
        at_a, _ = figure.de_after(figure.A[1] - figure.DE_Y)
        d_corner, e_corner = figure.letter_corners(at_a, at_a)
        session.expect('de-at-a', figure.no_de_probes(d0, e0) + [
            figure.text('letter D', d_corner, figure.LETTER_PX, figure.RED),
            figure.text('letter E', e_corner, figure.LETTER_PX, figure.RED)])

        # The memo pen on: however often Tab is pressed, gamen never takes the focus.
        key(session, 'Tab')                    # 初期画面
        session.click_rect(figure.CONTROLS['メモ'])
        for i in range(24):
            key(session, 'Tab')
            shot = session.screenshot()
            n = black_in_gamen(shot)
            if n:
                session.save(shot, 'memo-tab-%d-FAILED' % i)
                raise AssertionError('with the memo pen on, Tab %d showed a ring on gamen (%d pixels)' % (i, n))
        session.click_rect(figure.CONTROLS['メモ'])
        seen = 0
        for _ in range(24):
            key(session, 'Tab')
            seen = max(seen, black_in_gamen(session.screenshot()))
        assert seen > 0, 'with the memo pen off again, Tab never reached gamen'
    print('the stops: Page Up and Down, their ranges, their rings, out of the way of the pen')


if __name__ == '__main__':
    harness.run(main)
