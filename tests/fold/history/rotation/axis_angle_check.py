#!/usr/bin/env python3
"""Checks the turns that frameToAxisAngle makes of rigid frames.

Runs the table program given as the argument. Each frame maps a point p to
p R + t (row vectors), so its rotation in column form is R transposed. The
rotation vector of that rotation comes from scipy's Rotation where scipy is
installed, else from numpy (the axis as the eigenvector of eigenvalue 1, the
angle from the trace and the skew part); the engine's angle times its axis
must give the same rotation: the rotation rebuilt from it matches within
1e-5, the angle's magnitude is the rotation's within 1e-5 and the axis is a
unit vector along the rotation's axis within 1e-5. The point must lie on the
frame's screw axis: moved by the frame, it moves only along the axis.
Exits 1 at the first frame that fails.
"""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-5
POINT_TOLERANCE = 1e-3  # the point is t / 2 plus cot(angle / 2) times a cross product of t

try:
    from scipy.spatial.transform import Rotation

    def rotation_vector(q):
        return Rotation.from_matrix(q).as_rotvec()

    def matrix_of(v):
        return Rotation.from_rotvec(v).as_matrix()

    SOURCE = "scipy"
except ImportError:

    def matrix_of(v):
        angle = np.linalg.norm(v)
        if angle == 0.0:
            return np.eye(3)
        k = v / angle
        cross = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
        return np.eye(3) + np.sin(angle) * cross + (1 - np.cos(angle)) * cross @ cross

    def rotation_vector(q):
        values, vectors = np.linalg.eig(q)
        axis = np.real(vectors[:, np.argmin(np.abs(values - 1.0))])
        axis /= np.linalg.norm(axis)
        skew = np.array([q[2, 1] - q[1, 2], q[0, 2] - q[2, 0], q[1, 0] - q[0, 1]])
        angle = np.arctan2(np.dot(skew, axis) / 2.0, (np.trace(q) - 1.0) / 2.0)
        return axis * angle

    SOURCE = "numpy"


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.split("\n")
    frames = 0
    for head, turn in zip(out[0::2], out[1::2]):
        f = [float(v) for v in head.split()[1:]]
        a = [float(v) for v in turn.split()[1:]]
        r = np.array(f[:9]).reshape(3, 3)
        t = np.array(f[9:12])
        angle, axis, point = a[0], np.array(a[1:4]), np.array(a[4:7])
        q = r.T
        expected = rotation_vector(q)
        got = angle * axis
        problems = []
        if np.max(np.abs(matrix_of(got) - q)) > TOLERANCE:
            problems.append("the rotation of angle times axis differs")
        if abs(abs(angle) - np.linalg.norm(expected)) > TOLERANCE:
            problems.append("angle %.7f, expected magnitude %.7f" % (angle, np.linalg.norm(expected)))
        if abs(np.linalg.norm(axis) - 1.0) > TOLERANCE:
            problems.append("axis not of unit length")
        unit = expected / np.linalg.norm(expected)
        if min(np.max(np.abs(axis - unit)), np.max(np.abs(axis + unit))) > TOLERANCE:
            problems.append("axis %s, expected %s up to sign" % (axis, unit))
        moved = point @ r + t - point
        if np.max(np.abs(np.cross(moved, axis))) > POINT_TOLERANCE * max(1.0, np.max(np.abs(t))):
            problems.append("point %s is not on the screw axis" % point)
        if problems:
            print("frame %s: %s" % (head, "; ".join(problems)))
            return 1
        frames += 1
    if frames < 20:
        print("too few frames: %d" % frames)
        return 1
    print("%d frames agree with %s" % (frames, SOURCE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
