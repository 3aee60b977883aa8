"""The thirteen fighters: roster name, colours, build, accessory, weapon and the look of the special."""
from collections import namedtuple

Fighter = namedtuple("Fighter", "id name main accent skin build acc weapon special")

SKIN = (236, 196, 160, 255)

ROSTER = [
    Fighter(0, "heirenwushi", (30, 30, 36, 255), (200, 40, 40, 255), SKIN, 1.0, "topknot", "katana", ("crescent", (230, 40, 40, 255))),
    Fighter(1, "dajiannan", (70, 110, 160, 255), (200, 200, 210, 255), SKIN, 1.15, "spiky", "greatsword", ("shockwave", (250, 140, 40, 255))),
    Fighter(2, "zuizi", (130, 90, 55, 255), (200, 170, 110, 255), SKIN, 1.2, "bald_cheeks", "gourd", ("frost", (150, 220, 255, 255))),
    Fighter(3, "caomaoren", (60, 140, 70, 255), (210, 180, 90, 255), SKIN, 1.0, "straw_hat", "staff", ("shockwave", (250, 140, 40, 255))),
    Fighter(4, "huangyi", (240, 200, 40, 255), (20, 20, 20, 255), SKIN, 1.0, "short_hair", "fists", ("wind", (250, 230, 80, 255))),
    Fighter(5, "shuangjiegun", (240, 240, 240, 255), (40, 70, 170, 255), SKIN, 1.0, "headband", "flail", ("shards", (150, 220, 255, 255))),
    Fighter(6, "liandao", (40, 80, 50, 255), (90, 60, 40, 255), SKIN, 1.0, "hood", "sickle", ("slash", (250, 140, 40, 255))),
    Fighter(7, "shanzinv", (190, 30, 50, 255), (250, 210, 90, 255), SKIN, 0.9, "bun", "fan", ("gust", (250, 150, 200, 255))),
    Fighter(8, "mojingnan", (25, 25, 30, 255), (230, 230, 230, 255), SKIN, 1.0, "glasses", "knuckles", ("chain", (240, 200, 60, 255))),
    Fighter(9, "dadao", (230, 120, 40, 255), (60, 40, 30, 255), SKIN, 1.1, "bandana", "broadsword", ("shockwave", (250, 140, 40, 255))),
    Fighter(10, "liandaonv", (110, 50, 150, 255), (220, 200, 240, 255), SKIN, 0.9, "ponytail", "scythe", ("slash", (180, 90, 240, 255))),
    Fighter(11, "heshang", (240, 160, 30, 255), (140, 50, 30, 255), SKIN, 1.0, "beads", "ringed_staff", ("wave", (250, 210, 60, 255))),
    Fighter(12, "boss", (50, 50, 55, 255), (170, 20, 30, 255), (150, 140, 140, 255), 1.35, "horns", "axe", ("shockwave", (200, 20, 40, 255))),
]
