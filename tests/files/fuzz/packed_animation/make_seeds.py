#!/usr/bin/env python3
"""Writes the seed files of the packed_animation fuzz target: the user-interface animations of a layout
in the packed tree form, stored and zlib-compressed (values as in ../packed_tree/make_seeds.py). The
packed_layout seed script imports animation."""
import sys
from pathlib import Path

here = Path(__file__).resolve().parent
sys.path.insert(0, str(here.parent / "packed_tree"))
from make_seeds import number, write  # noqa: E402


def frame(index, *members, tween=0, parameters=()):
    return {"frameid": number(index), "tweenType": number(tween),
            "tweenParameter": [number(p) for p in parameters], **dict(members)}


move = (("positionx", number(10)), ("positiony", number(-20)))
scale = (("scalex", number(2)), ("scaley", number(0.5)))
rotation = (("rotation", number(90)),)
fade = (("opacity", number(128)),)
tint = (("colorb", number(30)), ("colorg", number(20)), ("colorr", number(300)))

animation = {
    "actionlist": [
        {"name": ("S", "slide"), "loop": ("P", "1"), "unittime": number(0.1), "actionnodelist": [
            {"ActionTag": number(5), "actionframelist": [
                frame(0, *move, *scale, *rotation, *fade, *tint),
                frame(10, *move, *fade, tween=-1, parameters=(0.25, 0.1, 0.25, 1)),
                frame(30, *scale, *rotation, *tint, tween=26)]},
            {"ActionTag": number(7), "actionframelist": [frame(2, *move), frame(4, *move, tween=30)]}]},
        {"name": ("S", "blink"), "loop": ("P", "0"), "unittime": number(0.05), "actionnodelist": [
            {"ActionTag": number(99), "actionframelist": [frame(1, *rotation), frame(3, *fade)]}]},
    ],
}

if __name__ == "__main__":
    write(here / "animation.csb", animation, False)
    write(here / "animation_compressed.csb", animation, True)
