#!/usr/bin/python3
"""Gives the subset of the design's face its own name and writes it as TrueType and as WOFF2.

The IPA Font License lets a derived font carry neither the original's font name nor its file
name, so every name that tells the family (name IDs 1, 3, 4, 6, 16 and 17, in every language)
is replaced; the copyright, licence and version notices stay as the licensor wrote them.

Usage: name_font.py SUBSET TEXT FAMILY OUT_TTF OUT_WOFF2
TEXT is the file of texts that the subset was made from: each of its characters must be there.
"""
import sys

from fontTools.ttLib import TTFont

USAGE = "usage: name_font.py SUBSET TEXT FAMILY OUT_TTF OUT_WOFF2"
# Family, unique, full, PostScript, typographic family and subfamily names.
NAMING_IDS = (1, 3, 4, 6, 16, 17)


def fail(message):
    sys.exit(f"name_font: {message}")


def names_for(family, subfamily, version):
    regular = subfamily == "Regular"
    full = family if regular else f"{family} {subfamily}"
    postscript = family.replace(" ", "") + ("" if regular else "-" + subfamily.replace(" ", ""))
    return {
        1: family,
        3: f"{full}: {version}" if version else full,
        4: full,
        6: postscript,
        16: family,
        17: subfamily,
    }


def rename(font, family):
    table = font["name"]
    original = {r.toUnicode() for r in table.names if r.nameID in (1, 4, 6, 16)}
    wanted = names_for(family, table.getDebugName(2) or "Regular", table.getDebugName(5) or "")
    for record in table.names:
        if record.nameID in NAMING_IDS:
            record.string = wanted[record.nameID]
    for record in table.names:
        text = record.toUnicode()
        for name in original:
            if name in text:
                fail(f"name ID {record.nameID} still holds the original name {name!r}: {text!r}")


def check_coverage(font, text_path):
    with open(text_path, encoding="utf-8") as f:
        wanted = set(f.read()) - {"\n"}
    cmap = font.getBestCmap()
    missing = sorted(c for c in wanted if ord(c) not in cmap)
    if missing:
        fail("the face lacks " + ", ".join(f"U+{ord(c):04X} {c}" for c in missing))


def main():
    if len(sys.argv) != 6:
        fail(USAGE)
    subset, text, family, out_ttf, out_woff2 = sys.argv[1:]
    # The original's time stamp stays, so that the same sources build the same bytes.
    font = TTFont(subset, recalcTimestamp=False)
    check_coverage(font, text)
    rename(font, family)
    font.save(out_ttf)
    font.flavor = "woff2"
    font.save(out_woff2)


if __name__ == "__main__":
    main()
