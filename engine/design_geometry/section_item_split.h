#pragma once
// One stored item of a section trimmed, marked or split between two points,
// with the undo notes and numbering a stored item needs.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// The marker line type of items the overlap check has dealt with.
inline constexpr int16_t kDealtWithLineType = 32767;

// The item of that number directly in the section (a line, arc or Bezier)
// between the points q and r:
//   0, 2  trimmed to run from q to r
//   1     given the marker line type
//   3     split: the item keeps its part up to q and a new item, numbered one
//         hundredth above it (later numbers moved up to make room), the
//         part from r on
// An item that already has the marker line type is left alone. With a
// workspace whose undo is recording, the changed range is noted.
// Under the SPLIT command with ITEMREF every mode splits (mode 1 marking the
// item first) and the new piece is stored by ITEMREF; under SPLIT both
// pieces are drawn. A split of SPLIT in a section whose path begins
// ":RUBBER:RT" renumbers the section's items afresh, the new piece following
// the item.
void splitSectionItem(EngineContext* workspace, ItemTreeNode* section, int16_t number, int mode, Point2D q,
                      Point2D r);

}  // namespace engine
