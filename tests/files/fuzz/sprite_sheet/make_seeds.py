#!/usr/bin/env python3
"""Writes the seeds of the sprite_sheet fuzz target that the sprite fixtures linked beside them do not
cover: values of other kinds than the sheet formats name, where a reader must convert or skip them.
The linked sheets give one valid sheet of each format, an unknown format, bad geometry and a cut file."""
import plistlib
from pathlib import Path

here = Path(__file__).resolve().parent


def save(name, sheet):
    (here / name).write_bytes(plistlib.dumps(sheet))


# Format 0 with numbers written as texts, booleans and a missing key; the format itself as text.
save("kinds_format0.plist", {
    "frames": {
        "hero": {"x": "2", "y": 1, "width": 8.5, "height": True, "offsetX": "-1.5", "originalWidth": "-9",
                 "originalHeight": 4.75},
        "text.png": "not a frame",
    },
    "metadata": {"format": "0", "textureFileName": 7},
})

# Format 3 whose aliases are of every kind, one alias naming another frame, and a frame under a name
# that is also an alias.
save("aliases_format3.plist", {
    "frames": {
        "a.png": {"spriteSize": "{4,4}", "spriteOffset": "{0,0}", "spriteSourceSize": "{4,4}",
                  "textureRect": "{{0,0},{4,4}}", "textureRotated": "yes",
                  "aliases": ["hero", 3, ["nested"], {"k": "v"}, "b.png", ""]},
        "b.png": {"spriteSize": "{ 2 , 3 }", "spriteOffset": "{-1}", "spriteSourceSize": "{}",
                  "textureRect": "{{1,2},{3}}", "textureRotated": 1, "aliases": "hero"},
        "hero": {"spriteSize": "{1e3,0}", "spriteOffset": "{0.5,-0.5}", "spriteSourceSize": "{1,1}",
                 "textureRect": "{{0,0},{0,0}}", "textureRotated": False},
    },
    "metadata": {"format": 3.0},
})

# Sections of the wrong kind: frames as a list, metadata as text.
save("wrong_sections.plist", {"frames": [{"x": 1.0}], "metadata": "format 2"})
