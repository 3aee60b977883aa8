"""The pickers' tile map: the painted backdrop cut into 32 x 32 tiles, and the "data" spots."""
import base64
import struct

from . import scenery

TILE, COLUMNS, ROWS = 32, 25, 15
MAP_HEIGHT = TILE * ROWS

# Spots in the picker's own space (y up): twelve portraits, the preview, team slots, play and back.
SPOTS = ([("e%d" % (i + 1), 275 + 95 * i, 370) for i in range(6)]
         + [("e%d" % (i + 7), 275 + 95 * i, 270) for i in range(6)]
         + [("e13", 120, 150), ("a1", 370, 160), ("a2", 465, 160), ("a3", 560, 160),
            ("play", 700, 60), ("back", 100, 50)])


def _tile_data():
    gids = range(1, COLUMNS * ROWS + 1)  # the whole tileset in row order reproduces the picture
    return base64.b64encode(b"".join(struct.pack("<I", gid) for gid in gids)).decode("ascii")


def _objects():
    lines = ['  <object id="1" name="info" type="13" x="0" y="0" width="0" height="0"/>']
    for number, (name, x, y) in enumerate(SPOTS, start=2):
        lines.append('  <object id="%d" name="%s" x="%d" y="%d" width="0" height="0"/>'
                     % (number, name, x, MAP_HEIGHT - y))  # the file counts y from the top
    return "\n".join(lines)


def make(bundle):
    bundle.png("SelectScene/select_bg.png", scenery.picker_backdrop())
    bundle.text("SelectScene/selectScene.tmx", f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="{COLUMNS}" height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}">
 <tileset firstgid="1" name="select_bg" tilewidth="{TILE}" tileheight="{TILE}">
  <image source="select_bg.png" width="{COLUMNS * TILE}" height="{MAP_HEIGHT}"/>
 </tileset>
 <layer name="background" width="{COLUMNS}" height="{ROWS}">
  <data encoding="base64">
   {_tile_data()}
  </data>
 </layer>
 <objectgroup name="data" width="{COLUMNS}" height="{ROWS}">
{_objects()}
 </objectgroup>
</map>
""")
