// Writes the engine's intersections and signed areas of a table of lines,
// arcs and cubic Beziers for curve_measures_check.py to compare with
// shapely's, computed on densely sampled polylines. One line per case:
//   X <curve A> ; <curve B> ; n  x y t1 t2 ...   (intersectItems)
//   S <curve> ; <curve> ; ... ; area             (itemListSignedArea)
// A curve is "L x0 y0 x1 y1", "A cx cy r a0 sweep" or "B p0 p1 p2 p3". The
// S cases are also written after splitLargeArcs, whose pieces must keep the
// area.
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;

struct Curve {
  char kind;            // L, A or B
  std::vector<float> v;  // as printed
};

// Lines as the engine makes them; arcs and curves of type 0, as new records.
Item* makeItem(const Curve& c) {
  if (c.kind == 'L') return testkit::line({c.v[0], c.v[1]}, {c.v[2], c.v[3]}, testkit::kMadeLineType);
  if (c.kind == 'A') return testkit::arc({c.v[0], c.v[1]}, c.v[2], c.v[3], c.v[4], 0);
  return testkit::bezier({c.v[0], c.v[1]}, {c.v[2], c.v[3]}, {c.v[4], c.v[5]}, {c.v[6], c.v[7]}, 0);
}

// Prints an item as the check reads it back (arcs from their stored fields).
void printItem(const Item* item) {
  if (const LineItem* l = asLine(const_cast<Item*>(item))) {
    const SegmentGeom& g = l->geometry;
    if (g.radius < 0.0f) {
      std::printf(" L %.9g %.9g %.9g %.9g ;", g.start.x, g.start.y, g.end.x, g.end.y);
    } else {
      const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
      std::printf(" A %.9g %.9g %.9g %.9g %.9g ;", g.centre.x, g.centre.y, g.radius, a0, g.sweep);
    }
    return;
  }
  const BezierItem* b = asBezier(const_cast<Item*>(item));
  std::printf(" B %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g ;", b->start.x, b->start.y, b->control1.x,
              b->control1.y, b->control2.x, b->control2.y, b->end.x, b->end.y);
}

void intersection(const Curve& a, const Curve& b) {
  ItemPtr ia(makeItem(a)), ib(makeItem(b));
  CurveHit hits[kMaxCurveHits];
  int16_t count = 0;
  intersectItems(*ia, *ib, count, hits);
  std::printf("X");
  printItem(ia.get());
  printItem(ib.get());
  std::printf(" %d", count);
  for (int i = 0; i < count; ++i)
    std::printf(" %.9g %.9g %.9g %.9g", hits[i].point.x, hits[i].point.y, hits[i].t1, hits[i].t2);
  std::printf("\n");
}

void area(const Item* list) {
  std::printf("S");
  for (const Item* i = list; i; i = i->next) printItem(i);
  std::printf(" %.9g\n", itemListSignedArea(list));
}

void areas(const std::vector<Curve>& run) {
  Item* head = nullptr;
  Item** tail = &head;
  for (const Curve& c : run) {
    *tail = makeItem(c);
    tail = &(*tail)->next;
  }
  ItemListPtr list(head);
  area(list.get());
  splitLargeArcs(list.get());
  area(list.get());
}

}  // namespace

int main() {
  const Curve sCurve{'B', {0, -1, 1, 3, 2, -3, 3, 1}};
  const Curve hump{'B', {0, 0, 1, 2, 2, 2, 3, 0}};
  const Curve loop{'B', {0, 0, 6, 4, -2, 4, 4, 0}};
  const Curve wave{'B', {-1, 1, 1, -2, 2, 3, 4, -1}};
  const std::vector<std::pair<Curve, Curve>> pairs = {
      {{'L', {-1, 0, 4, 0}}, sCurve},
      {sCurve, {'L', {-1, -0.5f, 4, 0.7f}}},
      {hump, {'L', {0, 1, 3, 1}}},
      {hump, {'A', {1.5f, 2.3f, 1, -kPi, 2 * kPi}}},
      {hump, {'A', {1.5f, 0, 1.2f, 0, kPi}}},
      {sCurve, hump},
      {wave, sCurve},
      {loop, {'L', {0, 1, 4, 1}}},
      {loop, {'L', {-1, 2, 5, 2.5f}}},
      {{'A', {0, 0, 2, 0.3f, 2.5f}}, wave},
      {{'A', {1, 0.5f, 1.5f, -0.5f, -4}}, sCurve},
      {{'L', {0, 0, 10, 0}}, {'B', {5, -3, 6, 5, 7, -5, 8, 3}}},
  };
  for (const auto& [a, b] : pairs) intersection(a, b);

  const std::vector<std::vector<Curve>> runs = {
      {{'L', {0, 0, 1, 0}}, {'L', {1, 0, 1, 1}}, {'L', {1, 1, 0, 1}}, {'L', {0, 1, 0, 0}}},
      {{'L', {0, 0, 0, 1}}, {'L', {0, 1, 1, 1}}, {'L', {1, 1, 1, 0}}, {'L', {1, 0, 0, 0}}},
      {{'A', {0, 0, 1, 0, kPi}}, {'A', {0, 0, 1, kPi, kPi}}},
      {{'A', {2, 3, 5, 0.4f, -2 * kPi}}},
      {{'A', {0, 0, 1, 0, 0.1f}}},
      {{'L', {0, 0, 4, 0}}, {'L', {4, 0, 4, 3}}},
      {{'L', {0, 0, 1, 0}}},
      {{'L', {0, 0, 4, 0}}, {'A', {4, 2, 2, -kPi / 2, kPi}}, {'L', {4, 4, 0, 4}},
       {'B', {0, 4, -2, 3, -2, 1, 0, 0}}},
      {loop},
      {{'B', {0, 0, 3, -2, 5, 2, 6, 0}}, {'A', {3, 0, 3, 0, kPi}}},
      {{'A', {0, 0, 3, 0, kPi}}, {'L', {-3, 0, 3, 0}}},
      {{'A', {1, 1, 100, 0.2f, 0.05f}}},
  };
  for (const auto& run : runs) areas(run);
  return 0;
}
