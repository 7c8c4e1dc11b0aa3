#pragma once
// The design line lying under an item: the line of the workspace's design
// that runs through the item's points at 0.4 and 0.6 of its length.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;

// The design line (a line, arc or Bezier in sections of the classes
// "0..2,100..", of the cut, crease and bend line types
// "1..9,13,15,16,223..224,251..256,261,267..270", user types by their base
// type) on which the points at 0.4 and 0.6 of the item's length lie within
// 0.005; the first in item-number order. The design's own coordinates are
// those of the item: a workspace holding a folded 3D scene has no plane
// position for them, and gives none. Null when none; the item stays the
// workspace's.
const Item* designItemUnder(EngineContext* workspace, const Item& item);

}  // namespace engine
