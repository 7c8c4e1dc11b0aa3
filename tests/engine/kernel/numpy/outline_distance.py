"""Distance between two outlines, sampled: the largest distance from a point
of one outline to the other, both ways, with the points taken every `step`
along each outline. Outlines are shapely lines, rings or collections of them;
the distances are worked in numpy from the outlines' own segments."""
import math

import numpy as np


def _parts(g):
    if g.is_empty:
        return []
    if hasattr(g, "geoms"):
        return [p for sub in g.geoms for p in _parts(sub)]
    return [np.asarray(g.coords, dtype=float)[:, :2]]


def _samples(parts, step):
    """Points every `step` along the parts (at least 8 along the whole), the
    ends of each part included."""
    total = sum(float(np.sum(np.hypot(*np.diff(c, axis=0).T))) for c in parts if len(c) > 1)
    n_total = max(int(total / step), 8)
    out = []
    for c in parts:
        if len(c) == 1:
            out.append(c)
            continue
        seg = np.hypot(*np.diff(c, axis=0).T)
        along = np.concatenate(([0.0], np.cumsum(seg)))
        length = along[-1]
        n = max(int(math.ceil(n_total * length / total)) if total > 0 else 1, 1)
        t = np.linspace(0.0, length, n + 1)
        out.append(np.column_stack((np.interp(t, along, c[:, 0]), np.interp(t, along, c[:, 1]))))
    return np.concatenate(out) if out else np.zeros((0, 2))


def _nearest(points, a, ab, len2):
    """The distance from each point to the nearest of the segments a + t ab."""
    safe = np.where(len2 > 0, len2, 1.0)
    p = points[:, None, :]
    t = np.clip(np.einsum("pij,ij->pi", p - a, ab) / safe, 0.0, 1.0)
    near = a + t[..., None] * ab
    return np.sqrt(np.min(np.sum((p - near) ** 2, axis=2), axis=1))


def _distance_to(points, parts, chunk=64, reach=0.25):
    """The distance from each point to the nearest segment of the parts. The
    points come in runs along an outline: each run of `chunk` of them is
    measured against the segments whose boxes come within `reach` of the
    run's box (any other segment is farther than `reach` from every point of
    the run); a point farther than `reach` from all of those is measured
    against every segment."""
    a = np.concatenate([c[:-1] if len(c) > 1 else c for c in parts])
    b = np.concatenate([c[1:] if len(c) > 1 else c for c in parts])
    ab = b - a
    len2 = np.einsum("ij,ij->i", ab, ab)
    lo, hi = np.minimum(a, b), np.maximum(a, b)
    best = np.empty(len(points))
    for s in range(0, len(points), chunk):
        p = points[s:s + chunk]
        box_lo, box_hi = p.min(axis=0) - reach, p.max(axis=0) + reach
        near = np.all((hi >= box_lo) & (lo <= box_hi), axis=1)
        d = _nearest(p, a[near], ab[near], len2[near]) if near.any() else np.full(len(p), np.inf)
        far = d > reach
        if far.any():
            d[far] = _nearest(p[far], a, ab, len2)
        best[s:s + chunk] = d
    return best


def one_way(a, b, step=0.01):
    pa, pb = _parts(a), _parts(b)
    if not pa or not pb:
        return math.inf
    return float(np.max(_distance_to(_samples(pa, step), pb)))


def outline_distance(a, b, step=0.01):
    return max(one_way(a, b, step), one_way(b, a, step))
