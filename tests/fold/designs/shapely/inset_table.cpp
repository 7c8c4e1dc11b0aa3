// Writes face outlines and their inset outlines for inset_check.py to
// compare with shapely: for each outline a line "P name n x", its n corners
// as "x y d" (d the inward offset of the side from that corner to the next,
// from its line type: 0 for cuts, x / 2 for folds), then "R m" and the m
// corners of the inset outline.
#include <cstdio>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/designs/face_inset.h"
#include "testkit/geometry_kit.h"

namespace {

using engine::Point2D;

struct Outline {
  const char* name;
  float distance;
  std::vector<Point2D> corners;
  std::vector<int16_t> types;  // of the side from each corner
};

// Cuts and folds by turns, starting with a cut.
std::vector<int16_t> cutsAndFolds(size_t n) {
  std::vector<int16_t> types;
  for (size_t i = 0; i < n; ++i) types.push_back(i % 2 ? 2 : 1);
  return types;
}

// Two fold types by turns: every side moves by the same distance.
std::vector<int16_t> foldsOnly(size_t n) {
  std::vector<int16_t> types;
  for (size_t i = 0; i < n; ++i) types.push_back(i % 2 ? 103 : 2);
  return types;
}

std::vector<Outline> outlines() {
  const std::vector<Point2D> panel{{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  const std::vector<Point2D> hexagon{{20, 0}, {60, 0}, {80, 30}, {60, 60}, {20, 60}, {0, 30}};
  const std::vector<Point2D> trapezoid{{0, 0}, {120, 0}, {100, 40}, {20, 40}};
  const std::vector<Point2D> lShape{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 70}, {0, 70}};
  const std::vector<Point2D> uShape{{0, 0}, {90, 0}, {90, 60}, {70, 60}, {70, 20}, {20, 20}, {20, 60}, {0, 60}};
  const std::vector<Point2D> plus{{30, 0}, {50, 0}, {50, 30}, {80, 30}, {80, 50},  {50, 50},
                                  {50, 80}, {30, 80}, {30, 50}, {0, 50},  {0, 30}, {30, 30}};
  const std::vector<Point2D> tuck{{0, 0}, {80, 0}, {80, 30}, {70, 45}, {10, 45}, {0, 30}};
  return {
      {"panel", 2.0f, panel, cutsAndFolds(4)},
      {"panel wide", 6.0f, panel, cutsAndFolds(4)},
      {"panel folds", 3.0f, panel, {1, 2, 103, 2}},
      {"hexagon", 3.0f, hexagon, cutsAndFolds(6)},
      {"trapezoid", 4.0f, trapezoid, {1, 2, 2, 2}},
      {"tuck flap", 2.0f, tuck, {1, 2, 1, 2, 1, 2}},
      {"triangle", 2.0f, {{0, 0}, {90, 0}, {30, 50}}, {1, 2, 103}},
      {"l shape", 2.0f, lShape, foldsOnly(6)},
      {"u shape", 1.5f, uShape, foldsOnly(8)},
      {"plus", 4.0f, plus, foldsOnly(12)},
  };
}

engine::Item* outlineItems(const Outline& o) {
  return testkit::polygonOfTypes(o.corners, o.types);
}

}  // namespace

int main() {
  for (const Outline& o : outlines()) {
    std::printf("P %zu %g %s\n", o.corners.size(), o.distance, o.name);
    for (size_t i = 0; i < o.corners.size(); ++i)
      std::printf("%.6f %.6f %g\n", o.corners[i].x, o.corners[i].y, o.types[i] == 1 ? 0.0 : o.distance / 2.0);
    engine::Item* list = outlineItems(o);
    fold::insetFaceOutline(nullptr, nullptr, o.distance, nullptr, nullptr, &list);
    std::printf("R %d\n", engine::countItems(list));
    for (const engine::Item* item = list; item; item = item->next) {
      Point2D s;
      Point2D e;
      engine::itemEndPoints(item, &s, &e);
      std::printf("%.6f %.6f\n", s.x, s.y);
    }
    engine::freeItemList(&list);
  }
  return 0;
}
