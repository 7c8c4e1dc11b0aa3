#!/usr/bin/env python3
"""Checks hardware geometry against numpy.

Runs the table program given as the argument (its records are described in
hardware_table.cpp); frames are row-vector frames: p maps to p @ R + t.
- turn: every bent vertex is its source vertex turned right-handedly by
  (angle - pi) about the hinge line a -> b through a (Rodrigues' formula);
- handle: the bent handle's vertices, taken back into the handle's plane,
  lie where the bent centre line puts them: a straight piece, an arc of
  radius s / alpha (s the arc's unbent length) and a straight piece, each
  vertex at its distance along the handle and at its offset across it; the
  whole may stand shifted across the handle (the shift that seats it on its
  back plate), not along it;
- shift: the shift that seats the bent handle's third point half a width
  inside it on the middle of its back plate, after the bent lines were
  moved to meet the plate where the unbent ones do;
- relative: the saved frame keeps the design's rotation and its translation
  less the middle of the hole centres carried by the host face's frame.
Exits 1 at the first record that fails.
"""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-5
POINT_TOLERANCE = 1e-4
HANDLE_LENGTH = 60.0
ARC_START = 9.4  # ((L - t2) + t1) / 2 - 0.01 L with t1 = 10, t2 = 50


def rodrigues(axis, theta):
    k = axis / np.linalg.norm(axis)
    cross = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + np.sin(theta) * cross + (1 - np.cos(theta)) * cross @ cross


def check_turn(v):
    a, b, angle, n = np.array(v[0:3]), np.array(v[3:6]), v[6], int(v[7])
    turn = rodrigues(b - a, angle - np.pi)
    for i in range(n):
        p = np.array(v[8 + 6 * i: 11 + 6 * i])
        q = np.array(v[11 + 6 * i: 14 + 6 * i])
        expected = turn @ (p - a) + a
        if np.linalg.norm(expected - q) > POINT_TOLERANCE * max(1.0, np.linalg.norm(p - a)):
            return f"turn by {angle}: {p} went to {q}, expected {expected}"
    return None


def centre_line(j, alpha):
    s = HANDLE_LENGTH - 2 * ARC_START
    r = s / alpha
    theta0 = np.pi / 2 + alpha / 2
    centre = np.array([0.0, -r * np.cos(alpha / 2)])

    def on_arc(theta):
        return centre + r * np.array([np.cos(theta), np.sin(theta)]), np.array([np.sin(theta), -np.cos(theta)])

    if j < ARC_START:
        p, t = on_arc(theta0)
        return p - (ARC_START - j) * t, t
    if j > HANDLE_LENGTH - ARC_START:
        p, t = on_arc(theta0 - s / r)
        return p + (j - (HANDLE_LENGTH - ARC_START)) * t, t
    return on_arc(theta0 - (j - ARC_START) / r)


def check_handle(v):
    alpha, n = v[0], int(v[1])
    expected, got = [], []
    for i in range(n):
        u, w_across, w = v[2 + 6 * i: 5 + 6 * i]
        x, y, z = v[5 + 6 * i: 8 + 6 * i]
        p, t = centre_line(u + HANDLE_LENGTH / 2, alpha)
        normal = np.array([t[1], -t[0]])
        offset = -w_across  # across the unbent handle its normal is (0, -1)
        expected.append(np.array([*(p + offset * normal), w]))
        got.append(np.array([-y, x, z]))  # the model's axes back in the handle's plane
    expected, got = np.array(expected), np.array(got)
    shift = np.mean(got - expected, axis=0)
    if abs(shift[0]) > POINT_TOLERANCE or abs(shift[2]) > POINT_TOLERANCE:
        return f"handle bent by {alpha}: shifted {shift} along the handle or out of its plane"
    worst = np.max(np.linalg.norm(got - expected - shift, axis=1))
    if worst > POINT_TOLERANCE:
        return f"handle bent by {alpha}: a vertex {worst} from its place"
    return None


def inner_height(j, alpha, dy=0.0):
    """The y of the bent handle's inner side (half its width of 2 in from
    its centre line) at distance j along it."""
    p, t = centre_line(j, alpha)
    return p[1] + dy + t[0]  # the normal (t.y, -t.x): moving against it by 1 adds t.x


def check_shift(v):
    alpha, shift = v
    # The bent lines are first moved so that at the second plate point (50
    # along) the inner side stands where it does unbent: at y = 1.
    dy = 1.0 - inner_height(50.0, alpha)
    # Then the handle's third point (55 along) is seated on the plate's
    # middle: the plate's lower side 1 less half its thickness 2.
    expected = (1.0 - 1.0) - inner_height(55.0, alpha, dy)
    if abs(shift - expected) > POINT_TOLERANCE:
        return f"handle bent by {alpha}: shift {shift}, expected {expected}"
    return None


def frame(values):
    return np.array(values[:9], dtype=np.float64).reshape(3, 3), np.array(values[9:12], dtype=np.float64)


def check_relative(v):
    face = frame(v[0:12])
    holes = [np.array([v[12], v[13], 0.0]), np.array([v[14], v[15], 0.0])]
    design = frame(v[16:28])
    relative = frame(v[28:40])
    middle = np.mean([h @ face[0] + face[1] for h in holes], axis=0)
    if np.max(np.abs(relative[0] - design[0])) > TOLERANCE:
        return "the relative frame changed the rotation"
    if np.max(np.abs(relative[1] - (design[1] - middle))) > TOLERANCE * max(1.0, np.max(np.abs(middle))):
        return f"relative translation {relative[1]}, expected {design[1] - middle}"
    return None


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    counts = {"turn": 0, "handle": 0, "shift": 0, "relative": 0}
    checks = {"turn": check_turn, "handle": check_handle, "shift": check_shift, "relative": check_relative}
    for line in output.splitlines():
        kind, *rest = line.split()
        failure = checks[kind]([float(x) for x in rest])
        if failure:
            print(failure)
            return 1
        counts[kind] += 1
    if min(counts.values()) == 0:
        print(f"records missing: {counts}")
        return 1
    print(f"{sum(counts.values())} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
