"""The picture of each body part of a fighter, drawn pointing the way its bone points."""
from .draw import Canvas, shade
from .rig import PART_SIZES

DARK = (25, 20, 20, 255)


def limb(width, length, colour, end=None, foot=None):
    """A capsule hanging from its joint; returns the image and its pivot (the joint, y up)."""
    w, h = round(width), round(length + width)
    canvas = Canvas(w + (round(width * 0.9) if foot else 0), h)
    canvas.rounded((0, 0, w, h), w / 2, colour, outline=shade(colour, 0.6), width=1.5)
    if end:
        canvas.ellipse((0, h - w, w, h), end)
    if foot:
        canvas.rounded((w * 0.1, h - w * 0.7, w * 1.9, h), w * 0.3, foot)
    image = canvas.result()
    return image, ((w / 2) / image.width, 1 - (w / 2) / h)


def body(f, width, length):
    canvas = Canvas(round(width), round(length))
    canvas.rounded((0, 0, width, length), width / 3, f.main, outline=shade(f.main, 0.6), width=1.5)
    canvas.rounded((0, length * 0.72, width, length * 0.86), 3, f.accent)  # belt or sash
    canvas.polygon([(width * 0.35, 0), (width * 0.65, 0), (width * 0.5, length * 0.3)], shade(f.main, 0.75))
    return canvas.result(), (0.5, 0.0)


def head(f, width, length):
    canvas = Canvas(round(width), round(length))
    canvas.ellipse((0, 0, width, length * 0.95), f.skin, outline=shade(f.skin, 0.7), width=1.5)
    eye_y = length * 0.4
    canvas.ellipse((width * 0.62, eye_y, width * 0.76, eye_y + length * 0.12), DARK)  # faces +x
    canvas.line([(width * 0.6, length * 0.7), (width * 0.8, length * 0.68)], shade(f.skin, 0.6), 1.5)
    return canvas.result(), (0.5, 0.03)


def accessory(f, width, length, head_size):
    """Hair, hat or horns, drawn in a box whose bottom centre is the head's neck point."""
    canvas = Canvas(round(width), round(length))
    hw, hh = head_size
    left, right, top = (width - hw) / 2, (width + hw) / 2, length - hh
    kind, c, a = f.acc, f.main, f.accent
    if kind == "topknot":
        canvas.ellipse((left, top - 2, right, top + hh * 0.4), DARK)
        canvas.ellipse((width / 2 - 6, top - 14, width / 2 + 6, top + 2), DARK)
    elif kind == "spiky":
        canvas.polygon([(left + i * hw / 5 + (hw / 10), top - 14 if i % 2 == 0 else top - 4) for i in range(6)]
                       + [(right, top + 12), (left, top + 12)], (200, 170, 60, 255))
    elif kind == "bald_cheeks":
        canvas.ellipse((right - hw * 0.32, top + hh * 0.55, right - hw * 0.1, top + hh * 0.72), (230, 90, 90, 200))
    elif kind == "straw_hat":
        canvas.polygon([(2, top + 12), (width / 2, top - 22), (width - 2, top + 12)], (220, 190, 100, 255))
    elif kind == "short_hair":
        canvas.ellipse((left, top - 3, right, top + hh * 0.45), DARK)
    elif kind == "headband":
        canvas.ellipse((left, top - 2, right, top + hh * 0.4), (60, 40, 30, 255))
        canvas.rounded((left - 1, top + hh * 0.25, right + 1, top + hh * 0.37), 2, a)
        canvas.line([(left, top + hh * 0.3), (left - 14, top + hh * 0.5)], a, 4)
    elif kind == "hood":
        canvas.ellipse((left - 6, top - 8, right + 4, top + hh * 0.8), c)
        canvas.ellipse((left + hw * 0.3, top + hh * 0.2, right + 2, top + hh * 0.85), (0, 0, 0, 0))
    elif kind == "bun":
        canvas.ellipse((left, top - 2, right, top + hh * 0.45), DARK)
        canvas.ellipse((left - 8, top - 8, left + 12, top + 12), DARK)
        canvas.line([(left - 10, top - 6), (left + 14, top + 8)], a, 2)
    elif kind == "glasses":
        canvas.ellipse((left, top - 2, right, top + hh * 0.35), DARK)
        canvas.rounded((left + hw * 0.5, top + hh * 0.35, right + 2, top + hh * 0.5), 3, DARK)
    elif kind == "bandana":
        canvas.ellipse((left, top - 3, right, top + hh * 0.4), a)
        canvas.polygon([(left, top + 8), (left - 14, top + 18), (left - 8, top + 4)], a)
    elif kind == "ponytail":
        canvas.ellipse((left, top - 2, right, top + hh * 0.45), (60, 30, 80, 255))
        canvas.rounded((left - 12, top + 4, left + 4, top + hh * 0.9), 6, (60, 30, 80, 255))
    elif kind == "beads":
        for i in range(9):
            canvas.ellipse((left + i * hw / 9, length - 6, left + i * hw / 9 + 6, length), (120, 60, 30, 255))
    elif kind == "horns":
        canvas.polygon([(left + 4, top + 8), (left - 10, top - 22), (left + 14, top + 2)], (230, 220, 200, 255))
        canvas.polygon([(right - 4, top + 8), (right + 10, top - 22), (right - 14, top + 2)], (230, 220, 200, 255))
        canvas.ellipse((right - hw * 0.4, top + hh * 0.38, right - hw * 0.2, top + hh * 0.5), (255, 40, 40, 255))
    return canvas.result(), (0.5, 0.03 * hh / length)


# Weapon shapes, hanging from the grip: (width, length, grip from the top as a fraction).
WEAPONS = {"katana": (10, 96, 0.2), "greatsword": (20, 104, 0.2), "gourd": (30, 44, 0.1),
           "staff": (10, 136, 0.5), "fists": (20, 20, 0.5), "flail": (14, 64, 0.1), "sickle": (34, 54, 0.15),
           "fan": (52, 40, 0.1), "knuckles": (22, 16, 0.5), "broadsword": (24, 84, 0.2),
           "scythe": (44, 136, 0.3), "ringed_staff": (24, 136, 0.4), "axe": (52, 112, 0.15)}

STEEL, WOOD = (215, 220, 230, 255), (130, 85, 45, 255)


def weapon(f, scale):
    w, h, grip = WEAPONS[f.weapon]
    w, h = round(w * scale), round(h * scale)
    canvas = Canvas(w, h)
    mid, g = w / 2, h * grip
    kind = f.weapon
    if kind in ("katana", "greatsword", "broadsword"):
        blade = w * (0.5 if kind == "katana" else 0.8)
        canvas.rounded((mid - 2, 0, mid + 2, g), 2, f.accent)
        canvas.rounded((0, g - 3, w, g + 3), 2, (200, 170, 60, 255))
        canvas.polygon([(mid - blade / 2, g), (mid + blade / 2, g), (mid + blade / 2, h - 8), (mid, h), (mid - blade / 2, h - 8)], STEEL)
    elif kind in ("staff", "ringed_staff"):
        canvas.rounded((mid - 4 * scale, 0, mid + 4 * scale, h), 3, WOOD)
        if kind == "ringed_staff":
            canvas.ellipse((1, h - w, w - 1, h - 1), None, outline=(230, 190, 60, 255), width=3)
    elif kind == "gourd":
        canvas.ellipse((w * 0.2, 0, w * 0.8, h * 0.4), (200, 140, 60, 255))
        canvas.ellipse((0, h * 0.3, w, h), (210, 150, 60, 255))
    elif kind in ("fists", "knuckles"):
        canvas.rounded((0, 0, w, h), w / 3, (240, 240, 230, 255) if kind == "fists" else (220, 190, 60, 255))
    elif kind == "flail":
        canvas.rounded((mid - 3, 0, mid + 3, h * 0.45), 2, WOOD)
        canvas.line([(mid, h * 0.45), (mid, h * 0.55)], (90, 90, 90, 255), 2)
        canvas.rounded((mid - 3, h * 0.55, mid + 3, h), 2, WOOD)
    elif kind in ("sickle", "scythe"):
        canvas.rounded((mid - 3, 0, mid + 3, h), 2, WOOD)
        canvas.polygon([(mid, h - 4), (w, h - 14), (w, h - 4)] if kind == "sickle" else
                       [(mid, h * 0.9), (w, h * 0.55), (w - 4, h * 0.8)], STEEL)
    elif kind == "fan":
        canvas.polygon([(mid, 4), (0, h), (w, h)], (250, 200, 210, 255))
        canvas.line([(mid, 4), (mid, h)], f.main, 2)
    elif kind == "axe":
        canvas.rounded((mid - 4, 0, mid + 4, h), 3, (70, 50, 40, 255))
        canvas.polygon([(mid, h * 0.6), (w, h * 0.5), (w, h), (mid, h * 0.9)], (180, 180, 190, 255))
    return canvas.result(), (0.5, 1 - grip)


def effect(kind, colour, size):
    """The special's burst, or a state effect: ice, chains and wind."""
    canvas = Canvas(size, size)
    faint = colour[:3] + (120,)
    if kind in ("shockwave", "wave"):
        for i in range(3):
            canvas.ellipse((i * 10, i * 10, size - i * 10, size - i * 10), None, outline=colour, width=5 - i)
        canvas.ellipse((size * 0.3, size * 0.3, size * 0.7, size * 0.7), faint)
    elif kind in ("crescent", "slash"):
        canvas.arc((0, 0, size, size), -70, 70, colour, size / 8)
        canvas.arc((size * 0.15, size * 0.15, size * 0.85, size * 0.85), -50, 50, faint, size / 14)
    elif kind in ("frost", "shards", "ice"):
        for i in range(6):
            x = size * (0.15 + 0.13 * i)
            canvas.polygon([(x, size * 0.2 + (i % 2) * 20), (x + 10, size * 0.5), (x, size * 0.85 - (i % 3) * 10),
                            (x - 10, size * 0.5)], colour if i % 2 else faint)
    elif kind == "chain":
        for i in range(10):
            canvas.ellipse((size * 0.08 + i * size * 0.08, size * 0.42, size * 0.2 + i * size * 0.08, size * 0.58),
                           None, outline=colour, width=4)
    else:  # wind and gusts
        for i in range(4):
            canvas.arc((i * 12, i * 12, size - i * 12, size - i * 12), i * 40, i * 40 + 240, colour, 4)
    return canvas.result(), (0.5, 0.5)


def ice_block(width, height):
    canvas = Canvas(width, height)
    canvas.rounded((0, 0, width, height), 8, (170, 220, 255, 130), outline=(230, 250, 255, 220), width=3)
    canvas.line([(10, 20), (30, 50)], (255, 255, 255, 200), 3)
    return canvas.result(), (0.5, 0.5)


def sizes(f, scale):
    """Width and length of each body part for this fighter."""
    result = {}
    for name, (w, l) in PART_SIZES.items():
        widen = f.build if name not in ("head", "acc", "hip") else 1.0
        result[name] = (w * widen * scale, l * scale)
    return result


def draw_all(f, scale):
    """{part name: (image, pivot)} for every display of the fighter."""
    s = sizes(f, scale)
    skin, main, trousers = f.skin, f.main, shade(f.accent if f.id in (4, 5, 9) else f.main, 0.85)
    shoe = DARK
    result = {
        "hip": limb(s["hip"][0], s["hip"][1] - s["hip"][0] / 2, trousers),
        "body": body(f, *s["body"]),
        "head": head(f, *s["head"]),
        "acc": accessory(f, *s["acc"], head_size=s["head"]),
        "armF1": limb(*s["armF1"], main), "armF2": limb(*s["armF2"], main, end=skin),
        "armB1": limb(*s["armB1"], shade(main, 0.75)), "armB2": limb(*s["armB2"], shade(main, 0.75), end=shade(skin, 0.8)),
        "legF1": limb(*s["legF1"], trousers), "legF2": limb(*s["legF2"], trousers, foot=shoe),
        "legB1": limb(*s["legB1"], shade(trousers, 0.75)), "legB2": limb(*s["legB2"], shade(trousers, 0.75), foot=shoe),
        "weapon": weapon(f, scale),
        "fx_ice": ice_block(round(110 * scale), round(200 * scale)),
        "fx_chains": effect("chain", (230, 200, 70, 255), round(120 * scale)),
        "fx_wind": effect("wind", (220, 240, 255, 220), round(140 * scale)),
        "sp": effect(f.special[0], f.special[1], round(130 * scale)),
    }
    return result
