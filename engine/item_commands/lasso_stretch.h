#pragma once
// The end-point update of the lasso move with stretch (MOVELASSO with KEEp
// above 0): one stretch record's new start and end applied to its item.
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// Stretch modes.
inline constexpr int kStretchWhole = 0;  // the whole item moves
inline constexpr int kStretchStart = 1;  // its start moves
inline constexpr int kStretchEnd = 2;    // its end moves

// One item on its way through a lasso move: the item (a copy the record
// owns until it is written back), the section it came from (or none), and
// the new positions of its start and end.
struct StretchRecord {
  Item* item = nullptr;
  ItemTreeNode* section = nullptr;
  Point2D newStart;
  Point2D newEnd;
};

// Mode 0: the item moves by the transform, then its start and end go to
// the record's points (a line shorter than 0.005 collapses onto the new
// start). Mode 1 moves its start to the new start, mode 2 its end to the
// new end. With keep 2 an arc stretched at one end keeps its radius and
// centre, refitted to its new ends, and keeps bulging to the same side.
void stretchItemToPoints(EngineContext* workspace, const Transform2D& transform, int mode, int keep,
                         const StretchRecord& record, Item* item);

}  // namespace engine
