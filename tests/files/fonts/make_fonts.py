#!/usr/bin/python3
"""Writes the small font fixtures of the text tests (needs Debian's python3-fonttools):

zero_width_glyph.ttf  family "Kite Zero Width": A is a filled box, B a contour of zero width
                      (FreeType renders it 0 pixels wide, some rows high, with no pixel buffer).
colour_bitmap.ttf     family "Kite Colour Bitmap": no outlines, one colour PNG strike at 16 pixels
                      for A, so FreeType cannot set it to any other size.

Run from any folder: python3 tests/files/fonts/make_fonts.py
"""
import io
import os
import struct
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable

HERE = os.path.dirname(os.path.abspath(__file__))


def outline(points):
    pen = TTGlyphPen(None)
    if points:
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def builder(family, glyph_order, cmap, metrics):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(glyph_order)
    fb.setupCharacterMap(cmap)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb


def zero_width_glyph():
    order = [".notdef", "space", "A", "B"]
    fb = builder("Kite Zero Width", order, {0x20: "space", 0x41: "A", 0x42: "B"},
                 {".notdef": (600, 0), "space": (300, 0), "A": (600, 100), "B": (600, 100)})
    fb.setupGlyf({
        ".notdef": outline([]),
        "space": outline([]),
        "A": outline([(100, 0), (100, 700), (500, 700), (500, 0)]),
        "B": outline([(100, 0), (100, 700), (100, 0)]),
    })
    fb.setupMaxp()
    fb.save(os.path.join(HERE, "zero_width_glyph.ttf"))


def png(width, height, rgba):
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


LINE_METRICS = """<sbitLineMetrics direction="{direction}">
  <ascender value="13"/><descender value="-3"/><widthMax value="16"/>
  <caretSlopeNumerator value="0"/><caretSlopeDenominator value="0"/><caretOffset value="0"/>
  <minOriginSB value="0"/><minAdvanceSB value="0"/><maxBeforeBL value="0"/><minAfterBL value="0"/>
  <pad1 value="0"/><pad2 value="0"/>
</sbitLineMetrics>"""


def colour_bitmap():
    order = [".notdef", "A"]
    fb = builder("Kite Colour Bitmap", order, {0x41: "A"}, {".notdef": (1000, 0), "A": (1000, 0)})
    # Bitmap only: no glyf or loca, and the short maxp of fonts without TrueType outlines.
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00005000
    maxp.numGlyphs = len(order)
    fb.font["maxp"] = maxp
    image = png(16, 16, (255, 0, 0, 255)).hex()
    ttx = f"""<?xml version="1.0" encoding="UTF-8"?>
<ttFont>
<CBLC><header version="3.0"/><strike index="0"><bitmapSizeTable>
{LINE_METRICS.format(direction="hori")}
{LINE_METRICS.format(direction="vert")}
<colorRef value="0"/><startGlyphIndex value="1"/><endGlyphIndex value="1"/>
<ppemX value="16"/><ppemY value="16"/><bitDepth value="32"/><flags value="1"/>
</bitmapSizeTable>
<eblc_index_sub_table_1 imageFormat="17" firstGlyphIndex="1" lastGlyphIndex="1"><glyphLoc name="A"/></eblc_index_sub_table_1>
</strike></CBLC>
<CBDT><header version="3.0"/><strikedata index="0"><cbdt_bitmap_format_17 name="A">
<SmallGlyphMetrics><height value="16"/><width value="16"/><BearingX value="0"/><BearingY value="13"/><Advance value="16"/></SmallGlyphMetrics>
<rawimagedata>{image}</rawimagedata>
</cbdt_bitmap_format_17></strikedata></CBDT>
</ttFont>
"""
    fb.font.importXML(io.StringIO(ttx))
    fb.save(os.path.join(HERE, "colour_bitmap.ttf"))


if __name__ == "__main__":
    zero_width_glyph()
    colour_bitmap()
