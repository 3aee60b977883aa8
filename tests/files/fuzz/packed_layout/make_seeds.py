#!/usr/bin/env python3
"""Writes the seed of the packed_layout fuzz target that holds animations: a small widget tree whose
image views have the action tags the animations of ../packed_animation/make_seeds.py play, with that
animation section (values as in ../packed_tree/make_seeds.py). The other seeds were written by hand."""
import importlib.util
from pathlib import Path

here = Path(__file__).resolve().parent


def seed_script(folder):
    """The make_seeds module of another target's seed folder, loaded under that folder's name."""
    spec = importlib.util.spec_from_file_location(folder, here.parent / folder / "make_seeds.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


tree = seed_script("packed_tree")
number, write = tree.number, tree.write
animation_seeds = seed_script("packed_animation")


def widget(class_name, name, tag, children=()):
    return {"classname": ("S", class_name),
            "options": {"name": ("S", name), "actiontag": number(tag), "width": number(40), "height": number(30)},
            "children": list(children)}


layout = {
    "textures": [],
    "designWidth": number(480),
    "designHeight": number(320),
    "widgetTree": widget("Panel", "root", 0, [widget("ImageView", "a", 5), widget("ImageView", "b", 7)]),
    "animation": animation_seeds.animation,
}

if __name__ == "__main__":
    write(here / "layout_animation.csb", layout, False)
