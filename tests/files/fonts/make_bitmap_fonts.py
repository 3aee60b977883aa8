#!/usr/bin/env python3
"""Writes the bitmap-font fixtures of this folder: small descriptions in the text and packed forms and
their page pictures, each 16 x 16 pixels of one colour.

two_pages.fnt          text: A on page 0 (red), B on page 1 (green)
two_pages_packed.fnt   packed: A on page 0 (blue), B on page 1 (yellow)
unquoted_page.fnt      text: the page named without quotes, as web tools write it (A red)
unquoted_page_crlf.fnt the same with CR LF line ends
index_key.fnt          text: a key ending in "x=" (index=) before each letter's x
astral.fnt             text: U+F300 at x 0, then U+1F300 at x 8 and a kerning pair of U+1F300
stray_page.fnt         text: A on page 0, B on page 2, which no page line names
no_file_page.fnt       text: a page line naming no file
missing_page.fnt       text: a page line naming a picture that is not there
xml_font.fnt           the XML form, which is not read
no_letters.fnt         text: a page and a line height, no letters
empty.fnt              no bytes at all
zero_line_height.fnt   text: a line height of 0
astral_only.fnt        text: one letter, U+1F300

Run from any folder: python3 tests/files/fonts/make_bitmap_fonts.py
"""
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402

PAGES = {
    "page_red.png": (255, 0, 0, 255),
    "page_green.png": (0, 255, 0, 255),
    "page_blue.png": (0, 0, 255, 255),
    "page_yellow.png": (255, 255, 0, 255),
}

HEADER = ('info face="{face}" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
          'padding=0,0,0,0 spacing=1,1\n'
          'common lineHeight={line_height} base=16 scaleW=16 scaleH=16 pages={pages} packed=0\n')


def char(code, x=0, page=0, width=16):
    return (f"char id={code} x={x} y=0 width={width} height=16 xoffset=0 yoffset=2 xadvance=16 "
            f"page={page} chnl=15\n")


def text_font(name, pages, body, line_height=20):
    text = HEADER.format(face=name.removesuffix(".fnt"), pages=len(pages), line_height=line_height)
    text += "".join(f'page id={page} file="{file}"\n' for page, file in enumerate(pages))
    text += body
    (HERE / name).write_bytes(text.encode("ascii"))


def block(kind, body):
    return struct.pack("<BI", kind, len(body)) + body


def packed_font(name, pages, chars):
    info = struct.pack("<hBBH", 16, 0, 0, 100) + bytes([1, 0, 0, 0, 0, 1, 1, 0]) + name.encode() + b"\0"
    common = struct.pack("<HHHHHBBBBB", 20, 16, 16, 16, len(pages), 0, 0, 0, 0, 4)
    names = b"".join(page.encode() + b"\0" for page in pages)
    records = b"".join(struct.pack("<IHHHHhhhBB", code, 0, 0, 16, 16, 0, 2, 16, page, 15)
                       for code, page in chars)
    data = b"BMF\x03" + block(1, info) + block(2, common) + block(3, names) + block(4, records)
    (HERE / name).write_bytes(data)


def main():
    for name, colour in PAGES.items():
        pngfile.write_png(HERE / name, [[colour] * 16 for _ in range(16)])

    text_font("two_pages.fnt", ["page_red.png", "page_green.png"],
              f"chars count=2\n{char(65, page=0)}{char(66, page=1)}")
    packed_font("two_pages_packed.fnt", ["page_blue.png", "page_yellow.png"], [(65, 0), (66, 1)])

    unquoted = (HEADER.format(face="unquoted", pages=1, line_height=20) + "page id=0 file=page_red.png\n"
                + f"chars count=1\n{char(65)}")
    (HERE / "unquoted_page.fnt").write_bytes(unquoted.encode("ascii"))
    (HERE / "unquoted_page_crlf.fnt").write_bytes(unquoted.replace("\n", "\r\n").encode("ascii"))

    text_font("index_key.fnt", ["page_red.png"],
              "chars count=1\nchar id=65 index=9 x=4 y=3 width=5 height=6 xoffset=1 yoffset=2 xadvance=7 "
              "page=0 chnl=15\n")
    text_font("astral.fnt", ["page_red.png"],
              f"chars count=2\n{char(0xF300, x=0, width=8)}{char(0x1F300, x=8, width=8)}"
              f"kernings count=2\nkerning first={0xF300} second=65 amount=-1\n"
              f"kerning first={0x1F300} second=65 amount=-3\n")
    text_font("stray_page.fnt", ["page_red.png"], f"chars count=2\n{char(65, page=0)}{char(66, page=2)}")

    text_font("no_file_page.fnt", [], f"page id=0\nchars count=1\n{char(65)}")
    text_font("missing_page.fnt", ["no_such_page.png"], f"chars count=1\n{char(65)}")
    (HERE / "xml_font.fnt").write_text(
        '<?xml version="1.0"?>\n<font>\n  <info face="xml" size="16"/>\n'
        '  <common lineHeight="20" base="16" scaleW="16" scaleH="16" pages="1" packed="0"/>\n'
        '  <pages><page id="0" file="page_red.png"/></pages>\n'
        '  <chars count="1"><char id="65" x="0" y="0" width="16" height="16" xoffset="0" yoffset="2" '
        'xadvance="16" page="0" chnl="15"/></chars>\n</font>\n')
    text_font("no_letters.fnt", ["page_red.png"], "chars count=0\n")
    (HERE / "empty.fnt").write_bytes(b"")
    text_font("zero_line_height.fnt", ["page_red.png"], f"chars count=1\n{char(65)}", line_height=0)
    text_font("astral_only.fnt", ["page_red.png"], f"chars count=1\n{char(0x1F300)}")


if __name__ == "__main__":
    main()
