"""Checks the meshes of lofted solids that solid_mesh_table writes.

For each body (a double pyramid, a double cone, a cylinder) the table
writes every triangle into an STL file and lists the triangles of the
label's textured mesh with their label coordinates. Checked here,
independently of the program's own code:
- admesh reads the STL as one closed part once vertices within 0.001 are
  joined (the textured and the plain mesh compute their shared points each
  on its own): none left disconnected, no holes filled, no backwards edges,
  no degenerate facets, none reversed, and the volume worked out by hand;
- with the vertices welded at 0.005, every edge lies in exactly two
  triangles, once in each direction, and V - E + F = 2;
- the label is mapped: its textured mesh exists, lies within the label,
  and on the bodies whose surface unrolls flat where the label lies (the
  pyramid's face, the cylinder) the label coordinates of each textured
  triangle keep its edge lengths and area (numpy). The cone's rim ring is
  curved at its vertices, where the unfolding cannot keep every length.
"""
import re
import subprocess
import sys
import tempfile
import os

import numpy as np

TABLE = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def admesh_counts(path):
    out = subprocess.run(["admesh", "--tolerance=0.001", "--iterations=5", "--increment=0.001", path],
                         capture_output=True, text=True, check=True).stdout
    counts = {}
    for name in ("Number of parts", "Degenerate facets", "Facets reversed", "Backwards edges",
                 "Facets removed", "Facets added", "Edges fixed"):
        m = re.search(re.escape(name) + r"\s*:\s*(\d+)", out)
        counts[name] = int(m.group(1)) if m else None
    m = re.search(r"Total disconnected facets\s*:\s*(\d+)\s+(\d+)", out)
    counts["disconnected"] = int(m.group(2)) if m else None
    m = re.search(r"Number of facets\s*:\s*(\d+)", out)
    counts["facets"] = int(m.group(1)) if m else None
    m = re.search(r"Volume\s*:\s*([-0-9.]+)", out)
    counts["volume"] = float(m.group(1)) if m else None
    return counts


def read_stl(path):
    points = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "vertex":
                points.append([float(x) for x in parts[1:4]])
    return np.array(points).reshape(-1, 3, 3)


def weld(triangles, tolerance=0.005):
    keys = {}
    vertices = []
    faces = []
    for tri in triangles:
        face = []
        for p in tri:
            key = tuple(np.round(p / tolerance).astype(int))
            found = None
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for dz in (-1, 0, 1):
                        k = (key[0] + dx, key[1] + dy, key[2] + dz)
                        if k in keys and np.all(np.abs(vertices[keys[k]] - p) < tolerance):
                            found = keys[k]
                            break
                    if found is not None:
                        break
                if found is not None:
                    break
            if found is None:
                found = len(vertices)
                vertices.append(p)
                keys[key] = found
            face.append(found)
        faces.append(face)
    return np.array(vertices), faces


def check_body(kind):
    with tempfile.TemporaryDirectory() as folder:
        stl = os.path.join(folder, "solid.stl")
        out = subprocess.run([TABLE, stl, kind], capture_output=True, text=True)
        check(out.returncode == 0, f"{kind}: table failed: {out.stderr}")
        if out.returncode != 0:
            return
        records = [line.split() for line in out.stdout.splitlines()]
        counts = admesh_counts(stl)
        triangles = read_stl(stl)
    check(not any(r[0] == "X" for r in records), f"{kind}: a polygon that is not a triangle")
    check(counts["facets"] == len(triangles), f"{kind}: admesh read {counts['facets']} of {len(triangles)}")
    check(counts["Number of parts"] == 1, f"{kind}: admesh parts {counts['Number of parts']}")
    for name in ("disconnected", "Degenerate facets", "Facets reversed", "Backwards edges",
                 "Facets removed", "Facets added"):
        check(counts[name] == 0, f"{kind}: admesh {name} {counts[name]}")

    # The body's volume by hand: two pyramids of a 40 x 40 square 20 high,
    # two cones or a cylinder of radius 20 (a polygon of many sides, a
    # little less).
    volume = {"square": 2 * 40 * 40 * 20 / 3, "cone": 2 * np.pi * 20 * 20 * 20 / 3,
              "cylinder": np.pi * 20 * 20 * 40}[kind]
    check(counts["volume"] is not None and abs(counts["volume"] - volume) < 0.02 * volume,
          f"{kind}: admesh volume {counts['volume']}, by hand {volume:.1f}")

    vertices, faces = weld(triangles)
    directed = {}
    for f in faces:
        check(len(set(f)) == 3, f"{kind}: a triangle with two corners welded together {f}")
        for k in range(3):
            e = (f[k], f[(k + 1) % 3])
            directed[e] = directed.get(e, 0) + 1
    undirected = {}
    for (a, b), n in directed.items():
        undirected[(min(a, b), max(a, b))] = undirected.get((min(a, b), max(a, b)), 0) + n
        check(n == 1, f"{kind}: edge {a}-{b} used {n} times in one direction")
        check(directed.get((b, a), 0) == 1, f"{kind}: edge {a}-{b} has no partner in the other direction")
    check(all(n == 2 for n in undirected.values()), f"{kind}: an edge not in exactly two triangles")
    euler = len(vertices) - len(undirected) + len(faces)
    check(euler == 2, f"{kind}: V - E + F = {euler}")

    meshes = [r for r in records if r[0] == "M"]
    check(len(meshes) == 2, f"{kind}: {len(meshes)} meshes, not the body and its label")
    check(sum(int(m[3]) for m in meshes) == 1, f"{kind}: no textured mesh")
    textured = np.array([[float(x) for x in r[1:]] for r in records if r[0] == "T"])
    check(len(textured) > 0, f"{kind}: the textured mesh has no triangles")
    if len(textured) == 0:
        return
    corners = textured.reshape(-1, 3, 5)
    xyz = corners[:, :, 0:3]
    uv = corners[:, :, 3:5]
    check(np.all(np.abs(uv[:, :, 0]) <= 5.0 + 0.01), f"{kind}: label u outside the label's width")
    check(np.all((uv[:, :, 1] >= 16.0 - 0.01) & (uv[:, :, 1] <= 24.0 + 0.01)), f"{kind}: label v outside its height")
    if kind == "cone":
        return
    worst = 0.0
    for k in range(3):
        l3 = np.linalg.norm(xyz[:, (k + 1) % 3] - xyz[:, k], axis=1)
        l2 = np.linalg.norm(uv[:, (k + 1) % 3] - uv[:, k], axis=1)
        worst = max(worst, float(np.max(np.abs(l3 - l2) / np.maximum(l3, 0.5))))
    check(worst < 0.02, f"{kind}: label coordinates change an edge length by {worst:.4f}")
    area3 = 0.5 * np.linalg.norm(np.cross(xyz[:, 1] - xyz[:, 0], xyz[:, 2] - xyz[:, 0]), axis=1).sum()
    d1 = uv[:, 1] - uv[:, 0]
    d2 = uv[:, 2] - uv[:, 0]
    area2 = 0.5 * np.abs(d1[:, 0] * d2[:, 1] - d1[:, 1] * d2[:, 0]).sum()
    check(abs(area3 - area2) < 0.02 * area3, f"{kind}: textured area {area3:.3f} in 3D, {area2:.3f} unfolded")
    # The label is 10 x 8: what is textured covers it, and not much more.
    check(abs(area2 - 80.0) < 4.0, f"{kind}: textured area {area2:.3f}, the label's is 80")


for body in ("square", "cone", "cylinder"):
    check_body(body)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("lofted solids closed, labels unfolded")
