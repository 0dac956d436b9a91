#!/usr/bin/env python3
"""Writes samples/workbench.gltf and samples/workbench.fbx: a workbench as a modelling program
leaves it. Its legs and drawers are copies named as Blender names them (Leg, Leg.001, ...),
each copy an instance of one mesh; the drawer pull and the knob are two instances of one
mesh under names of their own; the screws are instances that the file leaves unnamed, and so
is a rag whose mesh has no name either. Metres, y up."""

import base64
import json
import os
import struct

# A box's corners by index (bit 0: x, bit 1: y, bit 2: z at the high end) and its twelve
# triangles, counter-clockwise seen from outside.
BOX = [(0, 2, 1), (1, 2, 3), (4, 5, 6), (5, 7, 6), (0, 1, 4), (1, 5, 4),
       (2, 6, 3), (3, 6, 7), (0, 4, 2), (2, 4, 6), (1, 3, 5), (3, 7, 5)]

# Each mesh: its name ("" for none) and its size.
MESHES = [
    ("Top", (1.5, 0.04, 0.7)),
    ("Leg", (0.06, 0.86, 0.06)),
    ("Drawer", (0.5, 0.15, 0.6)),
    ("Handle", (0.12, 0.02, 0.02)),
    ("Screw", (0.005, 0.04, 0.005)),
    ("Vise", (0.2, 0.12, 0.15)),
    ("", (0.3, 0.01, 0.2)),
]

# Each node: its name ("" for none), its mesh (None for none), where it stands, its children.
NODES = [
    ("Workbench", None, (0, 0, 0), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]),
    ("Top", 0, (0, 0.86, 0), []),
    ("Leg", 1, (0.02, 0, 0.02), []),
    ("Leg.001", 1, (1.42, 0, 0.02), []),
    ("Leg.002", 1, (0.02, 0, 0.62), []),
    ("Leg.003", 1, (1.42, 0, 0.62), []),
    ("Drawer", 2, (0.15, 0.66, 0.05), []),
    ("Drawer.001", 2, (0.85, 0.66, 0.05), []),
    ("Drawer pull", 3, (0.34, 0.72, 0.65), []),
    ("Knob", 3, (1.04, 0.72, 0.65), []),
    ("", 4, (0.1, 0.88, 0.1), []),
    ("", 4, (1.4, 0.88, 0.1), []),
    ("", 4, (0.1, 0.88, 0.6), []),
    ("", 4, (1.4, 0.88, 0.6), []),
    ("Vise", 5, (1.25, 0.9, 0.55), []),
    ("", 6, (0.3, 0.9, 0.3), []),
]
TOP = [0, 14, 15]


def corners(size):
    return [tuple(size[a] if i >> a & 1 else 0.0 for a in range(3)) for i in range(8)]


def gltf():
    data = bytearray()
    accessors, views = [], []
    for _, size in MESHES:
        for values, fmt, kind, component in (
                (corners(size), "<3f", "VEC3", 5126), (BOX, "<3H", "SCALAR", 5123)):
            start = len(data)
            for v in values:
                data += struct.pack(fmt, *v)
            views.append({"buffer": 0, "byteOffset": start, "byteLength": len(data) - start})
            accessor = {"bufferView": len(views) - 1, "componentType": component, "type": kind,
                        "count": len(values) if kind == "VEC3" else 3 * len(values)}
            if kind == "VEC3":
                accessor.update(min=[0, 0, 0], max=list(size))
            accessors.append(accessor)
            while len(data) % 4:
                data.append(0)
    meshes = []
    for m, (name, _) in enumerate(MESHES):
        mesh = {"primitives": [{"attributes": {"POSITION": 2 * m}, "indices": 2 * m + 1}]}
        if name:
            mesh["name"] = name
        meshes.append(mesh)
    nodes = []
    for name, mesh, place, children in NODES:
        node = {"translation": list(place)}
        if name:
            node["name"] = name
        if mesh is not None:
            node["mesh"] = mesh
        if children:
            node["children"] = children
        nodes.append(node)
    return {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": TOP}],
        "nodes": nodes,
        "meshes": meshes,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{
            "byteLength": len(data),
            "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode(),
        }],
    }


def number(v):
    return f"{v:g}"


def fbx():
    """ASCII FBX 7.4 in centimetres, each mesh a geometry that its instances share."""
    out = ["; FBX 7.4.0 project file", "FBXHeaderExtension:  {", "\tFBXHeaderVersion: 1003",
           "\tFBXVersion: 7400", "}", "GlobalSettings:  {", "\tVersion: 1000",
           "\tProperties70:  {", '\t\tP: "UnitScaleFactor", "double", "Number", "",1', "\t}", "}",
           "Objects:  {"]
    connections = []
    for m, (name, size) in enumerate(MESHES):
        points = ",".join(number(100 * c) for corner in corners(size) for c in corner)
        polygons = ",".join(str(-1 - i if k == 2 else i) for t in BOX for k, i in enumerate(t))
        out += [f'\tGeometry: {1000 + m}, "Geometry::{name}", "Mesh" {{',
                f"\t\tVertices: *24 {{", f"\t\t\ta: {points}", "\t\t}",
                f"\t\tPolygonVertexIndex: *36 {{", f"\t\t\ta: {polygons}", "\t\t}",
                "\t\tGeometryVersion: 124", "\t}"]
    for n, (name, mesh, place, children) in enumerate(NODES):
        kind = "Null" if mesh is None else "Mesh"
        where = ",".join(number(100 * c) for c in place)
        out += [f'\tModel: {2000 + n}, "Model::{name}", "{kind}" {{', "\t\tVersion: 232",
                "\t\tProperties70:  {",
                f'\t\t\tP: "Lcl Translation", "Lcl Translation", "", "A",{where}', "\t\t}", "\t}"]
        if mesh is not None:
            connections.append(f'\tC: "OO",{1000 + mesh},{2000 + n}')
        connections += [f'\tC: "OO",{2000 + c},{2000 + n}' for c in children]
    connections += [f'\tC: "OO",{2000 + t},0' for t in TOP]
    out += ["}", "Connections:  {"] + connections + ["}"]
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "workbench.gltf"), "w", encoding="utf-8") as f:
        json.dump(gltf(), f, indent=1)
        f.write("\n")
    with open(os.path.join(here, "workbench.fbx"), "w", encoding="utf-8") as f:
        f.write(fbx())


if __name__ == "__main__":
    main()
