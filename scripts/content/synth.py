"""A small mono synthesiser: oscillators, noise, envelopes and a one-pole filter, mixed into a track."""
import io
import math
import subprocess
import wave
from array import array

RATE = 44100


class Track:
    def __init__(self, seconds):
        self.samples = array("f", bytes(4 * round(seconds * RATE)))

    def add(self, start, sound, volume=1.0):
        offset = round(start * RATE)
        for i, value in enumerate(sound):
            if offset + i >= len(self.samples):
                break
            self.samples[offset + i] += value * volume

    def mp3(self, bitrate):
        """The track normalised, as 16-bit WAV encoded by lame at a constant bit rate."""
        peak = max(1e-6, max(abs(v) for v in self.samples))
        gain = 0.89 / peak
        pcm = array("h", (round(v * gain * 32767) for v in self.samples))
        out = io.BytesIO()
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        return subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate),
                               "--resample", "44.1", "-", "-"],
                              input=out.getvalue(), stdout=subprocess.PIPE, check=True).stdout


def envelope(count, attack, release):
    """A linear rise over attack seconds and an exponential-looking fall over the rest."""
    a = max(1, round(attack * RATE))
    for i in range(count):
        if i < a:
            yield i / a
        else:
            t = (i - a) / max(1, count - a)
            yield (1 - t) ** release


def tone(freq, seconds, shape="sine", attack=0.005, release=2.0, slide=1.0):
    """An oscillator whose frequency glides to freq * slide over the sound."""
    count = round(seconds * RATE)
    phase, out = 0.0, []
    for i, level in enumerate(envelope(count, attack, release)):
        f = freq * (slide ** (i / count))
        phase = (phase + f / RATE) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * phase - 1
        else:  # triangle
            v = 4 * abs(phase - 0.5) - 1
        out.append(v * level)
    return out


def noise(rng, seconds, brightness=0.5, attack=0.002, release=3.0, sweep=1.0):
    """Filtered white noise; brightness 0..1 sets the low-pass cut-off, which moves by sweep."""
    count = round(seconds * RATE)
    out, low = [], 0.0
    for i, level in enumerate(envelope(count, attack, release)):
        k = min(0.99, brightness * (sweep ** (i / count)))
        low += k * (rng.uniform(-1, 1) - low)
        out.append(low * level)
    return out
