#!/usr/bin/env python3
"""Writes the particle test files of this folder: a white dot image and property lists whose texture is
embedded (base64 of a gzip or zlib stream of the PNG file), broken, or a PNG that is refused."""
import base64
import gzip
import plistlib
import zlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent))
import pngfile  # noqa: E402


def png(width, height, rgba):
    return pngfile.rgba_png([[rgba] * width] * height)


def emitter(**extra):
    keys = {"maxParticles": 10, "particleLifespan": 1.0, "emitterType": 0, "duration": -1.0}
    keys.update(extra)
    return keys


def write_plist(name, keys):
    (HERE / name).write_bytes(plistlib.dumps(keys, sort_keys=True))


dot = png(4, 4, (255, 255, 255, 255))
(HERE / "dot.png").write_bytes(dot)
write_plist("dot.plist", emitter(maxParticles=50, particleLifespan=2.0, textureFileName="images/dot.png"))
write_plist("embedded_gzip.plist", emitter(textureImageData=base64.b64encode(gzip.compress(png(8, 4, (0, 255, 0, 255)), mtime=0)).decode()))
write_plist("embedded_zlib.plist", emitter(textureImageData=base64.b64encode(zlib.compress(png(4, 8, (0, 0, 255, 255)))).decode()))
write_plist("embedded_broken.plist", emitter(textureImageData=base64.b64encode(b"not a compressed image").decode()))
# Unpacks, but to a PNG cut short inside its pixel data.
write_plist("embedded_refused.plist", emitter(textureImageData=base64.b64encode(gzip.compress(png(8, 4, (0, 255, 0, 255))[:50], mtime=0)).decode()))
write_plist("no_particles.plist", emitter(maxParticles=0))
write_plist("unknown_mode.plist", emitter(emitterType=7))
