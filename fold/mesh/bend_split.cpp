#include "fold/mesh/bend_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/kernel/region_split.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_defaults.h"
#include "fold/solver/fold_check.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr int16_t kBendType = 206;
constexpr int16_t kNameToolType = 107;
constexpr int16_t kCreaseType = 2;
constexpr int16_t kReverseCreaseType = 8;
constexpr int16_t kSlitType = 99;
constexpr int32_t kMaxCount16 = 32767;
constexpr double kParallel = 1e-9;
// A split point closer than this to a corner leaves no cut edge between.
constexpr double kPointTolerance = 0.005;
// A strip corner farther from its outline corner than this many widths
// (a very sharp corner) is not laid.
constexpr double kMitreLimit = 4.0;

int16_t count16(int64_t count, const char* label) {
  foldCheck(count < 0 || count > kMaxCount16, label);
  return static_cast<int16_t>(count);
}

bool foldsAsBend(int16_t type) {
  return type == kBendType || engine::isFoldableLineType(type);
}

struct Vec {
  double x, y;
};
Vec vec(const Point2D& p) {
  return {p.x, p.y};
}
Vec sub(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
Vec add(Vec a, Vec b, double s) {
  return {a.x + b.x * s, a.y + b.y * s};
}
double cross(Vec a, Vec b) {
  return a.x * b.y - a.y * b.x;
}
double length(Vec a) {
  return std::hypot(a.x, a.y);
}

// The crossing of the lines p + s u and q + t v; false when parallel. *s
// and *t get the parameters.
bool crossLines(Vec p, Vec u, Vec q, Vec v, double* s, double* t) {
  const double d = cross(u, v);
  if (std::fabs(d) <= kParallel * length(u) * length(v)) return false;
  const Vec w = sub(q, p);
  *s = cross(w, v) / d;
  *t = cross(w, u) / d;
  return true;
}

double signedArea(const std::vector<Vec>& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return 0.5 * a;
}

// The strips of one outline: for every corner the inner points of the
// strips meeting there.
struct StripLayout {
  std::vector<bool> folds;  // per edge
  std::vector<double> widths;
  std::vector<Vec> mitre;        // per corner between two fold edges
  std::vector<Vec> before;       // per corner k: on edge k - 1, for fold edge k
  std::vector<double> beforeAt;  // its parameter along edge k - 1
  std::vector<Vec> after;        // per corner k: on edge k, for fold edge k - 1
  std::vector<double> afterAt;
};

// Lays the strips; a fold edge whose strip does not fit is turned flat and
// the layout is made again. False when nothing changed.
bool layStrips(const std::vector<Vec>& p, double orientation, StripLayout* s) {
  const size_t g = p.size();
  auto edgeDir = [&](size_t k) { return sub(p[(k + 1) % g], p[k]); };
  auto inward = [&](size_t k) {
    const Vec d = edgeDir(k);
    const double l = length(d);
    return orientation > 0 ? Vec{-d.y / l, d.x / l} : Vec{d.y / l, -d.x / l};
  };
  auto offsetStart = [&](size_t k) { return add(p[k], inward(k), s->widths[k]); };
  s->mitre.assign(g, {0, 0});
  s->before.assign(g, {0, 0});
  s->after.assign(g, {0, 0});
  s->beforeAt.assign(g, 0.0);
  s->afterAt.assign(g, 1.0);
  for (size_t k = 0; k < g; ++k) {
    const size_t prev = (k + g - 1) % g;
    const bool in = s->folds[prev], out = s->folds[k];
    if (!in && !out) continue;
    double a = 0.0, b = 0.0;
    if (in && out) {
      if (!crossLines(offsetStart(prev), edgeDir(prev), offsetStart(k), edgeDir(k), &a, &b)) {
        // Two fold edges running on in one line: their strips meet square.
        s->mitre[k] = add(p[k], inward(k), s->widths[k]);
        continue;
      }
      s->mitre[k] = add(offsetStart(k), edgeDir(k), b);
      if (length(sub(s->mitre[k], p[k])) <= kMitreLimit * std::max(s->widths[k], s->widths[prev])) continue;
      s->folds[k] = s->folds[prev] = false;
      return true;
    }
    const size_t fold = out ? k : prev;
    const size_t cut = out ? prev : k;
    const bool ok = crossLines(offsetStart(fold), edgeDir(fold), p[cut], edgeDir(cut), &a, &b);
    const double len = length(edgeDir(cut));
    const double tol = kPointTolerance / len;
    // The split point lies strictly inside the cut edge.
    if (ok && b > tol && b < 1.0 - tol) {
      const Vec q = add(p[cut], edgeDir(cut), b);
      if (out) {
        s->before[k] = q;
        s->beforeAt[k] = b;
      } else {
        s->after[k] = q;
        s->afterAt[k] = b;
      }
      continue;
    }
    s->folds[fold] = false;
    return true;
  }
  // A strip's inner side runs the way of its edge.
  for (size_t k = 0; k < g; ++k) {
    if (!s->folds[k]) continue;
    const size_t prev = (k + g - 1) % g, next = (k + 1) % g;
    const Vec start = s->folds[prev] ? s->mitre[k] : s->before[k];
    const Vec end = s->folds[next] ? s->mitre[next] : s->after[next];
    const Vec d = edgeDir(k);
    const Vec run = sub(end, start);
    if (run.x * d.x + run.y * d.y > kPointTolerance * length(d)) continue;
    s->folds[k] = false;
    return true;
  }
  // A cut edge split from both ends keeps its split points in order.
  for (size_t k = 0; k < g; ++k) {
    const size_t next = (k + 1) % g;
    if (s->folds[k]) continue;
    const bool fromStart = s->folds[(k + g - 1) % g], fromEnd = s->folds[next];
    if (fromStart && fromEnd && s->afterAt[k] >= s->beforeAt[next] - kPointTolerance / length(edgeDir(k))) {
      s->folds[next] = false;
      return true;
    }
  }
  return false;
}

}  // namespace

float bendWidth(const SceneDesign* design, int16_t lineType) {
  int32_t kind = kBoardSolid;
  const bool thickSolid = getBoardKind(design, &kind);
  if (kind == kBoardSolid && thickSolid) return 0.1f;
  const double caliper = design->caliper;
  float w = static_cast<float>(caliper * 0.19 + 0.35);
  w = std::min(w, 0.8f);
  if (lineType == kNameToolType && w > 0.5f) return 0.5f;
  const float e = static_cast<float>(kind == kBoardFluted ? caliper * 0.75 : caliper * 1.5);
  if ((lineType == kCreaseType || lineType == kReverseCreaseType) && e > w) return e;
  return w;
}

float bendWidthCap(float caliper) {
  const float w = static_cast<float>(double(caliper) * 0.03);
  return std::clamp(w, 0.08f, 0.36f);
}

void splitOutlineWithBends(const SceneDesign* design, const Face* face, FaceTessellation* t,
                           const std::vector<Point2D>& points, const std::vector<int16_t>& lineTypes,
                           bool thick, bool allEdges) {
  (void)face;
  const size_t g = points.size();
  foldCheck(g < 3 || lineTypes.size() != g, "faceout");
  count16(static_cast<int64_t>(g), "bendsplitn");
  std::vector<Vec> p(g);
  for (size_t i = 0; i < g; ++i) p[i] = vec(points[i]);
  const double orientation = signedArea(p);

  StripLayout s;
  s.folds.resize(g);
  s.widths.resize(g);
  for (size_t k = 0; k < g; ++k) {
    s.folds[k] = orientation != 0.0 && foldsAsBend(lineTypes[k]);
    s.widths[k] = bendWidth(design, lineTypes[k]);
  }
  for (size_t round = 0; round <= g && layStrips(p, orientation, &s); ++round) {
  }
  // A face too narrow for its strips is drawn flat.
  {
    std::vector<Vec> flat(g);
    for (size_t k = 0; k < g; ++k) {
      const size_t prev = (k + g - 1) % g;
      flat[k] = s.folds[prev] && s.folds[k] ? s.mitre[k]
                : s.folds[k]                ? s.before[k]
                : s.folds[prev]             ? s.after[k]
                                            : p[k];
    }
    if (signedArea(flat) * orientation <= 0.0) s.folds.assign(g, false);
  }

  // The point table: the outline in order with the split points of its cut
  // edges, then the strip corners inside the face.
  std::vector<Vec> table;
  std::vector<int16_t> outlineTypes;
  std::vector<int32_t> corner(g), before(g, -1), after(g, -1), mitre(g, -1);
  for (size_t k = 0; k < g; ++k) {
    const size_t prev = (k + g - 1) % g, next = (k + 1) % g;
    corner[k] = static_cast<int32_t>(table.size());
    table.push_back(p[k]);
    outlineTypes.push_back(lineTypes[k]);
    if (s.folds[k]) continue;
    if (s.folds[prev] && !s.folds[k]) {
      after[k] = static_cast<int32_t>(table.size());
      table.push_back(s.after[k]);
      outlineTypes.push_back(lineTypes[k]);
    }
    if (s.folds[next]) {
      before[next] = static_cast<int32_t>(table.size());
      table.push_back(s.before[next]);
      outlineTypes.push_back(lineTypes[k]);
    }
  }
  const size_t boundary = table.size();
  for (size_t k = 0; k < g; ++k)
    if (s.folds[k] && s.folds[(k + g - 1) % g]) {
      mitre[k] = static_cast<int32_t>(table.size());
      table.push_back(s.mitre[k]);
    }
  const int32_t n = count16(static_cast<int64_t>(table.size()), "bendsplitn");

  // The inner point of the strips at corner k; the corner itself when no
  // strip meets there.
  auto inner = [&](size_t k) {
    const size_t prev = (k + g - 1) % g;
    if (s.folds[prev] && s.folds[k]) return mitre[k];
    if (s.folds[k]) return before[k];
    if (s.folds[prev]) return after[k];
    return corner[k];
  };

  // The flat area, one point per corner, cut into triangles.
  std::vector<int32_t> flat(g);
  std::vector<Point2D> flatPoints(g);
  for (size_t k = 0; k < g; ++k) {
    flat[k] = inner(k);
    flatPoints[k] = Point2D{float(table[size_t(flat[k])].x), float(table[size_t(flat[k])].y)};
  }
  std::vector<TriangleIndices> triangles = triangulatePolygon(flatPoints.data(), int32_t(g), 0);
  for (TriangleIndices& tri : triangles)
    for (int32_t& v : tri) v = flat[size_t(v)];
  // The strips, two triangles each in the outline's sense.
  std::vector<BendLine> bends;
  for (size_t k = 0; k < g; ++k) {
    if (!s.folds[k]) continue;
    const size_t next = (k + 1) % g;
    const int32_t a = corner[k], b = corner[next], c = inner(next), d = inner(k);
    triangles.push_back({a, b, c});
    triangles.push_back({a, c, d});
    bends.push_back({a, b, lineTypes[k]});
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

  std::vector<int32_t> edges;
  if (thick)
    for (size_t k = 0; k < boundary; ++k) {
      const int16_t type = outlineTypes[k];
      const bool counted =
          allEdges ? type != kSlitType : (type == 1 || type == 105 || type == 107 || type == 261);
      if (counted) edges.push_back(int32_t(k));
    }
  const int64_t primitives = 2 * int64_t{tc} + static_cast<int64_t>(edges.size());
  const int64_t indexCount = 6 * int64_t{tc} + 4 * static_cast<int64_t>(edges.size());
  t->primitiveCount = count16(primitives, "bendsplitl");
  t->primitives = newArray<FacePrimitive>(size_t(primitives) + 1);
  t->indices = newArray<int32_t>(size_t(indexCount));
  int32_t at = 0, prim = 0;
  auto put = [&](int32_t index) {
    indexCheck(at, indexCount, "bendsplitl");
    indexCheck(index, t->vertexCount, "bendsplitn");
    t->indices[at++] = index;
  };
  auto open = [&](int32_t kind) {
    indexCheck(prim, primitives, "bendsplitl");
    t->primitives[prim++] = FacePrimitive{at, kind};
  };
  for (int32_t i = 0; i < tc; ++i) {
    const int32_t* tri = t->triangles + 3 * i;
    open(kTopTriangle);
    put(tri[2]);
    put(tri[1]);
    put(tri[0]);
  }
  const int32_t second = thick ? n : 0;
  for (int32_t i = 0; i < tc; ++i) {
    const int32_t* tri = t->triangles + 3 * i;
    open(kBottomTriangle);
    put(second + tri[0]);
    put(second + tri[1]);
    put(second + tri[2]);
  }
  const int32_t b = static_cast<int32_t>(boundary);
  for (int32_t k : edges) {
    const int32_t k1 = (k + 1) % b;
    open(kEdgeQuad);
    put(k);
    put(k1);
    put(k1 + n);
    put(k + n);
  }
  t->primitives[prim] = FacePrimitive{at, 0};
}

}  // namespace fold
