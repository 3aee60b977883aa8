"""The skeleton every fighter shares, and forward kinematics matching the engine's bone maths.

Angles are clockwise in degrees (the files store a clockwise turn t as kX = t, kY = -t in radians).
Limb parts hang down from their joint; the body, head and accessory rise up from theirs."""
import math
from collections import namedtuple

# name, parent, joint offset in the parent (x, y), z, part pivot rises (True) or hangs (False)
Bone = namedtuple("Bone", "name parent x y z rises")

# Part sizes before a fighter's build and scale are applied: (width, length).
PART_SIZES = {"hip": (40, 22), "body": (44, 70), "head": (38, 44), "acc": (66, 70),
              "armB1": (16, 40), "armB2": (14, 40), "armF1": (16, 40), "armF2": (14, 40),
              "legB1": (20, 50), "legB2": (18, 56), "legF1": (20, 50), "legF2": (18, 56)}
BODY_BONES = ["hip", "body", "head", "acc", "armB1", "armB2", "armF1", "armF2", "weapon",
              "legB1", "legB2", "legF1", "legF2"]
EFFECT_BONES = ["fx", "sp"]


def skeleton(scale):
    s = scale
    return [
        Bone("hip", "", 0, 0, 10, False),
        Bone("body", "hip", 0, 4 * s, 12, True),
        Bone("head", "body", 0, 66 * s, 14, True),
        Bone("acc", "head", 0, 0, 15, True),
        Bone("armB1", "body", -5 * s, 60 * s, 5, False),
        Bone("armB2", "armB1", 0, -40 * s, 4, False),
        Bone("armF1", "body", 5 * s, 60 * s, 20, False),
        Bone("armF2", "armF1", 0, -40 * s, 21, False),
        Bone("weapon", "armF2", 0, -38 * s, 22, False),
        Bone("legB1", "hip", -6 * s, -4 * s, 3, False),
        Bone("legB2", "legB1", 0, -50 * s, 2, False),
        Bone("legF1", "hip", 6 * s, -4 * s, 8, False),
        Bone("legF2", "legF1", 0, -50 * s, 7, False),
        Bone("fx", "hip", 0, 60 * s, 30, False),
        Bone("sp", "hip", 70 * s, 60 * s, 31, False),
    ]


def world_poses(bones, pose):
    """Each bone's joint position and clockwise angle, given per-bone (dx, dy, angle) additions to rest."""
    placed = {}
    for bone in bones:
        dx, dy, turn = pose.get(bone.name, (0, 0, 0))
        x, y = bone.x + dx, bone.y + dy
        if bone.parent:
            px, py, parent_turn = placed[bone.parent]
            r = math.radians(parent_turn)
            x, y = px + x * math.cos(r) + y * math.sin(r), py - x * math.sin(r) + y * math.cos(r)
            turn += parent_turn
        placed[bone.name] = (x, y, turn)
    return placed


def part_corners(x, y, turn, width, height, pivot):
    """Corners of a part drawn with its anchor at pivot (fractions, y up), turned clockwise by turn."""
    r = math.radians(turn)
    corners = []
    for cx in (-pivot[0] * width, (1 - pivot[0]) * width):
        for cy in (-pivot[1] * height, (1 - pivot[1]) * height):
            corners.append((x + cx * math.cos(r) + cy * math.sin(r), y - cx * math.sin(r) + cy * math.cos(r)))
    return corners
