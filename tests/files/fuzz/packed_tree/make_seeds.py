#!/usr/bin/env python3
"""Writes the seed files of the packed_tree fuzz target: a small armature file in the packed tree
form, stored and zlib-compressed. Values are ("S", text), ("T", number text), ("P", "0" or "1"),
("N", ""), dicts (objects, members in order) and lists (arrays). Other seed scripts import write."""
import struct
import zlib
from pathlib import Path


def pack(root):
    objects, attributes, records, strings = bytearray(), bytearray(), bytearray(16), bytearray()

    def text(value):
        offset = len(strings)
        strings.extend(value.encode() + b"\0")
        return offset

    def type_of(node):
        return "Q" if isinstance(node, dict) else "R" if isinstance(node, list) else node[0]

    def encode(node, record, member_of=-1, position=-1):
        obj, attr, count, child = member_of, position, 0, 0
        children = []
        if isinstance(node, dict):
            own = len(objects) // 12
            objects.extend(struct.pack("<III", 0, text(""), len(attributes)))
            for i, (name, value) in enumerate(node.items()):
                attributes.extend(struct.pack("<bxxxI", ord(type_of(value)), text(name)))
                children.append((value, own, i))
            if member_of < 0:
                obj, attr = own, -1
            value = ""
        elif isinstance(node, list):
            children = [(element, -1, -1) for element in node]
            value = ""
        else:
            value = node[1]
            if member_of < 0:  # a free member: its own type code and name
                obj, attr, child = -1, 0, text("")
                count = (1 if value.startswith("0") else 2) if node[0] in "OP" else ord(node[0]) - ord("N")
        value_offset = text(value)
        if children:
            count, first = len(children), len(records) // 16
            child = first * 16
            records.extend(bytes(16 * len(children)))
            for i, (element, parent, index) in enumerate(children):
                encode(element, first + i, parent, index)
        records[record * 16:record * 16 + 16] = struct.pack("<hhBxxxII", obj, attr, count, value_offset, child)

    encode(root, 0)
    payload = bytes(objects + attributes + records + strings)
    areas = (len(objects), len(objects) + len(attributes), len(objects) + len(attributes) + len(records))
    return payload, areas


def write(path, root, compressed):
    payload, (attribute_area, node_area, string_area) = pack(root)
    body = zlib.compress(payload, 9) if compressed else payload
    header = bytes(64) + struct.pack("<IIIIII", len(payload), len(body) if compressed else 0, 0,
                                     attribute_area, node_area, string_area)
    Path(path).write_bytes(header + body)


def number(value):
    return ("T", str(value))


if __name__ == "__main__":
    hero = {
        "armature_data": [{
            "strVersion": ("S", ""), "version": number(0.2), "name": ("S", "hero"),
            "bone_data": [
                {"name": ("S", "body"), "parent": ("S", ""), "x": number(1), "y": number(2), "z": number(0),
                 "color": {"a": number(255), "r": number(10), "g": number(20), "b": number(30)},
                 "display_data": [{"name": ("S", "torso.png"), "displayType": number(0),
                                   "skin_data": [{"x": number(1), "y": number(1), "cX": number(1), "kX": number(0)}]}]},
                {"name": ("S", "arm"), "parent": ("S", "body"), "x": number(5),
                 "display_data": [{"name": ("S", "sword"), "displayType": number(1)}]},
            ]}],
        "content_scale": number(1),
        "animation_data": [{"name": ("S", "hero"), "mov_data": [
            {"name": ("S", "walk"), "lp": ("P", "1"), "dr": number(6), "to": number(2), "drTW": number(6),
             "twE": number(0), "sc": number(1), "mov_bone_data": [
                 {"name": ("S", "body"), "dl": number(0), "frame_data": [
                     {"dr": number(3), "x": number(1), "kX": number(3), "twE": number(2), "evt": ("S", "step"),
                      "tweenFrame": ("P", "1"), "twEP": [number(0.1), number(0.9)]},
                     {"dr": number(3), "x": number(4), "kX": number(-3), "dI": number(0), "bd_src": number(1),
                      "bd_dst": number(771)}]},
                 {"name": ("S", "arm"), "frame_data": [{"dr": number(6), "y": number(1), "evt": ("S", "null")}]}]},
            {"name": ("S", "stand"), "lp": ("P", "0"), "dr": number(1), "mov_bone_data": []}]}],
        "texture_data": [{"name": ("S", "torso"), "width": number(16), "height": number(16), "pX": number(0.5),
                          "pY": number(0.5), "contour_data": [{"vertex": [{"x": number(0), "y": number(0)},
                                                                         {"x": number(16), "y": number(0)},
                                                                         {"x": number(16), "y": number(16)}]}]}],
        "config_file_path": [("S", "hero.png"), ("N", "")],
    }

    here = Path(__file__).resolve().parent
    write(here / "hero.csb", hero, False)
    write(here / "hero_compressed.csb", hero, True)
