#!/usr/bin/env python3
"""Checks faces placed across folds against numpy.

Runs the table program given as the argument. Each line holds a fold's
angle, its line (start, end) in the flat design and the near and far face
frames (row-vector frames: p maps to p @ R + t). For each fold:
- the angle between the two faces' normals is |pi - angle| within 1e-5;
- the fold's two end points map to the same point through both frames;
- the far frame is the near frame followed by the right-hand rotation by
  (angle - pi) about the fold line as the near frame carries it (Rodrigues'
  formula), checked on points off the line.
Exits 1 at the first fold that fails.
"""
import subprocess
import sys

import numpy as np

ANGLE_TOLERANCE = 1e-5
POINT_TOLERANCE = 1e-4


def frame(values):
    return np.array(values[:9], dtype=np.float64).reshape(3, 3), np.array(values[9:12], dtype=np.float64)


def apply(f, p):
    rotation, translation = f
    return np.asarray(p, dtype=np.float64) @ rotation + translation


def rodrigues(axis, theta):
    """The column-vector rotation matrix about the unit axis by theta."""
    k = axis / np.linalg.norm(axis)
    cross = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + np.sin(theta) * cross + (1 - np.cos(theta)) * cross @ cross


def check(values):
    angle = values[0]
    start = np.array([values[1], values[2], 0.0])
    end = np.array([values[3], values[4], 0.0])
    near = frame(values[5:17])
    far = frame(values[17:29])
    up = np.array([0.0, 0.0, 1.0])
    n1 = up @ near[0]
    n2 = up @ far[0]
    between = np.arctan2(np.linalg.norm(np.cross(n1, n2)), np.dot(n1, n2))
    if abs(between - abs(np.pi - angle)) > ANGLE_TOLERANCE:
        return f"angle {angle}: normals {between} apart, expected {abs(np.pi - angle)}"
    for name, p in (("start", start), ("end", end)):
        gap = np.linalg.norm(apply(near, p) - apply(far, p))
        if gap > POINT_TOLERANCE:
            return f"angle {angle}: the fold's {name} maps {gap} apart through the two frames"
    a = apply(near, start)
    b = apply(near, end)
    turn = rodrigues(b - a, angle - np.pi)
    direction = (end - start) / np.linalg.norm(end - start)
    across = np.array([-direction[1], direction[0], 0.0])
    for p in (start + 2 * across, end - 3 * across + direction, start + up):
        expected = a + turn @ (apply(near, p) - a)
        gap = np.linalg.norm(apply(far, p) - expected)
        if gap > POINT_TOLERANCE:
            return f"angle {angle}: point {p[:2]} lands {gap} off the turn about the fold line"
    return None


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    lines = [line.split() for line in output.splitlines() if line.strip()]
    if not lines:
        print("no cases")
        return 1
    for line in lines:
        problem = check([float(v) for v in line])
        if problem:
            print(problem)
            return 1
    print(f"{len(lines)} folds placed as numpy expects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
