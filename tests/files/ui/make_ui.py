#!/usr/bin/env python3
"""Writes the widget test images and the sprite sheet of this folder.

The nine-slice picture is a 30 x 30 grid of 10 x 10 cells, each its own colour, so a drawing shows
which cell landed where.
"""
import plistlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 255, 0, 255)
CYAN = (0, 255, 255, 255)
MAGENTA = (255, 0, 255, 255)
ORANGE = (255, 128, 0, 255)
GREY = (128, 128, 128, 255)
CLEAR = (0, 0, 0, 0)

# Rows top to bottom: the corners red, green, blue, white; the edges yellow (top), magenta (left),
# cyan (right), orange (bottom); the centre grey.
NINE = [[RED, YELLOW, GREEN], [MAGENTA, GREY, CYAN], [BLUE, ORANGE, WHITE]]


def write_png(name, rows):
    pngfile.write_png(HERE / name, rows)


def nine(cell):
    return [[NINE[y // cell][x // cell] for x in range(cell * 3)] for y in range(cell * 3)]


def filled(width, height, colour):
    return [[colour] * width for _ in range(height)]


def stripes(width, height, colours):
    """Vertical stripes of equal width, left to right."""
    band = width // len(colours)
    return [[colours[x // band] for x in range(width)] for _ in range(height)]


def paste(canvas, image, left, top):
    for y, row in enumerate(image):
        for x, pixel in enumerate(row):
            canvas[top + y][left + x] = pixel


def turned_clockwise(image):
    height, width = len(image), len(image[0])
    return [[image[height - 1 - x][y] for x in range(height)] for y in range(width)]


write_png("nine.png", nine(10))
# Four 50-point stripes: red, green, blue, white.
write_png("bar.png", stripes(200, 20, [RED, GREEN, BLUE, WHITE]))
write_png("normal.png", filled(100, 40, RED))
write_png("pressed.png", filled(100, 40, GREEN))
write_png("disabled.png", filled(100, 40, BLUE))
write_png("square.png", filled(64, 64, YELLOW))
# Check box crosses and the slider's progress bar and ball.
write_png("cross.png", filled(20, 20, WHITE))
write_png("cross_disabled.png", filled(20, 20, GREY))
write_png("progress.png", filled(100, 10, CYAN))
write_png("ball.png", filled(10, 10, MAGENTA))
write_png("ball_pressed.png", filled(10, 10, ORANGE))

# A 64 x 32 sheet: "nine" upright at (0, 0) and "nine_turned", the same picture stored turned
# clockwise, at (32, 0).
sheet = filled(64, 32, CLEAR)
paste(sheet, nine(10), 0, 0)
paste(sheet, turned_clockwise(nine(10)), 32, 0)
write_png("nine_sheet.png", sheet)
(HERE / "nine_sheet.plist").write_bytes(plistlib.dumps({
    "frames": {
        "nine": {"frame": "{{0,0},{30,30}}", "offset": "{0,0}", "sourceSize": "{30,30}", "rotated": False},
        "nine_turned": {"frame": "{{32,0},{30,30}}", "offset": "{0,0}", "sourceSize": "{30,30}", "rotated": True},
    },
    "metadata": {"format": 2, "textureFileName": "nine_sheet.png"},
}))

# Ten 16 x 24 cells for the digits 0 to 9, each its own colour, as a character map and as the page
# of a bitmap font.
DIGITS = [RED, GREEN, BLUE, WHITE, YELLOW, CYAN, MAGENTA, ORANGE, GREY, (64, 64, 64, 255)]
write_png("digits.png", stripes(160, 24, DIGITS))
lines = [
    'info face="digits" size=24 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
    'padding=0,0,0,0 spacing=0,0',
    "common lineHeight=24 base=24 scaleW=160 scaleH=24 pages=1 packed=0",
    'page id=0 file="digits.png"',
    "chars count=10",
]
for digit in range(10):
    lines.append(f"char id={48 + digit} x={16 * digit} y=0 width=16 height=24 xoffset=0 yoffset=0 "
                 "xadvance=16 page=0 chnl=15")
(HERE / "digits.fnt").write_text("\n".join(lines) + "\n")
