"""Screens that come and go: two RandR monitors, LEFT at scale 1 and RIGHT at 2 by their names in
QT_SCREEN_SCALE_FACTORS. The window moved onto the other screen, or its screen removed under it,
draws the whole lesson again at once at the new pixel ratio: gamen shows the same pixels as before
(the window keeps its size in screen pixels, so the lesson its size in device pixels), and the
pointer still lands where it should."""

import time

import figure
import harness
import randr
import scaled
import test_scaling

SCREEN = (4000, 1600)
LEFT, RIGHT = (0, 0, 1400, 1600), (1400, 0, 2600, 1600)
ON_RIGHT = (1600, 100)
GAMEN_AREA = (10, 50, 799, 687)   # the drawing area in the window, in design pixels
DRAG = -60


class Session(scaled.Session):
    """The program on two monitors, the one on the right at twice the scale."""

    def __init__(self, program, artifacts):
        super().__init__(program, artifacts, SCREEN)

    def prepare_display(self):
        self.monitors = randr.Monitors(self.xvfb.number)
        self.monitors.set('LEFT', LEFT, primary=True, output=True)
        self.monitors.set('RIGHT', RIGHT)

    def program_env(self):
        env = super().program_env()
        env.pop('QT_SCALE_FACTOR', None)
        env['QT_SCREEN_SCALE_FACTORS'] = 'LEFT=1;RIGHT=2'
        return env

    def redrawn_at(self, ratio):
        """After a change of screen: the lesson as the window now maps it at that ratio."""
        time.sleep(0.5)
        self.qt_scale = ratio
        self.fit()

    def window_pixels(self, shot, rect):
        """The pixels of a design rectangle of the window, row by row."""
        (x, y), _ = self.geometry()
        x0, y0, x1, y1 = [round(v * self.scale) for v in rect]
        return [shot.rgb[((y + r) * shot.width + x + x0) * 3:((y + r) * shot.width + x + x1) * 3]
                for r in range(y0, y1)]

    def close(self):
        if getattr(self, 'monitors', None):
            self.monitors.close()
        super().close()


def same(label, now, before):
    differ = sum(a != b for a, b in zip(now, before)) + abs(len(now) - len(before))
    assert differ == 0, '%s: %d rows differ from the picture before' % (label, differ)


def shown(session, label, dy=0):
    return session.expect(label, figure.de_probes(*figure.de_after(dy)) +
                          test_scaling.margins(session))


def drag_there_and_back(session, label):
    """The pointer still moves DE where it should, and back."""
    for dy, back in ((DRAG, 0), (-DRAG, DRAG)):
        y = figure.DE_Y + back
        steps = [y + 8 + dy * k / 4 for k in range(5)]
        session.drag([figure.client((test_scaling.GRAB_X, s)) for s in steps])
        shown(session, '%s-dragged-%+d' % (label, dy + back), dy + back)


def main():
    args = scaled.parse_args(__doc__)
    with Session(args.program, harness.artifact_dir(args, 'screens')) as session:
        session.click_rect(figure.CONTROLS['ＤＥ'])
        area = session.window_pixels(shown(session, 'on-left'), GAMEN_AREA)
        session.x('xdotool', 'windowmove', str(session.window), *map(str, ON_RIGHT))
        session.redrawn_at(2)
        same('moved onto the right', session.window_pixels(shown(session, 'moved-right'),
                                                           GAMEN_AREA), area)
        drag_there_and_back(session, 'right')
        session.monitors.delete('RIGHT')
        session.redrawn_at(1)
        same('its screen removed', session.window_pixels(shown(session, 'right-removed'),
                                                         GAMEN_AREA), area)
        drag_there_and_back(session, 'left')


if __name__ == '__main__':
    harness.run(main)
