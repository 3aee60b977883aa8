#!/usr/bin/env python3
"""Makes the small images the image tests decode. Run from this folder; needs ImageMagick's convert.

Every image is tiny and made of known colours so that the tests can check pixels exactly (or within
a few levels for JPEG).
"""
import gzip
import struct
import subprocess
import zlib


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, bit_depth, colour_type, rows, extra_chunks=b""):
    """rows: the raw bytes of each row, without the filter byte."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra_chunks
            + png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# 2 x 2 RGBA: (200, 100, 50, 128), opaque red / opaque blue, transparent (10, 20, 30).
RGBA = [bytes([200, 100, 50, 128, 255, 0, 0, 255]), bytes([0, 0, 255, 255, 10, 20, 30, 0])]
rgba_png = png(2, 2, 8, 6, RGBA)
write("rgba.png", rgba_png)
# Grey and alpha: (90, 255), (30, 0).
write("grey_alpha.png", png(2, 1, 8, 4, [bytes([90, 255, 30, 0])]))
# 1-bit grey, 8 x 1: alternating white and black.
write("grey_1bit.png", png(8, 1, 1, 0, [bytes([0b10101010])]))
# Palette of three colours, the second half transparent through tRNS; 3 x 1 of indices 0, 1, 2.
palette = png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) + png_chunk(b"tRNS", bytes([255, 128]))
write("palette_trns.png", png(3, 1, 8, 3, [bytes([0, 1, 2])], palette))
# Plain palette without transparency, 2 bits per index.
write("palette_2bit.png", png(4, 1, 2, 3, [bytes([0b00011000])],
                              png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))))
# 16-bit RGB, 1 x 1: (0x1234, 0xABCD, 0xFF00).
write("rgb16.png", png(1, 1, 16, 2, [bytes([0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00])]))
write("rgba.png.gz", gzip.compress(rgba_png, mtime=0))
# The engine's container: "KTZ!", compression 0, version 2, reserved, unpacked length, zlib stream.
write("rgba.png.ktz", b"KTZ!" + struct.pack(">HHII", 0, 2, 0, len(rgba_png)) + zlib.compress(rgba_png))

# Library formats through ImageMagick, from small solid or two-colour images.
subprocess.run(["convert", "rgba.png", "-strip", "-interlace", "PNG", "-define", "png:color-type=6", "interlaced.png"],
               check=True)
subprocess.run(["convert", "-size", "16x16", "xc:rgb(128,128,128)", "-colorspace", "Gray", "-type", "Grayscale",
                "-quality", "95", "grey.jpg"], check=True)
subprocess.run(["convert", "-size", "16x8", "xc:rgb(200,40,40)", "-type", "TrueColor", "-quality", "95",
                "colour.jpg"], check=True)
subprocess.run(["convert", "rgba.png", "-type", "TrueColorAlpha", "-define", "tiff:alpha=unassociated",
                "-compress", "LZW", "rgba.tif"], check=True)
subprocess.run(["convert", "rgba.png", "-define", "webp:lossless=true", "-define", "webp:exact=true", "rgba.webp"],
               check=True)

# TGA: 2 x 2 RLE true colour, 32 bits, stored bottom row first (B, G, R, A): one run of two opaque
# blue pixels, then a raw packet of red and semi-transparent green.
tga_header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 2, 2, 32, 8)
write("rle32.tga", tga_header + bytes([0x81, 255, 0, 0, 255, 0x01, 0, 0, 255, 255, 0, 255, 0, 128]))

# DDS, DXT1, 4 x 4 with levels 4 x 4 (red), 2 x 2 (green) and 1 x 1 (blue): one solid block each.
def dxt1_solid(rgb565):
    return struct.pack("<HHI", rgb565, rgb565, 0)


dds_header = bytearray(128)
dds_header[0:4] = b"DDS "
struct.pack_into("<IIIII", dds_header, 4, 124, 0x000A1007, 4, 4, 8)
struct.pack_into("<I", dds_header, 28, 3)
struct.pack_into("<II4s", dds_header, 76, 32, 4, b"DXT1")
write("dxt1_mipmaps.dds", bytes(dds_header) + dxt1_solid(0xF800) + dxt1_solid(0x07E0) + dxt1_solid(0x001F))

# KTX with ATC RGB (0x8C92), 4 x 4, one level of one block whose first colour is red (248, 0, 0).
ktx_header = (bytes([0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])
              + struct.pack("<13I", 0x04030201, 0, 1, 0, 0x8C92, 0x1907, 4, 4, 0, 0, 1, 1, 0))
write("atc_rgb.ktx", ktx_header + struct.pack("<I", 8) + struct.pack("<HHI", 0x7C00, 0, 0))

# PKM: 4 x 4 ETC1, one individual-mode block of base (136, 68, 0) with table 0 and index 0 everywhere,
# which decodes to (138, 70, 2).
etc1_block = bytes([0x88, 0x44, 0x00, 0x00, 0, 0, 0, 0])
write("etc1.pkm", b"PKM 10" + struct.pack(">HHHHH", 0, 4, 4, 4, 4) + etc1_block)

# PVR version 2, RGBA8888 (type 0x12), 2 x 2 with a 1 x 1 level: red, green, blue, white; then grey.
pvr2_pixels = bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 128, 128, 128, 255])
write("rgba8888_mipmaps.pvr", struct.pack("<13I", 52, 2, 2, 1, 0x12, len(pvr2_pixels), 32,
                                          0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0x21525650, 1) + pvr2_pixels)

# PVR version 3, ETC1 (6), 4 x 4, premultiplied flag, 8 bytes of metadata, one level.
write("etc1_v3.pvr", struct.pack("<IIQIIIIIIIII", 0x03525650, 0x02, 6, 0, 0, 4, 4, 1, 1, 1, 1, 8)
      + bytes(8) + etc1_block)
