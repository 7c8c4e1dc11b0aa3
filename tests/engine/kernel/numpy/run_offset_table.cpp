// Writes closed runs (a square, an L, a slot with half-circle ends and a U
// whose arms nearly touch) and their offsets outward and inward, with round
// and sharp corners, for run_offset_check.py, which compares them with
// shapely's buffer of the source polygon. Lines:
//   C name d sharp | <source run> | <offset run>
// with items "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/run_offsets.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;

Item* polygon(const std::vector<Point2D>& p) {
  return testkit::polygon(p, testkit::kMadeLineType);
}

Item* slot() {
  Item* list = makeLine({0, 0}, {10, 0});
  appendItem(&list, testkit::arc({10, 2}, 2, -kPi / 2, kPi, 0));
  asLine(list->next)->geometry.start = {10, 0};
  appendItem(&list, makeLine({10, 4}, {0, 4}));
  LineItem* left = testkit::arc({0, 2}, 2, kPi / 2, kPi, 0);
  left->geometry.start = {0, 4};
  left->geometry.end = {0, 0};
  appendItem(&list, left);
  return list;
}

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

struct Shape {
  const char* name;
  Item* (*make)();
  std::vector<float> distances;
};

Item* square() { return polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
Item* ell() { return polygon({{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 9}, {0, 9}}); }
// Arms 2 wide, 0.2 apart, over a base 2 high.
Item* you() { return polygon({{0, 0}, {4.2f, 0}, {4.2f, 6}, {2.2f, 6}, {2.2f, 2}, {2, 2}, {2, 6}, {0, 6}}); }

}  // namespace

int main() {
  const Shape shapes[] = {
      {"square", square, {1.0f, -1.0f, 2.5f, -4.0f}},
      {"ell", ell, {0.5f, -0.5f, 1.0f, -1.2f}},
      {"slot", slot, {1.0f, -1.5f, 0.25f}},
      {"u", you, {0.05f, -0.5f, -0.9f}},
  };
  for (const Shape& shape : shapes) {
    for (float d : shape.distances) {
      for (uint8_t sharp : {kRoundCorners, kSharpCorners}) {
        Item* source = shape.make();
        Item* run = copyItemList(source);
        (void)offsetRun(d, &run, sharp, 1);
        std::printf("C %s %.7g %d | ", shape.name, d, sharp);
        print(source);
        std::printf("| ");
        print(run);
        std::printf("\n");
        freeItemList(&source);
        freeItemList(&run);
      }
    }
  }
  return 0;
}
