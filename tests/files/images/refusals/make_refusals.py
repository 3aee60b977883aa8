#!/usr/bin/env python3
"""Makes the small files the image loader must refuse, each for a reason it has to name. Run from this
folder; it reads the sample images of the folder above.

- huge_*: a length declared inside the file far beyond its bytes (about a gigabyte), which a decoder
  must not allocate before it finds the bytes missing.
- kinds that are not read: a CMYK JPEG, colour-mapped and run-length grey TGAs, an animated WebP, a PNG
  and TGAs wider than any texture, a progressive JPEG of more scans than any encoder writes.
- damaged files: samples cut short or with a broken checksum.

With --large FOLDER it writes, instead, the costly files bench_image_refusals measures: a 42 MB
run-length TGA of 32,768 x 32,768 pixels and progressive JPEGs of a few hundred KB whose thousands of
scans each pass over millions of blocks. They are too large to keep.
"""
import os
import struct
import sys
import zlib

HUGE = 0x3FFFFFF0


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def read(name):
    with open(name, "rb") as f:
        return f.read()


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
IHDR_1X1_RGBA = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


quantisation = segment(0xDB, bytes([0]) + bytes([1] * 64))
# A Huffman table of a single code "0", for symbol 0.
single_code = bytes([1] + [0] * 15) + bytes([0])


def entropy_coded(codes):
    """Packs (value, bit count) pairs first bit first, pads the last byte with ones and stuffs a zero
    after each 0xFF, as scan data is stored."""
    bits = "".join(format(value, "0%db" % count) for value, count in codes if count)
    bits += "1" * (-len(bits) % 8)
    out = bytearray()
    for i in range(0, len(bits), 8):
        out.append(int(bits[i:i + 8], 2))
        if out[-1] == 0xFF:
            out.append(0)
    return bytes(out)


def progressive_grey_jpeg(width, height, scans):
    """A grey progressive JPEG of `scans` scans whose coefficients are all zero (mid grey): a DC scan, then
    the same AC scan again and again. Each AC scan ends every block at once with end-of-band runs (the
    longest a run may be is 32,767 blocks), so it costs a few bytes however large the picture; decoding it
    is still a pass over every block."""
    blocks = -(-width // 8) * -(-height // 8)
    frame = segment(0xC2, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, 0x11, 0]))
    # AC symbol r << 4 is a run of 2^r blocks plus r more bits; its code is r, in four bits.
    end_of_band_runs = segment(0xC4, bytes([0x10]) + bytes([0, 0, 0, 15] + [0] * 12)
                               + bytes(r << 4 for r in range(15)))
    tables = segment(0xC4, bytes([0x00]) + single_code) + end_of_band_runs
    dc_scan = segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0])) + entropy_coded([(0, 1)] * blocks)
    runs = []
    left = blocks
    while left:
        run = min(left, 32767)
        r = run.bit_length() - 1
        runs += [(r, 4), (run - (1 << r), r)]
        left -= run
    ac_scan = segment(0xDA, bytes([1, 1, 0x00, 1, 63, 0])) + entropy_coded(runs)
    return b"\xff\xd8" + quantisation + frame + tables + dc_scan + ac_scan * (scans - 1) + b"\xff\xd9"


def tga(kind, map_type, map_length, depth, body, width=2, height=1):
    """A TGA stored top row first (descriptor 0x20)."""
    return struct.pack("<BBBHHBHHHHBB", 0, map_type, kind, 0, map_length, 24 if map_type else 0, 0, 0, width, height,
                       depth, 0x20) + body


def run_length_tga(width, height, depth):
    """A run-length true-colour TGA (type 10) of one white, made of the longest runs (128 pixels)."""
    pixel = b"\xff" * (depth // 8)
    full, rest = divmod(width * height, 128)
    body = (b"\xff" + pixel) * full + (bytes([0x80 | (rest - 1)]) + pixel if rest else b"")
    return tga(10, 0, 0, depth, body, width, height)


if len(sys.argv) == 3 and sys.argv[1] == "--large":
    os.makedirs(sys.argv[2], exist_ok=True)
    os.chdir(sys.argv[2])
    write("large_rle_32768x32768.tga", run_length_tga(32768, 32768, 32))
    for width, height, scans in [(4096, 4096, 10), (4096, 4096, 32), (4096, 4096, 33), (4096, 4096, 10000),
                                 (16384, 8192, 1000)]:
        write("large_progressive_%dx%d_%d_scans.jpg" % (width, height, scans),
              progressive_grey_jpeg(width, height, scans))
    sys.exit(0)

# PNG, 57 bytes: a 1 x 1 header, then an ancillary chunk that declares about a gigabyte and holds 16.
for kind in [b"tEXt", b"zTXt", b"iTXt", b"pCAL", b"sCAL", b"sPLT", b"eXIf", b"iCCP", b"kiTe"]:
    write("huge_%s.png" % kind.decode(),
          PNG_SIGNATURE + IHDR_1X1_RGBA + struct.pack(">I", HUGE) + kind + b"Comment\x00hostile!")

# JPEG: a comment segment of the most a segment may declare, in a file that ends after 8 of its bytes.
write("huge_comment.jpg", b"\xff\xd8\xff\xfe\xff\xff" + b"hostile!")


# TIFF: one directory whose strip offsets declare 2^28 longs (a gigabyte) at an offset inside the file.
def tiff(entries, data=b""):
    """A little-endian TIFF of one directory of (tag, type, count, value) entries, then data, which starts
    at tiff_data_offset(len(entries))."""
    out = b"II" + struct.pack("<HI", 42, 8) + struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        out += struct.pack("<HHII", tag, kind, count, value)
    return out + struct.pack("<I", 0) + data


def tiff_data_offset(entry_count):
    return 8 + 2 + 12 * entry_count + 4


write("huge_strips.tif", tiff([(256, 4, 1, 1), (257, 4, 1, 1), (258, 3, 1, 8), (262, 3, 1, 1),
                               (273, 4, 1 << 28, 8), (277, 3, 1, 1), (279, 4, 1, 1)]))

# WebP: an extended file whose ICC profile chunk declares about a gigabyte.
vp8x = b"VP8X" + struct.pack("<I", 10) + bytes([0x20, 0, 0, 0]) + (0).to_bytes(3, "little") * 2
write("huge_iccp.webp", b"RIFF" + struct.pack("<I", HUGE + 30) + b"WEBP" + vp8x + b"ICCP"
      + struct.pack("<I", HUGE) + b"hostile!")

# WebP: an extended file whose canvas declares 2^24 x 16 pixels (a gigabyte of RGBA), and no picture.
write("huge_canvas.webp", b"RIFF" + struct.pack("<I", 22) + b"WEBP" + b"VP8X" + struct.pack("<I", 10) + bytes(4)
      + (0xFFFFFF).to_bytes(3, "little") + (15).to_bytes(3, "little"))

# PVR version 3: metadata that declares about a gigabyte.
write("huge_metadata.pvr", struct.pack("<IIQIIIIIIIII", 0x03525650, 0, 0x0808080861626772, 0, 0, 1, 1, 1, 1, 1,
                                       1, HUGE) + b"hostile!")

# KTX: key-value data that declares about a gigabyte.
write("huge_key_values.ktx", bytes([0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])
      + struct.pack("<13I", 0x04030201, 0, 1, 0, 0x8C92, 0x1907, 4, 4, 0, 0, 1, 1, HUGE) + b"hostile!")


# JPEG, CMYK (Adobe marker, no transform), 8 x 8, baseline: every block of the four components is flat
# (DC difference 0, then end of block). Both Huffman tables hold a single code "0" for symbol 0, so the
# four blocks take one byte of zero bits.
adobe = segment(0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0))
frame = segment(0xC0, struct.pack(">BHHB", 8, 8, 8, 4) + b"".join(bytes([i + 1, 0x11, 0]) for i in range(4)))
tables = segment(0xC4, bytes([0x00]) + single_code) + segment(0xC4, bytes([0x10]) + single_code)
scan = segment(0xDA, bytes([4]) + b"".join(bytes([i + 1, 0x00]) for i in range(4)) + bytes([0, 63, 0]))
write("cmyk.jpg", b"\xff\xd8" + adobe + quantisation + frame + tables + scan + b"\x00" + b"\xff\xd9")


# JPEG, 8 x 8 grey, progressive: one scan more than the most that is read.
write("too_many_scans.jpg", progressive_grey_jpeg(8, 8, 33))

# TGA, 2 x 1: colour-mapped (type 1) and run-length colour-mapped (type 9) over a map of red and
# blue, and run-length grey (type 11).
colour_map = bytes([0, 0, 255, 255, 0, 0])
write("colour_mapped.tga", tga(1, 1, 2, 8, colour_map + bytes([0, 1])))
write("run_length_colour_mapped.tga", tga(9, 1, 2, 8, colour_map + bytes([0x81, 1])))
write("run_length_grey.tga", tga(11, 0, 0, 8, bytes([0x81, 128])))


# WebP, animated: two frames, each the lossless picture of ../rgba.webp.
def riff_chunk(kind, body):
    return kind + struct.pack("<I", len(body)) + body + (b"\x00" if len(body) % 2 else b"")


still = read("../rgba.webp")
picture = still[12:]
assert picture[:4] == b"VP8L"
frame_header = (0).to_bytes(3, "little") * 2 + (1).to_bytes(3, "little") * 2 + (100).to_bytes(3, "little") + b"\x00"
animation = (riff_chunk(b"VP8X", bytes([0x12, 0, 0, 0]) + (1).to_bytes(3, "little") * 2)
             + riff_chunk(b"ANIM", bytes(4) + struct.pack("<H", 0))
             + riff_chunk(b"ANMF", frame_header + picture) * 2)
write("animated.webp", b"RIFF" + struct.pack("<I", 4 + len(animation)) + b"WEBP" + animation)

# PNG, one pixel wider than the widest image that is read; refused from its header.
write("too_wide.png", PNG_SIGNATURE + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 16385, 1, 8, 0, 0, 0, 0))
      + png_chunk(b"IDAT", zlib.compress(bytes(16386))) + png_chunk(b"IEND", b""))
# TGA, run-length, 16 bits: one pixel wider than the widest image that is read (405 bytes), and 32,768
# pixels a side (2 GiB of pixels if it were read) in a header and one packet.
write("too_wide.tga", run_length_tga(16385, 1, 16))
write("huge_sides.tga", run_length_tga(32768, 32768, 16)[:18 + 3])

# Damaged: samples cut short (each keeps its header, so that its own loader refuses it), a PNG whose
# pixel data fails its checksum, bytes of no format at all.
rgba_png = read("../rgba.png")
write("cut.png", rgba_png[:62])
idat = rgba_png.index(b"IDAT")
idat_crc = idat + 4 + struct.unpack(">I", rgba_png[idat - 4:idat])[0]
write("bad_crc.png", rgba_png[:idat_crc] + bytes([rgba_png[idat_crc] ^ 0xFF]) + rgba_png[idat_crc + 1:])
for name, kept in [("colour.jpg", 192), ("rgba.tif", 208), ("rgba.webp", 37), ("rgba8888_mipmaps.pvr", 64),
                   ("dxt1_mipmaps.dds", 140), ("atc_rgb.ktx", 72), ("etc1.pkm", 20), ("rle32.tga", 21)]:
    write("cut_" + name, read("../" + name)[:kept])
write("noise.bin", bytes((i * 73 + 41) % 256 for i in range(40)))


# TIFF, damaged where libtiff fails without a reason of its own: a header whose first directory is at
# offset 0 (there is none), a 16 x 16 Group 4 fax whose one strip holds two bytes, and a 16 x 16 grey
# old-style JPEG (compression 6) whose one tile holds a start-of-image marker alone.
def one_block_tiff(compression, photometric, bits, block, tiled):
    if tiled:
        placement = [(322, 4, 1, 16), (323, 4, 1, 16), (324, 4, 1, None), (325, 4, 1, len(block))]
    else:
        placement = [(273, 4, 1, None), (278, 4, 1, 16), (279, 4, 1, len(block))]
    entries = sorted([(256, 4, 1, 16), (257, 4, 1, 16), (258, 3, 1, bits), (259, 3, 1, compression),
                      (262, 3, 1, photometric), (277, 3, 1, 1)] + placement)
    offset = tiff_data_offset(len(entries))
    return tiff([(tag, kind, count, offset if value is None else value) for tag, kind, count, value in entries], block)


write("no_directory.tif", b"II" + struct.pack("<HI", 42, 0))
write("cut_fax_strip.tif", one_block_tiff(4, 0, 1, bytes(2), tiled=False))
write("cut_old_jpeg_tile.tif", one_block_tiff(6, 1, 8, b"\xff\xd8", tiled=True))

# TIFF, 1 x 1 grey, declaring 20,481 samples a pixel and one ink name: libtiff's reason spans two lines.
write("ink_count_mismatch.tif", tiff([(256, 4, 1, 1), (257, 4, 1, 1), (258, 3, 1, 8), (262, 3, 1, 1), (273, 4, 1, 8),
                                      (277, 3, 1, 20481), (279, 4, 1, 1), (333, 3, 1, 1)]))
