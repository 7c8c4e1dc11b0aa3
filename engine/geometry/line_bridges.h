#pragma once
// A line's bridges and nicks when the line is mirrored, reversed or scaled:
// sides swap, positions are measured from the other end or scaled with it.
#include "engine/base/item.h"

namespace engine {

// After a line was mirrored or reversed: bridges move to the other side and
// nicks to the other side of the line.
void mirrorLineBridges(LineItem& line);
// Swaps a line's ends (an arc's sweep changes sign) and turns its bridge and
// nick positions round.
void reverseLineItem(LineItem& line);
// Multiplies the bridge and nick widths and positions by the factor.
void scaleLineBridges(float factor, LineItem& line);

}  // namespace engine
