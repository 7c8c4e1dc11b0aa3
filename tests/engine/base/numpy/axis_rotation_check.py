#!/usr/bin/env python3
"""Compares the engine's axis rotations with numpy's.

Runs the table program given as the argument. For each line (a unit axis u,
an angle a, the frame's twelve values) the rotation by phi = a + pi about u
is computed here with Rodrigues' formula in double precision; since the
engine's points are row vectors, row i of its rotation must be the image of
unit axis i, which is the transpose of the column-vector matrix. The
translation must be zero. Exits 1 when any value differs by more than 1e-6.
"""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-6


def expected_frame(axis, angle):
    u = np.asarray(axis, dtype=np.float64)
    phi = float(angle) + np.pi
    cross = np.array([[0.0, -u[2], u[1]], [u[2], 0.0, -u[0]], [-u[1], u[0], 0.0]])
    column = np.cos(phi) * np.eye(3) + np.sin(phi) * cross + (1.0 - np.cos(phi)) * np.outer(u, u)
    return np.concatenate([column.T.reshape(9), np.zeros(3)])


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    lines = [line.split() for line in out.splitlines() if line.strip()]
    worst = 0.0
    for fields in lines:
        values = np.array([float(f) for f in fields], dtype=np.float64)
        axis, angle, frame = values[0:3], values[3], values[4:16]
        error = float(np.max(np.abs(frame - expected_frame(axis, angle))))
        worst = max(worst, error)
        if error > TOLERANCE:
            print(f"axis {axis} angle {angle}: off by {error:.3g}\n  engine {frame}\n  numpy  {expected_frame(axis, angle)}")
            return 1
    if len(lines) < 50:
        print(f"only {len(lines)} rotations written")
        return 1
    print(f"{len(lines)} rotations agree with numpy within {TOLERANCE} (worst {worst:.3g})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
