"""The bundle being generated: files kept in memory, then written to or compared with resources/."""
import io
import json
import os
import plistlib

def _round_floats(value):
    if isinstance(value, float):
        rounded = round(value, 4)
        return 0.0 if rounded == 0 else rounded  # no "-0.0" in the files
    if isinstance(value, dict):
        return {k: _round_floats(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_round_floats(v) for v in value]
    return value


class Bundle:
    def __init__(self):
        self.files = {}

    def add(self, path, data):
        if path in self.files:
            raise ValueError("written twice: " + path)
        self.files[path] = data

    def json(self, path, value):
        text = json.dumps(_round_floats(value), indent=1, ensure_ascii=False)
        self.add(path, (text + "\n").encode("utf-8"))

    def text(self, path, text):
        self.add(path, text.encode("utf-8"))

    def png(self, path, image):
        out = io.BytesIO()
        image.convert("RGBA").save(out, "PNG", compress_level=9)
        self.add(path, out.getvalue())

    def jpeg(self, path, image):
        out = io.BytesIO()
        image.convert("RGB").save(out, "JPEG", quality=88, subsampling=2, optimize=True)
        self.add(path, out.getvalue())

    def plist(self, path, value):
        self.add(path, plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True))

    # Comparing with and writing to the bundle folder.

    def _existing(self, folder):
        found = set()
        for base, dirs, names in os.walk(folder):
            rel = os.path.relpath(base, folder)
            for name in names:
                found.add(os.path.normpath(os.path.join(rel, name)))
        return found

    def differences(self, folder):
        """Paths that are missing, stale or different in folder."""
        existing = self._existing(folder)
        changed = []
        for path, data in self.files.items():
            full = os.path.join(folder, path)
            if path not in existing or open(full, "rb").read() != data:
                changed.append(path)
        stale = sorted(existing - set(self.files))
        return sorted(changed), stale

    def write(self, folder):
        changed, stale = self.differences(folder)
        for path in changed:
            full = os.path.join(folder, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(self.files[path])
        for path in stale:
            os.remove(os.path.join(folder, path))
        for base, dirs, names in os.walk(folder, topdown=False):
            if base != folder and not os.listdir(base):
                os.rmdir(base)
        return changed, stale
