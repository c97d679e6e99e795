"""The shared end-to-end harness: Xvfb, the program, real X input, screenshots and waiting."""

import argparse
import atexit
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import time

import xscreen

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import own_bus  # noqa: E402

TITLE = 'Velmora\u3000by r.Olmand'
# Found by a looser pattern: in a plain C locale the legacy WM_NAME, which xdotool matches, holds
# the ideographic space mis-encoded; the title itself is read back from _NET_WM_NAME.
TITLE_PATTERN = '^Velmora.*by r\\.Olmand$'


def _design():
    """The design data as JSON, from the build's velmora_design (VELMORA_DESIGN_TOOL, which ctest
    sets; else that of build-test)."""
    tool = os.environ.get('VELMORA_DESIGN_TOOL') or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'build-test', 'tools', 'velmora_design')
    return json.loads(subprocess.run([tool], check=True, stdout=subprocess.PIPE).stdout)


DESIGN = _design()


def design_place(name):
    """The place of the design's control of that name: (left, top, width, height)."""
    return next(tuple(c['place']) for c in DESIGN['controls'] if c['name'] == name)


def profile_colours(key):
    """The board's colour and the triangle's in the colour profile of that key."""
    profile = next(p for p in DESIGN['profiles'] if p['key'] == key)
    side = 255, 255, 255
    if profile['elements']:
        side = tuple(profile['elements'][0][0][1]['color'])
    return tuple(profile['surfaceColor']), side


CLIENT_SIZE = tuple(DESIGN['clientArea'])
# Surface pixel (0, 0) in client coordinates: gamen's place plus its border.
SURFACE_OFFSET = tuple(v + DESIGN['surfaceBorder'] for v in design_place('gamen')[:2])
SURFACE_SIZE = tuple(DESIGN['surface'])
SKIP_RETURN_CODE = 77
TOOLS = {'Xvfb': 'xvfb', 'xdotool': 'xdotool', 'xwd': 'x11-apps'}   # program: Debian package
START_TIMEOUT = 20
WAIT_TIMEOUT = 10
MOVE_PAUSE = 0.02
SCALE_VARIABLES = ('QT_SCALE_FACTOR', 'QT_SCREEN_SCALE_FACTORS',
                   'QT_AUTO_SCREEN_SCALE_FACTOR', 'QT_ENABLE_HIGHDPI_SCALING',
                   'QT_FONT_DPI', 'QT_QPA_PLATFORM', 'WAYLAND_DISPLAY')

_started = []


def _start(args, **kwargs):
    """Start a process and remember it, so that it is ended by its PID whatever happens."""
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, **kwargs)
    _started.append(proc)
    return proc


def _stop(proc):
    """End one process that this harness started (SIGTERM to its PID, SIGKILL if it lingers)."""
    if proc in _started:
        _started.remove(proc)
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def _kill_started():
    """End every process this harness started that is still running."""
    while _started:
        _stop(_started[-1])


atexit.register(_kill_started)


def start_bus(folder, env, **kwargs):
    """A D-Bus session bus of the test's own, its socket in `folder`, which the test removes after
    it; the daemon, ended as every process here is, and the bus's address."""
    daemon = _start(['dbus-daemon', '--config-file=' + own_bus.bus_config(folder), '--nofork',
                     '--print-address=1'], stdout=subprocess.PIPE, env=env, **kwargs)
    return daemon, daemon.stdout.readline().decode().strip()


def parse_args(description):
    """Command line of every test script: the program, the artefact folder, the run's name."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('program', help='the velmora binary')
    parser.add_argument('--artifacts', default=None,
                        help='folder for screenshots (VELMORA_E2E_ARTIFACTS wins)')
    parser.add_argument('--name', default=os.path.splitext(os.path.basename(sys.argv[0]))[0],
                        help='subfolder of this run')
    parser.add_argument('--scale', type=int, default=1, help='QT_SCALE_FACTOR of the program')
    parser.add_argument('--screen', type=_size, default=(1280, 800), help='WIDTHxHEIGHT')
    return parser.parse_args()


def _size(text):
    width, height = text.lower().split('x')
    return int(width), int(height)


def artifact_dir(args, session):
    """The folder where one session of this run keeps its screenshots and logs."""
    base = os.environ.get('VELMORA_E2E_ARTIFACTS') or args.artifacts
    if not base:
        base = os.path.join(os.getcwd(), 'artifacts', 'e2e')
    path = os.path.join(base, args.name, session)
    os.makedirs(path, exist_ok=True)
    for old in os.listdir(path):
        if old.endswith(('.png', '.log')):
            os.remove(os.path.join(path, old))
    return path


def fresh_artifact_dir(args, session):
    """artifact_dir(), with none of the settings that a former run of the session kept."""
    path = artifact_dir(args, session)
    shutil.rmtree(os.path.join(path, 'config'), ignore_errors=True)
    return path


class Xvfb:
    """A virtual X server on a display that it picks itself."""

    def __init__(self, size, log, depth=24):
        read_end, write_end = os.pipe()
        self.proc = _start(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0',
             '%dx%dx%d' % (size + (depth,)), '-nolisten', 'tcp', '-noreset'],
            pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        try:
            self.number = self._read_display(read_end)
        finally:
            os.close(read_end)
        self.display = ':%d' % self.number

    def _read_display(self, fd):
        text = b''
        deadline = time.monotonic() + START_TIMEOUT
        while not text.endswith(b'\n'):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([fd], [], [], max(left, 0))
            chunk = os.read(fd, 64) if ready else b''
            if not chunk:
                raise RuntimeError('Xvfb did not report a display')
            text += chunk
        return int(text)

    def stop(self):
        _stop(self.proc)


def send_delete_window(display_number, window):
    """Ask a window to close as a window manager would: WM_PROTOCOLS / WM_DELETE_WINDOW."""
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.settimeout(WAIT_TIMEOUT)
    conn.connect('/tmp/.X11-unix/X%d' % display_number)
    try:
        conn.sendall(struct.pack('<BxHHHHxx', ord('l'), 11, 0, 0, 0))
        status, _, _, _, extra = struct.unpack('<BBHHH', _recv(conn, 8))
        _recv(conn, extra * 4)
        if status != 1:
            raise RuntimeError('X server refused the connection')
        protocols = _intern_atom(conn, b'WM_PROTOCOLS')
        delete = _intern_atom(conn, b'WM_DELETE_WINDOW')
        event = struct.pack('<BBHII5I', 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        conn.sendall(struct.pack('<BBHII', 25, 0, 11, window, 0) + event)
        conn.sendall(struct.pack('<BxH', 43, 1))   # GetInputFocus: a reply means all went through
        _reply(conn)
    finally:
        conn.close()


def _recv(conn, size):
    data = b''
    while len(data) < size:
        chunk = conn.recv(size - len(data))
        if not chunk:
            raise RuntimeError('X server closed the connection')
        data += chunk
    return data


def _reply(conn):
    reply = _recv(conn, 32)
    if reply[0] == 0:
        raise RuntimeError('X error %d' % reply[1])
    return reply


def _intern_atom(conn, name):
    pad = (4 - len(name) % 4) % 4
    request = struct.pack('<BBHHxx', 16, 0, 2 + (len(name) + pad) // 4, len(name))
    conn.sendall(request + name + b'\0' * pad)
    return struct.unpack('<I', _reply(conn)[8:12])[0]


class Session:
    """The program in its own Xvfb, driven by xdotool, seen through screenshots."""

    def __init__(self, program, artifacts, screen=(1280, 800), scale=1, env=None, depth=24,
                 args=(), profile='standard'):
        """`args` go to the program; `profile` is the colour profile it is to start in."""
        self.program, self.artifacts = program, artifacts
        self.args, self.profile = list(args), profile
        self.screen_size, self.scale, self.depth = screen, scale, depth
        self.extra_env = dict(env or {})
        self.xvfb = self.app = self.window = None
        self.origin = (0, 0)
        self.size = (0, 0)
        self.shots = 0
        self.last_saved = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        """Start the server and the program, find the window, wait for the figure."""
        missing = ['%s (package %s)' % item for item in TOOLS.items() if not shutil.which(item[0])]
        if missing:
            raise AssertionError('missing X tools: %s' % ', '.join(missing))
        self.xlog = open(os.path.join(self.artifacts, 'xvfb.log'), 'ab')
        self.applog = open(os.path.join(self.artifacts, 'program.log'), 'ab')
        self.xvfb = Xvfb(self.screen_size, self.xlog, self.depth)
        self.app = _start([self.program] + self.args, env=self.program_env(),
                          stdout=self.applog, stderr=self.applog)
        self.window = self.find_window(TITLE_PATTERN)
        self.origin, self.size = self.geometry()
        self.wait_painted()

    def wait_painted(self):
        """Poll until the surface shows its board and the side BC of the triangle, in the colours
        of the profile."""
        ox, oy = SURFACE_OFFSET
        b, c = DESIGN['triangle']['B'], DESIGN['triangle']['C']
        board, side = profile_colours(self.profile)
        probes = [xscreen.colour_at('surface', ox + 60, oy + 60, board, 0, radius=0),
                  xscreen.colour_at('side BC', ox + (b[0] + c[0]) / 2, oy + b[1], side, 8,
                                    radius=0)]
        _, problems = self.poll(probes, START_TIMEOUT)
        if problems:
            raise AssertionError('the figure was never painted: %s' % problems)

    def program_env(self):
        env = {k: v for k, v in os.environ.items() if k not in SCALE_VARIABLES}
        env['DISPLAY'] = self.xvfb.display
        env['QT_QPA_PLATFORM'] = 'xcb'
        # The settings that the program keeps are the session's own, never the user's.
        env['XDG_CONFIG_HOME'] = os.path.join(self.artifacts, 'config')
        if self.scale != 1:
            env['QT_SCALE_FACTOR'] = str(self.scale)
        env.update(self.extra_env)
        return env

    def close(self):
        if self.app is not None:
            _stop(self.app)
        if self.xvfb is not None:
            self.xvfb.stop()
        for log in (getattr(self, 'xlog', None), getattr(self, 'applog', None)):
            if log is not None:
                log.close()

    def x(self, *args, timeout=WAIT_TIMEOUT):
        """Run one X client program (xdotool, xwd, ...) on this display; return its output."""
        env = dict(os.environ, DISPLAY=self.xvfb.display)
        done = subprocess.run(args, env=env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
        if done.returncode != 0:
            raise RuntimeError('%s failed: %s' % (args[0], done.stderr.decode(errors='replace')))
        return done.stdout

    def find_window(self, pattern):
        """The mapped top-level window whose name matches the pattern."""
        try:
            out = self.x('xdotool', 'search', '--sync', '--onlyvisible', '--name', pattern,
                         timeout=START_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError('no visible window named like %r appeared; there are %s'
                                 % (pattern, self.visible_names()))
        return int(out.split()[0])

    def visible_names(self):
        names = []
        for window in self.x('xdotool', 'search', '--onlyvisible', '--name', '').split():
            names.append(self.x('xdotool', 'getwindowname', window).decode(errors='replace'))
        return names

    def window_name(self):
        return self.x('xdotool', 'getwindowname', str(self.window)).decode().rstrip('\n')

    def geometry(self):
        """((x, y), (width, height)) of the window on the screen, in screen pixels."""
        out = self.x('xdotool', 'getwindowgeometry', '--shell', str(self.window)).decode()
        values = dict(re.findall(r'(\w+)=(\d+)', out))
        return ((int(values['X']), int(values['Y'])),
                (int(values['WIDTH']), int(values['HEIGHT'])))

    def client_size(self):
        """The window's size in client (logical) pixels."""
        return (self.size[0] / self.scale, self.size[1] / self.scale)

    # Input, in logical client coordinates.

    def screen_point(self, cx, cy):
        return (self.origin[0] + round(cx * self.scale), self.origin[1] + round(cy * self.scale))

    def move(self, cx, cy):
        x, y = self.screen_point(cx, cy)
        self.x('xdotool', 'mousemove', str(x), str(y))
        time.sleep(MOVE_PAUSE)

    def press(self, cx, cy, button=1):
        self.move(cx, cy)
        self.x('xdotool', 'mousedown', str(button))

    def release(self, button=1):
        self.x('xdotool', 'mouseup', str(button))

    def click(self, cx, cy, button=1):
        self.move(cx, cy)
        self.x('xdotool', 'click', str(button))

    def click_rect(self, rect):
        """Click the middle of a control given as (left, top, width, height)."""
        left, top, width, height = rect
        self.click(left + width // 2, top + height // 2)

    def drag(self, points, button=1):
        """Press at the first client point, move through the others one by one, release."""
        self.press(*points[0], button=button)
        for point in points[1:]:
            self.move(*point)
        self.release(button)

    # Screenshots.

    def screenshot(self):
        """The whole screen now, addressed in client coordinates of the window."""
        width, height, rgb = xscreen.parse_xwd(self.x('xwd', '-root', '-silent'))
        return xscreen.Shot(width, height, rgb, self.origin, self.scale)

    def save(self, shot, label):
        """Keep the window's part of a screenshot as a numbered PNG artefact."""
        self.shots += 1
        name = '%02d-%s.png' % (self.shots, label)
        path = os.path.join(self.artifacts, name)
        w, h = self.client_size()
        with open(path, 'wb') as out:
            out.write(shot.crop((0, 0, w, h)).png())
        self.last_saved = path
        return path

    def poll(self, probes, timeout):
        """Take screenshots until every probe holds or time is up; the last one and its faults."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot()
            problems = [p for p in (probe.check(shot) for probe in probes) if p]
            if not problems or time.monotonic() > deadline:
                return shot, problems
            time.sleep(0.05)

    def expect(self, label, probes, timeout=WAIT_TIMEOUT):
        """Wait until every probe holds; save that screenshot; after the timeout, fail."""
        shot, problems = self.poll(probes, timeout)
        path = self.save(shot, label if not problems else label + '-FAILED')
        if problems:
            raise AssertionError('%s (%s):\n  %s' % (label, path, '\n  '.join(problems)))
        return shot

    def wait_exit(self, timeout=WAIT_TIMEOUT):
        """The program's exit code, or None if it is still running after the timeout."""
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None


def run(main):
    """Run a test script's main; turn failures into exit code 1 with a short report."""
    try:
        main()
    except AssertionError as failure:
        print('FAILED: %s' % failure, file=sys.stderr)
        _kill_started()
        sys.exit(1)
    _kill_started()
    print('passed')
