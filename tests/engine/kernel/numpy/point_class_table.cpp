// Writes the class the engine gives to points against an outline (a square
// with a half-circle bulge on its top and a round hole) for
// point_class_check.py, which compares them with shapely on the sampled
// outline. Lines:
//   O <run> | <run>            the outline's runs ("L x0 y0 x1 y1 ;",
//                              "A cx cy r a0 sweep ;")
//   P x y class                one point and its class (0 on the outline
//                              within 0.005, 1 inside, 2 outside)
#include <cmath>
#include <cstdio>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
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

}  // namespace

int main() {
  Item* outer = makeLine({0, 10}, {0, 0});
  appendItem(&outer, makeLine({0, 0}, {10, 0}));
  appendItem(&outer, makeLine({10, 0}, {10, 10}));
  LineItem* bulge = testkit::arc({5, 10}, 5, 0, kPi, 0);
  bulge->geometry.end = {0, 10};
  appendItem(&outer, bulge);
  // The hole, clockwise, in two halves.
  Item* hole = testkit::arc({5, 4}, 2, 0, -kPi, 0);
  appendItem(&hole, testkit::arc({5, 4}, 2, -kPi, -kPi, 0));
  asLine(hole->next)->geometry.end = asLine(hole)->geometry.start;
  std::printf("O ");
  print(outer);
  std::printf("| ");
  print(hole);
  std::printf("\n");
  Item* list = outer;
  appendItemChain(hole, &list);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);

  auto classify = [&](float x, float y) {
    std::printf("P %.7g %.7g %d\n", x, y, classifyPointInSectionTol({x, y}, tree, engine::kPointTolerance));
  };
  for (int i = 0; i <= 24; ++i) {
    for (int j = 0; j <= 34; ++j) classify(-1.0f + 0.5f * i, -1.0f + 0.5f * j);
  }
  // Near the arcs: on them, just off them (within and beyond the tolerance).
  const float offsets[] = {-0.02f, -0.003f, 0.0f, 0.003f, 0.02f};
  for (int k = 0; k < 12; ++k) {
    const float a = kPi * (static_cast<float>(k) + 0.5f) / 12.0f;
    for (float d : offsets) {
      classify(5 + (5 + d) * std::cos(a), 10 + (5 + d) * std::sin(a));
      classify(5 + (2 + d) * std::cos(2 * a), 4 + (2 + d) * std::sin(2 * a));
    }
  }
  freeItemTree(&tree);
  return 0;
}
