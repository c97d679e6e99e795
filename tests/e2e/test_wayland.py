"""The program on Wayland, through Qt's own Wayland platform, under Weston with a panel: the first
window fits an output of 1280x720 with its title bar and the panel, at the design's size where
there is room for it; the figure is painted crisp at output scales 1 and 2. At every scale factor
of Qt's own from 1 to 2.5, on outputs from 1280x720 to 1920x1080, the first window opens and
shows the whole lesson. When the compositor ends, the program ends with status 1 and says so in
Japanese and English."""

import os
import subprocess
import time

import figure
import harness
import test_no_display
import wayland
import xscreen

GAMEN = harness.SURFACE_SIZE        # its drawing area, in design pixels
GAMEN_AT = harness.SURFACE_OFFSET   # the drawing area's corner in the lesson
QUIT = figure.CONTROLS['終了']
WINDOW = tuple(harness.DESIGN['windowColor'])
# Output size in logical pixels, output scale, and the lesson's scale in device pixels: None
# where it is the window's to choose, smaller than 1.
CASES = [((1280, 720), 1, None), ((1920, 1080), 1, 1), ((1280, 800), 2, 2)]
# Outputs at scale 1 with a scale factor of Qt's own, where the design does not fit or only just:
# a window maximised there was ended by the compositor for a pixel's difference of its size.
FACTOR_SIZES = [(1280, 720), (1366, 768), (1920, 1080)]
FACTORS = ['1', '1.5', '2', '2.5']


def gamen_rect(shot):
    """The drawing area on the output: from the first to the last pixel of its green across the
    middle of the output, and down a column through it that misses the heading and the icon."""
    def span(pixels):
        green = [i for i, c in enumerate(pixels) if c == figure.BACKGROUND]
        return (green[0], green[-1] + 1) if len(green) > 50 else None

    y = shot.height // 2
    across = span([shot.pixel_at(x, y) for x in range(shot.width)])
    if across is None:
        return None
    x = (3 * across[0] + across[1]) // 4
    down = span([shot.pixel_at(x, y) for y in range(shot.height)])
    return None if down is None else (across[0], down[0], across[1], down[1])


def wait_for_gamen(weston, app):
    deadline = time.monotonic() + harness.START_TIMEOUT
    while True:
        shot = weston.screenshot()
        rect = gamen_rect(shot)
        if rect is not None or time.monotonic() > deadline or app.poll() is not None:
            return shot, rect
        time.sleep(0.2)


def wait_until_settled(weston, app, shot, rect):
    """The first window as it stays: a maximised one comes in a second configure, which a busy
    machine may take well over half a second to draw, and until then gamen may show cut off. Two
    shots a little apart that agree on a whole gamen are the window settled; past the deadline the
    last shot is judged as it is, so a window that stays cut off still fails."""
    deadline = time.monotonic() + harness.START_TIMEOUT
    while time.monotonic() < deadline and app.poll() is None:
        time.sleep(0.5)
        later = weston.screenshot()
        later_rect = gamen_rect(later)
        if later_rect is not None and later_rect == rect and whole(rect):
            return later, later_rect
        shot, rect = later, later_rect
    return shot, rect


def scale_of(rect):
    left, _, right, _ = rect
    return (right - left) / GAMEN[0]


def whole(rect):
    """gamen shown at one scale across and down, as a window cut short by its output is not."""
    _, top, _, bottom = rect
    return abs((bottom - top) / GAMEN[1] - scale_of(rect)) < 0.01


def check_case(args, size, scale, lesson_scale, factor=None):
    label = '%dx%d-scale-%d' % (size + (scale,)) + ('-factor-%s' % factor if factor else '')
    folder = harness.artifact_dir(args, label)
    with open(os.path.join(folder, 'weston.log'), 'ab') as log, \
            open(os.path.join(folder, 'program.log'), 'ab') as applog:
        weston = wayland.Weston(size, scale, log)
        try:
            env = weston.program_env()
            if factor:
                env['QT_SCALE_FACTOR'] = factor
            app = harness._start([args.program], env=env, stdout=applog, stderr=applog)
            shot, rect = wait_for_gamen(weston, app)
            shot, rect = wait_until_settled(weston, app, shot, rect)
            path = os.path.join(folder, 'first-window.png')
            with open(path, 'wb') as out:
                out.write(shot.png())
            if app.poll() is not None:
                applog.flush()
                with open(os.path.join(folder, 'program.log'), errors='replace') as said:
                    raise AssertionError('%s: the program ended with status %s as its first '
                                         'window opened: %s' % (label, app.poll(), said.read()))
            assert rect is not None, '%s: no gamen on the output; see %s' % (label, path)
            check_window(label, path, shot, rect, lesson_scale)
        finally:
            weston.stop()
        if factor:
            app.wait(timeout=harness.WAIT_TIMEOUT)
            return
        try:
            code = app.wait(timeout=harness.WAIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError('%s: still running after the compositor ended' % label)
        applog.flush()
        test_no_display.check_lost(label + ', compositor ended', code,
                                   os.path.join(folder, 'program.log'),
                                   'connection to the Wayland compositor was lost')


def check_window(label, path, shot, rect, lesson_scale):
    left, top, right, bottom = rect
    k = scale_of(rect)
    where = '%s (%s): gamen at %s, %.3f output pixels a design pixel' % (label, path, rect, k)
    assert whole(rect), 'gamen is cut off: ' + where
    if lesson_scale is None:
        assert k < 1, 'the lesson is not smaller than the design: ' + where
    elif lesson_scale == 'any':
        pass
    else:
        assert abs(k - lesson_scale) < 1e-6, 'the lesson is not at its scale: ' + where
    # The lesson's corner, and so where the rest of it lies on the output.
    origin = (round(left - GAMEN_AT[0] * k), round(top - GAMEN_AT[1] * k))
    lesson = xscreen.Shot(shot.width, shot.height, shot.rgb, origin, k)
    qx, qy, qw, qh = QUIT
    hx, hy, hw, hh = harness.design_place('Label1')
    assert origin[1] + (qy + qh) * k <= shot.height, '終了 runs off the output: ' + where
    # Where Qt scales the window itself, its captions take whole pixels of Qt's own: too few for
    # the caption's dark core at the smallest sizes.
    caption = [] if lesson_scale == 'any' else [
        xscreen.pixels_in('the caption of 終了', (qx + 20, qy + 8, qx + qw - 20, qy + qh - 8),
                          (0, 0, 0), figure.DARK_TOL, 10)]
    probes = caption + [
        xscreen.colour_at('the window below gamen', 500, 695, WINDOW, 0, radius=0),
        xscreen.colour_at('side BC', *figure.client(figure.mid(figure.B, figure.C)), figure.WHITE, 8),
        xscreen.colour_at('side AB', *figure.client(figure.mid(figure.A, figure.B)), figure.WHITE, 60),
        xscreen.pixels_in('the heading', (hx, hy, hx + hw, hy + hh), figure.MARK_GREEN, 20, 100),
    ]
    problems = [p for p in (probe.check(lesson) for probe in probes) if p]
    assert not problems, '%s:\n  %s' % (where, '\n  '.join(problems))


def main():
    args = harness.parse_args(__doc__)
    for size, scale, lesson_scale in CASES:
        check_case(args, size, scale, lesson_scale)
    for size in FACTOR_SIZES:
        for factor in FACTORS:
            check_case(args, size, 1, 'any', factor)


if __name__ == '__main__':
    harness.run(main)
