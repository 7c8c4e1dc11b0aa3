#include "fold/mesh/bend_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/kernel/region_split.h"
#include "fold/board/board_look.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr int16_t kBendType = 206;
constexpr int32_t kMaxCount16 = 32767;
constexpr double kParallel = 1e-9;
// A split point closer than the point tolerance to a corner leaves no cut
// edge between.
using engine::kPointToleranceD;
// A strip corner farther from its outline corner than this many widths
// (a very sharp corner) is not laid.
constexpr double kMitreLimit = 4.0;
// Edges turning by less than this sine run on in one line.
constexpr double kInLine = 1e-3;

int16_t count16(int64_t count, const char* label) {
  foldCheck(count < 0 || count > kMaxCount16, label);
  return static_cast<int16_t>(count);
}

bool foldsAsBend(int16_t type) {
  return type == kBendType || engine::isFoldableLineType(type);
}

using engine::Vector2D;

// The crossing of the lines p + s u and q + t v; false when parallel. *s
// and *t get the parameters.
bool crossLines(Vector2D p, Vector2D u, Vector2D q, Vector2D v, double* s, double* t) {
  const double d = cross(u, v);
  if (std::fabs(d) <= kParallel * engine::hypotLength(u) * engine::hypotLength(v)) return false;
  const Vector2D w = q - p;
  *s = cross(w, v) / d;
  *t = cross(w, u) / d;
  return true;
}

double signedArea(const std::vector<Vector2D>& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return 0.5 * a;
}

// Where a strip's inner side ends: on a cut edge, split there (edge, and
// the parameter along it), or on the crossing with the next strip's inner
// side at a corner between two fold edges.
struct Anchor {
  bool mitre = false;
  bool square = false;  // a cut running on in line or turning away: the strip ends square at the corner
  size_t edge = 0;
  double at = 0.0;
  Vector2D point{0, 0};
};

// The strip of a fold edge: its two ends and the corners of short cut
// edges it takes in at either end (in outline order), with the cut edges
// it runs over whole.
struct Strip {
  Anchor start, end;
  std::vector<size_t> startCorners, endCorners;
  std::vector<size_t> passedEdges;
};

struct StripLayout {
  std::vector<bool> folds;  // per edge
  std::vector<double> widths;
  std::vector<Strip> strips;  // per edge, for the fold edges
};

struct Outline {
  const std::vector<Vector2D>& p;
  double orientation;
  size_t size() const { return p.size(); }
  size_t next(size_t k) const { return (k + 1) % p.size(); }
  size_t prev(size_t k) const { return (k + p.size() - 1) % p.size(); }
  Vector2D dir(size_t k) const { return p[next(k)] - p[k]; }
  Vector2D inward(size_t k) const {
    const Vector2D d = dir(k);
    const double l = engine::hypotLength(d);
    return orientation > 0 ? Vector2D{-d.y / l, d.x / l} : Vector2D{d.y / l, -d.x / l};
  }
};

// The crossing of the inner sides of fold edges k - 1 and k at corner k.
bool mitreAt(const Outline& o, const StripLayout& s, size_t k, Vector2D* out) {
  const size_t prev = o.prev(k);
  const Vector2D a = o.p[prev] + o.inward(prev) * s.widths[prev];
  const Vector2D b = o.p[k] + o.inward(k) * s.widths[k];
  double u = 0.0, v = 0.0;
  // Two fold edges running on in one line meet square.
  *out = crossLines(a, o.dir(prev), b, o.dir(k), &u, &v) ? (b + o.dir(k) * v) : b;
  return engine::hypotLength((*out) - o.p[k]) <= kMitreLimit * std::max(s.widths[k], s.widths[prev]);
}

// Walks from the corner of fold edge k along the cut edges (backwards for
// its start) to where its inner side crosses the outline; the corners passed
// must lie within the strip.
bool walkToCut(const Outline& o, const StripLayout& s, size_t k, bool backwards, Anchor* anchor,
               std::vector<size_t>* corners, std::vector<size_t>* passed) {
  const size_t g = o.size();
  const double w = s.widths[k];
  const Vector2D line = o.p[k] + o.inward(k) * w;
  const Vector2D in = o.inward(k);
  size_t j = backwards ? o.prev(k) : o.next(k);
  const Vector2D along = o.dir(k), cut = o.dir(j);
  // The turn at the corner, seen along the outline: outwards at a corner
  // pointing into the face.
  const double turn = (backwards ? cross(cut, along) : cross(along, cut)) * (o.orientation > 0 ? 1.0 : -1.0);
  const bool inLine = std::fabs(turn) <= kInLine * engine::hypotLength(along) * engine::hypotLength(cut) &&
                      dot(along, cut) > 0;
  if (inLine || turn < 0.0) {
    anchor->square = true;
    anchor->point = o.p[backwards ? k : o.next(k)] + in * w;
    return true;
  }
  for (size_t steps = 0; steps + 2 < g; ++steps) {
    if (s.folds[j]) return false;
    double a = 0.0, b = 0.0;
    const double tol = kPointToleranceD / engine::hypotLength(o.dir(j));
    if (crossLines(line, o.dir(k), o.p[j], o.dir(j), &a, &b) && b >= tol && b <= 1.0 - tol) {
      *anchor = Anchor{false, false, j, b, (o.p[j] + o.dir(j) * b)};
      return true;
    }
    // The corner at the far end of edge j is taken into the strip.
    const size_t corner = backwards ? j : o.next(j);
    const Vector2D off = o.p[corner] - o.p[k];
    const double depth = dot(off, in);
    if (depth < -kPointToleranceD || depth > w + kPointToleranceD) return false;
    if (backwards)
      corners->insert(corners->begin(), corner);
    else
      corners->push_back(corner);
    j = backwards ? o.prev(j) : o.next(j);
    passed->push_back(backwards ? o.next(j) : o.prev(j));
  }
  return false;
}

// Lays the strips; a fold edge whose strip does not fit is turned flat and
// true returned (the layout is then made again).
bool layStrips(const Outline& o, StripLayout* s) {
  const size_t g = o.size();
  s->strips.assign(g, Strip{});
  for (size_t k = 0; k < g; ++k) {
    if (!s->folds[k]) continue;
    Strip& st = s->strips[k];
    const size_t next = o.next(k);
    bool ok = true;
    if (s->folds[o.prev(k)]) {
      st.start.mitre = true;
      ok = mitreAt(o, *s, k, &st.start.point);
    } else {
      ok = walkToCut(o, *s, k, true, &st.start, &st.startCorners, &st.passedEdges);
    }
    if (ok && s->folds[next]) {
      st.end.mitre = true;
      ok = mitreAt(o, *s, next, &st.end.point);
    } else if (ok) {
      ok = walkToCut(o, *s, k, false, &st.end, &st.endCorners, &st.passedEdges);
    }
    if (ok) {
      // The inner side runs the way of its edge.
      const Vector2D run = st.end.point - st.start.point;
      const Vector2D d = o.dir(k);
      ok = dot(run, d) > kPointToleranceD * engine::hypotLength(d);
    }
    if (!ok) {
      s->folds[k] = false;
      return true;
    }
  }
  // Strips keep apart: a corner taken in by one strip belongs to no other,
  // no split falls on an edge a strip runs over whole, and the two splits of
  // a cut edge keep their order.
  std::vector<int> taken(g, 0);
  std::vector<double> endSplit(g, -1.0), startSplit(g, 2.0);
  std::vector<bool> passed(g, false);
  for (size_t k = 0; k < g; ++k) {
    if (!s->folds[k]) continue;
    taken[k] += 1;
    taken[o.next(k)] += 1;
  }
  for (size_t k = 0; k < g; ++k) {
    if (!s->folds[k]) continue;
    const Strip& st = s->strips[k];
    bool clash = false;
    for (size_t c : st.startCorners) clash |= taken[c]++ > 0;
    for (size_t c : st.endCorners) clash |= taken[c]++ > 0;
    for (size_t e : st.passedEdges) {
      clash |= passed[e] || endSplit[e] >= 0.0 || startSplit[e] <= 1.0;
      passed[e] = true;
    }
    if (!st.start.mitre && !st.start.square) {
      clash |= passed[st.start.edge] || startSplit[st.start.edge] <= 1.0;
      startSplit[st.start.edge] = st.start.at;
    }
    if (!st.end.mitre && !st.end.square) {
      clash |= passed[st.end.edge] || endSplit[st.end.edge] >= 0.0;
      endSplit[st.end.edge] = st.end.at;
    }
    for (size_t e = 0; e < g && !clash; ++e)
      clash = endSplit[e] >= 0.0 && startSplit[e] <= 1.0 &&
              endSplit[e] >= startSplit[e] - kPointToleranceD / engine::hypotLength(o.dir(e));
    if (clash) {
      s->folds[k] = false;
      return true;
    }
  }
  return false;
}

}  // namespace

float bendWidthCap(float caliper) {
  // The upper bound is the float just below 0.36, as bend widths were always
  // capped: a caliper of 12 (0.36 exactly) is capped too.
  constexpr float kWidestBend = 0.35999998f;
  const float w = static_cast<float>(double(caliper) * 0.03);
  return std::clamp(w, 0.08f, kWidestBend);
}

namespace {

bool fillWithStrips(const SceneDesign* design, FaceTessellation* t, const std::vector<Point2D>& points,
                    const std::vector<int16_t>& lineTypes, bool thick, bool allEdges, bool withStrips) {
  const size_t g = points.size();
  foldCheck(g < 3 || lineTypes.size() != g, "faceout");
  count16(static_cast<int64_t>(g), "bendsplitn");
  std::vector<Vector2D> p(g);
  for (size_t i = 0; i < g; ++i) p[i] = engine::widen(points[i]);
  const double orientation = signedArea(p);

  const Outline o{p, orientation};
  StripLayout s;
  s.folds.resize(g);
  s.widths.resize(g);
  for (size_t k = 0; k < g; ++k) {
    s.folds[k] = withStrips && orientation != 0.0 && foldsAsBend(lineTypes[k]);
    s.widths[k] = bendWidth(design, lineTypes[k]);
  }
  for (size_t round = 0; round <= g && layStrips(o, &s); ++round) {
  }
  auto bothFold = [&](size_t v) { return s.folds[o.prev(v)] && s.folds[v]; };
  std::vector<bool> covered(g, false);
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    if (!s.strips[k].start.square) covered[k] = true;
    if (!s.strips[k].end.square) covered[o.next(k)] = true;
    for (size_t c : s.strips[k].startCorners) covered[c] = true;
    for (size_t c : s.strips[k].endCorners) covered[c] = true;
  }
  // The point table: the outline in order with the split points of its cut
  // edges, then the strip corners inside the face.
  std::vector<Vector2D> table;
  std::vector<int16_t> outlineTypes;
  std::vector<int32_t> corner(g), startAt(g, -1), endAt(g, -1), mitre(g, -1);
  struct Split {
    double at;
    size_t strip;
    bool isEnd;
  };
  std::vector<std::vector<Split>> splits(g);
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    if (!s.strips[k].start.mitre && !s.strips[k].start.square)
      splits[s.strips[k].start.edge].push_back({s.strips[k].start.at, k, false});
    if (!s.strips[k].end.mitre && !s.strips[k].end.square)
      splits[s.strips[k].end.edge].push_back({s.strips[k].end.at, k, true});
  }
  for (size_t j = 0; j < g; ++j) {
    corner[j] = static_cast<int32_t>(table.size());
    table.push_back(p[j]);
    outlineTypes.push_back(lineTypes[j]);
    std::sort(splits[j].begin(), splits[j].end(), [](const Split& a, const Split& b) { return a.at < b.at; });
    for (const Split& split : splits[j]) {
      const Strip& st = s.strips[split.strip];
      (split.isEnd ? endAt : startAt)[split.strip] = static_cast<int32_t>(table.size());
      table.push_back(split.isEnd ? st.end.point : st.start.point);
      outlineTypes.push_back(lineTypes[j]);
    }
  }
  const size_t boundary = table.size();
  for (size_t v = 0; v < g; ++v)
    if (bothFold(v)) {
      mitre[v] = static_cast<int32_t>(table.size());
      table.push_back(s.strips[v].start.point);
    }
  std::vector<int32_t> squareBefore(g, -1), squareAfter(g, -1);
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    if (s.strips[k].start.square) {
      startAt[k] = squareAfter[k] = static_cast<int32_t>(table.size());
      table.push_back(s.strips[k].start.point);
    }
    if (s.strips[k].end.square) {
      endAt[k] = squareBefore[o.next(k)] = static_cast<int32_t>(table.size());
      table.push_back(s.strips[k].end.point);
    }
  }
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    if (s.strips[k].start.mitre) startAt[k] = mitre[k];
    if (s.strips[k].end.mitre) endAt[k] = mitre[o.next(k)];
  }

  // The flat area: the boundary without the corners the strips take in, a
  // corner between two strips replaced by their crossing.
  std::vector<int32_t> flat;
  {
    size_t v = 0;
    for (size_t i = 0; i < boundary; ++i) {
      if (v < g && int32_t(i) == corner[v]) {
        if (squareBefore[v] >= 0) flat.push_back(squareBefore[v]);
        if (squareAfter[v] >= 0) {
          flat.push_back(int32_t(i));
          flat.push_back(squareAfter[v]);
        } else if (bothFold(v))
          flat.push_back(mitre[v]);
        else if (!covered[v])
          flat.push_back(int32_t(i));
        ++v;
        continue;
      }
      flat.push_back(int32_t(i));
    }
  }
  std::vector<Vector2D> flatVec;
  for (int32_t i : flat) flatVec.push_back(table[size_t(i)]);
  const bool narrow = flat.size() < 3 || signedArea(flatVec) * orientation <= 0.0;
  // A face too narrow for its strips is drawn flat.
  if (narrow && withStrips) return false;
  const int32_t n = count16(static_cast<int64_t>(table.size()), "bendsplitn");

  std::vector<TriangleIndices> triangles;
  auto addPolygon = [&](const std::vector<int32_t>& polygon) {
    std::vector<Point2D> pts;
    for (int32_t i : polygon) pts.push_back(Point2D{float(table[size_t(i)].x), float(table[size_t(i)].y)});
    for (TriangleIndices tri : triangulatePolygon(pts.data(), int32_t(pts.size()), 0)) {
      for (int32_t& v : tri) v = polygon[size_t(v)];
      triangles.push_back(tri);
    }
  };
  addPolygon(flat);
  // The strips, each from its inner start round its edge to its inner end.
  std::vector<BendLine> bends;
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    std::vector<int32_t> strip{startAt[k]};
    for (size_t c : s.strips[k].startCorners) strip.push_back(corner[c]);
    strip.push_back(corner[k]);
    strip.push_back(corner[o.next(k)]);
    for (size_t c : s.strips[k].endCorners) strip.push_back(corner[c]);
    strip.push_back(endAt[k]);
    addPolygon(strip);
    bends.push_back({corner[k], corner[o.next(k)], lineTypes[k]});
  }

  t->points = newArray<Point2D>(size_t(n));
  for (int32_t i = 0; i < n; ++i)
    t->points[i] = Point2D{float(table[size_t(i)].x), float(table[size_t(i)].y)};
  t->pointsPerLayer = static_cast<int16_t>(n);
  t->vertexCount = count16(thick ? 2 * int64_t{n} : n, "bendsplitn");
  t->outlineCount = static_cast<int16_t>(boundary);
  const int32_t tc = count16(static_cast<int64_t>(triangles.size()), "bendsplitk");
  t->triangleCount = static_cast<int16_t>(tc);
  t->triangles = newArray<int32_t>(3 * size_t(tc));
  for (int32_t i = 0; i < tc; ++i)
    std::copy(triangles[size_t(i)].begin(), triangles[size_t(i)].end(), t->triangles + 3 * i);
  t->bendLineCount = count16(static_cast<int64_t>(bends.size()), "bendsplitl");
  t->bendLines = newArray<BendLine>(bends.size());
  std::copy(bends.begin(), bends.end(), t->bendLines);

  writeFacePrimitives(t, outlineTypes, static_cast<int32_t>(boundary), n, thick, allEdges,
                      {"bendsplitl", "bendsplitl", "bendsplitn"});
  return true;
}

}  // namespace

void splitOutlineIntoBendStrips(SceneDesign* design, const Face* face, FaceTessellation* t,
                                const std::vector<Point2D>& points, const std::vector<int16_t>& lineTypes,
                                bool thick, bool allEdges) {
  (void)face;
  if (!fillWithStrips(design, t, points, lineTypes, thick, allEdges, true))
    fillWithStrips(design, t, points, lineTypes, thick, allEdges, false);
  design->outlineMode = 1;
  design->state[kStateBendPointsStale] = 1;
}

}  // namespace fold
