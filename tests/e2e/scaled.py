"""A session whose input and probes are in the design's client coordinates, wherever and at
whatever size the lesson is drawn: the window fits the lesson to its client area as one, centred,
at the largest scale that fits, and the program may run under a window manager."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

import harness

DESIGN = harness.CLIENT_SIZE
WINDOW_COLOUR = tuple(harness.DESIGN['windowColor'])


def parse_args(description):
    """The usual arguments, with a fractional QT_SCALE_FACTOR and an optional window manager."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('program', help='the velmora binary')
    parser.add_argument('--artifacts', default=None)
    parser.add_argument('--name', default=os.path.splitext(os.path.basename(sys.argv[0]))[0])
    parser.add_argument('--scale', type=float, default=1, help='QT_SCALE_FACTOR of the program')
    parser.add_argument('--screen', type=lambda t: tuple(int(v) for v in t.lower().split('x')),
                        default=(2600, 1500), help='WIDTHxHEIGHT')
    parser.add_argument('--wm', default=None, help='a window manager to run, such as openbox')
    parser.add_argument('--drawn-at', type=float, default=None,
                        help='the factor the program draws at where it does not take --scale')
    return parser.parse_args()


def skip_without(program):
    """Ends the test as skipped when a program it needs is not installed."""
    if shutil.which(program) is None:
        print('skipped: %s is not installed (Debian package %s)' % (program, program))
        sys.exit(harness.SKIP_RETURN_CODE)


class Session(harness.Session):
    def __init__(self, program, artifacts, screen, scale=1, wm=None, drawn_at=None):
        super().__init__(program, artifacts, screen=screen, scale=scale)
        self.env_scale = scale                       # what QT_SCALE_FACTOR says
        self.qt_scale = drawn_at or scale            # what the program draws at
        self.wm = wm
        self.wm_proc = None
        self.lesson_scale = 1

    def start(self):
        """Xvfb, the window manager if any, then the program; wait for the figure."""
        missing = ['%s (package %s)' % item for item in harness.TOOLS.items()
                   if not shutil.which(item[0])]
        if missing:
            raise AssertionError('missing X tools: %s' % ', '.join(missing))
        self.xlog = open(os.path.join(self.artifacts, 'xvfb.log'), 'ab')
        self.applog = open(os.path.join(self.artifacts, 'program.log'), 'ab')
        self.xvfb = harness.Xvfb(self.screen_size, self.xlog)
        if self.wm:
            env = dict(os.environ, DISPLAY=self.xvfb.display)
            self.wm_proc = harness._start([self.wm], env=env, stdout=self.xlog, stderr=self.xlog)
            self.wait_for_wm()
        self.prepare_display()
        self.app = harness._start([self.program], env=self.program_env(),
                                  stdout=self.applog, stderr=self.applog)
        self.window = self.find_window(harness.TITLE_PATTERN)
        self.wait_painted()

    def prepare_display(self):
        """What a test sets up on the display before the program starts: nothing here."""

    def wait_for_wm(self):
        """Until the window manager has taken the screen: its own windows are of its class."""
        deadline = time.monotonic() + harness.START_TIMEOUT
        while time.monotonic() < deadline:
            found = subprocess.run(['xdotool', 'search', '--classname', self.wm],
                                   env=dict(os.environ, DISPLAY=self.xvfb.display),
                                   capture_output=True, stdin=subprocess.DEVNULL, timeout=5)
            if found.returncode == 0:
                return
            time.sleep(0.1)
        raise AssertionError('%s did not start' % self.wm)

    def geometry(self):
        """((x, y), (width, height)) of the client area on the screen. Under a window manager
        that reparents, xdotool counts the frame's offset twice; xwininfo does not."""
        out = self.x('xwininfo', '-id', str(self.window)).decode()
        values = dict(re.findall(r'^\s*([A-Za-z -]+):\s+(-?\d+)\s*$', out, re.M))
        return ((int(values['Absolute upper-left X']), int(values['Absolute upper-left Y'])),
                (int(values['Width']), int(values['Height'])))

    def program_env(self):
        self.scale = self.qt_scale
        env = super().program_env()
        env['QT_SCALE_FACTOR'] = str(self.env_scale)
        return env

    def fit(self):
        """Reads the window's geometry and maps the design onto it as the program does."""
        (x, y), (w, h) = self.geometry()
        self.size = (w, h)
        cw, ch = w / self.qt_scale, h / self.qt_scale
        s = min(cw / DESIGN[0], ch / DESIGN[1])
        ox, oy = (cw - DESIGN[0] * s) / 2, (ch - DESIGN[1] * s) / 2
        self.lesson_scale = s
        self.origin = (x + round(ox * self.qt_scale), y + round(oy * self.qt_scale))
        self.scale = s * self.qt_scale
        self.margins = (ox, oy)
        return s

    def wait_painted(self):
        self.fit()
        super().wait_painted()

    def wait_for_size(self, size, timeout=harness.WAIT_TIMEOUT):
        """Until the window has the given size in screen pixels; then map the design onto it."""
        deadline = time.monotonic() + timeout
        while True:
            _, now = self.geometry()
            if now == size or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        time.sleep(0.3)   # the program lays itself out and repaints
        return self.fit()

    def wait_visible(self, timeout=harness.WAIT_TIMEOUT):
        self.x('xdotool', 'search', '--sync', '--onlyvisible', '--name', harness.TITLE_PATTERN,
               timeout=timeout)
        time.sleep(0.3)
        self.fit()
