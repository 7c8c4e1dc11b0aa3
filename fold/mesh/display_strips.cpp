/*
 * Cuts outline lines at the points where neighbouring geometry needs a vertex, separates loops
 * that touch themselves, and turns face pieces into index triangles over a shared vertex table.
 * The splitting functions edit the item lists in place, while triangulation leaves its pieces
 * unchanged. Long pieces with certain codes become a strip of facets starting at a fold element;
 * the others go through the general polygon triangulation. Both routes look up corners by position
 * and fault on a missing one, so the table must already hold every corner they use.
 */
#include "fold/mesh/display_strips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "fold/mesh/constraint_edges.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/fold_check.h"

namespace fold {

using engine::kPointTolerance;

namespace {

constexpr float kBandLimit = 25.0f;
constexpr float kRayMargin = engine::kPointTolerance;
constexpr float kShortestPieceElement = 0.009f;
constexpr float kThinPiece = engine::kPointTolerance;

bool overlapsVertically(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The leftmost element end of the list.
engine::Point2D leftmostEnd(const engine::Item* list) {
  // Reads the first element at once, so the list must not be empty; among equal x values the
  // earliest end wins.
  engine::Point2D best = engine::lineEndPointValue(list);
  for (const engine::Item* e = list; e; e = e->next) {
    const engine::Point2D p = engine::lineEndPointValue(e);
    if (p.x < best.x) best = p;
  }
  return best;
}

bool isStripFoldType(int16_t t) {
  return engine::isFoldableLineType(t) || t == 101 || t == 103 || t == 104 || t == 108 || t == 109;
}

// The table index of the point; the fold fault when it is not there.
int32_t vertexOf(const MeshVertexTable& table, engine::Point2D p) {
  // Compares each axis separately, and the first entry within tolerance wins, so nearly coincident
  // table points resolve to the lower index.
  for (int32_t i = 0; i < table.count; ++i)
    if (std::fabs(table.points[i].x - p.x) <= kPointTolerance &&
        std::fabs(table.points[i].y - p.y) <= kPointTolerance)
      return i;
  foldCheck(true, "facepiecev");
  return -1;
}

struct TriangleWriter {
  int32_t* out;
  int32_t capacity;
  int32_t count = 0;
  void put(int32_t a, int32_t b, int32_t c) {
    // Capacity counts triangles, so out must have room for three times as many indices. The check
    // comes before the write.
    foldCheck(count >= capacity, "facepiecek");
    out[3 * count] = a;
    out[3 * count + 1] = b;
    out[3 * count + 2] = c;
    ++count;
  }
};

// Walks away from the fold on both sides: a holds the ends of the fold and the five elements after
// it, b the starts of the five before it and of the fold itself. Rung k joins a[k] to b[5 - k], so
// rung 0 is the fold. With 11 elements a[5] and b[0] are the same point, the last rung has no
// length, and 9 triangles result instead of 10.
void triangulateStrip(const std::vector<const engine::Item*>& elements, size_t fold,
                      const MeshVertexTable& table, bool skipSecond, TriangleWriter& w) {
  const size_t m = elements.size();
  auto at = [&](size_t k) { return elements[(fold + k) % m]; };
  std::array<int32_t, 6> a{}, b{};
  for (size_t k = 0; k < 6; ++k) a[k] = vertexOf(table, engine::lineEndPointValue(at(k)));
  for (size_t k = 0; k < 5; ++k) b[k] = vertexOf(table, engine::itemStartPointValue(at(m - 5 + k)));
  b[5] = vertexOf(table, engine::itemStartPointValue(at(0)));
  for (int k = 0; k < 5; ++k) {
    // Leaves out the whole second facet, so the 11-element strip gives 7 triangles.
    if (k == 1 && skipSecond) continue;
    // Facet (Ak, Ak+1, B(4-k), B(5-k)): one triangle on each of its rungs.
    if (a[size_t(k)] != b[size_t(5 - k)]) w.put(a[size_t(k)], a[size_t(k + 1)], b[size_t(5 - k)]);
    if (a[size_t(k + 1)] != b[size_t(4 - k)]) w.put(a[size_t(k + 1)], b[size_t(4 - k)], b[size_t(5 - k)]);
  }
}

void triangulatePolygonPiece(const engine::Item* items, const MeshVertexTable& table, TriangleWriter& w) {
  double length = 0.0;
  for (const engine::Item* e = items; e; e = e->next) length += engine::itemLength(e);
  // Drops slivers by comparing area with perimeter: a long rectangle of width w has an area near w
  // times half its perimeter, so it goes when w is below about twice the tolerance. The negated
  // test also rejects NaN.
  if (!(std::fabs(engine::itemListSignedArea(items)) > kThinPiece * length)) return;
  // The starts of the elements kept; a short element's successor starts
  // where it started.
  std::vector<engine::Point2D> starts;
  bool carry = false;
  for (const engine::Item* e = items; e; e = e->next) {
    if (engine::itemLength(e) < kShortestPieceElement) {
      // A run of short elements collapses into its first start. With corners A, B, C, D and only B
      // to C short, the starts kept are A, B and D.
      if (!carry) starts.push_back(engine::itemStartPointValue(e));
      carry = true;
      continue;
    }
    if (!carry) starts.push_back(engine::itemStartPointValue(e));
    carry = false;
  }
  if (starts.size() <= 2) return;
  const auto lowest = std::min_element(starts.begin(), starts.end(),
                                       [](engine::Point2D p, engine::Point2D q) { return p.y < q.y; });
  // Rotated before the indices are looked up, so the positions returned by triangulatePolygon
  // match the index vector.
  std::rotate(starts.begin(), lowest, starts.end());
  std::vector<int32_t> index;
  for (const engine::Point2D& p : starts) index.push_back(vertexOf(table, p));
  for (const TriangleIndices& t : triangulatePolygon(starts.data(), int32_t(starts.size()), 0))
    w.put(index[size_t(t[0])], index[size_t(t[1])], index[size_t(t[2])]);
}

// Splits the element of the list on which the point lies, away from its
// ends.
void splitWherePointLies(engine::Point2D p, engine::Item* list) {
  engine::Point2D foot;
  float along = 0.0f;
  const engine::Item* nearest = engine::nearestItemInList(list, p, &foot, &along);
  if (!nearest || nearest->kind != engine::ItemKind::Line) return;
  if (engine::hypotLength(foot - p) > kPointTolerance) return;
  const engine::Point2D s = engine::itemStartPointValue(nearest), t = engine::lineEndPointValue(nearest);
  // A point at an end already has its vertex; splitting there would leave an element of almost no
  // length.
  if (engine::hypotLength(foot - s) <= kPointTolerance || engine::hypotLength(foot - t) <= kPointTolerance)
    return;
  engine::splitItemAtPoint(*static_cast<engine::LineItem*>(const_cast<engine::Item*>(nearest)), foot);
}

bool coincide(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

bool isCut(const engine::Item* e) {
  return e->typeCode == 1 || e->typeCode == 261;
}

// Splits the loop at its first pinch; false when it has none.
bool splitAtPinch(engine::Loop* loop) {
  std::vector<engine::Item*> e;
  for (engine::Item* i = loop->items; i; i = i->next) e.push_back(i);
  const size_t m = e.size();
  for (size_t i = 0; i + 1 < m; ++i) {
    if (!isCut(e[i]) || !isCut(e[i + 1])) continue;
    const engine::Point2D v = engine::lineEndPointValue(e[i]);
    // Begins two elements past e[i], so e[i + 1] alone is not split off as a loop. With six
    // elements, i = 1 and j = 4, the loops are e[2] to e[4] and e[5], e[0], e[1].
    for (size_t k = 1; k + 1 < m; ++k) {
      const size_t j = (i + 1 + k) % m;
      if (j == i || !coincide(engine::lineEndPointValue(e[j]), v)) continue;
      // The first loop runs from e[i + 1] round to e[j], the second from
      // e[j + 1] round to e[i].
      auto relink = [&](size_t from, size_t to) {
        // Steps through the vector rather than the links being rewritten, so the second range is
        // still found after the first is cut off.
        for (size_t n = from; n != to; n = (n + 1) % m) e[n]->next = e[(n + 1) % m];
        e[to]->next = nullptr;
        return e[from];
      };
      engine::Loop* second = engine::newLoop();
      second->kind = loop->kind;
      second->next = loop->next;
      loop->items = relink(i + 1, j);
      second->items = relink((j + 1) % m, i);
      // Placed directly after the current loop, so splitPinchedLoops reaches the new loop next and
      // checks it for further pinches.
      loop->next = second;
      return true;
    }
  }
  return false;
}

}  // namespace

void splitAtListStarts(const engine::Item* starts, engine::Item* list) {
  for (const engine::Item* e = starts; e; e = e->next)
    splitWherePointLies(engine::itemStartPointValue(e), list);
}

void splitOutlineAtPieceVertices(const engine::Chain* chains, engine::Item* outline) {
  for (const engine::Chain* c = chains; c; c = c->next) splitAtListStarts(c->items, outline);
}

bool splitPinchedLoops(engine::Loop* loops) {
  bool any = false;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    if (loop->tree) continue;
    while (splitAtPinch(loop)) any = true;
  }
  return any;
}

void splitOutlineLeftOfLoops(const engine::Loop* loops, engine::Item* outline) {
  if (!outline) return;
  engine::BoundingBox box;
  engine::itemListBox(outline, &box);
  const float h = box.ymax - box.ymin;
  // The band is a quarter of the height for low outlines, then 25, then a sixtieth of the height:
  // heights 80, 600 and 3000 give 20, 25 and 50.
  const float band = h / 4 < kBandLimit ? h / 4 : std::max(h / 60, kBandLimit);

  struct Kept {
    const engine::Loop* loop;
    engine::BoundingBox box;
  };
  std::vector<Kept> kept;
  for (const engine::Loop* loop = loops; loop; loop = loop->next) {
    if (!loop->items) continue;
    engine::BoundingBox b;
    engine::itemListBox(loop->items, &b);
    Kept* last = nullptr;
    bool leftmost = true;
    for (Kept& k : kept)
      if (overlapsVertically(k.box, b)) {
        last = &k;
        if (b.xmin > k.box.xmin) leftmost = false;
      }
    if (last) {
      // Of vertically overlapping loops the one furthest left stays, since a ray going left from
      // another could meet it first. The limit on kept loops stops only new entries, not
      // replacements.
      if (leftmost) *last = Kept{loop, b};
    } else if (int(kept.size()) < kMostKeptHoleLoops) {
      kept.push_back(Kept{loop, b});
    }
  }

  for (const Kept& k : kept) {
    const engine::Point2D from = leftmostEnd(k.loop->items);
    engine::SegmentGeom ray;
    engine::segmentFromPoints(from, {box.xmin, from.y}, &ray);
    engine::LineItem* best = nullptr;
    engine::Point2D bestHit;
    for (engine::Item* e = outline; e; e = e->next) {
      if (e->kind != engine::ItemKind::Line) continue;
      const engine::Point2D s = engine::itemStartPointValue(e), t = engine::lineEndPointValue(e);
      // Only lines running downwards past the ray by more than the band on both sides qualify.
      // With from.y = 50 and band 20, a line must start above 70 and end below 30, which keeps the
      // cut away from its ends.
      if (!(s.y > from.y + band && t.y < from.y - band)) continue;
      auto* line = static_cast<engine::LineItem*>(e);
      engine::Point2D hit, second;
      if (engine::intersectSegments(ray, line->geometry, hit, second) < 1) continue;
      if (!(hit.x < from.x - kRayMargin)) continue;
      // The largest x is the crossing nearest the loop.
      if (!best || hit.x > bestHit.x) {
        best = line;
        bestHit = hit;
      }
    }
    if (best) engine::splitItemAtPointUnlessEnd(*best, bestHit);
  }
}

int32_t triangulateFacePieces(const engine::Chain* pieces, const MeshVertexTable& table, int32_t capacity,
                              int32_t* triangles,
                              const std::function<bool(const engine::Item*)>& curvedFoldElement) {
  TriangleWriter w{triangles, capacity};
  for (const engine::Chain* piece = pieces; piece; piece = piece->next) {
    std::vector<const engine::Item*> elements;
    for (const engine::Item* e = piece->items; e; e = e->next) elements.push_back(e);
    // More than ten elements are needed so that the fold with its five successors and the five
    // predecessors are all different elements.
    if (piece->code >= 2 && piece->code <= 4 && elements.size() > 10) {
      size_t fold = elements.size();
      // The last matching element wins. Without a strip fold the last element of code 1 serves,
      // and without either the piece is treated as a polygon.
      for (size_t i = 0; i < elements.size(); ++i)
        if (isStripFoldType(elements[i]->typeCode)) fold = i;
      if (fold == elements.size())
        for (size_t i = 0; i < elements.size(); ++i)
          if (elements[i]->typeCode == 1) fold = i;
      if (fold < elements.size()) {
        const engine::Item* f = elements[fold];
        const bool skipSecond =
            f->typeCode == 4 || f->typeCode == 9 || (curvedFoldElement && curvedFoldElement(f));
        triangulateStrip(elements, fold, table, skipSecond, w);
        continue;
      }
    }
    const engine::ItemListPtr copy(engine::copyItemList(piece->items));
    // Retyping is done on the copy, so the caller's piece keeps its codes.
    for (engine::Item* e = copy.get(); e; e = e->next)
      if (e->typeCode == 102) e->typeCode = 1;
    triangulatePolygonPiece(copy.get(), table, w);
  }
  return w.count;
}

}  // namespace fold
