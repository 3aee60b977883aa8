#!/usr/bin/env python3
"""Writes the seeds of the inflate fuzz target: streams that inflate, in each form the target tries.
The target reads each input as a zlib or gzip stream, as a whole container, as the length and stream of
a container it wraps, and as base64 text."""
import base64
import gzip
import struct
import zlib
from pathlib import Path

here = Path(__file__).resolve().parent
# Longer than the target's first guess of the unpacked size, so the output buffer has to grow.
text = b"kite " * 120 + bytes(range(256))


def write(name, data):
    (here / name).write_bytes(data)


write("stream.zlib", zlib.compress(text))
write("stream.gz", gzip.compress(text, mtime=0))
write("empty.zlib", zlib.compress(b""))
# The first four bytes become the unpacked length of the container the target wraps around the rest.
write("wrapped_stream", struct.pack(">I", len(text)) + zlib.compress(text))
write("wrapped_short", struct.pack(">I", len(text) - 1) + zlib.compress(text))
# A whole container: signature, compression 0, version 2, reserved, unpacked length, zlib stream.
write("container.ktz", b"KTZ!" + struct.pack(">HHII", 0, 2, 0, len(text)) + zlib.compress(text))
write("padded.b64", base64.b64encode(b"kite!") + b"\n")
write("unpadded.b64", base64.b64encode(b"kite").rstrip(b"="))
