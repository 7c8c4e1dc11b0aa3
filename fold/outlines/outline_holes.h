#pragma once
// The outline clean-up that face finding runs on a face's outline before
// its holes are built: spurs and stems (an item that a later item of the
// ring runs straight back over, as a slit or the way into a cut-out leaves
// behind) are taken out, repeatedly, and the
// closed loops of what is left are found. The largest outer loop becomes the
// outline (counterclockwise); the holes inside it come back as loops of kind
// 2 (clockwise). Other outer loops are freed.
#include "engine/base/item.h"

namespace engine {
struct Loop;
}

namespace fold {

// Cleans the outline in the slot and returns its holes (null for none).
// When no closed loop can be made, the outline keeps what the spur removal
// left and null is returned.
engine::Loop* cleanOutlineWithCaliper(float caliper, engine::Item** outline);

// Takes the spurs out of a closed list: while some item is followed later
// in the ring by one that ends where it starts and starts where it ends,
// with the same midpoint, both are unlinked; the one run first (the last
// item before the first) is appended to *spurs when given, in the order
// taken, else freed, and the other is freed. Returns the number of pairs
// taken out.
int removeListSpurs(engine::Item** list, engine::Item** spurs);

}  // namespace fold
