#!/usr/bin/env python3
"""Writes the sprite sheet the armature tests build their skins from: parts.png, five 16 x 16 squares
side by side (red, green, blue, white, and red at half alpha), and parts.plist (format 2) naming them
"red.png", "green.png", "blue.png", "white.png" and "half.png". The armature files themselves are
written by the tests.
"""
import plistlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402

SIZE = 16
PARTS = [
    ("red", (255, 0, 0, 255)),
    ("green", (0, 255, 0, 255)),
    ("blue", (0, 0, 255, 255)),
    ("white", (255, 255, 255, 255)),
    ("half", (255, 0, 0, 128)),
]


def write_png(name, rows):
    pngfile.write_png(HERE / name, rows)


def main():
    row = [colour for _, colour in PARTS for _ in range(SIZE)]
    write_png("parts.png", [row] * SIZE)
    frames = {}
    for index, (name, _) in enumerate(PARTS):
        frames[name + ".png"] = {
            "frame": "{{%d,0},{%d,%d}}" % (index * SIZE, SIZE, SIZE),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (SIZE, SIZE),
            "sourceSize": "{%d,%d}" % (SIZE, SIZE),
        }
    sheet = {
        "frames": frames,
        "metadata": {
            "format": 2,
            "size": "{%d,%d}" % (SIZE * len(PARTS), SIZE),
            "textureFileName": "parts.png",
        },
    }
    (HERE / "parts.plist").write_bytes(plistlib.dumps(sheet))


if __name__ == "__main__":
    main()
