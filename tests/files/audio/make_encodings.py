#!/usr/bin/env python3
"""Writes the sound files that test decoding by encoding, beside this script. Sine tones made here,
written through libsndfile (the Debian package "libsndfile1", loaded with ctypes), except the IMA
ADPCM file, which libsndfile cannot write and which is built byte by byte. Building and testing only
need the files, which are committed.

  tone_float.wav, tone_float.aiff, tone_float.caf
      400 Hz, 0.05 s, mono, 8000 Hz, 32-bit float samples at amplitude 0.5
  tone_alac.caf
      the same tone in Apple Lossless (16-bit)
  tone_ima4.caf
      a CAF file of 0.064 s of IMA ADPCM silence, mono, 8000 Hz
  over_full_scale.ogg
      100 Hz, 0.05 s, mono, 44100 Hz, Ogg Vorbis encoded from floats at amplitude 1.5: its decoded
      samples reach about 1.5, past full scale

Not written by this script: damaged_list.wav, 131 bytes found by the sound-file fuzz target, a WAV
file whose LIST chunk holds a part named 0xfffffff7, on which libsndfile 1.2.0 loops for ever.
"""
import ctypes
import math
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent

SF_FORMAT_WAV = 0x010000
SF_FORMAT_AIFF = 0x020000
SF_FORMAT_CAF = 0x180000
SF_FORMAT_OGG = 0x200000
SF_FORMAT_FLOAT = 0x0006
SF_FORMAT_VORBIS = 0x0060
SF_FORMAT_ALAC_16 = 0x0070
SFM_WRITE = 0x20


class SFInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def sndfile():
    library = ctypes.CDLL("libsndfile.so.1")
    library.sf_open.restype = ctypes.c_void_p
    library.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SFInfo)]
    library.sf_writef_float.restype = ctypes.c_int64
    library.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    library.sf_close.argtypes = [ctypes.c_void_p]
    library.sf_strerror.restype = ctypes.c_char_p
    library.sf_strerror.argtypes = [ctypes.c_void_p]
    return library


def write_tone(library, name, file_format, rate, seconds, frequency, amplitude):
    info = SFInfo(0, rate, 1, file_format, 0, 0)
    handle = library.sf_open(str(HERE / name).encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        raise SystemExit("make_encodings: %s: %s" % (name, library.sf_strerror(None).decode()))
    frames = int(rate * seconds)
    samples = (ctypes.c_float * frames)(
        *[amplitude * math.sin(2 * math.pi * frequency * i / rate) for i in range(frames)])
    library.sf_writef_float(handle, samples, frames)
    library.sf_close(handle)


def write_ima4_caf(name):
    # One channel: 34-byte packets of 64 frames (a 2-byte header, then 64 four-bit codes).
    packets = 8
    desc = struct.pack(">d4sIIIII", 8000.0, b"ima4", 0, 34, 64, 1, 0)
    data = struct.pack(">I", 0) + bytes(34 * packets)
    out = b"caff" + struct.pack(">HH", 1, 0)
    out += b"desc" + struct.pack(">q", len(desc)) + desc
    out += b"data" + struct.pack(">q", len(data)) + data
    (HERE / name).write_bytes(out)


def main():
    library = sndfile()
    for name, container in (("tone_float.wav", SF_FORMAT_WAV), ("tone_float.aiff", SF_FORMAT_AIFF),
                            ("tone_float.caf", SF_FORMAT_CAF)):
        write_tone(library, name, container | SF_FORMAT_FLOAT, 8000, 0.05, 400, 0.5)
    write_tone(library, "tone_alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 8000, 0.05, 400, 0.5)
    write_tone(library, "over_full_scale.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 0.05, 100, 1.5)
    write_ima4_caf("tone_ima4.caf")


if __name__ == "__main__":
    main()
