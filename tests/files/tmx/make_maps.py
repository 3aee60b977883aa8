#!/usr/bin/env python3
"""Writes the tile-map test files of this folder: a tileset image and TMX maps.

tiles.png is 64 x 32: tile 1 (left) shows four quadrants (top left red, top right green, bottom left
blue, bottom right white), tile 2 (right) is yellow.
"""
import base64
import gzip
import struct
import zlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402
H, V, D = 0x80000000, 0x40000000, 0x20000000


def write_png(name, rows):
    pngfile.write_png(HERE / name, rows)


def tiles_png():
    red, green, blue, white, yellow = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255), (255, 255, 0, 255)
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            top, left = y < 16, x < 16
            row.append(red if top and left else green if top else blue if left else white)
        row += [yellow] * 32
        rows.append(row)
    write_png("tiles.png", rows)


def gids(values):
    return struct.pack("<%dI" % len(values), *values)


def base64_data(values, compression=None, raw=None):
    data = raw if raw is not None else gids(values)
    if compression == "zlib":
        data = zlib.compress(data)
    elif compression == "gzip":
        data = gzip.compress(data, mtime=0)
    attribute = ' compression="%s"' % compression if compression else ""
    return '<data encoding="base64"%s>\n   %s\n  </data>' % (attribute, base64.b64encode(data).decode())


def xml_data(values):
    return "<data>\n" + "".join('   <tile gid="%d"/>\n' % v for v in values) + "  </data>"


def tileset(firstgid=1, name="tiles", extra=""):
    return ('<tileset firstgid="%d" name="%s" tilewidth="32" tileheight="32">\n'
            '  <image source="tiles.png" width="64" height="32"/>%s\n </tileset>' % (firstgid, name, extra))


def write_map(name, body, width, height, tilewidth=32, tileheight=32, orientation="orthogonal", extra=""):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="%s" width="%d" height="%d" tilewidth="%d" tileheight="%d"%s>\n%s\n</map>\n'
            % (orientation, width, height, tilewidth, tileheight, extra, body))
    (HERE / name).write_text(text)


def layer(name, width, height, data, attributes="", properties=""):
    return ' <layer name="%s" width="%d" height="%d"%s>%s\n  %s\n </layer>' % (name, width, height, attributes, properties, data)


def properties(*pairs):
    return "\n  <properties>\n" + "".join('   <property name="%s" value="%s"/>\n' % p for p in pairs) + "  </properties>"


tiles_png()

# 10 x 8 cells: a checker of tiles 1 and 2, with flip bits on cell (3, 0).
checker = [1 + (x + y) % 2 for y in range(8) for x in range(10)]
checker[3] |= H | V
write_map("layers.tmx", "\n".join([
    properties(("first", "1"), ("first", "2"), ("title", "layers")).strip("\n"),
    tileset(extra='\n  <tile id="1">' + properties(("kind", "solid")) + "\n  </tile>"),
    layer("zlib", 10, 8, base64_data(checker, "zlib"), properties=properties(("kt_vertexz", "5"), ("dup", "first"), ("dup", "second"))),
    layer("hidden", 10, 8, base64_data(checker, "gzip"), ' visible="0"'),
    layer("gzip", 10, 8, base64_data(checker, "gzip"), ' opacity="0.5"', properties(("kt_vertexz", "automatic"), ("kt_alpha_func", "0.5"))),
    layer("elements", 10, 8, xml_data([2] * 80), ' visible="1"'),
    ' <objectgroup name="data">\n'
    '  <object name="box" type="crate" x="32" y="64" width="16" height="16">' + properties(("p", "1"), ("p", "2")) + '\n  </object>\n'
    '  <object name="spot" x="100" y="50"/>\n'
    ' </objectgroup>',
    ' <objectgroup name="shapes" x="0.5" y="0">\n'
    '  <object name="triangle" x="0" y="0"><polygon points="0,0 32,0 32,32"/></object>\n'
    '  <object name="path" x="0" y="0"><polyline points="1,2  5"/></object>\n'
    ' </objectgroup>',
]), 10, 8)

write_map("iso.tmx", "\n".join([
    tileset(),
    layer("floor", 4, 4, base64_data([1] * 16), properties=properties(("kt_vertexz", "automatic"))),
]), 4, 4, 64, 32, "isometric")

write_map("unknown_orientation.tmx", tileset(), 1, 1, orientation="diagonal")

(HERE / "external.tsx").write_text(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<tileset name="external" tilewidth="32" tileheight="32">\n <image source="tiles.png" width="64" height="32"/>\n</tileset>\n')
write_map("external.tmx", "\n".join([
    ' <tileset firstgid="5" source="external.tsx"/>',
    tileset(9, "inline"),
    layer("ground", 2, 1, base64_data([5, 6])),
]), 2, 1)

(HERE / "selfref.tsx").write_text(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<tileset firstgid="1" name="loop" tilewidth="32" tileheight="32">\n'
    ' <tileset firstgid="1" source="selfref.tsx"/>\n'
    ' <image source="tiles.png" width="64" height="32"/>\n</tileset>\n')
write_map("selfref.tmx", "\n".join([
    ' <tileset firstgid="1" source="selfref.tsx"/>',
    layer("ground", 2, 1, base64_data([1, 2])),
]), 2, 1)

# Layers whose data is short, in another encoding, too long, undecodable, or too big to allocate.
write_map("broken.tmx", "\n".join([
    tileset(),
    layer("short", 2, 2, base64_data([2])),
    layer("csv", 2, 2, '<data encoding="csv">1,2,1,2</data>'),
    layer("overflow", 2, 2, xml_data([1, 2, 1, 2, 2, 2])),
    layer("badzlib", 2, 2, base64_data(None, "zlib", raw=b"not a zlib stream")),
    layer("bomb", 2, 2, base64_data(None, "zlib", raw=bytes(1 << 20))),
    layer("huge", 100000, 100000, '<data encoding="base64"></data>'),
    layer("negative", -3, 2, xml_data([1])),
    ' <layer name="nodata" width="2" height="2">\n  <tile gid="1"/>\n </layer>',
    layer("afterwards", 2, 2, base64_data([1, 1, 1, 1])),
]), 2, 2)

write_map("two_tilesets.tmx", "\n".join([
    tileset(1, "low"),
    tileset(33, "high"),
    layer("mixed", 3, 1, base64_data([1, 40, 34])),
    layer("empty", 3, 1, base64_data([0, 0, 0])),
]), 3, 1)

# 2 x 2 cells: tile 1, tile 2; tile 1 mirrored, tile 1 turned (diagonal and horizontal flags).
write_map("pixels.tmx", "\n".join([
    tileset(),
    layer("pixels", 2, 2, base64_data([1, 2, 1 | H, 1 | D | H], "zlib")),
]), 2, 2)

# Shaped like the hero picker's map: 25 x 15 tiles over 800 x 480, point objects in group "data".
spots = [("info", 0, 0, ' type="13"')]
spots += [("e%d" % (i + 1), 275 + 95 * (i % 6), 370 if i < 6 else 270, "") for i in range(12)]
spots += [("e13", 120, 150, ""), ("a1", 370, 160, ""), ("a2", 465, 160, ""), ("a3", 560, 160, ""),
          ("play", 700, 60, ""), ("back", 100, 50, "")]
objects = "".join('  <object name="%s"%s x="%d" y="%d" width="0" height="0"/>\n' % (name, extra, x, 480 - y)
                  for name, x, y, extra in spots)
write_map("picker.tmx", "\n".join([
    tileset(),
    layer("background", 25, 15, base64_data([1 + i % 2 for i in range(25 * 15)])),
    ' <objectgroup name="data">\n' + objects + ' </objectgroup>',
]), 25, 15)

# Layers the reader does not read: zstd-compressed data (only the zstd magic number and a few bytes
# here), then a plain layer that is read as usual.
write_map("unread.tmx", "\n".join([
    tileset(),
    layer("zstd", 2, 1, base64_data(None, "zstd", raw=struct.pack("<I", 0xFD2FB528) + bytes(8))),
    layer("plain", 2, 1, base64_data([1, 2])),
]), 2, 1)


def chunk(x, y, width, height, text):
    return '<chunk x="%d" y="%d" width="%d" height="%d">%s</chunk>' % (x, y, width, height, text)


# An infinite map: its layers' data come in chunks, base64 or tile elements.
chunk_gids = [1, 2, 2, 1]
write_map("infinite.tmx", "\n".join([
    tileset(),
    layer("base64", 4, 2, '<data encoding="base64" compression="zlib">\n   '
          + chunk(-2, 0, 2, 2, base64.b64encode(zlib.compress(gids(chunk_gids))).decode())
          + chunk(0, 0, 2, 2, base64.b64encode(zlib.compress(gids(chunk_gids))).decode()) + '\n  </data>'),
    layer("elements", 4, 2, '<data>\n   ' + chunk(0, 0, 2, 2, "".join('<tile gid="%d"/>' % g for g in chunk_gids))
          + chunk(2, 0, 2, 2, "".join('<tile gid="%d"/>' % g for g in chunk_gids)) + '\n  </data>'),
]), 4, 2, extra=' infinite="1"')

# Hexagonal and staggered maps on each stagger axis, two layers each.
for orientation in ("hexagonal", "staggered"):
    for axis in ("x", "y"):
        write_map("%s_%s.tmx" % (orientation, axis), "\n".join([
            tileset(),
            layer("one", 2, 2, base64_data([1, 2, 2, 1])),
            layer("two", 2, 2, base64_data([2, 1, 1, 2])),
        ]), 2, 2, orientation=orientation,
            extra=' staggeraxis="%s" staggerindex="odd"%s' % (axis, ' hexsidelength="16"' if orientation == "hexagonal" else ""))

# Tiles turned by 120 degrees, a hexagonal rotation (0x10000000): tile 1 turned, then turned and
# mirrored, then tile 2. Two tilesets, so a layer reaching only the lower one must draw from it.
R = 0x10000000
write_map("turned.tmx", "\n".join([
    tileset(1, "low"),
    tileset(33, "high"),
    layer("turned", 3, 1, base64_data([1 | R, 1 | R | H, 2])),
]), 3, 1)

# Tileset files in a folder of their own. sets/tiles.png is 64 x 32: tile 1 magenta, tile 2 cyan.
(HERE / "sets").mkdir(exist_ok=True)
magenta, cyan = (255, 0, 255, 255), (0, 255, 255, 255)
write_png("sets/tiles.png", [[magenta] * 32 + [cyan] * 32 for _ in range(32)])


def tileset_file(name, image):
    (HERE / "sets" / (name + ".tsx")).write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<tileset name="%s" tilewidth="32" tileheight="32">\n <image source="%s" width="64" height="32"/>\n</tileset>\n'
        % (name, image))


tileset_file("near", "tiles.png")  # beside the tileset file, as the map editor writes it
tileset_file("mapside", "sets/tiles.png")  # relative to the map
tileset_file("lost", "lost.png")  # nowhere
write_map("far_tilesets.tmx", "\n".join([
    ' <tileset firstgid="1" source="sets/near.tsx"/>',
    ' <tileset firstgid="3" source="sets/mapside.tsx"/>',
    ' <tileset firstgid="5" source="sets/lost.tsx"/>',
    layer("near", 2, 1, base64_data([1, 2])),
    layer("mapside", 2, 1, base64_data([0, 4])),
    layer("lost", 2, 1, base64_data([5, 6])),
]), 2, 1)

# Tilesets whose tiles are rectangles of one shared image: two of them, and one whose tiles only
# carry properties.
rect_tiles = '\n  <tile id="0" x="32" y="0" width="32" height="32"/>\n  <tile id="1" x="0" y="0" width="32" height="32"/>'
write_map("tile_rects.tmx", "\n".join([
    tileset(1, "rects", rect_tiles),
    tileset(3, "more_rects", rect_tiles),
    tileset(5, "grid", '\n  <tile id="0">' + properties(("kind", "solid")) + "\n  </tile>"),
    layer("ground", 2, 1, base64_data([1, 2])),
]), 2, 1)

# sky.png is a 16 x 16 grey picture: the picture of an image layer and of an image-collection tile.
write_png("sky.png", [[(128, 128, 128, 255)] * 16 for _ in range(16)])

# An image layer between the tilesets and the tile layers: its picture and its property belong to no
# tileset and no tile. After the tile layer, an image layer whose picture is embedded in the map and
# one without a picture.
write_map("image_layer.tmx", "\n".join([
    tileset(extra='\n  <tile id="1">' + properties(("kind", "solid")) + "\n  </tile>"),
    ' <imagelayer name="sky">\n  <image source="sky.png" width="16" height="16"/>'
    + properties(("kind", "sky")) + '\n </imagelayer>',
    layer("ground", 2, 1, base64_data([1, 2])),
    ' <imagelayer name="embedded">\n  <image format="png" width="16" height="16">\n   <data encoding="base64">'
    + base64.b64encode((HERE / "sky.png").read_bytes()).decode() + '</data>\n  </image>\n </imagelayer>',
    ' <imagelayer name="bare"/>',
]), 2, 1)

# A tileset of one picture per tile (no picture of its own) after a grid tileset.
picture_tiles = ('\n  <tile id="0">\n   <image source="sky.png" width="16" height="16"/>\n  </tile>'
                 '\n  <tile id="1">\n   <image source="tiles.png" width="64" height="32"/>\n  </tile>')
# Then one whose tiles are pictures of their own cut by rectangles, as the map editor writes them.
cut_picture_tiles = ('\n  <tile id="0" x="0" y="0" width="32" height="32">\n   <image source="tiles.png" width="64" height="32"/>\n  </tile>'
                     '\n  <tile id="1" x="32" y="0" width="32" height="32">\n   <image source="tiles.png" width="64" height="32"/>\n  </tile>')
write_map("image_collection.tmx", "\n".join([
    tileset(1, "grid"),
    ' <tileset firstgid="3" name="pictures" tilewidth="64" tileheight="32" tilecount="2" columns="0">'
    + picture_tiles + '\n </tileset>',
    ' <tileset firstgid="5" name="cut_pictures" tilewidth="32" tileheight="32" tilecount="2" columns="0">'
    + cut_picture_tiles + '\n </tileset>',
    layer("grid", 2, 1, base64_data([1, 2])),
    layer("pictures", 2, 1, base64_data([3, 4])),
]), 2, 1)

# A hexagonal map's column of tiles turned by 60 degrees (0x20000000): tile 1 turned, then turned and
# mirrored.
write_map("hexagonal_turned.tmx", "\n".join([
    tileset(),
    layer("turned", 1, 2, base64_data([1 | D, 1 | D | H])),
]), 1, 2, orientation="hexagonal", extra=' staggeraxis="x" staggerindex="odd" hexsidelength="16"')

# Staggered and hexagonal maps whose even rows or columns are pushed.
for orientation, axis in (("hexagonal", "x"), ("staggered", "y")):
    write_map("%s_%s_even.tmx" % (orientation, axis), "\n".join([
        tileset(),
        layer("one", 2, 2, base64_data([1, 2, 2, 1])),
    ]), 2, 2, orientation=orientation,
        extra=' staggeraxis="%s" staggerindex="even"%s' % (axis, ' hexsidelength="16"' if orientation == "hexagonal" else ""))

# Properties of elements the reader keeps (the map, a layer, a tile, an object group, an object) and of
# elements it does not (a tileset, a wang set and its colour, a group before any layer, the members of
# a class property), and a tile's collision shapes, which are the tile's and not the map's. A tileset after the
# layers embeds its picture: its data are no layer's.
collision = ('\n   <objectgroup draworder="index">\n'
             '    <object id="1" name="hitbox" x="0" y="0" width="32" height="16">'
             + properties(("kind", "shape")) + '\n    </object>\n'
             '    <object id="2" name="slope" x="0" y="0"><polygon points="0,0 8,8"/></object>\n'
             '   </objectgroup>')
wangsets = ('\n  <wangsets>\n   <wangset name="paths" type="corner" tile="-1">' + properties(("kind", "wang"))
            + '\n    <wangcolor name="dirt" color="#ff0000" tile="-1" probability="1">'
            + properties(("kind", "dirt")) + '\n    </wangcolor>\n   </wangset>\n  </wangsets>')
write_map("owners.tmx", "\n".join([
    ' <properties>\n  <property name="title" value="owners"/>\n'
    '  <property name="hero" type="class" propertytype="Hero">\n   <properties>\n'
    '    <property name="hp" value="10"/>\n   </properties>\n  </property>\n </properties>',
    ' <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32">'
    + properties(("title", "tileset"), ("set", "tiles")).replace("\n", "\n ")
    + '\n  <image source="tiles.png" width="64" height="32"/>\n  <tile id="0">' + collision + '\n  </tile>\n  <tile id="1">'
    + properties(("kind", "solid")).replace("\n", "\n ") + '\n  </tile>' + wangsets + '\n </tileset>',
    ' <group name="front">' + properties(("kind", "group"), ("title", "group")),
    layer("ground", 2, 1, base64_data([1, 2]), properties=properties(("kind", "ground"))),
    ' </group>',
    ' <objectgroup name="data">\n  <object name="spot" x="0" y="0"/>\n </objectgroup>',
    ' <tileset firstgid="100" name="embedded" tilewidth="32" tileheight="32">\n'
    '  <image format="png" width="32" height="32"><data encoding="base64">AAAA</data></image>\n </tileset>',
]), 2, 1)

# Layers and object groups inside groups and with offsets of their own, on a 4 x 3 map whose layers
# each fill one row: "shifted" (top row, tile 1) is moved 16 right and 8 down; "nested" (bottom row,
# tile 2) sits in two groups of opacity 0.5 that move it 32 + 8 right and 8 + 16 up, and moves itself
# 16 down; "hidden" (middle row) is in a hidden group, "unseen" hidden itself in a visible group.
write_map("groups.tmx", "\n".join([
    tileset(),
    layer("shifted", 4, 3, base64_data([1, 0, 0, 0] + [0] * 8), ' offsetx="16" offsety="8"'),
    ' <group name="back" visible="0">',
    layer("hidden", 4, 3, base64_data([0] * 4 + [2, 0, 0, 0] + [0] * 4)),
    ' </group>',
    ' <group name="outer" opacity="0.5" offsetx="32" offsety="-8">\n  <group name="inner" opacity="0.5" offsetx="8" offsety="-16">',
    layer("nested", 4, 3, base64_data([0] * 8 + [2, 0, 0, 0]), ' offsety="16"'),
    layer("unseen", 4, 3, base64_data([0] * 8 + [0, 0, 0, 2]), ' visible="0"'),
    '  </group>\n </group>',
    ' <group name="marks" offsetx="4" offsety="4">\n'
    '  <objectgroup name="spots" offsetx="2" offsety="6">\n'
    '   <object name="box" x="10" y="10" width="4" height="4"/>\n'
    '   <object name="path" x="0" y="0"><polyline points="0,0 4,4"/></object>\n'
    '  </objectgroup>\n </group>',
]), 4, 3)

# Hexagonal maps staggered along x, one row of three tiles: tile widths and side lengths, odd ones too,
# and one map without a side length.
for tile_width, side in ((60, 20), (61, 20), (60, 21), (32, 16), (60, None)):
    write_map("hexagonal_side_%d_%s.tmx" % (tile_width, side if side is not None else "none"), "\n".join([
        tileset(),
        layer("row", 3, 1, base64_data([1, 1, 1])),
    ]), 3, 1, tile_width, 32, "hexagonal",
        ' staggeraxis="x" staggerindex="odd"' + (' hexsidelength="%d"' % side if side is not None else ""))

# Two tilesets over the same picture, the lower one drawn 4 right and 16 down; a layer of each, the
# first in the top row of three, the second in the bottom row.
write_map("tile_offset.tmx", "\n".join([
    tileset(1, "low", '\n  <tileoffset x="4" y="16"/>'),
    tileset(33, "high"),
    layer("low", 2, 3, base64_data([1, 2, 0, 0, 0, 0])),
    layer("high", 2, 3, base64_data([0, 0, 0, 0, 33, 34])),
]), 2, 3)
