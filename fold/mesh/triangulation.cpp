#include "fold/mesh/triangulation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

constexpr float kSlitHeight = engine::kPointTolerance;  // a slit leaves at the height of its point
constexpr float kSlitReturnHeight = 0.026f;  // the outline comes back at the height it left
constexpr float kSlitLength = 0.04f;         // a slit runs this far at least
constexpr float kCrossingEnd =
    engine::kPointTolerance;  // crossings this near an end of a connection do not count
constexpr int16_t kCutLine = 1;

using engine::Vector2D;

Vector2D pointAt(const engine::Point2D* points, int32_t index) {
  return engine::widen(points[index]);
}

double orient(Vector2D a, Vector2D b, Vector2D c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<engine::Item*>& queuedOutlines() {
  static std::vector<engine::Item*> outlines;
  return outlines;
}

// The polygon's edges as line items of line type 1, queued as one outline.
void queuePolygonOutline(const TriangulationWork& work, const int32_t* indexes, int32_t count) {
  engine::Item* first = nullptr;
  engine::Item** slot = &first;
  for (int32_t i = 0; i < count; ++i) {
    engine::Item* line = engine::makeLine(work.points[indexes[i]], work.points[indexes[(i + 1) % count]]);
    line->typeCode = kCutLine;
    *slot = line;
    slot = &line->next;
  }
  queuedOutlines().push_back(first);
}

// A polygon without slits (left) goes on: as an outline in mode 1, else cut
// into triangles.
void goOn(TriangulationWork* work, const int32_t* indexes, int32_t count, int32_t depth) {
  if (work->mode == kOutlineMode) {
    queuePolygonOutline(*work, indexes, count);
  } else {
    splitIntoTriangles(work, indexes, count, depth);
  }
}

// Cuts a ring of point indexes into triangles, corner by corner.
class EarCutter {
 public:
  EarCutter(TriangulationWork* work, std::vector<int32_t> ring) : work_(work), ring_(std::move(ring)) {
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (int32_t index : ring_) {
      const Vector2D p = at(index);
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
    const double size = std::max(1.0, std::hypot(xmax - xmin, ymax - ymin));
    areaTolerance_ = 1e-9 * size * size;
  }

  void run() {
    while (ring_.size() > 3) {
      const double turning = signedArea();
      if (std::fabs(turning) <= areaTolerance_) return;  // nothing left to cover
      sense_ = turning > 0 ? 1.0 : -1.0;
      if (dropDegenerateCorner()) continue;
      const size_t ear = chooseEar();
      if (ear != kNone) {
        cut(ear);
      } else if (work_->mode == kNoSlitMode) {
        return;  // no corner fits: the part gets no triangles
      } else {
        cut(1);  // the first three points, as a last resort
      }
    }
    if (ring_.size() == 3 && std::fabs(orient(at(ring_[0]), at(ring_[1]), at(ring_[2]))) > areaTolerance_)
      work_->triangles.push_back({ring_[0], ring_[1], ring_[2]});
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  Vector2D at(int32_t index) const { return pointAt(work_->points, index); }
  size_t prev(size_t k) const { return (k + ring_.size() - 1) % ring_.size(); }
  size_t next(size_t k) const { return (k + 1) % ring_.size(); }
  bool same(int32_t a, int32_t b) const { return engine::pointsCoincide(work_->points[a], work_->points[b]); }

  double signedArea() const {
    double area = 0.0;
    for (size_t k = 0; k < ring_.size(); ++k) {
      const Vector2D p = at(ring_[k]), q = at(ring_[next(k)]);
      area += p.x * q.y - q.x * p.y;
    }
    return area / 2.0;
  }

  // A corner that covers nothing (a point on a straight run, the tip of a
  // zero-width spike) is dropped without a triangle.
  bool dropDegenerateCorner() {
    for (size_t k = 0; k < ring_.size(); ++k) {
      if (std::fabs(orient(at(ring_[prev(k)]), at(ring_[k]), at(ring_[next(k)]))) <= areaTolerance_) {
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(k));
        return true;
      }
    }
    return false;
  }

  // Whether a point of the ring other than the corner's lies in or on the
  // corner's triangle (points at its corners do not count).
  bool triangleHoldsAPoint(size_t k) const {
    const int32_t p = ring_[prev(k)], i = ring_[k], q = ring_[next(k)];
    const Vector2D a = at(p), b = at(i), c = at(q);
    for (size_t m = 0; m < ring_.size(); ++m) {
      const int32_t v = ring_[m];
      if (m == prev(k) || m == k || m == next(k) || same(v, p) || same(v, i) || same(v, q)) continue;
      const Vector2D x = at(v);
      if (sense_ * orient(a, b, x) >= -areaTolerance_ && sense_ * orient(b, c, x) >= -areaTolerance_ &&
          sense_ * orient(c, a, x) >= -areaTolerance_)
        return true;
    }
    return false;
  }

  // Whether an edge of the ring crosses the corner's diagonal (edges that
  // meet it at its ends do not count).
  bool diagonalCrossed(size_t k) const {
    const int32_t p = ring_[prev(k)], q = ring_[next(k)];
    const Vector2D a = at(p), b = at(q);
    for (size_t m = 0; m < ring_.size(); ++m) {
      const int32_t u = ring_[m], w = ring_[next(m)];
      if (same(u, p) || same(u, q) || same(w, p) || same(w, q)) continue;
      const Vector2D c = at(u), d = at(w);
      const double s1 = orient(a, b, c), s2 = orient(a, b, d), s3 = orient(c, d, a), s4 = orient(c, d, b);
      if (((s1 > areaTolerance_ && s2 < -areaTolerance_) || (s1 < -areaTolerance_ && s2 > areaTolerance_)) &&
          ((s3 > areaTolerance_ && s4 < -areaTolerance_) || (s3 < -areaTolerance_ && s4 > areaTolerance_)))
        return true;
    }
    return false;
  }

  bool fits(size_t k) const {
    const Vector2D a = at(ring_[prev(k)]), b = at(ring_[k]), c = at(ring_[next(k)]);
    return sense_ * orient(a, b, c) > areaTolerance_ && !triangleHoldsAPoint(k) && !diagonalCrossed(k);
  }

  // The diagonal's length beside the shorter boundary path between its ends.
  double score(size_t k) const {
    const Vector2D a = at(ring_[prev(k)]), b = at(ring_[k]), c = at(ring_[next(k)]);
    double perimeter = 0.0;
    for (size_t m = 0; m < ring_.size(); ++m)
      perimeter += engine::hypotLength(at(ring_[next(m)]) - at(ring_[m]));
    const double cut = engine::hypotLength(b - a) + engine::hypotLength(c - b);
    return engine::hypotLength(c - a) / std::max(1e-12, std::min(cut, perimeter - cut));
  }

  size_t chooseEar() const {
    size_t best = kNone;
    double bestScore = 1e11;
    for (size_t k = 0; k < ring_.size(); ++k) {
      if (!fits(k)) continue;
      if (work_->mode != kNoSlitMode) return k;
      const double s = score(k);
      if (s < bestScore) {
        bestScore = s;
        best = k;
      }
    }
    return best;
  }

  void cut(size_t k) {
    work_->triangles.push_back({ring_[prev(k)], ring_[k], ring_[next(k)]});
    ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  TriangulationWork* work_;
  std::vector<int32_t> ring_;
  double areaTolerance_ = 0.0;
  double sense_ = 1.0;
};

// The slit to split at: the innermost of the first run of nested slits.
int32_t innermostSlit(const SlitPair* slits, int32_t count) {
  int32_t c = 0;
  while (c + 1 < count && slits[c + 1].second < slits[c].second) ++c;
  return c;
}

// The position of the partner to the left of b: in bands round b's height
// growing from 0.01 (e = 1.3 e + 1 while below 160), the point with the
// largest x below b's whose connection to b crosses no edge; -1 when none.
int32_t partnerLeftOf(const TriangulationWork& work, const std::vector<int32_t>& closed, int32_t count,
                      const engine::Point2D& b) {
  const int32_t* indexes = closed.data();
  const auto crosses = [&](int32_t position) {
    return diagonalCrossesEdge(b, work.points[indexes[position]], work.points, indexes, count + 1);
  };
  for (float band = 0.01f; band < 160.0f; band = 1.3f * band + 1.0f) {
    int32_t candidate = -1;
    for (int32_t position = 0; position < count; ++position) {
      const engine::Point2D& p = work.points[indexes[position]];
      if (!(p.x < b.x) || !(std::fabs(p.y - b.y) < band)) continue;
      if (candidate >= 0 && p.x <= work.points[indexes[candidate]].x) continue;
      if (band >= 50.0f && crosses(position)) continue;
      candidate = position;
    }
    if (candidate >= 0 && !crosses(candidate)) return candidate;
  }
  return -1;
}

// The positions from `from` to `to` (both included), wrapping past the end.
std::vector<int32_t> positionsBetween(int32_t from, int32_t to, int32_t count) {
  std::vector<int32_t> positions;
  for (int32_t p = from;; p = (p + 1) % count) {
    positions.push_back(p);
    if (p == to) break;
  }
  return positions;
}

// The slits after `after` that lie wholly in the part, as positions of it.
void handOnSlits(const SlitPair* slits, int32_t count, int32_t after, const std::vector<int32_t>& part,
                 std::vector<SlitPair>* handed, std::vector<bool>* taken) {
  for (int32_t s = 0; s < count; ++s) {
    if ((*taken)[static_cast<size_t>(s)] || slits[s].first <= after) continue;
    const auto first = std::find(part.begin(), part.end(), slits[s].first);
    const auto second = std::find(part.begin(), part.end(), slits[s].second);
    if (first == part.end() || second == part.end()) continue;
    handed->push_back(
        {static_cast<int32_t>(first - part.begin()), static_cast<int32_t>(second - part.begin())});
    (*taken)[static_cast<size_t>(s)] = true;
  }
}

}  // namespace

std::vector<SlitPair> findPolygonSlits(const engine::Point2D* p, int32_t n) {
  std::vector<SlitPair> slits;
  for (int32_t j = 0; j < n; ++j) {
    const float x = p[j].x, y = p[j].y;
    for (int32_t k = j + 1; k < n; ++k) {
      if (!engine::pointsCoincide(p[j], p[k])) continue;
      const bool leavesLeft = k > j + 3 && engine::pointsCoincide(p[j + 1], p[k - 1]) &&
                              std::fabs(p[j + 1].y - y) < kSlitHeight && p[j + 1].x < x - kSlitLength;
      const bool returnsFromRight = j > 0 && k < n - 1 && engine::pointsCoincide(p[k + 1], p[j - 1]) &&
                                    std::fabs(p[j - 1].y - y) < kSlitReturnHeight &&
                                    p[j - 1].x > x + kSlitLength;
      if (!leavesLeft && !returnsFromRight) continue;
      if (k == j + 2) break;
      slits.push_back({j, k});
    }
  }
  return slits;
}

std::vector<TriangleIndices> triangulatePolygon(const engine::Point2D* points, int32_t n, int32_t mode) {
  foldCheck(n < 3 || !points, "splitpa");
  TriangulationWork work;
  work.points = points;
  work.mode = mode;
  work.triangles.reserve(static_cast<size_t>(n) + 6);
  std::vector<int32_t> indexes(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) indexes[static_cast<size_t>(i)] = i;
  std::vector<SlitPair> slits;
  if (mode != kNoSlitMode) slits = findPolygonSlits(points, n);
  triangulateWithSlits(&work, indexes.data(), n, slits.data(), static_cast<int32_t>(slits.size()), 0);
  return std::move(work.triangles);
}

void triangulateWithSlits(TriangulationWork* work, const int32_t* indexes, int32_t count,
                          const SlitPair* slits, int32_t slitCount, int32_t depth) {
  if (slitCount <= 0) {
    goOn(work, indexes, count, depth);
    return;
  }
  const SlitPair c = slits[innermostSlit(slits, slitCount)];
  indexCheck(c.first, count, "splittr1");
  indexCheck(c.second, count, "splittr1");
  // b: the leftmost point behind the slit.
  int32_t b = -1;
  for (int32_t position = c.first + 1; position < c.second; ++position)
    if (b < 0 || work->points[indexes[position]].x < work->points[indexes[b]].x) b = position;
  std::vector<int32_t> closed(indexes, indexes + count);
  closed.push_back(indexes[0]);
  const int32_t a = b < 0 ? -1 : partnerLeftOf(*work, closed, count, work->points[indexes[b]]);
  if (a < 0) {
    goOn(work, indexes, count, depth);
    return;
  }
  // Along b–a: part 1 from b to a, part 2 from a to b.
  const std::vector<int32_t> part1 = positionsBetween(b, a, count);
  const std::vector<int32_t> part2 = positionsBetween(a, b, count);
  if (part1.size() < 3 || part2.size() < 3) {
    goOn(work, indexes, count, depth);
    return;
  }
  std::vector<SlitPair> slits1, slits2;
  std::vector<bool> taken(static_cast<size_t>(slitCount), false);
  handOnSlits(slits, slitCount, c.second, part2, &slits2, &taken);
  handOnSlits(slits, slitCount, c.second, part1, &slits1, &taken);
  const auto sortByFirst = [](std::vector<SlitPair>& list) {
    std::sort(list.begin(), list.end(),
              [](const SlitPair& x, const SlitPair& y) { return x.first < y.first; });
  };
  sortByFirst(slits1);
  sortByFirst(slits2);
  const auto indexesOf = [&](const std::vector<int32_t>& part) {
    std::vector<int32_t> list;
    list.reserve(part.size());
    for (int32_t position : part) list.push_back(indexes[position]);
    return list;
  };
  const std::vector<int32_t> indexes1 = indexesOf(part1), indexes2 = indexesOf(part2);
  triangulateWithSlits(work, indexes1.data(), static_cast<int32_t>(indexes1.size()), slits1.data(),
                       static_cast<int32_t>(slits1.size()), depth + 1);
  triangulateWithSlits(work, indexes2.data(), static_cast<int32_t>(indexes2.size()), slits2.data(),
                       static_cast<int32_t>(slits2.size()), depth + 1);
}

void splitIntoTriangles(TriangulationWork* work, const int32_t* indexes, int32_t count, int32_t /*depth*/) {
  foldCheck(count < 3, "splittr1");
  if (count == 3) {
    work->triangles.push_back({indexes[0], indexes[1], indexes[2]});
    return;
  }
  EarCutter(work, std::vector<int32_t>(indexes, indexes + count)).run();
}

bool diagonalCrossesEdge(const engine::Point2D& a, const engine::Point2D& b, const engine::Point2D* points,
                         const int32_t* indexes, int32_t count) {
  const Vector2D p{a.x, a.y}, d{double(b.x) - a.x, double(b.y) - a.y};
  const double length = engine::hypotLength(d);
  if (length <= 2.0 * kCrossingEnd) return false;
  const double xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x), ylo = std::min(a.y, b.y),
               yhi = std::max(a.y, b.y);
  for (int32_t i = 1; i < count; ++i) {
    const Vector2D q = pointAt(points, indexes[i - 1]), r = pointAt(points, indexes[i]);
    if (std::max(q.x, r.x) < xlo || std::min(q.x, r.x) > xhi || std::max(q.y, r.y) < ylo ||
        std::min(q.y, r.y) > yhi)
      continue;
    const Vector2D e = r - q;
    const double denominator = cross(d, e);
    if (std::fabs(denominator) < 1e-12 * length * engine::hypotLength(e)) continue;  // parallel
    const Vector2D w = q - p;
    const double t = (cross(w, e)) / denominator;  // along a–b
    const double u = (cross(w, d)) / denominator;  // along the edge
    if (u < 0.0 || u > 1.0) continue;
    const double along = t * length;
    if (along > kCrossingEnd && along < length - kCrossingEnd) return true;
  }
  return false;
}

float triangleNormal(const engine::Point3D& p, const engine::Point3D& q, const engine::Point3D& r,
                     engine::Point3D* normal) {
  engine::Point3D u, v;
  engine::unitVectorBetween3D(p, q, &u);
  engine::unitVectorBetween3D(q, r, &v);
  engine::crossProduct3D(u, v, normal);
  const float length = engine::length(*normal);
  if (length > 1e-5f) {
    normal->x /= length;
    normal->y /= length;
    normal->z /= length;
  } else {
    *normal = {0.0f, 0.0f, 1.0f};
  }
  return length;
}

std::vector<engine::Item*> takeQueuedPolygonOutlines() {
  std::vector<engine::Item*> taken;
  taken.swap(queuedOutlines());
  return taken;
}

}  // namespace fold
