#!/usr/bin/python3
"""Makes the bold of the design's face from its regular: every outline grown as FreeType grows it.

The face has no bold of its own. Qt used to make one as it drew, with FreeType's emboldening, but
only for the glyphs that it draws from its cache: from 64 device pixels on it draws outlines
and drops the bold. A bold face made here with the same emboldening is bold at every size.

The outlines grow by a 24th of the em, as FreeType's FT_GlyphSlot_Embolden does: each contour
moves half of that outwards along the bisectors of its corners, and then as far right and up, so
that the glyph's left and bottom edges stay. The advances stay as they were, as Qt keeps them for
its own bold, so a caption's box is as wide in either. The hinting is dropped: it was written for
the regular outlines, and the program draws the face unhinted.

Usage: embolden_font.py REGULAR_TTF BOLD_TTF
"""
import math
import sys

from fontTools.ttLib import TTFont

from name_font import names_for

USAGE = "usage: embolden_font.py REGULAR_TTF BOLD_TTF"
# FreeType turns no corner sharper than this (its -0xF000 in 16.16): cos of about 160 degrees.
SHARPEST_TURN = -0xF000 / 0x10000
WEIGHT_BOLD = 700


def signed_area(points, ends):
    """Twice the outline's area: positive when its outer contours run anticlockwise."""
    area, first = 0, 0
    for last in ends:
        contour = points[first:last + 1]
        for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1]):
            area += x0 * y1 - x1 * y0
        first = last + 1
    return area


def unit(dx, dy):
    length = math.hypot(dx, dy)
    return (dx / length, dy / length, length) if length else (0.0, 0.0, 0.0)


def embolden_contour(pts, first, last, strength, truetype):
    """FreeType's FT_Outline_EmboldenXY on one contour, in floating point: `strength` is the
    distance that each edge moves outwards; runs of coincident points move together."""
    moved = list(pts)
    i, j, k = last, first, -1
    inx = iny = l_in = 0.0
    anchor = (0.0, 0.0, 0.0)
    while j != i and i != k:
        if j != k:
            outx, outy, l_out = unit(pts[j][0] - pts[i][0], pts[j][1] - pts[i][1])
            if l_out == 0:
                j = j + 1 if j < last else first
                continue
        else:
            outx, outy, l_out = anchor
        if l_in != 0:
            if k < 0:
                k, anchor = i, (inx, iny, l_in)
            d = inx * outx + iny * outy
            if d > SHARPEST_TURN:
                d += 1
                sx, sy = iny + outy, inx + outx
                if truetype:
                    sx = -sx
                else:
                    sy = -sy
                q = outx * iny - outy * inx
                if truetype:
                    q = -q
                l = min(l_in, l_out)
                # A short edge between two corners would fold over: its shift is kept within it.
                scale = strength / d if strength * q <= l * d else l / q
                sx, sy = sx * scale, sy * scale
            else:
                sx = sy = 0.0
            while i != j:
                moved[i] = (pts[i][0] + strength + sx, pts[i][1] + strength + sy)
                i = i + 1 if i < last else first
        else:
            i = j
        inx, iny, l_in = outx, outy, l_out
        j = j + 1 if j < last else first
    return moved


def embolden_glyph(glyph, strength):
    if glyph.numberOfContours <= 0:
        return
    pts = [tuple(p) for p in glyph.coordinates]
    ends = list(glyph.endPtsOfContours)
    area = signed_area(pts, ends)
    if area == 0:
        return
    truetype = area < 0  # outer contours clockwise, as TrueType draws them
    first = 0
    for last in ends:
        pts[first:last + 1] = embolden_contour(pts, first, last, strength, truetype)[first:last + 1]
        first = last + 1
    for n, (x, y) in enumerate(pts):
        glyph.coordinates[n] = (round(x), round(y))
    glyph.program.fromBytecode(b"")


def make_bold(font):
    glyf, hmtx = font["glyf"], font["hmtx"]
    strength = font["head"].unitsPerEm / 24 / 2
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite():
            sys.exit(f"embolden_font: {name} is a composite glyph")
        embolden_glyph(glyph, strength)
        glyph.recalcBounds(glyf)
        advance, _ = hmtx[name]
        hmtx[name] = (advance, glyph.xMin if glyph.numberOfContours > 0 else 0)
    for table in ("fpgm", "prep", "cvt "):
        if table in font:
            del font[table]
    # Style bits and weight, for fontconfig and FreeType to see a bold of the family.
    font["OS/2"].usWeightClass = WEIGHT_BOLD
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b1000000) | 0b100000
    font["head"].macStyle |= 1
    names = font["name"]
    family = names.getDebugName(16) or names.getDebugName(1)
    wanted = names_for(family, "Bold", names.getDebugName(5) or "")
    wanted[2] = "Bold"
    for record in names.names:
        if record.nameID in wanted:
            record.string = wanted[record.nameID]


def main():
    if len(sys.argv) != 3:
        sys.exit(USAGE)
    regular, bold = sys.argv[1:]
    font = TTFont(regular, recalcTimestamp=False)
    make_bold(font)
    font.save(bold)


if __name__ == "__main__":
    main()
