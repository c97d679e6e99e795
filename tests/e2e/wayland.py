"""A Wayland desktop for the end-to-end tests: Weston on its headless backend, drawn by its CPU
renderer, with its desktop shell (a panel at the top, as many desktops have), seen through its
screenshooter."""

import os
import shutil
import subprocess
import tempfile
import time

import harness
import xscreen

TOOLS = {'weston': 'weston', 'weston-screenshooter': 'weston', 'convert': 'imagemagick'}
SOCKET = 'wayland-velmora'


# Nothing fades in or zooms: a screenshot shows what is there.
CONFIG = '[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\n'


class Weston:
    """Weston with one output of the given size in logical pixels and scale, in a runtime folder
    of its own; the program runs on it through Qt's Wayland platform."""

    def __init__(self, size, scale, log):
        missing = ['%s (package %s)' % item for item in TOOLS.items() if not shutil.which(item[0])]
        if missing:
            raise AssertionError('missing Wayland tools: %s' % ', '.join(missing))
        self.size, self.scale = size, scale
        self.runtime = tempfile.mkdtemp(prefix='velmora-wayland-')
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, 'weston.ini')
        with open(config, 'w') as f:
            f.write(CONFIG)
        self.proc = harness._start(
            ['weston', '--backend=headless-backend.so', '--use-pixman', '--config=' + config,
             '--debug',
             '--width=%d' % size[0], '--height=%d' % size[1], '--scale=%d' % scale,
             '--socket=' + SOCKET, '--idle-time=0'],
            env=self.env(), stdout=log, stderr=log)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while not os.path.exists(os.path.join(self.runtime, SOCKET)):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError('weston did not start (status %s)' % self.proc.poll())
            time.sleep(0.05)

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if k not in harness.SCALE_VARIABLES + ('DISPLAY', 'XDG_SESSION_TYPE')}
        env.update(XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=self.runtime,
                   WAYLAND_DISPLAY=SOCKET)
        return env

    def program_env(self):
        return dict(self.env(), QT_QPA_PLATFORM='wayland')

    def screenshot(self):
        """The whole output now, in its own device pixels."""
        with tempfile.TemporaryDirectory(dir=self.runtime) as folder:
            subprocess.run(['weston-screenshooter'], cwd=folder, env=self.env(), check=True,
                           capture_output=True, timeout=harness.WAIT_TIMEOUT,
                           stdin=subprocess.DEVNULL)
            name = [n for n in os.listdir(folder) if n.endswith('.png')][0]
            rgb = subprocess.run(['convert', os.path.join(folder, name), '-depth', '8', 'rgb:-'],
                                 check=True, capture_output=True,
                                 timeout=harness.WAIT_TIMEOUT).stdout
        width, height = self.size
        return xscreen.Shot(width * self.scale, height * self.scale, rgb)

    def stop(self):
        harness._stop(self.proc)
        shutil.rmtree(self.runtime, ignore_errors=True)
