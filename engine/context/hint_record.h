#pragma once
// The redraw record a plot hint carries: what the engine's front end fills in
// (the boxes of changed items, items to plot) and the views read when they
// redraw exactly what changed.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct Item;

struct HintRecord {
  HintRecord() = default;
  HintRecord(const HintRecord&) = delete;
  HintRecord& operator=(const HintRecord&) = delete;

  uint8_t fullRedraw = 0;
  uint8_t ownerOnly = 0;          // plot the items only in the owner view (also the plot mode)
  std::vector<BoundingBox> boxes; // design-space boxes to invalidate
  Item* items = nullptr;          // items to plot straight into the window (owned)
  uint8_t maskPass = 0;
  int32_t mode = 0;               // 0 none; 1-12 a temporary item list to draw or invalidate
  uint8_t kind9Pass = 0;
  uint8_t kind11Pass = 0;
  int32_t boxMargin = 2;          // pixels; outside 2-100 counts as 2
  uint8_t highlight = 0;          // set when the selection was marked highlighted
};

}  // namespace engine
