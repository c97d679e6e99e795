"""A screen reader's registration for AT-SPI events, held on a D-Bus connection of its own.

The registry forgets a listener when its connection closes, and the program stops sending the
events that nobody listens for any more. A one-shot `gdbus call` closes at once, so whether the
program had heard of the listener before it was gone was a race that a loaded machine lost. This
keeps the connection open for as long as the test listens, speaking the bus's wire format itself
so that it needs no D-Bus module for Python."""

import os
import socket
import struct

METHOD_CALL, METHOD_RETURN, ERROR = 1, 2, 3


def _pad(data, alignment):
    return data + b'\0' * (-len(data) % alignment)


def _string(data, text):
    raw = text.encode()
    return _pad(data, 4) + struct.pack('<I', len(raw)) + raw + b'\0'


def _signature(data, text):
    return data + bytes([len(text)]) + text.encode() + b'\0'


class Listener:
    """One connection to a bus by its address, which makes method calls and waits for replies."""

    def __init__(self, address):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect(self._where(address))
        self.buffer = b''
        self.serial = 0
        uid = str(os.getuid()).encode().hex()
        self.sock.sendall(b'\0AUTH EXTERNAL ' + uid.encode() + b'\r\n')
        line = self._line()
        if not line.startswith(b'OK '):
            raise AssertionError('the bus refused the connection: %r' % line)
        self.sock.sendall(b'BEGIN\r\n')
        self.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                  'Hello')

    @staticmethod
    def _where(address):
        for part in address.split(';')[0].split(':', 1)[1].split(','):
            key, _, value = part.partition('=')
            if key == 'path':
                return value
            if key == 'abstract':
                return '\0' + value
        raise AssertionError('no unix socket in %s' % address)

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise AssertionError('the bus closed the connection')
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _line(self):
        while b'\r\n' not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise AssertionError('the bus closed the connection')
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b'\r\n')
        return line

    def call(self, destination, path, interface, member, signature='', body=b''):
        """Calls a method, waits for its reply and raises if it is an error."""
        self.serial += 1
        fields = b''
        for code, kind, value in ((1, 'o', path), (2, 's', interface), (3, 's', member),
                                  (6, 's', destination)) + (((8, 'g', signature),)
                                                            if signature else ()):
            fields = _pad(fields, 8) + bytes([code])
            fields = _signature(fields, kind)
            fields = (_signature if kind == 'g' else _string)(fields, value)
        header = struct.pack('<cBBBIII', b'l', METHOD_CALL, 0, 1, len(body), self.serial,
                             len(fields))
        self.sock.sendall(_pad(header + fields, 8) + body)
        while True:
            kind, reply_to, error = self._message()
            if kind in (METHOD_RETURN, ERROR) and reply_to == self.serial:
                if kind == ERROR:
                    raise AssertionError('%s: %s' % (member, error))
                return

    def _message(self):
        """The next message's type, the serial that it replies to, and an error's name."""
        fixed = self._read(16)
        order = '<' if fixed[:1] == b'l' else '>'
        kind = fixed[1]
        body_length, _, fields_length = struct.unpack(order + 'III', fixed[4:16])
        fields = self._read(fields_length + (-(16 + fields_length) % 8))
        self._read(body_length)
        reply_to, error, at = None, None, 0
        while at < fields_length:
            at += -at % 8
            code, size = fields[at], fields[at + 1]
            kind_of_value = fields[at + 2:at + 2 + size].decode()
            at += 3 + size
            if kind_of_value in ('s', 'o'):
                at += -(at + 16) % 4
                (length,) = struct.unpack(order + 'I', fields[at:at + 4])
                value = fields[at + 4:at + 4 + length].decode()
                at += 5 + length
            elif kind_of_value == 'g':
                length = fields[at]
                value = fields[at + 1:at + 1 + length].decode()
                at += 2 + length
            else:  # 'u'
                at += -(at + 16) % 4
                (value,) = struct.unpack(order + 'I', fields[at:at + 4])
                at += 4
            if code == 5:
                reply_to = value
            elif code == 4:
                error = value
        return kind, reply_to, error

    def register_event(self, event):
        """What a screen reader does to be told of `event`, with no properties asked for."""
        body = _pad(_string(b'', event), 4) + struct.pack('<I', 0)
        body = _string(body, '')
        self.call('org.a11y.atspi.Registry', '/org/a11y/atspi/registry',
                  'org.a11y.atspi.Registry', 'RegisterEvent', 'sass', body)

    def close(self):
        self.sock.close()
