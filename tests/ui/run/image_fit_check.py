"""FITIMAGE and REPIMAGE placements from the LISt report against numpy.

The outlines are the ones image_commands.sh draws; a picture of 100 x 50
pixels at 254 dots per inch is 10 x 5 mm, a square of 20 pixels 2 x 2 mm.
LISt gives an image's top-left corner (the right one when mirrored) with two
decimals and its scale with three.
Usage: image_fit_check.py workspace-report carton-report
"""
import re
import sys

import numpy as np

TOL = 0.0051  # two listed decimals


def images(text, section):
    """{number: (x, y, scale)} of the IMAGE rows listed directly in the section."""
    out = {}
    block = re.split(r"^Contents of ", text, flags=re.M)
    for part in block:
        head, _, body = part.partition("\n")
        if not head.startswith(section + " in"):
            continue
        for m in re.finditer(r"^ *(\d+\.\d\d) 14 *(-?\d+\.\d\d) +(-?\d+\.\d\d) +(\d+\.\d+) +1048", body, re.M):
            out[float(m.group(1))] = tuple(float(v) for v in m.groups()[1:])
    return out


def fitted(box, size, keep=True, mirror=False):
    """Top-left (x, y) and scale of a picture of size (w, h) centred on the box."""
    lo, hi = np.min(box, axis=0), np.max(box, axis=0)
    span = hi - lo
    s = float(np.min(span / np.asarray(size))) if keep else 1.0
    centre = (lo + hi) / 2
    w, h = np.asarray(size) * s
    x = centre[0] + w / 2 if mirror else centre[0] - w / 2
    return x, centre[1] + h / 2, s


def near(got, want, what):
    if not np.allclose(np.asarray(got), np.asarray(want), atol=TOL, rtol=0):
        sys.exit(f"{what}: listed {got}, numpy {want}")


def main():
    report = open(sys.argv[1]).read()
    carton = open(sys.argv[2]).read()
    cut = np.array([(3, -7), (153, -7), (153, 73), (40, 73), (3, 30)], float)
    right = np.array([(200, 0), (260, 0), (260, 40), (200, 40)], float)
    picture = (10.0, 5.0)
    root = images(report, ":")
    near(root[20.0], fitted(cut, picture), "fitted into the cut outline")
    near(root[21.0], fitted(cut, picture, keep=False), "SC: centred at its size")
    near(root[22.0], fitted(cut, picture, mirror=True), "REVerse: mirrored")
    near(root[23.0], (10.0, 20.0, 1.0), "POSition 10,20")
    # REPIMAGE: the square scaled into the box of the picture that the TCN
    # line had fitted to the right outline.
    x, y, s = fitted(right, picture)
    old = np.array([(x, y - 5 * s), (x + 10 * s, y)])
    near(images(report, ":BG11")[2.0], fitted(old, (2.0, 2.0)), "REPIMAGE into the right outline's picture")
    near(images(report, ":BG12")[2.0], fitted(np.vstack([cut, right]), picture), "CP over both outlines")

    # The carton: its clip loop as listed (length, direction) traced with
    # numpy; the picture spans the loop's width or height, whichever fits.
    loop = re.search(r"^Contents of :BG3:CLIP:F1 in.*?\n(.*?)^Contents", carton, re.M | re.S)
    if not loop:
        sys.exit("no clip loop of the carton")
    rows = re.findall(r"^ +\d+\.00 14 +0 +0 +(\d+\.\d\d) \S+ *(-?\d+\.\d)$", loop.group(1), re.M)
    steps = np.array([(float(n) * np.cos(np.radians(float(a))), float(n) * np.sin(np.radians(float(a))))
                      for n, a in rows])
    corners = np.vstack([(0, 0), np.cumsum(steps, axis=0)])
    near(corners[-1], (0, 0), "the carton's clip loop closes")
    span = np.ptp(corners, axis=0)
    x, y, s = images(carton, ":BG3")[2.0]
    near(s, float(np.min(span / np.asarray(picture))), "the carton picture's scale")


if __name__ == "__main__":
    main()
