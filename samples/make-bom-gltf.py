#!/usr/bin/env python3
"""Writes samples/bom.gltf: three tables, two chairs and a shelf (a group of two boards), with
Material and Supplier properties in their extras, each piece of furniture built of boxes.
Metres, y up, as glTF has it."""

import base64
import json
import os
import struct

# The corners of a box by their signs along x, y, z, and its faces as corner quads,
# counter-clockwise seen from outside.
FACES = [
    ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),  # +x
    ((-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)),  # -x
    ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)),  # +y
    ((-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)),  # -y
    ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)),  # +z
    ((1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)),  # -z
]


def box(low, high):
    """The triangles of a box from its lowest to its highest corner."""
    triangles = []
    for quad in FACES:
        corners = [
            tuple(low[a] if s < 0 else high[a] for a, s in enumerate(signs)) for signs in quad
        ]
        triangles += [(corners[0], corners[1], corners[2]), (corners[0], corners[2], corners[3])]
    return triangles


def leg(x, z, width, height, y=0.0):
    h = width / 2
    return box((x - h, y, z - h), (x + h, y + height, z + h))


def table():
    top = box((-0.6, 0.72, -0.4), (0.6, 0.76, 0.4))
    legs = [leg(x, z, 0.06, 0.72) for x in (-0.54, 0.54) for z in (-0.34, 0.34)]
    rails = [box((-0.5, 0.62, -0.36), (0.5, 0.72, -0.34)), box((-0.5, 0.62, 0.34), (0.5, 0.72, 0.36))]
    return top + sum(legs, []) + sum(rails, [])


def chair():
    seat = box((-0.22, 0.43, -0.22), (0.22, 0.47, 0.22))
    legs = [leg(x, z, 0.04, 0.43) for x in (-0.2, 0.2) for z in (-0.2, 0.2)]
    posts = [leg(x, -0.2, 0.04, 0.5, 0.47) for x in (-0.2, 0.2)]
    back = box((-0.18, 0.68, -0.215), (0.18, 0.93, -0.185))
    return seat + sum(legs, []) + sum(posts, []) + back


def board():
    return box((-0.45, 0.0, -0.15), (0.45, 0.025, 0.15))


def main():
    shapes = [table(), chair(), board()]
    data = bytearray()
    accessors, views, shape_primitives = [], [], []
    for triangles in shapes:
        corners = sorted({c for t in triangles for c in t})
        number = {c: i for i, c in enumerate(corners)}
        start = len(data)
        for c in corners:
            data += struct.pack("<3f", *c)
        views.append({"buffer": 0, "byteOffset": start, "byteLength": len(data) - start})
        accessors.append({
            "bufferView": len(views) - 1, "componentType": 5126, "count": len(corners),
            "type": "VEC3", "min": [min(c[a] for c in corners) for a in range(3)],
            "max": [max(c[a] for c in corners) for a in range(3)],
        })
        start = len(data)
        for t in triangles:
            data += struct.pack("<3H", *(number[c] for c in t))
        views.append({"buffer": 0, "byteOffset": start, "byteLength": len(data) - start})
        accessors.append({
            "bufferView": len(views) - 1, "componentType": 5123, "count": 3 * len(triangles),
            "type": "SCALAR",
        })
        while len(data) % 4:
            data.append(0)
        shape_primitives.append((len(accessors) - 2, len(accessors) - 1))

    def mesh(shape, material):
        position, indices = shape_primitives[shape]
        return {"primitives": [
            {"attributes": {"POSITION": position}, "indices": indices, "material": material}]}

    gltf = {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1, 2, 3, 4, 5]}],
        "nodes": [
            {"name": "Table01", "extras": {"Material": "pine", "Supplier": "Holz & Co"},
             "mesh": 0, "translation": [0, 0, 0]},
            {"name": "Table02", "extras": {"Material": "birch", "Supplier": "Holz & Co"},
             "mesh": 1, "translation": [1.6, 0, 0]},
            {"name": "Table03", "extras": {"Material": "pine", "Supplier": "Holz & Co"},
             "mesh": 2, "translation": [3.2, 0, 0]},
            {"name": "Chair01", "extras": {"Supplier": "Stuhlbau, Inc."}, "mesh": 3,
             "translation": [0, 0, 0.8]},
            {"name": "Chair02", "extras": {"Supplier": "Stuhlbau, Inc."}, "mesh": 4,
             "translation": [1.6, 0, 0.8]},
            {"name": "Shelf01", "extras": {"Supplier": "Regal AG", "Boards": 2},
             "children": [6, 7], "translation": [0, 0, -1.2]},
            {"name": "Board01", "extras": {"Material": "ash"}, "mesh": 5,
             "translation": [0, 0.4, 0]},
            {"name": "Board02", "extras": {"Material": "ash"}, "mesh": 6,
             "translation": [0, 0.8, 0]},
        ],
        "meshes": [mesh(0, 0), mesh(0, 0), mesh(0, 0), mesh(1, 1), mesh(1, 1), mesh(2, 2),
                   mesh(2, 2)],
        "materials": [{"name": "varnish"}, {"name": "oak"}, {"name": "oil"}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{
            "byteLength": len(data),
            "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode(),
        }],
    }
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bom.gltf")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(gltf, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
