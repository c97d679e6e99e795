"""Screenshots: reading `xwd` dumps, probing their pixels, writing them as PNG files."""

import math
import struct
import zlib
from collections import Counter

XWD_VERSION = 7
ZPIXMAP = 2
LSB_FIRST = 0


def _header(data):
    """The 25 header fields of an XWD dump, in whichever byte order it was written."""
    for order in ('>', '<'):
        fields = struct.unpack(order + '25I', data[:100])
        if fields[1] == XWD_VERSION:
            return order, fields
    raise ValueError('not an XWD version 7 dump')


def _channel_byte(mask, stride, byte_order):
    """Which byte of a pixel holds the 8-bit channel that the mask selects."""
    shift = (mask & -mask).bit_length() - 1
    if mask >> shift != 0xFF or shift % 8:
        raise ValueError('colour mask %#x is not one whole byte' % mask)
    index = shift // 8
    return index if byte_order == LSB_FIRST else stride - 1 - index


def parse_xwd(data):
    """Turn an `xwd` dump of a true-colour screen into (width, height, RGB bytes)."""
    order, h = _header(data)
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _,
     _, bits_per_pixel, bytes_per_line, _, red_mask, green_mask, blue_mask,
     _, _, ncolors) = h[:20]
    if pixmap_format != ZPIXMAP or bits_per_pixel not in (24, 32):
        raise ValueError('only ZPixmap dumps of 24 or 32 bits per pixel')
    stride = bits_per_pixel // 8
    offset = header_size + ncolors * 12
    row = width * stride
    if bytes_per_line == row:
        packed = data[offset:offset + row * height]
    else:
        packed = b''.join(
            data[offset + y * bytes_per_line:offset + y * bytes_per_line + row]
            for y in range(height))
    if len(packed) != row * height:
        raise ValueError('XWD dump is truncated')
    rgb = bytearray(width * height * 3)
    for channel, mask in enumerate((red_mask, green_mask, blue_mask)):
        rgb[channel::3] = packed[_channel_byte(mask, stride, byte_order)::stride]
    return width, height, bytes(rgb)


def png_bytes(width, height, rgb):
    """An 8-bit RGB PNG file of the given pixels."""
    row = width * 3
    raw = b''.join(b'\x00' + rgb[y * row:(y + 1) * row] for y in range(height))

    def chunk(tag, body):
        crc = zlib.crc32(tag + body) & 0xFFFFFFFF
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', crc)

    ihdr = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(raw, 3)) + chunk(b'IEND', b''))


def parse_png(data):
    """Turn an 8-bit, non-interlaced RGB or RGBA PNG file into (width, height, RGB bytes)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    at, idat = 8, []
    while at < len(data):
        length, tag = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat.append(body)
        elif tag == b'IEND':
            break
        at += 12 + length
    channels = {2: 3, 6: 4}.get(kind)
    if depth != 8 or not channels or interlace:
        raise ValueError('PNG of depth %d, colour type %d is not read here' % (depth, kind))
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind_of_filter == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind_of_filter == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 0xFF
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        out += row
        previous = row
    if channels == 4:
        rgb = bytearray(width * height * 3)
        for k in range(3):
            rgb[k::3] = out[k::4]
        out = rgb
    return width, height, bytes(out)


def near(pixel, colour, tol):
    """True when every channel of the pixel is within tol of the colour."""
    return all(abs(a - b) <= tol for a, b in zip(pixel, colour))


class Shot:
    """One screenshot, addressed in logical coordinates of a frame (origin and scale)."""

    def __init__(self, width, height, rgb, origin=(0, 0), scale=1):
        self.width, self.height, self.rgb = width, height, rgb
        self.origin, self.scale = origin, scale

    def device(self, x, y):
        """The screen pixel that holds the logical point (x, y) of the frame."""
        return (self.origin[0] + math.floor(x * self.scale + 1e-6),
                self.origin[1] + math.floor(y * self.scale + 1e-6))

    def pixel_at(self, px, py):
        """The colour of screen pixel (px, py), or None outside the screen."""
        if not (0 <= px < self.width and 0 <= py < self.height):
            return None
        i = (py * self.width + px) * 3
        return tuple(self.rgb[i:i + 3])

    def pixel(self, x, y):
        """The colour of the logical pixel whose top-left corner is (x, y)."""
        return self.pixel_at(*self.device(x + 0.5 / self.scale, y + 0.5 / self.scale))

    def device_rect(self, rect):
        """Screen pixel bounds [x0, x1) x [y0, y1) that cover a logical rect."""
        x0, y0, x1, y1 = rect
        ox, oy = self.origin
        s = self.scale
        return (max(0, ox + math.floor(x0 * s)), max(0, oy + math.floor(y0 * s)),
                min(self.width, ox + math.ceil(x1 * s)),
                min(self.height, oy + math.ceil(y1 * s)))

    def pixels(self, rect):
        """Yield (logical x, logical y, colour) for every screen pixel in a logical rect."""
        x0, y0, x1, y1 = self.device_rect(rect)
        ox, oy = self.origin
        for py in range(y0, y1):
            start = (py * self.width + x0) * 3
            row = self.rgb[start:start + (x1 - x0) * 3]
            for i, colour in enumerate(zip(row[0::3], row[1::3], row[2::3])):
                yield ((x0 + i - ox) / self.scale, (py - oy) / self.scale, colour)

    def colours(self, rect):
        """How often each colour occurs in a logical rect."""
        x0, y0, x1, y1 = self.device_rect(rect)
        counts = Counter()
        for py in range(y0, y1):
            start = (py * self.width + x0) * 3
            row = self.rgb[start:start + (x1 - x0) * 3]
            counts.update(zip(row[0::3], row[1::3], row[2::3]))
        return counts

    def count(self, rect, colour, tol):
        """How many screen pixels of a logical rect are within tol of the colour."""
        return sum(n for c, n in self.colours(rect).items() if near(c, colour, tol))

    def extent(self, rect, colour, tol):
        """Logical bounding box (x0, y0, x1, y1) of the matching pixels, or None."""
        xs, ys = [], []
        for x, y, c in self.pixels(rect):
            if near(c, colour, tol):
                xs.append(x)
                ys.append(y)
        if not xs:
            return None
        step = 1 / self.scale
        return (min(xs), min(ys), max(xs) + step, max(ys) + step)

    def crop(self, rect):
        """A new shot holding only a logical rect, with its origin at the rect's corner."""
        x0, y0, x1, y1 = self.device_rect(rect)
        rows = [self.rgb[(py * self.width + x0) * 3:(py * self.width + x1) * 3]
                for py in range(y0, y1)]
        return Shot(x1 - x0, y1 - y0, b''.join(rows), (0, 0), self.scale)

    def png(self):
        """This shot as a PNG file."""
        return png_bytes(self.width, self.height, self.rgb)


class Probe:
    """One expectation about a screenshot; check() returns None or what is wrong."""

    def __init__(self, description, test):
        self.description, self.test = description, test

    def check(self, shot):
        wrong = self.test(shot)
        return None if not wrong else '%s: %s' % (self.description, wrong)


def _around(x, y, radius):
    return (x - radius, y - radius, x + radius + 1, y + radius + 1)


def colour_at(description, x, y, colour, tol, radius=1):
    """Some pixel within radius of the logical point (x, y) has the colour."""
    def test(shot):
        if shot.count(_around(x, y, radius), colour, tol):
            return None
        return 'expected %s near (%.1f, %.1f), saw %s' % (colour, x, y, shot.pixel(x, y))
    return Probe(description, test)


def colour_not_at(description, x, y, colour, tol, radius=1):
    """No pixel within radius of the logical point (x, y) has the colour."""
    def test(shot):
        n = shot.count(_around(x, y, radius), colour, tol)
        return None if not n else '%d pixels of %s near (%.1f, %.1f)' % (n, colour, x, y)
    return Probe(description, test)


def pixels_in(description, rect, colour, tol, at_least=1):
    """At least so many screen pixels of a logical rect have the colour."""
    def test(shot):
        n = shot.count(rect, colour, tol)
        if n >= at_least * shot.scale ** 2:
            return None
        return 'only %d pixels of %s in %s' % (n, colour, rect)
    return Probe(description, test)


def no_pixels_in(description, rect, colour, tol):
    """No screen pixel of a logical rect has the colour."""
    def test(shot):
        found = [(x, y, c) for x, y, c in shot.pixels(rect) if near(c, colour, tol)]
        if not found:
            return None
        return '%d pixels of %s in %s, first %s' % (len(found), colour, rect, found[:3])
    return Probe(description, test)


def only_colours(description, rect, allowed):
    """Every pixel of a logical rect passes allowed(colour)."""
    def test(shot):
        bad = [c for c in shot.colours(rect) if not allowed(c)]
        if not bad:
            return None
        where = [(x, y, c) for x, y, c in shot.pixels(rect) if c in set(bad[:3])][:3]
        return '%d foreign colours, e.g. %s' % (len(bad), where)
    return Probe(description, test)
