#pragma once
// Small pieces of a folded model for the fold tests: item lists, loops,
// texts and pictures whose release the sanitizers watch.
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "testkit/geometry_kit.h"

namespace fold::testing {

// A list of n lines along x.
inline engine::Item* lines(int n) {
  std::vector<engine::Point2D> points;
  for (int i = 0; i <= n; ++i) points.push_back({float(i), 0.0f});
  return testkit::path(points, testkit::kMadeLineType);
}

// A loop of its own holding two lines.
inline engine::Loop* loopOfLines() {
  engine::Loop* loop = engine::newLoop();
  loop->items = lines(2);
  return loop;
}

// A 2 x 2 picture with its pixels.
inline engine::ImageItem* picture() {
  const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return engine::wrapRgbPixels(2, 2, rgb);
}

inline engine::ChainedString text(const std::string& value) {
  engine::ChainedString chain = nullptr;
  engine::packStdString(value, &chain);
  return chain;
}

// Appends a new face (identity frame) at the end of the list.
inline Face* appendNewFace(Face** list) {
  while (*list) list = &(*list)->nextFace;
  *list = newFace();
  (*list)->frame = engine::Frame3D{};
  return *list;
}

}  // namespace fold::testing
