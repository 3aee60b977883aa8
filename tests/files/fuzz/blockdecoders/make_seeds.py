#!/usr/bin/env python3
"""Writes the seeds of the blockdecoders fuzz target: four control bytes (decoder, width, height,
output control; see the target) before valid encoded data. Block data of any bytes decodes, so the
seeds are mostly TGA files, whose headers random bytes seldom make."""
import struct
from pathlib import Path

here = Path(__file__).resolve().parent
DXT1, DXT5, ATITC_RGB, ETC1, PVRTC, TGA = 0, 2, 3, 6, 7, 8


def write(name, decoder, width, height, control, data):
    (here / name).write_bytes(bytes([decoder, width, height, control]) + data)


def tga(image_type, width, height, depth, descriptor, pixels, image_id=b"", colour_map=b"", map_depth=0):
    map_entries = len(colour_map) // max(1, map_depth // 8)
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), 1 if colour_map else 0, image_type, 0, map_entries,
                         map_depth, 0, 0, width, height, depth, descriptor)
    return header + image_id + colour_map + pixels


# One 8 x 4 image of two colour blocks: endpoints red and blue, every index spread.
write("dxt1_8x4", DXT1, 8, 4, 0, (struct.pack("<HHI", 0xF800, 0x001F, 0xE4E4E4E4) * 2))
write("dxt5_4x4", DXT5, 4, 4, 0, bytes([255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24])
      + struct.pack("<HHI", 0x07E0, 0xFFFF, 0x1B1B1B1B))
write("atitc_4x4", ATITC_RGB, 4, 4, 0, struct.pack("<HHI", 0x7C00, 0x03E0, 0x55AA55AA))
# ETC1: the PKM header reader reads the same bytes; pixel size 3, no extra stride.
write("etc1_4x4", ETC1, 4, 4, 0, b"PKM 10" + bytes(2) + struct.pack(">HHHH", 4, 4, 4, 4)
      + bytes([0x88, 0x44, 0, 0, 0, 0, 0, 0]))
# PVRTC 8 x 8 at four bits a pixel: four 8-byte words.
write("pvrtc_8x8", PVRTC, 3 | 3 << 3, 0, 0, bytes(range(32)))
# TGA: the run-length true-colour sample image, upright true colour with an image ID and an unused
# colour map, grey stored from the top.
write("tga_rle32", TGA, 0, 0, 0, (here.parents[1] / "images" / "rle32.tga").read_bytes())
write("tga_true24", TGA, 0, 0, 0, tga(2, 2, 1, 24, 0, bytes([1, 2, 3, 4, 5, 6]), b"id", bytes(6), 24))
write("tga_grey8", TGA, 0, 0, 0, tga(3, 3, 1, 8, 0x20, bytes([0, 128, 255])))
