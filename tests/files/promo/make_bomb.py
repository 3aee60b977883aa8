#!/usr/bin/env python3
"""Writes bomb.png: a valid 1-bit grey PNG of 16384 x 16384 black pixels in about 32 KB. Decoded to
8-bit grey it takes 256 MB, to RGBA 1 GB: the promotion panel must refuse it from its header alone.
"""
import struct
import zlib
from pathlib import Path

SIDE = 16384


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    # Each row: filter type 0, then SIDE bits of black.
    row = b"\0" + b"\0" * (SIDE // 8)
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(row) for _ in range(SIDE)) + compressor.flush()
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 1, 0, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
    (Path(__file__).resolve().parent / "bomb.png").write_bytes(png)


if __name__ == "__main__":
    main()
