#!/usr/bin/env python3
"""The window benchmark's anchors draw the lines the design window draws.

The benchmark writes the lines and arcs the design view draws of the sample
carton to a file of plain records (eight floats each: the ends, the radius,
negative for a straight line, the centre and the sweep), which the plain Qt
windows it is measured against read and draw. Run with the benchmark program
and the sample: the file holds the carton's thirteen pieces, as its writer
in testkit/sample_designs.cpp draws them (the cut outline of nine lines and
the tuck's half circle, two creases and the panel's line)."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
SAMPLE = None

RECORD = struct.Struct("<8f")

# The carton's lines as (x0, y0, x1, y1), and its one arc as
# (start, centre, radius, sweep), by hand from the sample's writer.
LINES = [
    (0, 40, 60, 40), (60, 40, 60, 0), (60, 0, 100, 0), (100, 0, 100, 40), (100, 40, 160, 40),
    (160, 40, 200, 40), (200, 40, 200, 120), (200, 120, 0, 120), (0, 120, 0, 40),
    (60, 40, 60, 120), (100, 40, 100, 120),
    (160, 40, 160, 120),
]
ARC = ((60, 120), (80, 120), 20.0, math.pi)
TOLERANCE = 0.005


class WindowBenchSegments(unittest.TestCase):
    def write(self, design):
        folder = tempfile.mkdtemp(prefix="window-bench-segments-")
        path = os.path.join(folder, "segments")
        answer = subprocess.run([PROGRAM, "--write-segments", design, path], capture_output=True, timeout=120)
        data = None
        if os.path.exists(path):
            with open(path, "rb") as written:
                data = written.read()
            os.remove(path)
        os.rmdir(folder)
        return answer.returncode, data

    def test_the_sample_carton_gives_its_thirteen_pieces(self):
        code, data = self.write(SAMPLE)
        self.assertEqual(code, 0)
        self.assertEqual(len(data), 13 * RECORD.size)
        records = [RECORD.unpack_from(data, k * RECORD.size) for k in range(13)]
        lines = [r[:4] for r in records if r[4] < 0]
        arcs = [r for r in records if r[4] >= 0]
        self.assertEqual(len(lines), len(LINES))
        for got, want in zip(lines, LINES):
            for a, b in zip(got, want):
                self.assertAlmostEqual(a, b, delta=TOLERANCE, msg=(got, want))
        self.assertEqual(len(arcs), 1)
        x0, y0, x1, y1, radius, cx, cy, sweep = arcs[0]
        (sx, sy), (ccx, ccy), want_radius, want_sweep = ARC
        for a, b in ((x0, sx), (y0, sy), (cx, ccx), (cy, ccy), (radius, want_radius), (x1, 100), (y1, 120)):
            self.assertAlmostEqual(a, b, delta=TOLERANCE)
        self.assertAlmostEqual(sweep, want_sweep, delta=1e-5)

    def test_a_design_that_does_not_load_writes_nothing(self):
        code, data = self.write(os.path.join(tempfile.gettempdir(), "no-such-design-%d.xrq" % os.getpid()))
        self.assertNotEqual(code, 0)
        self.assertIsNone(data)


if __name__ == "__main__":
    PROGRAM, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
