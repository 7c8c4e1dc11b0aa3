#pragma once
// Turning a cut outline with slits and gaps into one clean closed outline:
// its ends snapped, runs of short collinear cuts straightened, doubled lines
// (the two sides of a slit) dropped, its loops found, its outer loop kept
// with the line types of its elements brought back, and the loops that touch
// it spliced in. The loops that stay apart (the holes) are handed back.
//
// Ownership: the list is replaced by the cleaned outline; the loops returned
// belong to the caller (engine::freeLoopList).
#include "engine/base/item.h"

namespace engine {
struct Loop;
}  // namespace engine

namespace fold {

// A run of five cuts, none longer than this share of the caliper, becomes
// one line (with a caliper above kSlitCaliperFloor).
inline constexpr float kStraightRunShare = 0.3f;
inline constexpr float kSlitCaliperFloor = 0.01f;

engine::Loop* closeSlitGaps(float caliper, engine::Item** list);

}  // namespace fold
