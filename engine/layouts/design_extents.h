#pragma once
// Design extent values: measures of a design by a kind code. This edition
// measures the areas of the design's closed loops (kinds 5 and 6); the other
// kinds answer 0 with the status "UICSYS".
//
// The loops are found among the design's outline lines (the cutting classes
// and line types of the workspace) with gaps of up to 0.254 closed, limited
// to the current canvas part when there is one. A layout part that is
// current measures the parts placed on it instead, each with the part made
// current, summed once per placement.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;

inline constexpr int kExtentOuterArea = 5;  // area inside the outer loops
inline constexpr int kExtentNetArea = 6;    // the outer loops less their holes
// The gap the loops of an extent are closed across.
inline constexpr float kExtentLoopGap = 0.254f;

// Copies of the lines, arcs and curves of the workspace's design that its
// outline filter selects (limited to the current canvas part when asked),
// in walk order; null when there are none.
Item* designOutlineItems(EngineContext* workspace, bool currentPartOnly);

// The value of kind `kind` in the user's unit (areas divided by the square
// of the unit factor). area (may be null) gets the sum of the net areas when
// a layout part is measured, else 0. No workspace gives 0.
float designExtentValue(EngineContext* workspace, int kind, float* area);

// The value of kind `kind` for the workspace's own design (no layout sums).
float extentOfDesign(EngineContext* workspace, int kind);

}  // namespace engine
