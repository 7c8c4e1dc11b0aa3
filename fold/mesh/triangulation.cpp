#include "fold/mesh/triangulation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

constexpr float kSlitHeight = engine::kPointTolerance;  // a slit leaves at the height of its point
constexpr float kSlitReturnHeight = 0.026f;  // the outline comes back at the height it left
constexpr float kSlitLength = 0.04f;         // a slit runs this far at least
constexpr float kCrossingEnd =
    engine::kPointTolerance;  // crossings this near an end of a connection do not count
constexpr int16_t kCutLine = 1;
constexpr float kCrossingAlways = 0.012f;  // a diagonal crossed this far from its ends is out
constexpr float kCrossingNear = 0.004f;    // ... and this far when the directions differ
constexpr double kDirectionsDiffer = 0.1;  // the sine of the angle between diagonal and edge
constexpr float kStrictInside = 0.01f;     // first pass: the middle strictly inside
constexpr float kLooseInside = 0.004f;     // second pass: inside or on the outline
constexpr float kReferenceInset = 0.1f;
constexpr double kAhead = engine::kPointTolerance;
constexpr double kNoScore = 1e11;
// Twice the area, relative to the square of the outline's size, below which
// a triangle covers nothing.
constexpr double kFlatTriangle = 1e-9;
// Parts waiting on the work stack of one triangulation, at most; an outline
// that would need more raises the fold fault instead.
constexpr size_t kWorkStackCapacity = 100000;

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

// The polygon of a part: its points by position, the tree of its edges
// (for the interior point and the inside tests) and the positions whose
// point another position shares.
class PartPolygon {
 public:
  PartPolygon(const TriangulationWork& work, const std::vector<int32_t>& indexes)
      : work_(work), indexes_(indexes), n_(static_cast<int32_t>(indexes.size())) {
    closed_ = indexes_;
    closed_.push_back(indexes_.front());
    engine::Item* edges = nullptr;
    engine::Item** slot = &edges;
    for (int32_t i = 0; i < n_; ++i) {
      engine::Item* line = engine::makeLine(at(i), at((i + 1) % n_));
      line->typeCode = kCutLine;
      *slot = line;
      slot = &line->next;
    }
    engine::ItemListPtr rest(edges);
    engine::buildItemTree(rest.head(), 0, &tree_);
    duplicate_.assign(static_cast<size_t>(n_), false);
    for (int32_t i = 0; i < n_; ++i)
      for (int32_t j = i + 1; j < n_; ++j)
        if (engine::pointsCoincide(at(i), at(j))) duplicate_[static_cast<size_t>(i)] = duplicate_[static_cast<size_t>(j)] = true;
  }
  ~PartPolygon() { engine::freeItemTree(&tree_); }
  PartPolygon(const PartPolygon&) = delete;
  PartPolygon& operator=(const PartPolygon&) = delete;

  int32_t size() const { return n_; }
  const engine::Point2D& at(int32_t position) const { return work_.points[indexes_[static_cast<size_t>(position)]]; }
  bool duplicate(int32_t position) const { return duplicate_[static_cast<size_t>(position)]; }
  bool anyDuplicate() const { return std::find(duplicate_.begin(), duplicate_.end(), true) != duplicate_.end(); }
  const engine::ItemTreeNode* tree() const { return tree_; }

  // Where the point lies: 0 on the outline, 1 inside, 2 outside.
  int16_t classify(engine::Point2D p, float tolerance) const {
    return tree_ ? engine::classifyPointInSectionTol(p, tree_, tolerance) : 2;
  }

  // Whether the straight connection of the two positions crosses an edge
  // away from its ends (an edge with an end at either of them aside): a
  // crossing more than `always` from both ends counts, one more than `near`
  // when the directions differ by more than 0.1.
  bool crossed(int32_t i, int32_t k, float always, float near) const {
    const Vector2D a = widen(at(i)), b = widen(at(k));
    const Vector2D d = b - a;
    const double length = engine::hypotLength(d);
    if (length <= 0.0) return false;
    for (int32_t e = 0; e < n_; ++e) {
      const engine::Point2D& p = at(e);
      const engine::Point2D& q = at((e + 1) % n_);
      if (engine::pointsCoincide(p, at(i)) || engine::pointsCoincide(p, at(k)) ||
          engine::pointsCoincide(q, at(i)) || engine::pointsCoincide(q, at(k)))
        continue;
      const Vector2D c = widen(p), f = widen(q) - widen(p);
      const double denominator = engine::cross(d, f);
      const double edgeLength = engine::hypotLength(f);
      if (std::fabs(denominator) < 1e-12 * length * edgeLength) continue;  // parallel
      const Vector2D w = c - a;
      const double t = engine::cross(w, f) / denominator;
      const double u = engine::cross(w, d) / denominator;
      if (u < 0.0 || u > 1.0) continue;
      const double along = t * length;
      const double fromEnds = std::min(along, length - along);
      if (fromEnds > always) return true;
      if (fromEnds > near && std::fabs(denominator) / (length * edgeLength) > kDirectionsDiffer) return true;
    }
    return false;
  }

 private:
  static Vector2D widen(const engine::Point2D& p) { return engine::widen(p); }

  const TriangulationWork& work_;
  const std::vector<int32_t>& indexes_;
  int32_t n_;
  std::vector<int32_t> closed_;
  engine::ItemTreeNode* tree_ = nullptr;
  std::vector<bool> duplicate_;
};

// The point a part is triangulated from when points of it coincide: the
// position farthest from every duplicate (the difference in y weighs 0.2
// where it exceeds the difference in x plus 1, and a point to the right
// adds its distance), moved 0.1 to the left of its two edges' directions.
engine::Point2D pickReferencePoint(const PartPolygon& polygon) {
  const int32_t n = polygon.size();
  int32_t best = 0;
  double bestDistance = -1.0;
  for (int32_t v = 0; v < n; ++v) {
    if (polygon.duplicate(v)) continue;
    double nearest = 1e300;
    for (int32_t d = 0; d < n; ++d) {
      if (!polygon.duplicate(d)) continue;
      const double dx = std::fabs(double(polygon.at(v).x) - polygon.at(d).x);
      const double dy = std::fabs(double(polygon.at(v).y) - polygon.at(d).y);
      double distance = dx + (dy > dx + 1.0 ? 0.2 * dy : dy);
      if (polygon.at(v).x > polygon.at(d).x) distance += dx;
      nearest = std::min(nearest, distance);
    }
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = v;
    }
  }
  const engine::Point2D p = polygon.at(best);
  const engine::Point2D in = engine::normalized(p - polygon.at((best + n - 1) % n), 0.0f);
  const engine::Point2D out = engine::normalized(polygon.at((best + 1) % n) - p, 0.0f);
  const engine::Point2D left = engine::normalized(engine::perpendicular(in + out), 0.0f);
  return p + kReferenceInset * left;
}

// The position a diagonal from the start is first tried towards: of the
// positions lying ahead of the target point along the direction from the
// start to it, the one nearest to that line (dot + 2 |cross|, 6 |cross|
// more where |cross| exceeds dot); else the position half-way round.
int32_t pickPartnerVertex(const PartPolygon& polygon, int32_t start, engine::Point2D target) {
  const int32_t n = polygon.size();
  const engine::Point2D d = engine::normalized(target - polygon.at(start), 0.0f);
  int32_t best = -1;
  double bestScore = 1e300;
  for (int32_t v = 0; v < n; ++v) {
    const engine::Point2D offset = polygon.at(v) - target;
    const double dot = engine::dot(offset, d);
    if (!(dot > kAhead)) continue;
    const double cross = std::fabs(engine::cross(offset, d));
    const double score = dot + 2.0 * cross + (cross > dot ? 6.0 * cross : 0.0);
    if (score < bestScore) {
      bestScore = score;
      best = v;
    }
  }
  return best >= 0 ? best : (start + n / 2) % n;
}

// Twice the signed area of the positions from i to k (wrapping), closed.
double turnOf(const PartPolygon& polygon, int32_t i, int32_t k) {
  const int32_t n = polygon.size();
  double area = 0.0;
  for (int32_t p = i;; p = (p + 1) % n) {
    const int32_t q = p == k ? i : (p + 1) % n;
    area += engine::cross(engine::widen(polygon.at(p)), engine::widen(polygon.at(q)));
    if (p == k) break;
  }
  return area;
}

// Whether both parts the diagonal cuts off turn the way the part does: a
// diagonal that runs outside a part touching itself (its middle on the
// outline there) leaves one part turning the other way.
bool partsKeepTheirTurn(const PartPolygon& polygon, int32_t i, int32_t k) {
  const double whole = turnOf(polygon, 0, polygon.size() - 1);
  const double tolerance = kFlatTriangle * std::max(1.0, std::fabs(whole));
  const double sense = whole < 0.0 ? -1.0 : 1.0;
  return sense * turnOf(polygon, i, k) >= -tolerance && sense * turnOf(polygon, k, i) >= -tolerance;
}

// Whether the diagonal between the positions runs inside the part: no edge
// crosses it, and its middle lies strictly inside (the tolerance 0.01) or
// inside or on the outline (0.004).
bool diagonalInside(const PartPolygon& polygon, int32_t i, int32_t k, float tolerance) {
  if (polygon.crossed(i, k, kCrossingAlways, kCrossingNear)) return false;
  if (!partsKeepTheirTurn(polygon, i, k)) return false;
  const int16_t where = polygon.classify(engine::lerp(polygon.at(i), polygon.at(k), 0.5f), tolerance);
  return where == 1 || (tolerance < kStrictInside && where == 0);
}

// The length of the boundary from position i to position k, going forward.
double boundaryLength(const PartPolygon& polygon, int32_t i, int32_t k) {
  const int32_t n = polygon.size();
  double length = 0.0;
  for (int32_t p = i; p != k; p = (p + 1) % n)
    length += engine::hypotLength(engine::widen(polygon.at((p + 1) % n)) - engine::widen(polygon.at(p)));
  return length;
}

// Mode 2: the diagonal of the lowest length beside the shorter boundary
// path between its ends that runs inside, from the first start that has
// one (the start nearest the interior point first, then every position).
bool diagonalByLength(const PartPolygon& polygon, int32_t start, int32_t* from, int32_t* to) {
  const int32_t n = polygon.size();
  for (int32_t attempt = -1; attempt < n; ++attempt) {
    const int32_t s = attempt < 0 ? start : attempt;
    if (polygon.duplicate(s)) continue;
    const engine::Point2D& sp = polygon.at(s);
    const engine::Point2D& before = polygon.at((s + n - 1) % n);
    const engine::Point2D& after = polygon.at((s + 1) % n);
    double bestScore = kNoScore;
    int32_t best = -1;
    for (int32_t j = 0; j < n; ++j) {
      if (j == s || j == (s + 1) % n || j == (s + n - 1) % n || polygon.duplicate(j)) continue;
      const engine::Point2D& jp = polygon.at(j);
      if (!(engine::hypotLength(jp - sp) > engine::kPointTolerance) ||
          !(engine::hypotLength(jp - before) > engine::kPointTolerance) ||
          !(engine::hypotLength(jp - after) > engine::kPointTolerance))
        continue;
      const double diagonal = engine::hypotLength(engine::widen(jp) - engine::widen(sp));
      const double shorter = std::min(boundaryLength(polygon, s, j), boundaryLength(polygon, j, s));
      const double score = diagonal / std::max(shorter, 1e-12);
      if (!(score < bestScore)) continue;
      const bool inside = !polygon.crossed(s, j, engine::kPointTolerance, engine::kPointTolerance) &&
                          polygon.classify(engine::lerp(sp, jp, 0.5f), engine::kPointTolerance) != 2 &&
                          partsKeepTheirTurn(polygon, s, j);
      if (!inside) continue;
      bestScore = score;
      best = j;
    }
    if (best >= 0) {
      *from = s;
      *to = best;
      return true;
    }
  }
  return false;
}

// Other modes: from the start and the partner on, in two passes of
// tolerance, the first pair of positions (not neighbours, not duplicates)
// whose diagonal runs inside.
bool diagonalFromPartner(const PartPolygon& polygon, int32_t start, int32_t partner, int32_t* from, int32_t* to) {
  const int32_t n = polygon.size();
  for (float tolerance : {kStrictInside, kLooseInside}) {
    for (int32_t a = 0; a < n; ++a) {
      const int32_t j = (start + a) % n;
      if (polygon.duplicate(j)) continue;
      for (int32_t b = 0; b < n; ++b) {
        const int32_t o = (partner + b) % n;
        if (polygon.duplicate(o)) continue;
        const int32_t gap = std::abs(j - o);
        if (gap < 2 || gap > n - 2) continue;
        if (diagonalInside(polygon, j, o, tolerance)) {
          *from = j;
          *to = o;
          return true;
        }
      }
    }
  }
  return false;
}

// A triangle that covers nothing (its corners in one line within the
// rounding of the coordinates) is left out: it could only turn either way.
void appendTriangle(TriangulationWork* work, int32_t a, int32_t b, int32_t c) {
  const double turn = orient(pointAt(work->points, a), pointAt(work->points, b), pointAt(work->points, c));
  if (std::fabs(turn) <= work->areaTolerance) return;
  if (work->capacity > 0) indexCheck(static_cast<int64_t>(work->triangles.size()), work->capacity, "splittrb");
  work->triangles.push_back({a, b, c});
}

// One part waiting to be split.
struct PendingPart {
  std::vector<int32_t> indexes;
  std::vector<SlitPair> slits;
  int32_t depth = 0;
};

void pushPart(std::vector<PendingPart>* stack, PendingPart&& part) {
  indexCheck(static_cast<int64_t>(stack->size()), static_cast<int64_t>(kWorkStackCapacity), "splitpa");
  stack->push_back(std::move(part));
}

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
  work.capacity = static_cast<int64_t>(n) + 6;
  double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
  for (int32_t i = 1; i < n; ++i) {
    xmin = std::min(xmin, double(points[i].x));
    xmax = std::max(xmax, double(points[i].x));
    ymin = std::min(ymin, double(points[i].y));
    ymax = std::max(ymax, double(points[i].y));
  }
  const double size = std::max(1.0, engine::hypotLength(engine::Vector2D{xmax - xmin, ymax - ymin}));
  work.areaTolerance = kFlatTriangle * size * size;
  work.triangles.reserve(static_cast<size_t>(work.capacity));
  std::vector<int32_t> indexes(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) indexes[static_cast<size_t>(i)] = i;
  std::vector<SlitPair> slits;
  if (mode != kNoSlitMode) slits = findPolygonSlits(points, n);
  splitAtSlits(&work, indexes.data(), n, slits.data(), static_cast<int32_t>(slits.size()), 0);
  return std::move(work.triangles);
}

void splitAtSlits(TriangulationWork* work, const int32_t* indexes, int32_t count, const SlitPair* slits,
                  int32_t slitCount, int32_t depth) {
  std::vector<PendingPart> stack;
  pushPart(&stack, {std::vector<int32_t>(indexes, indexes + count),
                    std::vector<SlitPair>(slits, slits + std::max(slitCount, 0)), depth});
  while (!stack.empty()) {
    PendingPart part = std::move(stack.back());
    stack.pop_back();
    const int32_t n = static_cast<int32_t>(part.indexes.size());
    const int32_t* list = part.indexes.data();
    if (part.slits.empty()) {
      goOn(work, list, n, part.depth);
      continue;
    }
    const SlitPair c = part.slits[static_cast<size_t>(
        innermostSlit(part.slits.data(), static_cast<int32_t>(part.slits.size())))];
    indexCheck(c.first, n, "splittr1");
    indexCheck(c.second, n, "splittr1");
    // b: the leftmost point behind the slit.
    int32_t b = -1;
    for (int32_t position = c.first + 1; position < c.second; ++position)
      if (b < 0 || work->points[list[position]].x < work->points[list[b]].x) b = position;
    std::vector<int32_t> closed(part.indexes);
    closed.push_back(list[0]);
    const int32_t a = b < 0 ? -1 : partnerLeftOf(*work, closed, n, work->points[list[b]]);
    if (a < 0) {
      goOn(work, list, n, part.depth);
      continue;
    }
    // Along b-a: part 1 from b to a, part 2 from a to b.
    const std::vector<int32_t> part1 = positionsBetween(b, a, n);
    const std::vector<int32_t> part2 = positionsBetween(a, b, n);
    if (part1.size() < 3 || part2.size() < 3) {
      goOn(work, list, n, part.depth);
      continue;
    }
    std::vector<SlitPair> slits1, slits2;
    std::vector<bool> taken(part.slits.size(), false);
    const int32_t slitTotal = static_cast<int32_t>(part.slits.size());
    handOnSlits(part.slits.data(), slitTotal, c.second, part2, &slits2, &taken);
    handOnSlits(part.slits.data(), slitTotal, c.second, part1, &slits1, &taken);
    const auto sortByFirst = [](std::vector<SlitPair>& pairs) {
      std::sort(pairs.begin(), pairs.end(), [](const SlitPair& x, const SlitPair& y) { return x.first < y.first; });
    };
    sortByFirst(slits1);
    sortByFirst(slits2);
    const auto indexesOf = [&](const std::vector<int32_t>& positions) {
      std::vector<int32_t> out;
      out.reserve(positions.size());
      for (int32_t position : positions) out.push_back(list[position]);
      return out;
    };
    // Part 1 is split first: it goes on the stack last.
    PendingPart second{indexesOf(part2), std::move(slits2), part.depth + 1};
    PendingPart first{indexesOf(part1), std::move(slits1), part.depth + 1};
    pushPart(&stack, std::move(second));
    pushPart(&stack, std::move(first));
  }
}

void splitIntoTriangles(TriangulationWork* work, const int32_t* indexes, int32_t count, int32_t depth) {
  foldCheck(count < 3, "splittr1");
  std::vector<PendingPart> stack;
  pushPart(&stack, {std::vector<int32_t>(indexes, indexes + count), {}, depth});
  while (!stack.empty()) {
    PendingPart part = std::move(stack.back());
    stack.pop_back();
    const int32_t n = static_cast<int32_t>(part.indexes.size());
    foldCheck(n < 3, "splittr1");
    const std::vector<int32_t>& list = part.indexes;
    if (n == 3) {
      appendTriangle(work, list[0], list[1], list[2]);
      continue;
    }
    int32_t i = -1, k = -1;
    bool found = false;
    {
      const PartPolygon polygon(*work, list);
      engine::Point2D reference;
      engine::interiorPointOfSection(polygon.tree(), &reference);
      if (polygon.anyDuplicate()) reference = pickReferencePoint(polygon);
      int32_t start = 0;
      float nearest = 0.0f;
      for (int32_t v = 0; v < n; ++v) {
        const float d = engine::hypotLength(polygon.at(v) - reference);
        if (v == 0 || d < nearest) {
          nearest = d;
          start = v;
        }
      }
      if (work->mode == kNoSlitMode) {
        found = diagonalByLength(polygon, start, &i, &k);
        if (!found) continue;  // no inside diagonal: the part gets no triangles
      } else {
        found = diagonalFromPartner(polygon, start, pickPartnerVertex(polygon, start, reference), &i, &k);
      }
    }
    std::vector<int32_t> part1, part2;
    if (!found) {
      // The triangle of the first three points is cut off; where those turn
      // against the part (it touches itself there), the first corner that
      // turns with it.
      const PartPolygon polygon(*work, list);
      const double whole = turnOf(polygon, 0, n - 1);
      const double sense = whole < 0.0 ? -1.0 : 1.0;
      const double tolerance = kFlatTriangle * std::max(1.0, std::fabs(whole));
      int32_t corner = 1;
      for (int32_t j = 1; j <= n; ++j) {
        const int32_t c = j % n;
        const double turn = orient(engine::widen(polygon.at((c + n - 1) % n)), engine::widen(polygon.at(c)),
                                   engine::widen(polygon.at((c + 1) % n)));
        if (sense * turn > tolerance) {
          corner = c;
          break;
        }
      }
      std::rotate(part.indexes.begin(), part.indexes.begin() + (corner + n - 1) % n, part.indexes.end());
      part1 = {list[0], list[1], list[2]};
      part2.push_back(list[0]);
      part2.insert(part2.end(), list.begin() + 2, list.end());
    } else {
      if (i > k) std::swap(i, k);
      foldCheck(i == k, "splittrb");
      part1.assign(list.begin() + i, list.begin() + k + 1);
      part2.assign(list.begin(), list.begin() + i + 1);
      part2.insert(part2.end(), list.begin() + k, list.end());
    }
    pushPart(&stack, {std::move(part2), {}, part.depth + 1});
    pushPart(&stack, {std::move(part1), {}, part.depth + 1});
  }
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
