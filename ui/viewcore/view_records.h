#pragma once
// Records a view keeps for its tools: the selection record (the view's
// current selection as the engine sees it) and the last-snap record. Their
// operations live with the selection display and the drag tool.
#include <cstdint>
#include <string>

#include "ui/app/coord_values.h"

namespace engine {
struct Item;
}

class CCadView;

// The view's current selection: a plot mode, the engine item list of the
// selected items (owned) and the owner view (null when unbound; with a null
// owner a release frees nothing through the engine).
struct CSelectionRecord {
  int32_t plotMode = 0;
  engine::Item* items = nullptr;
  CCadView* owner = nullptr;
};

// The last snap of the view's tools: the snapped point, the kind of snap and
// its coordinate text.
struct CLastSnapRecord {
  CCoord point;
  int32_t kind = 0;
  std::string text;
};
