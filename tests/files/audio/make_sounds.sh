#!/usr/bin/env bash
# Writes the MP3 test sounds beside this script: sine tones made here, encoded with lame (the Debian
# package "lame"; building and testing only need the MP3 files, which are committed).
#   tone_440_mono.mp3    440 Hz, 0.5 s, mono, 44100 Hz, amplitude 0.5
#   tone_660_stereo.mp3  660 Hz, 0.3 s, stereo, 22050 Hz, amplitude 0.5
set -euo pipefail
cd "$(dirname "$0")"
command -v lame >/dev/null || { echo "make_sounds: needs lame (apt-get install lame)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() { # name frequency seconds channels rate
  python3 - "$tmp/$1.wav" "$2" "$3" "$4" "$5" <<'PY'
import math, struct, sys, wave
path, freq, seconds, channels, rate = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
frames = bytearray()
for i in range(int(seconds * rate)):
    sample = int(0.5 * 32767 * math.sin(2 * math.pi * freq * i / rate))
    frames += struct.pack('<h', sample) * channels
with wave.open(path, 'wb') as out:
    out.setnchannels(channels)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(bytes(frames))
PY
  lame --quiet --noreplaygain -b 64 "$tmp/$1.wav" "$1.mp3"
}

tone tone_440_mono 440 0.5 1 44100
tone tone_660_stereo 660 0.3 2 22050
