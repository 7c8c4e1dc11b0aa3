#pragma once
// Item lists of straight lines through given points, for the outline tests.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/geometry_kit.h"

namespace fold::testing {

// Lines from each point to the next, of the line type; with close, a last
// line back to the first point.
inline engine::Item* polyline(const std::vector<engine::Point2D>& points, int16_t lineType = 1, bool close = true) {
  return close ? testkit::polygon(points, lineType) : testkit::path(points, lineType);
}

inline std::vector<int16_t> lineTypes(const engine::Item* list) {
  std::vector<int16_t> types;
  for (const engine::Item* item = list; item; item = item->next) types.push_back(item->typeCode);
  return types;
}

// A list owned for the length of a test.
struct OwnedList {
  engine::Item* items = nullptr;
  explicit OwnedList(engine::Item* list = nullptr) : items(list) {}
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() { engine::freeItemList(&items); }
};

}  // namespace fold::testing
