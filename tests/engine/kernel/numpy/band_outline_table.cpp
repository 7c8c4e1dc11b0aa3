// Writes centre lines (a straight line, a bent path of two lines, an arc, a
// path of a line and an arc) with the band outlines bandOutline makes around
// them at several half-widths, for band_outline_check.py, which compares
// each with shapely's round-capped buffer of the centre line. Lines:
//   B name x | <centre> | <band>
// items "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/band_outline.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;

void print(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const SegmentGeom& g = static_cast<const LineItem*>(i)->geometry;
    if (g.radius > 0) {
      std::printf("A %.7g %.7g %.7g %.7g %.7g ; ", g.centre.x, g.centre.y, g.radius,
                  std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x), g.sweep);
    } else {
      std::printf("L %.7g %.7g %.7g %.7g ; ", g.start.x, g.start.y, g.end.x, g.end.y);
    }
  }
}

Item* straight() { return testkit::line({0, 0}, {10, 0}); }
Item* bent() { return testkit::path({{0, 0}, {6, 0}, {6, 5}}); }
Item* bow() {
  LineItem* a = testkit::arc({0, 0}, 5, 0, kPi / 2);
  a->geometry.start = {5, 0};
  a->geometry.end = {0, 5};
  return a;
}
Item* lineThenArc() {
  Item* list = testkit::line({-4, -3}, {3, -3});
  LineItem* a = testkit::arc({3, 0}, 3, -kPi / 2, kPi / 2);
  a->geometry.start = {3, -3};
  a->geometry.end = {6, 0};
  appendItem(&list, a);
  return list;
}

}  // namespace

int main() {
  struct Shape {
    const char* name;
    Item* (*make)();
  } shapes[] = {{"straight", straight}, {"bent", bent}, {"bow", bow}, {"line-arc", lineThenArc}};
  for (const Shape& s : shapes) {
    for (float x : {0.02f, 0.5f, 1.0f}) {
      ItemListPtr centre(s.make());
      std::printf("B %s %.7g | ", s.name, x);
      print(centre.get());
      std::printf("| ");
      ItemListPtr band = bandOutline(x, std::move(centre));
      print(band.get());
      std::printf("\n");
    }
  }
  return 0;
}
