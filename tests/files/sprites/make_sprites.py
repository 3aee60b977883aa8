#!/usr/bin/env python3
"""Writes the sprite test images and sprite-sheet property lists of this folder.

Colours: R red, G green, B blue, W white, Y yellow, . transparent.
"""
import plistlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402
COLOURS = {
    "R": (255, 0, 0, 255),
    "G": (0, 255, 0, 255),
    "B": (0, 0, 255, 255),
    "W": (255, 255, 255, 255),
    "Y": (255, 255, 0, 255),
    ".": (0, 0, 0, 0),
}


def write_png(name, rows):
    pngfile.write_png(HERE / name, rows)


def quadrants(width, height):
    """Top left red, top right green, bottom left blue, bottom right white."""
    def colour(x, y):
        top, left = y < height // 2, x < width // 2
        return COLOURS["R" if top and left else "G" if top else "B" if left else "W"]
    return [[colour(x, y) for x in range(width)] for y in range(height)]


def paste(canvas, image, left, top):
    for y, row in enumerate(image):
        for x, pixel in enumerate(row):
            canvas[top + y][left + x] = pixel


def turned_clockwise(image):
    height, width = len(image), len(image[0])
    return [[image[height - 1 - x][y] for x in range(height)] for y in range(width)]


# A 32 x 32 picture of four 16 x 16 quadrants.
write_png("quadrants.png", quadrants(32, 32))

# A 64 x 64 sheet: "upright" at (0, 0) 16 x 16; "turned" (16 x 8 upright) stored turned clockwise at
# (16, 0), covering 8 x 16; "trimmed" at (32, 0), 16 x 8 of yellow cut from a 32 x 32 original.
sheet = [[COLOURS["."]] * 64 for _ in range(64)]
paste(sheet, quadrants(16, 16), 0, 0)
paste(sheet, turned_clockwise(quadrants(16, 8)), 16, 0)
paste(sheet, [[COLOURS["Y"]] * 16 for _ in range(8)], 32, 0)
write_png("sheet.png", sheet)


def save(name, frames, metadata=None):
    sheet_dict = {"frames": frames}
    if metadata is not None:
        sheet_dict["metadata"] = metadata
    (HERE / name).write_bytes(plistlib.dumps(sheet_dict))


# The same three frames in each layout.
save("sheet.plist", {  # format 0, without metadata: the texture is sheet.png beside it
    "upright.png": {"x": 0.0, "y": 0.0, "width": 16.0, "height": 16.0, "offsetX": 0.0, "offsetY": 0.0,
                    "originalWidth": 16, "originalHeight": 16},
    "trimmed.png": {"x": 32.0, "y": 0.0, "width": 16.0, "height": 8.0, "offsetX": 4.0, "offsetY": -6.0,
                    "originalWidth": -32, "originalHeight": 32},
})
save("format1.plist", {
    "upright.png": {"frame": "{{0,0},{16,16}}", "offset": "{0,0}", "sourceSize": "{16,16}"},
    "trimmed.png": {"frame": "{{32,0},{16,8}}", "offset": "{4,-6}", "sourceSize": "{32,32}"},
}, {"format": 1, "textureFileName": "sheet.png"})
save("format2.plist", {
    "upright.png": {"frame": "{{0,0},{16,16}}", "offset": "{0,0}", "sourceSize": "{16,16}", "rotated": False},
    "turned.png": {"frame": "{{16,0},{16,8}}", "offset": "{0,0}", "sourceSize": "{16,8}", "rotated": True},
    "trimmed.png": {"frame": "{{32,0},{16,8}}", "offset": "{4,-6}", "sourceSize": "{32,32}", "rotated": False},
}, {"format": 2, "textureFileName": "sheet.png"})
save("format3.plist", {
    "upright.png": {"spriteSize": "{16,16}", "spriteOffset": "{0,0}", "spriteSourceSize": "{16,16}",
                    "textureRect": "{{0,0},{16,16}}", "textureRotated": False, "aliases": ["hero", "idle"]},
    "turned.png": {"spriteSize": "{16,8}", "spriteOffset": "{0,0}", "spriteSourceSize": "{16,8}",
                   "textureRect": "{{16,0},{99,99}}", "textureRotated": True, "aliases": []},
    "trimmed.png": {"spriteSize": "{16,8}", "spriteOffset": "{4,-6}", "spriteSourceSize": "{32,32}",
                    "textureRect": "{{32,0},{16,8}}", "textureRotated": False},
}, {"format": 3, "textureFileName": "renamed.png"})
save("format9.plist", {
    "upright.png": {"frame": "{{0,0},{16,16}}", "offset": "{0,0}", "sourceSize": "{16,16}"},
}, {"format": 9, "textureFileName": "sheet.png"})
(HERE / "broken.plist").write_text("<?xml version=\"1.0\"?><plist><dict><key>frames</key>")
# Frames no sheet can really describe, beside one good frame: each is left out and named in the log.
save("bad_geometry.plist", {
    "good.png": {"spriteSize": "{4,4}", "spriteOffset": "{-1,1}", "spriteSourceSize": "{4,4}",
                 "textureRect": "{{0,0},{4,4}}", "textureRotated": False},
    "negative.png": {"spriteSize": "{-4,4}", "spriteOffset": "{0,0}", "spriteSourceSize": "{4,4}",
                     "textureRect": "{{0,0},{4,4}}", "textureRotated": False},
    "nan.png": {"spriteSize": "{4,4}", "spriteOffset": "{0,0}", "spriteSourceSize": "{4,4}",
                "textureRect": "{{nan,0},{4,4}}", "textureRotated": False, "aliases": ["alias.png"]},
    "huge.png": {"spriteSize": "{4,1e30}", "spriteOffset": "{0,0}", "spriteSourceSize": "{4,4}",
                 "textureRect": "{{0,0},{4,4}}", "textureRotated": False},
    "hugeOffset.png": {"spriteSize": "{4,4}", "spriteOffset": "{0,-1e9}", "spriteSourceSize": "{4,4}",
                       "textureRect": "{{0,0},{4,4}}", "textureRotated": False},
}, {"format": 3, "textureFileName": "sheet.png"})
