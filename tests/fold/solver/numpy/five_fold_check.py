#!/usr/bin/env python3
"""Checks five-fold vertex solutions against numpy.

Runs the table program given as the argument (records described in
five_fold_table.cpp). For every solved vertex the chain of fold rotations,
each fold turning by (pi - angle) about its flat line (cos d, sin d, 0) in
the order of the slots, is multiplied out in float64 (Rodrigues' formula);
the product must be the identity within 1e-4, and the two known folds keep
the angles asked of them. Most vertices of the table must solve.
Exits 1 at the first record that fails.
"""
import subprocess
import sys

import numpy as np

CLOSURE = 1e-4


def rotation(direction_degrees, theta):
    d = np.radians(direction_degrees)
    k = np.array([np.cos(d), np.sin(d), 0.0])
    cross = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + np.sin(theta) * cross + (1 - np.cos(theta)) * cross @ cross


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    solved = total = 0
    for line in out.splitlines():
        f = line.split()
        if not f or f[0] != "case":
            continue
        total += 1
        split, start, a, b, result = (int(x) for x in f[1:6])
        directions = [float(x) for x in f[6:11]]
        angles = [float(x) for x in f[11:16]]
        known = [float(x) for x in f[16:18]]
        if result != 1:
            continue
        solved += 1
        m = np.eye(3)
        for d, angle in zip(directions, angles):
            m = m @ rotation(d, np.pi - angle)
        error = np.max(np.abs(m - np.eye(3)))
        if error > CLOSURE:
            print(f"split {split} start {start} {directions}: {angles} leaves the vertex open by {error}")
            return 1
        if abs(angles[a] - known[0]) > 1e-6 or abs(angles[b] - known[1]) > 1e-6:
            print(f"split {split} start {start}: known folds moved: {angles} vs {known}")
            return 1
    if total == 0 or solved < 0.75 * total:
        print(f"only {solved} of {total} vertices solved")
        return 1
    print(f"{solved} of {total} five-fold vertices close")
    return 0


if __name__ == "__main__":
    sys.exit(main())
