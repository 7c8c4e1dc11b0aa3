#pragma once
// Small hand-made profiles and outlines for the solid profile tests.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "testkit/geometry_kit.h"

namespace fold::solid_fixture {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

inline constexpr float kPi = 3.14159265358979f;

// Straight lines through the points in order.
inline void addPolyline(Item** list, std::initializer_list<Point2D> points) {
  engine::appendItemChain(testkit::path(points), list);
}

inline void addArc(Item** list, Point2D start, Point2D end, float sweep) {
  engine::appendItem(list, testkit::arcBetween(start, end, sweep));
}

// A bottle drawn as one closed outline, counterclockwise: a 40 wide body
// from y = 0 to 60 under a half-circle shoulder of radius 20 reaching y = 80.
inline Item* bottleOutline() {
  Item* list = nullptr;
  addPolyline(&list, {{-20, 0}, {20, 0}, {20, 60}});
  addArc(&list, {20, 60}, {-20, 60}, kPi);
  addPolyline(&list, {{-20, 60}, {-20, 0}});
  return list;
}

// Its two sides from the bottom crossing (0, 0) to the top one (0, 80).
inline Item* bottleSideB() {
  Item* list = nullptr;
  addPolyline(&list, {{0, 0}, {20, 0}, {20, 60}});
  addArc(&list, {20, 60}, {0, 80}, kPi / 2);
  return list;
}
inline Item* bottleSideA() {
  Item* list = nullptr;
  addPolyline(&list, {{0, 0}, {-20, 0}, {-20, 60}});
  addArc(&list, {-20, 60}, {0, 80}, -kPi / 2);
  return list;
}

// A cone standing on y = base: 40 wide at the bottom, 20 at the top (60 up).
inline Item* coneSide(float sign, float base, bool splitMiddle = false) {
  Item* list = nullptr;
  if (splitMiddle)
    addPolyline(
        &list,
        {{0, base}, {20 * sign, base}, {15 * sign, base + 30}, {10 * sign, base + 60}, {0, base + 60}});
  else
    addPolyline(&list, {{0, base}, {20 * sign, base}, {10 * sign, base + 60}, {0, base + 60}});
  return list;
}

inline std::vector<Point2D> itemEnds(const Item* list) {
  std::vector<Point2D> out;
  for (const Item* i = list; i != nullptr; i = i->next) out.push_back(engine::curveItemEnd(*i));
  return out;
}

inline float distance(Point2D p, Point2D q) {
  return engine::length(p - q);
}

}  // namespace fold::solid_fixture
