#pragma once
// The start, end and middle of a chain of line pieces (an item list whose
// lines run one after another, as the crease and cut chains of a design
// part do): the start is the first item's, the end the last line's end, the
// middle the point half the chain's length along it.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace fold {

engine::Point2D chainStartPoint(const engine::Item* list);
engine::Point2D chainEndPoint(const engine::Item* list);
engine::Point2D chainMiddlePoint(const engine::Item* list);

}  // namespace fold
