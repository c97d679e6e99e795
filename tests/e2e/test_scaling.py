"""The whole lesson at two window sizes: the design's, then the whole of a 2600x1500 screen. The
figure, the controls and the ink stand where the lesson's numbers times the scale put them, and
the pointer drags and writes at either size; ink written before the resize keeps its place.

With --screen 1280x800 --scale 1.25 the first window has to fit a screen smaller than the design
at that factor: it opens smaller, with every control on the screen. With --scale 0.75 --drawn-at 1
the program takes a factor that Qt's widgets cannot draw at as 1, and says so."""

import math

import figure
import harness
import scaled
import xscreen
from figure import RED, YELLOW

FIRST_DRAG, SECOND_DRAG = -60, 100
GRAB_X = 400
RED_ROW, YELLOW_ROW = 95, 125          # memo strokes across the empty top left of the surface
STROKE_X = (40, 300)


def ink(name, y, colour, width):
    """A stroke along the row y from STROKE_X[0] to STROKE_X[1], and its thickness."""
    probes = [xscreen.colour_at('%s at x %d' % (name, x), *figure.client((x, y)), colour,
                                figure.LINE_TOL) for x in (60, 120, 200, 280)]
    cx, cy = figure.client((200, y))

    def thickness(shot):
        # Down one column of screen pixels, in design pixels.
        px, py = shot.device(cx, cy)
        rows = range(py - round(12 * shot.scale), py + round(12 * shot.scale))
        seen = sum(xscreen.near(shot.pixel_at(px, r), colour, figure.LINE_TOL) for r in rows)
        seen /= shot.scale
        return None if width - 1.5 <= seen <= width + 0.5 else 'about %.1f px thick' % seen
    return probes + [xscreen.Probe(name + ' width', thickness)]


def triangle_only():
    """figure.triangle_only, its all-colours check kept a pixel inside the surface's edges: the
    probes' grid matches the program's within a device pixel."""
    probes = [p for p in figure.triangle_only() if not p.description.startswith('nothing but')]
    inside = figure.surface_rect(1, 1, harness.SURFACE_SIZE[0] - 1, harness.SURFACE_SIZE[1] - 1)
    return probes + [xscreen.only_colours('nothing but the triangle', inside,
                                          figure.on_background_or_white)]


def ring_width(name, rect):
    """The focus ring across the top edge of a control (its client rect), as wide as the design's
    ring times the lesson's scale, to the device pixel."""
    left, top, width, _ = rect
    ring = harness.DESIGN['focusRing']

    def check(shot):
        px, py = shot.device(left + width / 2, top)
        want = ring['width'] * shot.scale
        rows = range(py - math.ceil(2 * want) - 2, py + 2)
        seen = sum(xscreen.near(shot.pixel_at(px, r), tuple(ring['color']), 30) for r in rows)
        return None if abs(seen - want) < 1 else '%d device pixels wide, not %.1f' % (seen, want)
    return xscreen.Probe('%s focus ring' % name, check)


def margins(session):
    """Where the lesson does not reach, the window shows its own colour."""
    ox, oy = session.margins
    s = session.lesson_scale
    w, h = harness.CLIENT_SIZE
    rects = []
    if ox >= 2:
        rects += [(-ox / s + 0.5, 0, -0.5, h), (w + 0.5, 0, w + ox / s - 0.5, h)]
    if oy >= 2:
        rects += [(0, -oy / s + 0.5, w, -0.5), (0, h + 0.5, w, h + oy / s - 0.5)]
    return [xscreen.only_colours('margin', r, lambda c: c == scaled.WINDOW_COLOUR) for r in rects]


def drag_de(session, from_y, dy):
    steps = [from_y + 8 + dy * k / 4 for k in range(5)]
    session.drag([figure.client((GRAB_X, y)) for y in steps])


def write(session, pen, y):
    session.click_rect(figure.PENS[pen][0])
    session.drag([figure.client((x, y)) for x in range(STROKE_X[0], STROKE_X[1] + 1, 65)])


def first_window(session, args):
    """The first window fits the screen: at the design's size where it fits, else smaller."""
    (x, y), (w, h) = session.geometry()
    sw, sh = args.screen
    assert 0 <= x and 0 <= y and x + w <= sw and y + h <= sh, \
        'the window %dx%d at %d,%d leaves the %dx%d screen' % (w, h, x, y, sw, sh)
    room = (sw / session.qt_scale, sh / session.qt_scale)
    if room[0] >= 1100 and room[1] >= 800:
        assert abs(session.lesson_scale - 1) < 1e-6, 'opened at %.3f' % session.lesson_scale
    else:
        assert session.lesson_scale < 1, 'opened at %.3f on a small screen' % session.lesson_scale
    session.expect('start-up', triangle_only() + figure.pens_enabled(False) + [
        xscreen.pixels_in('終了 on screen', (930, 662, 985, 684), (0, 0, 0), figure.DARK_TOL, 10)])


def at_first_size(session):
    session.click_rect(figure.CONTROLS['ＤＥ'])
    session.expect('de-focused', [ring_width('ＤＥ', figure.CONTROLS['ＤＥ'])])
    d, e = figure.de_after(FIRST_DRAG)
    drag_de(session, figure.DE_Y, FIRST_DRAG)
    session.expect('de-dragged', figure.de_probes(d, e) + figure.no_de_probes(*figure.de_after(0)))
    session.click_rect(figure.CONTROLS['メモ'])
    write(session, 4, RED_ROW)
    session.click_rect(figure.CONTROLS['メモ'])
    session.expect('red-ink', ink('red ink', RED_ROW, RED, 6) + figure.de_probes(d, e))
    return d, e


def at_second_size(session, d, e):
    window = str(session.window)
    sw, sh = session.screen_size
    session.x('xdotool', 'windowsize', window, str(sw), str(sh))
    scale = session.wait_for_size((sw, sh))
    assert scale > 2, 'the lesson is drawn at %.2f on the whole screen' % scale
    # Where it was, at the new scale: DE, the ink, the triangle, the window's colour around.
    session.expect('resized', figure.de_probes(d, e) + ink('red ink', RED_ROW, RED, 6)
                   + figure.line('side AB', figure.A, figure.B, figure.WHITE, (0.1, 0.9))
                   + margins(session))
    # The controls and the pointer at the new scale.
    session.click_rect(figure.CONTROLS['ＤＦ'])
    session.expect('df-shown', figure.df_probes(d) + [ring_width('ＤＦ', figure.CONTROLS['ＤＦ'])])
    d2, e2 = figure.de_after(FIRST_DRAG + SECOND_DRAG)
    drag_de(session, d[1], SECOND_DRAG)
    session.expect('de-dragged-again', figure.de_probes(d2, e2) + figure.no_de_probes(d, e)
                   + figure.df_probes(d2) + ink('red ink', RED_ROW, RED, 6))
    session.click_rect(figure.CONTROLS['メモ'])
    write(session, 1, YELLOW_ROW)
    session.expect('yellow-ink', ink('yellow ink', YELLOW_ROW, YELLOW, 3)
                   + ink('red ink', RED_ROW, RED, 6))
    session.click(*figure.client((700, 80)), button=3)
    session.expect('reset', triangle_only() + figure.pens_enabled(False))


def main():
    args = scaled.parse_args(__doc__)
    folder = harness.artifact_dir(args, 'scale-%g-%dx%d' % ((args.scale,) + args.screen))
    with scaled.Session(args.program, folder, args.screen, args.scale, args.wm,
                        args.drawn_at) as session:
        first_window(session, args)
        if args.drawn_at:
            with open(session.applog.name, encoding='utf-8') as log:
                said = log.read()
            assert 'QT_SCALE_FACTOR %g: a factor below 1 is taken as 1' % args.scale in said, said
        d, e = at_first_size(session)
        if args.screen == (2600, 1500):
            at_second_size(session, d, e)


if __name__ == '__main__':
    harness.run(main)
