#!/usr/bin/env python3
"""Checks the coordinates a --run program printed around one command against
numpy: the end points after the command are the ones before it under the
command's own move, and after UNDO they are the ones before again.

Usage: system_moves_check.py OUTPUT KIND ARGS...

OUTPUT holds the program's lines; between the marker lines "BEFORE",
"AFTER" and "UNDONE" each item's ends are printed as "S n x y" and
"E n x y". KIND says what the command did:
  translate dx dy N...     items N moved by (dx, dy)
  rotate degrees N...      items N turned about (0, 0)
  point fx fy tx ty        every end on (fx, fy) (within 0.005) moved to (tx, ty)
  ends dx dy S|E:N...      the listed ends moved by (dx, dy), the rest kept
  noundo                   (after any of these) UNDO is not expected to give them back
"""
import sys

import numpy as np

TOLERANCE = 0.005


def blocks(path):
    out = {}
    current = None
    for line in open(path, encoding="utf-8", errors="replace"):
        words = line.split()
        if len(words) == 1 and words[0] in ("BEFORE", "AFTER", "UNDONE"):
            current = out.setdefault(words[0], {})
        elif current is not None and len(words) == 4 and words[0] in ("S", "E"):
            current[(words[0], int(words[1]))] = np.array([float(words[2]), float(words[3])])
    return out


def expected(before, kind, args):
    after = {k: v.copy() for k, v in before.items()}
    if kind == "translate":
        d = np.array([float(args[0]), float(args[1])])
        for n in map(int, args[2:]):
            for end in ("S", "E"):
                after[(end, n)] = before[(end, n)] + d
    elif kind == "rotate":
        a = np.radians(float(args[0]))
        m = np.array([[np.cos(a), -np.sin(a)], [np.sin(a), np.cos(a)]])
        for n in map(int, args[1:]):
            for end in ("S", "E"):
                after[(end, n)] = m @ before[(end, n)]
    elif kind == "point":
        f = np.array([float(args[0]), float(args[1])])
        t = np.array([float(args[2]), float(args[3])])
        for key, p in before.items():
            if np.all(np.abs(p - f) < TOLERANCE):
                after[key] = t.copy()
    elif kind == "ends":
        d = np.array([float(args[0]), float(args[1])])
        for ref in args[2:]:
            end, n = ref.split(":")
            after[(end, int(n))] = before[(end, int(n))] + d
    else:
        raise SystemExit(f"unknown kind {kind}")
    return after


def compare(name, got, want):
    bad = [f"{k}: {got.get(k)} not {v}" for k, v in sorted(want.items())
           if k not in got or np.max(np.abs(got[k] - v)) >= TOLERANCE]
    if bad:
        raise SystemExit(f"{name}: " + "; ".join(bad))


def main():
    path, kind, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    undo = "noundo" not in args
    args = [a for a in args if a != "noundo"]
    b = blocks(path)
    for stage in ("BEFORE", "AFTER") + (("UNDONE",) if undo else ()):
        if not b.get(stage):
            raise SystemExit(f"no {stage} coordinates in {path}")
    want = expected(b["BEFORE"], kind, args)
    if all(np.max(np.abs(want[k] - b["BEFORE"][k])) < TOLERANCE for k in want):
        raise SystemExit(f"{kind} {args}: the expected move changes nothing")
    compare(f"{kind} {args}", b["AFTER"], want)
    if undo:
        compare(f"UNDO after {kind} {args}", b["UNDONE"], b["BEFORE"])


if __name__ == "__main__":
    main()
