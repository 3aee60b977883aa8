"""Each fighter's armature file, sprite sheet and portrait."""
import math

from PIL import Image

from . import moves, parts, rig
from .draw import Canvas
from .roster import ROSTER

GAP = 2  # transparent pixels between sheet frames
FIGHTER_SCALE, BOSS_SCALE = 0.88, 1.1
FX_DISPLAYS = ["fx_ice", "fx_chains", "fx_wind"]  # the order the states choose them by index


def _pack(images, width, height):
    """Shelf packing, tallest first: {name: (x, y)}."""
    places, x, y, shelf = {}, GAP, GAP, 0
    for name, image in sorted(images.items(), key=lambda item: (-item[1].height, item[0])):
        if x + image.width + GAP > width:
            x, y, shelf = GAP, y + shelf + GAP, 0
        if y + image.height + GAP > height:
            raise ValueError("sheet too small for " + name)
        places[name] = (x, y)
        x, shelf = x + image.width + GAP, max(shelf, image.height)
    return places


def _sheet(f, drawn):
    width, height = (1024, 512) if f.name == "boss" else (512, 512)
    images = {part: image for part, (image, pivot) in drawn.items()}
    places = _pack(images, width, height)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frames = {}
    for part, (x, y) in places.items():
        image = images[part]
        sheet.alpha_composite(image, (x, y))
        w, h = image.size
        frames["%s_%s.png" % (f.name, part)] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h), "offset": "{0,0}", "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h), "sourceSize": "{%d,%d}" % (w, h)}
    plist = {"frames": frames, "metadata": {"format": 2, "realTextureFileName": f.name + "_sheet.png",
                                            "size": "{%d,%d}" % (width, height),
                                            "textureFileName": f.name + "_sheet.png"}}
    return sheet, plist


def _turns(bones, key_pose):
    """Per bone (dx, dy, clockwise turn) for a pose of forward swings."""
    rises = {b.name: b.rises for b in bones}
    result = {}
    for name, value in key_pose.items():
        if name == "hip":
            dx, dy, forward = value
            result[name] = (dx, dy, forward)  # a forward roll of the whole body is clockwise
        else:
            result[name] = (0, 0, value if rises[name] else -value)
    return result


def _idle_box(bones, drawn, scale):
    first = moves.MOVEMENTS[0].keys[0][1]
    pose = {k: (v[0] * scale, v[1] * scale, v[2]) for k, v in _turns(bones, first).items()}
    placed = rig.world_poses(bones, pose)
    xs, ys = [], []
    for name in rig.BODY_BONES:
        image, pivot = drawn[name]
        for x, y in rig.part_corners(*placed[name], image.width, image.height, pivot):
            xs.append(x)
            ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def _frame(fi, dx, dy, turn, display=0):
    """One key frame; scales, z, easing and tweening keep the reader's defaults (1, 0, 0, on)."""
    r = math.radians(turn)
    frame = {"fi": fi, "x": dx, "y": dy, "kX": r, "kY": -r}
    if display:
        frame["dI"] = display
    return frame


def _movement(bones, movement, scale):
    tracks = []
    for name in rig.BODY_BONES:
        frames = []
        for fi, key_pose in movement.keys:
            dx, dy, turn = _turns(bones, key_pose).get(name, (0, 0, 0))
            frames.append(_frame(fi, dx * scale, dy * scale, turn))
        tracks.append({"name": name, "dl": 0.0, "frame_data": frames})
    if movement.effect:
        bone, display, first, last = movement.effect
        shown = [(0, -1)] if first > 0 else []
        shown += [(first, display), (last, display)]
        if last < movement.duration - 1:
            shown += [(last + 1, -1), (movement.duration - 1, -1)]
        tracks.append({"name": bone, "dl": 0.0, "frame_data": [_frame(fi, 0, 0, 0, d) for fi, d in shown]})
    return {"name": movement.name, "dr": movement.duration, "lp": movement.loop, "to": movement.blend_in,
            "drTW": movement.duration, "twE": 0, "sc": 1.0, "mov_bone_data": tracks}


def _display(f, part):
    return {"name": "%s_%s.png" % (f.name, part), "displayType": 0,
            "skin_data": [{"x": 0.0, "y": 0.0, "cX": 1.0, "cY": 1.0, "kX": 0.0, "kY": 0.0}]}


def armature(f, drawn, scale):
    bones = rig.skeleton(scale)
    left, bottom, right, top = _idle_box(bones, drawn, scale)
    width, height = right - left, top - bottom
    # Centre the idle figure on x 0 and put its middle 80 points up, so every fighter's feet land on
    # the stage's ground line when the game places the armature.
    shift_x, shift_y = -(left + right) / 2, 80 - (bottom + top) / 2
    bone_data = []
    for bone in bones:
        x, y = (bone.x + shift_x, bone.y + shift_y) if bone.name == "hip" else (bone.x, bone.y)
        entry = {"name": bone.name}
        if bone.parent:
            entry["parent"] = bone.parent
        if bone.name == "fx":
            displays = [_display(f, part) for part in FX_DISPLAYS]
        else:
            displays = [_display(f, bone.name)]
        entry.update({"x": x, "y": y, "z": bone.z, "kX": 0.0, "kY": 0.0, "cX": 1.0, "cY": 1.0,
                      "display_data": displays})
        bone_data.append(entry)
    textures = [{"name": "%s_%s" % (f.name, part), "width": float(image.width), "height": float(image.height),
                 "pX": pivot[0], "pY": pivot[1]} for part, (image, pivot) in drawn.items()]
    return {"content_scale": 1.0,
            "armature_data": [{"name": f.name, "strVersion": "2.0", "version": 2.0, "bone_data": bone_data}],
            "animation_data": [{"name": f.name, "mov_data": [_movement(bones, m, scale) for m in moves.MOVEMENTS]}],
            "texture_data": textures,
            "config_file_path": [f.name + "_sheet.plist"]}, (width, height)


def portrait(f, drawn):
    """A 100 x 100 bust; heroes 0-5 face right, the others left."""
    canvas = Canvas(100, 100, (40, 40, 60, 255))
    canvas.rounded((0, 0, 100, 100), 10, None, outline=f.accent, width=4)
    bust = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
    body, head, acc = drawn["body"][0], drawn["head"][0], drawn["acc"][0]
    zoom = 64 / acc.width
    scaled = lambda image: image.resize((max(1, round(image.width * zoom)), max(1, round(image.height * zoom))))
    body, head, acc = scaled(body), scaled(head), scaled(acc)
    bust.alpha_composite(body, ((100 - body.width) // 2, 100 - body.height // 2))
    neck = 100 - body.height // 2
    bust.alpha_composite(head, ((100 - head.width) // 2, neck - head.height))
    bust.alpha_composite(acc, ((100 - acc.width) // 2, neck - acc.height))
    if f.id >= 6:
        bust = bust.transpose(Image.FLIP_LEFT_RIGHT)
    canvas.paste(bust, (0, 0))
    return canvas.result()


def locked_portrait():
    """The boss's and the locked heroes' portrait: a dark silhouette with red eyes and a question mark."""
    canvas = Canvas(100, 100, (20, 20, 25, 255))
    canvas.ellipse((30, 14, 70, 58), (5, 5, 8, 255))
    canvas.rounded((18, 56, 82, 110), 20, (5, 5, 8, 255))
    canvas.ellipse((38, 32, 46, 38), (255, 30, 30, 255))
    canvas.ellipse((54, 32, 62, 38), (255, 30, 30, 255))
    canvas.text((80, 22), "?", 26, fill=(255, 60, 60, 255))
    return canvas.result()


def make(bundle):
    sizes = {}
    for f in ROSTER:
        scale = BOSS_SCALE if f.name == "boss" else FIGHTER_SCALE
        drawn = parts.draw_all(f, scale)
        folder = "Heros/%s/" % f.name
        sheet, plist = _sheet(f, drawn)
        bundle.png(folder + f.name + "_sheet.png", sheet)
        bundle.plist(folder + f.name + "_sheet.plist", plist)
        data, sizes[f.name] = armature(f, drawn, scale)
        bundle.json(folder + f.name + ".ExportJson", data)
        if f.name != "boss":
            bundle.png("SelectScene/Hero/r%d.png" % (f.id + 1), portrait(f, drawn))
    bundle.png("SelectScene/Hero/r13.png", locked_portrait())
    return sizes
