#!/usr/bin/env python3
"""Makes the small images that show decoder faults found on real files. Run from this folder.

Each file holds known values so that the tests can check the decoded pixels exactly.
"""
import gzip
import struct


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def dds(width, height, four_cc, blocks):
    header = bytearray(128)
    header[0:4] = b"DDS "
    struct.pack_into("<IIIII", header, 4, 124, 0x00081007, height, width, len(blocks))
    struct.pack_into("<II4s", header, 76, 32, 4, four_cc)
    return bytes(header) + blocks


def colour_block(c0, c1, indices):
    """indices: sixteen 2-bit palette entries, first pixel first."""
    bits = sum(index << (2 * i) for i, index in enumerate(indices))
    return struct.pack("<HHI", c0, c1, bits)


def alpha_block(a0, a1, indices):
    """indices: sixteen 3-bit table entries, first pixel first."""
    bits = sum(index << (3 * i) for i, index in enumerate(indices))
    return bytes([a0, a1]) + bits.to_bytes(6, "little")


# DXT1, 8 x 4: two blocks in four-colour mode, pixels 0 to 3 of each taking entries 0 to 3.
# Block one: pure red (31, 0, 0) and pure blue (0, 0, 31); block two: (16, 32, 16) and black.
# Endpoints expand by bit replication: 31 -> 255, 16 -> 132, 32 (6 bits) -> 130.
# The thirds round: (2 x 255 + 0) / 3 -> 170, (255 + 0) / 3 -> 85, 2 x 132 / 3 -> 88, 132 / 3 -> 44.
ramp = [0, 1, 2, 3] + [0] * 12
write("dxt1_endpoints.dds", dds(8, 4, b"DXT1", colour_block(0xF800, 0x001F, ramp)
                                 + colour_block((16 << 11) | (32 << 5) | 16, 0x0000, ramp)))

# DXT5, 4 x 4, white, alpha ends equal (100 and 100): the six-value table applies, so entry 6 is 0,
# entry 7 is 255 and entry 2 is 100. Pixels 0 to 3 take entries 0, 6, 7 and 2.
alpha_equal = alpha_block(100, 100, [0, 6, 7, 2] + [0] * 12)
write("dxt5_equal_alpha.dds", dds(4, 4, b"DXT5", alpha_equal + colour_block(0xFFFF, 0xFFFF, [0] * 16)))

# KTX, ATC with interpolated alpha (0x87EE), 4 x 4: the same alpha block over a white colour block.
ktx_header = (bytes([0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])
              + struct.pack("<13I", 0x04030201, 0, 1, 0, 0x87EE, 0x1908, 4, 4, 0, 0, 1, 1, 0))
write("atc_equal_alpha.ktx", ktx_header + struct.pack("<I", 16) + alpha_equal
      + colour_block(0x7FFF, 0x7FFF, [0] * 16))


def pvr3(flags, width, height, faces, levels, payload):
    return struct.pack("<IIQIIIIIIIII", 0x03525650, flags, 0x0808080861626772, 0, 0, height, width, 1, 1,
                       faces, levels, 0) + payload


# PVR version 3, RGBA8888, 1 x 1 (200, 100, 50, 128) as stored: once with the premultiplied flag
# clear, once with it set.
write("rgba_straight_v3.pvr", pvr3(0, 1, 1, 1, 1, bytes([200, 100, 50, 128])))
write("rgba_premultiplied_v3.pvr", pvr3(2, 1, 1, 1, 1, bytes([100, 50, 25, 128])))

# PVR version 3 cube map, RGBA8888, 2 x 2 with a 1 x 1 level. Each level holds its six faces in turn.
# Face 0 is red, then grey at level 1; the other faces are face-number shades of blue.
def solid(rgba, count):
    return bytes(rgba) * count


cube = b""
for level, side in enumerate([2, 1]):
    for face in range(6):
        colour = ([255, 0, 0, 255] if level == 0 else [128, 128, 128, 255]) if face == 0 else [0, 0, 40 * face, 255]
        cube += solid(colour, side * side)
write("cube_v3.pvr", pvr3(0, 2, 2, 6, 2, cube))

# TGA, 2 x 1, 24 bits, top row first and right to left (descriptor 0x30): stored red then blue, shown
# blue then red.
write("right_to_left.tga", struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 2, 1, 24, 0x30)
      + bytes([0, 0, 255, 255, 0, 0]))
# TGA, 2 x 1, 16 bits with no attribute bits (descriptor 0x20): red and green with the top bit clear,
# which is colour data here, not transparency.
write("no_attribute_bits16.tga", struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 2, 1, 16, 0x20)
      + struct.pack("<HH", 0x7C00, 0x03E0))

# gzip: the PNG of ../rgba.png in two members, and once with bytes after its one member.
with open("../rgba.png", "rb") as f:
    rgba_png = f.read()
half = len(rgba_png) // 2
write("rgba_two_members.png.gz", gzip.compress(rgba_png[:half], mtime=0) + gzip.compress(rgba_png[half:], mtime=0))
write("rgba_trailing_bytes.png.gz", gzip.compress(rgba_png, mtime=0) + b"trailing")

# A little-endian tiled TIFF, 32 x 32 RGB in four 16 x 16 uncompressed tiles of opaque (200, 100, 50).
def tiled_tiff():
    tiles = [bytes([200, 100, 50]) * (16 * 16)] * 4
    entries = [(256, 3, 1, 32), (257, 3, 1, 32), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (277, 3, 1, 3), (284, 3, 1, 1), (322, 3, 1, 16), (323, 3, 1, 16), (324, 4, 4, None),
               (325, 4, 4, None)]
    directory_offset = 8
    directory_size = 2 + 12 * len(entries) + 4
    bits_offset = directory_offset + directory_size
    offsets_offset = bits_offset + 6
    counts_offset = offsets_offset + 16
    data_offset = counts_offset + 16
    tile_offsets = [data_offset + i * len(tiles[0]) for i in range(4)]
    values = {258: bits_offset, 324: offsets_offset, 325: counts_offset}
    out = b"II" + struct.pack("<HI", 42, directory_offset) + struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if value is None:
            out += struct.pack("<HHII", tag, kind, count, values[tag])
        elif kind == 3:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<HHH", 8, 8, 8) + struct.pack("<4I", *tile_offsets)
    out += struct.pack("<4I", *[len(tile) for tile in tiles])
    return out + b"".join(tiles)


write("tiled.tif", tiled_tiff())
