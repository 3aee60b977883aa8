"""The sixteen movements every fighter has: key poses, lengths and loop flags.

A pose gives each bone a forward swing in degrees (an arm raised forward, the body leaning forward,
a leg kicking forward), plus the hip's shift and turn. The game's rules depend on the lengths: the
walk's forty frames are the window for a special, the knock-down must lie flat within forty frames,
and only the idle and the three timed states loop."""
from collections import namedtuple

Movement = namedtuple("Movement", "name loop blend_in duration keys effect")

GUARD = {"body": 5, "head": -5, "armF1": 30, "armF2": 90, "weapon": 60, "armB1": 20, "armB2": 80,
         "legF1": 20, "legF2": -15, "legB1": -15, "legB2": -10}


def pose(hip=(0, 0, 0), **swings):
    """The guard pose changed by the given swings; hip is (dx, dy, forward turn)."""
    result = dict(GUARD)
    result.update(swings)
    result["hip"] = hip
    return result


CROUCH = dict(hip=(0, -30, 0), legF1=75, legF2=-95, legB1=10, legB2=-95, body=15)
LYING = pose(hip=(-20, -70, -90), body=0, head=0, armF1=150, armF2=10, weapon=20, armB1=160, armB2=10,
             legF1=10, legF2=0, legB1=-5, legB2=0)
STRIKE = pose(body=20, armF1=70, armF2=15, weapon=15)


def tumble(direction):
    """Quarter turns of a full roll (1 forward, -1 backward)."""
    return [pose(hip=(0, 30, direction * 90 * q), body=40, head=20, armF1=80, armF2=120, armB1=80,
                 armB2=120, legF1=100, legF2=-130, legB1=90, legB2=-130) for q in range(5)]


_roll = tumble(1)
_fly = tumble(-1)

# name, loops, blend-in frames, duration, [(frame, pose)], effect display shown (bone, index, first, last)
MOVEMENTS = [
    Movement("zhunbei", True, 4, 60, [(0, pose()), (30, pose(hip=(0, -3, 0), armF2=95, armB2=85)), (59, pose())], None),
    Movement("zou", False, 2, 40, [(0, pose()), (10, pose(legF1=40, legF2=-10, legB1=-35, legB2=-25)),
                                   (20, pose()), (30, pose(legF1=-30, legF2=-25, legB1=40, legB2=-10)),
                                   (39, pose())], None),
    Movement("fangun", False, 2, 34, [(0, pose())] + [(6 + 6 * q, p) for q, p in enumerate(_roll)]
             + [(33, pose())], None),
    Movement("kongzhongti", False, 1, 20, [(0, pose()), (4, pose(body=-15, legF1=95, legF2=0, legB1=-20, legB2=-60)),
                                           (14, pose(body=-15, legF1=95, legF2=0, legB1=-20, legB2=-60)),
                                           (19, pose())], None),
    Movement("xia", False, 1, 8, [(0, pose()), (7, pose(**CROUCH))], None),
    Movement("xiachuji", False, 1, 24, [(0, pose()), (4, pose(hip=(0, -40, 0), body=20, legF1=85, legF2=0, legB1=-60, legB2=-80)),
                                        (16, pose(hip=(0, -40, 0), body=20, legF1=85, legF2=0, legB1=-60, legB2=-80)),
                                        (23, pose())], None),
    Movement("dao", False, 1, 30, [(0, pose()), (8, pose(hip=(-10, -20, -45), body=-10, armF1=100, armB1=110)),
                                   (20, LYING), (29, LYING)], None),
    Movement("jizhong", False, 0, 18, [(0, pose()), (4, pose(hip=(-6, 0, 0), body=-25, head=-20, armF1=-20, armB1=-30)),
                                       (17, pose())], None),
    Movement("qingji", False, 1, 18, [(0, pose()), (3, pose(body=15, armF1=90, armF2=0, weapon=90)),
                                      (8, pose(body=15, armF1=90, armF2=0, weapon=90)), (17, pose())], None),
    Movement("ti", False, 1, 22, [(0, pose()), (5, pose(body=-10, legF1=90, legF2=-5)),
                                  (12, pose(body=-10, legF1=90, legF2=-5)), (21, pose())], None),
    Movement("zhongji", False, 2, 32, [(0, pose()), (5, pose(body=-15, armF1=160, armF2=20, weapon=60)),
                                       (8, STRIKE), (16, STRIKE), (31, pose())], None),
    Movement("dazhao", False, 2, 60, [(0, pose()), (10, pose(hip=(0, -15, 0), body=-20, armF1=170, armF2=30, armB1=-40)),
                                      (12, STRIKE), (44, STRIKE), (59, pose())], ("sp", 0, 12, 44)),
    Movement("fangyu", False, 1, 8, [(0, pose()), (7, pose(body=-10, armF1=70, armF2=120, armB1=60, armB2=120))], None),
    Movement("bingdong", True, 0, 30, [(0, pose()), (15, pose(body=8)), (29, pose())], ("fx", 0, 0, 29)),
    Movement("fly", True, 0, 30, [(0, _fly[0]), (10, _fly[1]), (20, _fly[2]), (29, _fly[4])],
             ("fx", 2, 0, 29)),
    Movement("jingu", True, 0, 30, [(0, pose(armF1=-5, armF2=0, weapon=0, armB1=-5, armB2=0)),
                                    (15, pose(body=4, armF1=-5, armF2=0, weapon=0, armB1=-5, armB2=0)),
                                    (29, pose(armF1=-5, armF2=0, weapon=0, armB1=-5, armB2=0))], ("fx", 1, 0, 29)),
]
