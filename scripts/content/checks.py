"""Checks of the generated bundle against the rules the engine's readers impose, run on every generation."""
import json
import plistlib

from . import moves, rig
from .roster import ROSTER


def _widgets(node):
    yield node
    for child in node["children"]:
        yield from _widgets(child)


def _layout_problems(path, data):
    document = json.loads(data)
    names = [w["options"]["name"] for w in _widgets(document["widgetTree"])]
    problems = ["%s: widget name %s used twice" % (path, n) for n in sorted(set(names)) if names.count(n) > 1]
    for widget in _widgets(document["widgetTree"]):
        options = widget["options"]
        if widget["classname"] == "Button":
            for key in ("normalData", "pressedData", "disabledData"):
                if key not in options:
                    problems.append("%s: button %s has no %s" % (path, options["name"], key))
        if widget["classname"] == "Layout" and "colorType" not in options:
            problems.append("%s: panel %s would fill with the default colour" % (path, options["name"]))
    return problems


def _movement_problems(name, movement):
    problems = []
    where = "%s/%s" % (name, movement["name"])
    if movement["dr"] < 2:
        problems.append(where + ": shorter than two frames")
    tracks = {track["name"]: track for track in movement["mov_bone_data"]}
    for bone in rig.BODY_BONES:
        if bone not in tracks:
            problems.append("%s: no track for %s, which would be hidden" % (where, bone))
    for bone, track in tracks.items():
        frames = [frame["fi"] for frame in track["frame_data"]]
        if frames != sorted(set(frames)) or frames[0] != 0 or frames[-1] != movement["dr"] - 1:
            problems.append("%s: key frames of %s are not 0..%d in order" % (where, bone, movement["dr"] - 1))
    return problems


def _fighter_problems(files, fighter, frame_owners):
    folder = "Heros/%s/%s" % (fighter.name, fighter.name)
    data = json.loads(files[folder + ".ExportJson"])
    sheet = plistlib.loads(files[folder + "_sheet.plist"])
    problems = []
    order = [m["name"] for m in data["animation_data"][0]["mov_data"]]
    if order != [m.name for m in moves.MOVEMENTS]:
        problems.append(fighter.name + ": movements out of order")
    for movement in data["animation_data"][0]["mov_data"]:
        problems += _movement_problems(fighter.name, movement)
    textures = {t["name"] for t in data["texture_data"]}
    for bone in data["armature_data"][0]["bone_data"]:
        for display in bone["display_data"]:
            if display["name"] not in sheet["frames"] or display["name"][:-4] not in textures:
                problems.append("%s: display %s has no frame or texture data" % (fighter.name, display["name"]))
    for frame in sheet["frames"]:
        if frame_owners.setdefault(frame, fighter.name) != fighter.name:
            problems.append("%s: sprite frame %s also belongs to %s" % (fighter.name, frame, frame_owners[frame]))
    return problems


def problems(files):
    """Everything wrong with the generated files, as readable lines (none when all is well)."""
    found = []
    for path, data in sorted(files.items()):
        if path.endswith("_1.ExportJson"):
            found += _layout_problems(path, data)
    frame_owners = {}
    for fighter in ROSTER:
        found += _fighter_problems(files, fighter, frame_owners)
    sounds = [path for path in files if path.endswith(".mp3")]
    if len(sounds) != 75:
        found.append("%d sounds instead of 75" % len(sounds))
    return found
