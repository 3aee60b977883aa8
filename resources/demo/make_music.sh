#!/usr/bin/env bash
# Writes music.mp3 beside this script: a four-second loop of soft arpeggiated tones made here and
# encoded with lame (the Debian package "lame"; running the demo only needs the committed MP3).
set -euo pipefail
cd "$(dirname "$0")"
command -v lame >/dev/null || { echo "make_music: needs lame (apt-get install lame)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/music.wav" <<'PY'
import math, struct, sys, wave
rate = 22050
notes = [261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23,
         440.00, 587.33, 440.00, 349.23, 246.94, 293.66, 392.00, 493.88]
frames = bytearray()
step = 0.25
for note in notes:
    for i in range(int(step * rate)):
        t = i / rate
        envelope = min(1.0, t / 0.01) * math.exp(-4.0 * t)
        value = 0.3 * envelope * (math.sin(2 * math.pi * note * t) + 0.3 * math.sin(4 * math.pi * note * t))
        frames += struct.pack('<h', int(32767 * max(-1.0, min(1.0, value))))
with wave.open(sys.argv[1], 'wb') as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(bytes(frames))
PY
lame --quiet --noreplaygain -b 48 "$tmp/music.wav" music.mp3
