"""Monitors of an X server defined through RandR 1.5, as a desktop defines them for its screens.
The server keeps a client's monitors only while the client stays connected, so one connection
holds them for the whole test; monitors are set, changed and deleted through it."""

import socket
import struct

import harness

QUERY_EXTENSION = 98
RR_QUERY_VERSION, RR_GET_SCREEN_RESOURCES_CURRENT = 0, 25
RR_GET_MONITORS, RR_SET_MONITOR, RR_DELETE_MONITOR = 42, 43, 44
MM_PER_INCH = 25.4


def _reply(conn):
    reply = harness._reply(conn)
    extra = struct.unpack('<I', reply[4:8])[0]
    return reply + (harness._recv(conn, extra * 4) if extra else b'')


class Monitors:
    def __init__(self, display_number):
        self.conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.conn.settimeout(harness.WAIT_TIMEOUT)
        self.conn.connect('/tmp/.X11-unix/X%d' % display_number)
        self.conn.sendall(struct.pack('<BxHHHHxx', ord('l'), 11, 0, 0, 0))
        status, _, _, _, extra = struct.unpack('<BBHHH', harness._recv(self.conn, 8))
        setup = harness._recv(self.conn, extra * 4)
        if status != 1:
            raise RuntimeError('X server refused the connection')
        vendor, formats = struct.unpack('<H', setup[16:18])[0], setup[21]
        at = 32 + (vendor + 3) // 4 * 4 + formats * 8
        self.root = struct.unpack('<I', setup[at:at + 4])[0]
        name = b'RANDR'
        self.conn.sendall(struct.pack('<BxHHxx', QUERY_EXTENSION, 2 + (len(name) + 3) // 4,
                                      len(name)) + name + b'\0' * (-len(name) % 4))
        reply = _reply(self.conn)
        if not reply[8]:
            raise AssertionError('the X server has no RandR')
        self.major = reply[9]
        self._request(RR_QUERY_VERSION, struct.pack('<II', 1, 6))
        _reply(self.conn)
        # The server's one output, whose own monitor goes away once a monitor of ours holds it.
        self._request(RR_GET_SCREEN_RESOURCES_CURRENT, struct.pack('<I', self.root))
        reply = _reply(self.conn)
        crtcs = struct.unpack('<H', reply[16:18])[0]
        self.output = struct.unpack('<I', reply[32 + 4 * crtcs:36 + 4 * crtcs])[0]

    def _request(self, minor, body):
        self.conn.sendall(struct.pack('<BBH', self.major, minor, 1 + len(body) // 4) + body)

    def set(self, name, rect, primary=False, output=False, dpi=96):
        """Defines or redefines the monitor of that name: (x, y, width, height) in pixels, its
        size in millimetres from its dots per inch."""
        x, y, w, h = rect
        outputs = [self.output] if output else []
        mm = (round(w * MM_PER_INCH / dpi), round(h * MM_PER_INCH / dpi))
        body = struct.pack('<IIBBHhhHHII', self.root, self._atom(name), primary, 0, len(outputs),
                           x, y, w, h, *mm)
        self._request(RR_SET_MONITOR, body + b''.join(struct.pack('<I', o) for o in outputs))
        self._sync()

    def delete(self, name):
        self._request(RR_DELETE_MONITOR, struct.pack('<II', self.root, self._atom(name)))
        self._sync()

    def count(self):
        self._request(RR_GET_MONITORS, struct.pack('<IB3x', self.root, 0))
        return struct.unpack('<I', _reply(self.conn)[12:16])[0]

    def _sync(self):
        self.count()   # a reply: every request before it went through

    def _atom(self, name):
        return harness._intern_atom(self.conn, name.encode())

    def close(self):
        self.conn.close()
