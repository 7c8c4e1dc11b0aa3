#!/usr/bin/env python3
"""Compares the engine's camera eye and view frame with numpy's.

Runs the table program given as the argument. For each line (a target, the
distance, azimuth, elevation and roll, then the engine's eye and view frame)
the camera is built here in double precision from its geometry: the line of
sight f = (sin a cos e, cos a cos e, -sin e) points from the eye to the
target, so the eye is target - distance * f; the view's axes in the world are
the turn about z by -a of the turn about x by -e of the turn about y by the
roll, applied to the view's own x (right), y (sight) and z (up) axes. Points
are row vectors, so the frame's rotation has those world axes as its columns
and its translation takes the eye to the origin. Exits 1 when a value
differs by more than 1e-6.
"""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-6


def turn_x(angle):
    c, s = np.cos(angle), np.sin(angle)
    return np.array([[1.0, 0.0, 0.0], [0.0, c, -s], [0.0, s, c]])


def turn_y(angle):
    c, s = np.cos(angle), np.sin(angle)
    return np.array([[c, 0.0, s], [0.0, 1.0, 0.0], [-s, 0.0, c]])


def turn_z(angle):
    c, s = np.cos(angle), np.sin(angle)
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def expected(target, distance, azimuth, elevation, roll):
    sight = np.array([np.sin(azimuth) * np.cos(elevation), np.cos(azimuth) * np.cos(elevation), -np.sin(elevation)])
    eye = target - distance * sight
    axes = turn_z(-azimuth) @ turn_x(-elevation) @ turn_y(roll)  # columns: view x, y, z in the world
    assert np.allclose(axes[:, 1], sight)
    translation = -(eye @ axes)
    return eye, np.concatenate([axes.reshape(9), translation])


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    lines = [line.split() for line in out.splitlines() if line.strip()]
    worst = 0.0
    for fields in lines:
        values = np.array([float(f) for f in fields], dtype=np.float64)
        target, distance, azimuth, elevation, roll = values[0:3], values[3], values[4], values[5], values[6]
        eye, frame = values[7:10], values[10:22]
        want_eye, want_frame = expected(target, distance, azimuth, elevation, roll)
        got = np.concatenate([eye, frame])
        want = np.concatenate([want_eye, want_frame])
        error = float(np.max(np.abs(got - want)))
        worst = max(worst, error)
        if error > TOLERANCE:
            print(f"camera {values[0:7]}: off by {error:.3g}\n  engine {got}\n  numpy  {want}")
            return 1
    if len(lines) < 1000:
        print(f"only {len(lines)} cameras written")
        return 1
    print(f"{len(lines)} cameras agree with numpy within {TOLERANCE} (worst {worst:.3g})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
