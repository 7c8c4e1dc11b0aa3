// Writes the results of kernel constructions for construction_check.py,
// which checks them against numpy and shapely. Lines:
//   FIT <vertices> | <arc>          chords fitted by one arc: the chord
//                                   vertices "x y ;" and the engine's result
//   STRETCH <arc> | px py | <arc>   an arc, the target of its start and the
//                                   stretched arc
//   CLEAR <runs> | <runs> | gap x   two profiles and their vertical clearance
//   LABEL <runs> | a | cx cy angle  an outline, a label size and its place
// Runs are "L x0 y0 x1 y1 ;" and "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/design_geometry/section_clearance.h"
#include "engine/dimensions/stretching.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/arc_fitting.h"
#include "engine/kernel/placement.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/geometry_kit.h"

namespace {

using namespace engine;

constexpr double kPi = 3.14159265358979;

Item* polygon(const std::vector<Point2D>& points, bool closed) {
  return closed ? testkit::polygon(points, testkit::kMadeLineType)
                : testkit::path(points, testkit::kMadeLineType);
}

void print(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const SegmentGeom& g = static_cast<const LineItem*>(i)->geometry;
    if (g.radius > 0) {
      std::printf("A %.8g %.8g %.8g %.8g %.8g ; ", g.centre.x, g.centre.y, g.radius,
                  std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x), g.sweep);
    } else {
      std::printf("L %.8g %.8g %.8g %.8g ; ", g.start.x, g.start.y, g.end.x, g.end.y);
    }
  }
}

void fit(float r, int n, double from, double span, float tolerance) {
  std::vector<Point2D> points;
  for (int i = 0; i <= n; ++i) {
    const double a = from + span * i / n;
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  Item* list = polygon(points, false);
  fitArcsOverRuns(list, tolerance, false);
  std::printf("FIT ");
  for (Point2D p : points) std::printf("%.8g %.8g ; ", p.x, p.y);
  std::printf("| ");
  print(list);
  std::printf("\n");
  freeItemList(&list);
}

void stretch(LineItem* item, Point2D target) {
  std::printf("STRETCH ");
  print(item);
  std::printf("| %.8g %.8g | ", target.x, target.y);
  stretchItemStart(nullptr, target, *item);
  print(item);
  std::printf("\n");
  Item* list = item;
  freeItemList(&list);
}

void clearance(Item* lower, Item* upper) {
  float x = 0.0f;
  const float gap = listClearance(nullptr, lower, upper, false, &x, nullptr);
  std::printf("CLEAR ");
  print(lower);
  std::printf("| ");
  print(upper);
  std::printf("| %.8g %.8g\n", gap, x);
  freeItemList(&lower);
  freeItemList(&upper);
}

void label(Item* outline, float size) {
  std::printf("LABEL ");
  print(outline);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&outline, 100, &tree);
  Point2D centre;
  const float angle = findLabelPlace(tree, size, &centre);
  std::printf("| %.8g | %.8g %.8g %.8g\n", size, centre.x, centre.y, angle);
  freeItemTree(&tree);
}

}  // namespace

int main() {
  // Eight chords of a quarter circle of radius 5 (each chord's middle 0.024
  // inside it), then other spans and counts.
  fit(5, 8, 0, kPi / 2, 0.05f);
  fit(12, 10, 0.3, 1.2, 0.05f);
  fit(3, 12, kPi, -kPi, 0.03f);

  stretch(testkit::preciseArc({0, 0}, 10, 0, kPi / 2, 0), {20, 0});
  stretch(testkit::preciseArc({2, 3}, 4, 1, -2, 0), {0, -6});
  stretch(testkit::preciseArc({0, 0}, 7, 0.2, 4.0, 0), {9, 9});

  // A hump under a line; a hump under an arch; sloped profiles.
  clearance(testkit::preciseArc({5, 0}, 3, 0, kPi, 0), makeLine({0, 5}, {10, 5}));
  clearance(testkit::preciseArc({5, 0}, 3, 0, kPi, 0), testkit::preciseArc({6, 12}, 4, -0.2, -2.7, 0));
  clearance(polygon({{0, 0}, {4, 1}, {8, -1}, {12, 2}}, false), polygon({{1, 6}, {6, 3.5f}, {11, 6}}, false));

  label(polygon({{0, 0}, {40, 0}, {40, 6}, {0, 6}}, true), 2);
  label(polygon({{0, 0}, {30, 0}, {30, 20}, {10, 20}, {10, 8}, {0, 8}}, true), 3);
  label(polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), 4);
  return 0;
}
