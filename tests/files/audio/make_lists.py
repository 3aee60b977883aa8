#!/usr/bin/env python3
"""Writes the WAV files that test text lists (LIST and INFO chunks), beside this script, byte by byte.
Each holds the same tone, 400 Hz, 0.02 s, mono, 8000 Hz, 16-bit, at amplitude 0.5, so every one of
them decodes to the samples of tone_pcm16.wav. Building and testing only need the files, which are
committed.

  tone_pcm16.wav
      the tone alone
  list_nul_padded.wav
      an INFO list whose last part (a title) is followed by eight NUL bytes inside the list, as some
      writers pad it
  list_unprintable_name.wav
      an INFO list with a part named by four control characters, of sane size
  list_looping_part.wav, info_looping_part.wav, rifx_looping_part.wav, rf64_looping_part.wav
      a list whose part is named 0xfffffff7, the shape of damaged_list.wav on which libsndfile 1.2.0
      loops for ever: in a LIST chunk before the data, in a top-level INFO chunk after the data, in
      a big-endian RIFX file, and after the data of an RF64 file (whose data size is in its ds64
      chunk)
  lists_across_steps.wav
      2,000 INFO lists before the data, titled with 1 to 7 letters (the odd ones padded), with
      padding chunks that lay a list's header across the end of each of the list walk's 16 KB
      reads, by 2, 4 and 6 bytes; the last list has the looping part
"""
import math
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent
RATE = 8000
# The list walk reads a file this many bytes at a time (host::kRiffWalkStepBytes).
WALK_STEP = 16384


def tone_samples():
    frames = int(RATE * 0.02)
    return [int(round(0.5 * 32767 * math.sin(2 * math.pi * 400 * i / RATE))) for i in range(frames)]


def chunk(order, name, body):
    return name + struct.pack(order + "I", len(body)) + body + b"\0" * (len(body) & 1)


def fmt_chunk(order):
    return chunk(order, b"fmt ", struct.pack(order + "HHIIHH", 1, 1, RATE, RATE * 2, 2, 16))


def data_body(order):
    return b"".join(struct.pack(order + "h", s) for s in tone_samples())


def riff(order, *chunks):
    body = b"WAVE" + b"".join(chunks)
    return (b"RIFX" if order == ">" else b"RIFF") + struct.pack(order + "I", len(body)) + body


def text_list(order, marker, kind, parts):
    return chunk(order, marker, kind + b"".join(parts))


def looping_list(order, marker=b"LIST"):
    return text_list(order, marker, b"WAVE", [struct.pack(order + "II", 0xFFFFFFF7, 16) + bytes(16)])


def rf64_with_list_after_data():
    data = data_body("<")
    rest = fmt_chunk("<") + b"data" + struct.pack("<I", 0xFFFFFFFF) + data + looping_list("<")
    # The ds64 chunk (28 bytes): the sizes of the RIFF and of the data, the frame count, no table.
    riff_size = 4 + 8 + 28 + len(rest)
    ds64 = chunk("<", b"ds64", struct.pack("<QQQI", riff_size, len(data), len(data) // 2, 0))
    return b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + ds64 + rest


def lists_across_steps(order):
    """2,000 lists after the format chunk (which ends at 36). The walk reads a step from the first
    header the last step did not hold whole; a padding chunk before the end of each step puts the
    next list's header across it, by 2, 4 and 6 bytes in turn."""
    chunks = []
    offset, step_start = 36, 0
    overhang = 2
    for i in range(2000):
        title = b"t" * (i % 7 + 1)
        listed = looping_list(order) if i == 1999 else text_list(order, b"LIST", b"INFO", [chunk(order, b"INAM", title)])
        step_end = step_start + WALK_STEP
        if offset + 8 + len(listed) + 8 > step_end - overhang:
            # A padding chunk that puts the list's header across the end of the step.
            padding = chunk(order, b"JUNK", bytes(step_end - overhang - offset - 8))
            chunks.append(padding)
            offset += len(padding)
            step_start = offset
            overhang = overhang % 6 + 2
        chunks.append(listed)
        offset += len(listed)
    return b"".join(chunks)


def main():
    little = "<"
    data = chunk(little, b"data", data_body(little))
    title = chunk(little, b"INAM", b"tone\0")
    files = {
        "tone_pcm16.wav": riff(little, fmt_chunk(little), data),
        "list_nul_padded.wav": riff(little, fmt_chunk(little),
                                    text_list(little, b"LIST", b"INFO", [title, bytes(8)]), data),
        "list_unprintable_name.wav": riff(little, fmt_chunk(little), text_list(
            little, b"LIST", b"INFO", [chunk(little, b"\x01\x02\x03\x04", b"abcd"), title]), data),
        "list_looping_part.wav": riff(little, fmt_chunk(little), looping_list(little), data),
        "info_looping_part.wav": riff(little, fmt_chunk(little), data, looping_list(little, b"INFO")),
        "rifx_looping_part.wav": riff(">", fmt_chunk(">"), looping_list(">"), chunk(">", b"data", data_body(">"))),
        "rf64_looping_part.wav": rf64_with_list_after_data(),
        "lists_across_steps.wav": riff(little, fmt_chunk(little), lists_across_steps(little), data),
    }
    for name, contents in files.items():
        (HERE / name).write_bytes(contents)


if __name__ == "__main__":
    main()
