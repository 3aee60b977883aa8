#!/usr/bin/python3
"""Writes the outline seed of the truetype fuzz target (needs Debian's python3-fonttools): every code
the target draws has a glyph (one twice the height of the line, "g" of two contours), and A V are
kerned, so the glyph, outline, distance-field and kerning paths all start from a font that reads. The
other seeds link the text tests' fonts.

Run from any folder: python3 tests/files/fuzz/truetype/make_seeds.py
"""
import importlib.util
from pathlib import Path

from fontTools.ttLib import newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

here = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("make_fonts", here.parents[1] / "fonts" / "make_fonts.py")
fonts = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fonts)

box = [(100, 0), (100, 700), (500, 700), (500, 0)]
glyphs = {
    ".notdef": ([], 600),
    "space": ([], 300),
    "A": ([(50, 0), (300, 700), (550, 0)], 600),
    "V": ([(50, 700), (300, 0), (550, 700)], 600),
    "g": (None, 600),
    "period": ([(100, 0), (100, 100), (200, 100), (200, 0)], 300),
    "eacute": (box, 600),
    "block": ([(0, -500), (0, 1500), (600, 1500), (600, -500)], 600),
}
cmap = {0x20: "space", 0x41: "A", 0x56: "V", 0x67: "g", 0x2E: "period", 0xE9: "eacute", 0x2588: "block"}

metrics = {name: (advance, 0) for name, (_, advance) in glyphs.items()}
fb = fonts.builder("Kite Seed Outline", list(glyphs), cmap, metrics)
shapes = {name: fonts.outline(points) for name, (points, _) in glyphs.items() if points is not None}
# "g": a body dropping below the base line with a hole in it.
pen = fonts.TTGlyphPen(None)
for contour in ([(100, -200), (100, 500), (500, 500), (500, -200)],
                [(200, 0), (400, 0), (400, 300), (200, 300)]):
    pen.moveTo(contour[0])
    for point in contour[1:]:
        pen.lineTo(point)
    pen.closePath()
shapes["g"] = pen.glyph()
fb.setupGlyf(shapes)
fb.setupMaxp()

kern = newTable("kern")
kern.version = 0
pairs = KernTable_format_0()
pairs.version, pairs.coverage, pairs.format = 0, 1, 0
pairs.kernTable = {("A", "V"): -120, ("V", "A"): -120}
kern.kernTables = [pairs]
fb.font["kern"] = kern
# The same bytes on every run: no creation or saving time in the header.
fb.updateHead(created=0, modified=0)
fb.font.recalcTimestamp = False
fb.save(here / "outline_kerned.ttf")
