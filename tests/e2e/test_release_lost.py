"""A press on gamen whose release never reaches the window, because the window was unmapped or
minimised while the button was down: once it is back, the controls answer clicks again.

Without a window manager the window is unmapped and mapped again by another client; with one
(--wm openbox) it is minimised and restored, and F11 fills the screen with the lesson."""

import time

import figure
import harness
import scaled
import xscreen

PRESS_AT = (400, 300)   # on gamen, away from everything


def de_shown_after_a_lost_release(session, away, back):
    session.expect('start-up', figure.triangle_only())
    session.press(*figure.client(PRESS_AT))
    time.sleep(0.2)
    away()
    time.sleep(0.3)
    session.release()
    time.sleep(0.2)
    back()
    session.wait_visible()
    session.expect('back', figure.triangle_only())
    session.click_rect(figure.CONTROLS['ＤＥ'])
    session.expect('de-shown', figure.de_probes(*figure.de_after(0)))
    # And the pointer drags DE as before.
    d, e = figure.de_after(-50)
    session.drag([figure.client((PRESS_AT[0], 420 + dy)) for dy in (0, -25, -50)])
    session.expect('de-dragged', figure.de_probes(d, e))


def full_screen(session):
    """F11 fills the screen with the lesson, scaled as one; F11 again gives the window back."""
    before = session.size
    session.x('xdotool', 'key', '--window', str(session.window), 'F11')
    scale = session.wait_for_size(session.screen_size)
    assert session.size == session.screen_size, 'full screen is %s' % (session.size,)
    assert scale > 2, 'the lesson is drawn at %.2f on the whole screen' % scale
    d, e = figure.de_after(-50)
    probes = figure.de_probes(d, e) + [xscreen.only_colours(
        'margin', (-session.margins[0] / scale + 1, 0, -1, harness.CLIENT_SIZE[1]),
        lambda c: c == scaled.WINDOW_COLOUR)]
    session.expect('full-screen', probes)
    session.x('xdotool', 'key', '--window', str(session.window), 'F11')
    session.wait_for_size(before)
    session.expect('window-again', figure.de_probes(d, e))


def main():
    args = scaled.parse_args(__doc__)
    if args.wm:
        scaled.skip_without(args.wm)
    folder = harness.artifact_dir(args, args.wm or 'no-wm')
    with scaled.Session(args.program, folder, args.screen, args.scale, args.wm) as session:
        window = str(session.window)
        if args.wm:
            de_shown_after_a_lost_release(
                session, lambda: session.x('xdotool', 'windowminimize', window),
                lambda: session.x('xdotool', 'windowactivate', window))
            full_screen(session)
        else:
            de_shown_after_a_lost_release(
                session, lambda: session.x('xdotool', 'windowunmap', window),
                lambda: session.x('xdotool', 'windowmap', window))


if __name__ == '__main__':
    harness.run(main)
