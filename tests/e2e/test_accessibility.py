"""What a screen reader finds, through AT-SPI on a private D-Bus session: gamen is a picture named
図, described as the figure, holding a slider for each stop; each key step on DE tells the new
lengths as the description of its slider, a drag by mouse tells them as it ends; the slider's text
holds the lengths drawn and its value is a number, each of whose changes is told with no complaint
from Qt; every pen is named with its row."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import dbus_listener
import figure
import harness

SLIDER = 51                     # AT-SPI's roles: a slider, a picture
IMAGE = 27
RADIO = 44
TOOLS = {'dbus-daemon': 'dbus', 'dbus-monitor': 'dbus', 'gdbus': 'libglib2.0-bin',
         'at-spi-bus-launcher': 'at-spi2-core'}
LAUNCHER_DIRS = ('/usr/libexec', '/usr/lib/at-spi2-core')
UP = -100
GRAB_X, GRAB_BELOW = 400, 8     # where a drag of DE takes it: in its band, below the segment
DRAG_MOVES, DRAG_STEP = 20, 3


def missing_tools():
    found = {name: shutil.which(name, path=os.pathsep.join((os.environ.get('PATH', ''),)
                                                          + LAUNCHER_DIRS))
             for name in TOOLS}
    return ['%s (package %s)' % (name, TOOLS[name]) for name, path in found.items() if not path]


class Bus:
    """One D-Bus connection by address, through gdbus."""

    def __init__(self, address):
        self.address = address

    def call(self, dest, path, method, *args):
        out = subprocess.run(['gdbus', 'call', '--address', self.address, '-d', dest, '-o', path,
                              '-m', method, *args], capture_output=True, text=True, timeout=10)
        if out.returncode != 0:
            raise AssertionError('%s on %s: %s' % (method, path, out.stderr.strip()))
        return out.stdout.strip()

    def string(self, dest, path, name, interface='org.a11y.atspi.Accessible'):
        out = self.call(dest, path, 'org.freedesktop.DBus.Properties.Get', interface, name)
        return re.fullmatch(r"\(<'(.*)'>,\)", out, re.S).group(1)


class Node:
    def __init__(self, bus, dest, path):
        self.bus, self.dest, self.path = bus, dest, path

    def children(self):
        out = self.bus.call(self.dest, self.path, 'org.a11y.atspi.Accessible.GetChildren')
        return [Node(self.bus, d, p)
                for d, p in re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", out)]

    def role(self):
        out = self.bus.call(self.dest, self.path, 'org.a11y.atspi.Accessible.GetRole')
        return int(re.search(r'uint32 (\d+)', out).group(1))

    def name(self):
        return self.bus.string(self.dest, self.path, 'Name')

    def description(self):
        return self.bus.string(self.dest, self.path, 'Description')

    def text(self, start=0, end=-1):
        out = self.bus.call(self.dest, self.path, 'org.a11y.atspi.Text.GetText', '--', str(start),
                            str(end))
        return re.fullmatch(r"\('(.*)',\)", out, re.S).group(1)

    def value(self, name):
        out = self.bus.call(self.dest, self.path, 'org.freedesktop.DBus.Properties.Get',
                            'org.a11y.atspi.Value', name)
        return float(re.fullmatch(r"\(<(?:double )?([-0-9.e]+)>,\)", out).group(1))

    def walk(self):
        yield self
        for child in self.children():
            yield from child.walk()


def accessibility_bus(address):
    """The accessibility bus that the session bus at `address` names."""
    return Bus(re.fullmatch(r"\('(.*)',\)", Bus(address).call(
        'org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress')).group(1))


def program_tree(a11y, ready):
    """Every object of the registry's applications on `a11y`, once `ready` holds of them or the
    start's time is up: the program joins the registry a moment after its window shows."""
    root = Node(a11y, 'org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
    deadline = time.monotonic() + harness.START_TIMEOUT
    while True:
        nodes = [n for app in root.children() for n in app.walk()]
        if ready(nodes) or time.monotonic() > deadline:
            return nodes
        time.sleep(0.2)


def lengths(d, e):
    """The value text of the lengths drawn for D and E, as their captions read."""
    v = figure.values(e)
    text = lambda x: ('%d' % x) if x == int(x) else ('%.1f' % x)
    return '、'.join('%s＝%s' % (side, text(v[name])) for side, name in
                    (('ＡＤ', 'AD'), ('ＡＥ', 'AE'), ('ＤＢ', 'DB'), ('ＥＣ', 'EC')))


def main():
    args = harness.parse_args(__doc__)
    missing = missing_tools()
    if missing:
        raise AssertionError('missing tools: %s' % ', '.join(missing))
    artifacts = harness.artifact_dir(args, 'atspi')
    runtime = tempfile.mkdtemp(prefix='velmora-atspi-')
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        daemon, address = harness.start_bus(runtime, env)
        session_env = {'DBUS_SESSION_BUS_ADDRESS': address, 'XDG_RUNTIME_DIR': runtime,
                       'QT_ACCESSIBILITY': '1', 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1'}
        with harness.Session(args.program, artifacts, args.screen, args.scale,
                             env=session_env) as session:
            a11y = accessibility_bus(address)
            nodes = program_tree(a11y, lambda nodes: any(n.role() == SLIDER for n in nodes))
            sliders = [n for n in nodes if n.role() == SLIDER]

            # What a screen reader hears of each key step: the new value, as the description's
            # change.
            with open(os.path.join(artifacts, 'events.log'), 'w+b') as events:
                monitor = harness._start(['dbus-monitor', '--address', a11y.address,
                                          "type='signal',interface='org.a11y.atspi.Event.Object'"],
                                         stdout=events, stderr=subprocess.DEVNULL)

                def told(until):
                    """The lengths told so far, once `until` holds of them or time is up."""
                    deadline = time.monotonic() + harness.START_TIMEOUT
                    while True:
                        events.seek(0)
                        text = events.read().decode(errors='replace')
                        found = re.findall(
                            r'member=PropertyChange\s+string "accessible-description"'
                            r'\s+int32 0\s+int32 0\s+variant\s+string "([^"]*)"', text)
                        if until(text, found) or time.monotonic() > deadline:
                            return found
                        time.sleep(0.1)

                # A screen reader asks for the events it wants, and stays to hear them; Qt sends
                # those that someone asked for, once it has heard of the asking: the focus moving
                # is the first it tells.
                listener = dbus_listener.Listener(a11y.address)
                listener.register_event('object:')
                session.x('xdotool', 'windowfocus', '--sync', str(session.window))
                keys = ['Tab'] * 3 + ['space', 'Tab', 'Tab', 'space', 'Tab', 'space']
                session.x('xdotool', 'key', '--delay', '20', *keys)
                told(lambda text, found: 'member=StateChanged' in text)
                # Past the board's two pictures and 表示 to gamen.
                session.x('xdotool', 'key', '--delay', '20', 'Tab', 'Tab', 'Tab', 'Tab')
                session.x('xdotool', 'key', '--delay', '20', '--repeat', '10', 'shift+Up')
                d, e = figure.de_after(UP)
                session.expect('de-moved-by-keys', figure.de_probes(d, e)
                               + figure.value_probes(d, e, ('AD', 'AE', 'DB', 'EC')))
                inserted = told(lambda text, found: found and found[-1] == lengths(d, e))

                # A drag by mouse tells its lengths as it ends, and while it goes on at most once a
                # second: a screen reader that heard every move would speak without pause.
                before = len(told(lambda text, found: True))
                dy = DRAG_STEP * DRAG_MOVES
                start = time.monotonic()
                session.press(*figure.client((GRAB_X, d[1] + GRAB_BELOW)))
                for k in range(1, DRAG_MOVES + 1):
                    session.move(*figure.client((GRAB_X, d[1] + GRAB_BELOW + DRAG_STEP * k)))
                d2, e2 = figure.de_after(UP + dy)
                session.expect('de-held-after-moves', figure.de_probes(d2, e2, figure.MAGENTA))
                during = told(lambda text, found: True)[before:]
                held = time.monotonic() - start
                session.release()
                after = told(lambda text, found: found and found[-1] == lengths(d2, e2))[before:]
                harness._stop(monitor)
                assert len(during) <= 1 + held, '%d lengths told during a drag of %d moves in %.1f s' % (
                    len(during), DRAG_MOVES, held)
                assert after and after[-1] == lengths(d2, e2), 'told as the drag ends: %s' % after[-3:]
                listener.close()
            assert inserted and inserted[-1] == lengths(d, e), 'told: %s' % inserted[-3:]
            assert len(inserted) >= 10, 'each of ten steps told: %s' % inserted
            d, e = d2, e2
            # Qt tells each change of the number too, with no complaint.
            with open(os.path.join(artifacts, 'program.log'), errors='replace') as log:
                complaints = [line for line in log if 'qt.accessibility' in line]
            assert not complaints, 'Qt complained: %s' % complaints[:3]
            assert [n.name() for n in sliders] == ['線分ＤＥ', '三角形ＤＢＦのコピー'], \
                [n.name() for n in sliders]
            gamen = sliders[0]
            assert gamen.description() == lengths(d, e), '%s, not %s' % (gamen.description(),
                                                                          lengths(d, e))
            assert gamen.text() == lengths(d, e), '%s, not %s' % (gamen.text(), lengths(d, e))
            value = [gamen.value(name) for name in ('CurrentValue', 'MinimumValue',
                                                    'MaximumValue', 'MinimumIncrement')]
            foot = harness.SURFACE_SIZE[1]       # how high over gamen's foot, from B to A
            assert value == [foot - d[1], foot - figure.B[1], foot - figure.A[1], 1], value
            # A screen reader reads a word or a line of it by its range, in characters.
            full = gamen.text()
            for start, end in ((0, 1), (0, 3), (2, 7), (5, len(full)), (len(full) - 1, len(full)),
                               (4, 4)):
                part = gamen.text(start, end)
                assert part == full[start:end], 'characters %d to %d: %r, not %r' % (
                    start, end, part, full[start:end])
            pictures = [n for n in nodes if n.role() == IMAGE]
            assert [n.name() for n in pictures] == ['図'], [n.name() for n in pictures]
            assert [c.path for c in pictures[0].children()] == [n.path for n in sliders]
            description = pictures[0].description()
            assert description.startswith('三角形ＡＢＣ、ＡＢ＝９、ＡＣ＝６。'), description
            for part in ('線分ＤＥ', '長さ１', '長さ２'):
                assert part in description, '%s not in %s' % (part, description)
            pens = sorted(n.name() for n in nodes if n.role() == RADIO)
            assert len(set(pens)) == 8 and all(p[:2] in ('太字', '細字') for p in pens), pens
            nameless = [n.path for n in nodes[1:] if not n.name()]
            assert not nameless, 'nameless objects: %s' % nameless
        harness._stop(daemon)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    print('AT-SPI: %s, %s' % ('線分ＤＥ', lengths(d, e)))


if __name__ == '__main__':
    harness.run(main)
