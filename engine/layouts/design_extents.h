#pragma once
// Design extent values: measures of a design by a kind code. This edition
// measures the areas of the design's closed loops (kinds 5, 6, 19 and 20); the other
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
inline constexpr int kExtentPartsArea = 11; // a 3D workspace: the summed outer area of its parts
// The larger side of the design's outline box (designExtentKind13).
inline constexpr int kDesignSizeKind = 13;
// The net area and the bridged-hole area of designNetAreas below.
inline constexpr int kExtentLoopNetArea = 19;
inline constexpr int kExtentBridgedHoleArea = 20;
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

// The outline items above which a limited net-area measure gives up.
inline constexpr int kNetAreaItemLimit = 4000;
// The net area (outer loops less the holes without bridged rules) and the
// area of the holes held by bridged rules, in square user units, of the
// workspace's design or, for a current layout part (or a workspace in mode 3
// outside a costing formula), summed over the designs it places, once per
// placement. A design of more than itemLimit outline items (0: no limit)
// stops the measure: 0 with both areas 0. Otherwise 1.
int designNetAreas(EngineContext* workspace, int itemLimit, float* netArea, float* bridgedHoleArea);

// The workspace mode of a 3D workspace.
inline constexpr int32_t k3DWorkspaceMode = 3;
// The area of canvas part `part` (0: every part) from the closed loops of
// its lines, arcs and curves longer than 0.005, gaps up to 0.254 closed:
// *area the outer loops' area, *netArea that less the holes, *outline the
// loops' items joined in one list (the caller's; null for none). True when
// the outline closes (open pieces below 2% of its length). A 3D workspace
// answers the design extent of kind kExtentPartsArea and no outline. No
// workspace: false.
[[nodiscard]] bool partAreaAndLength(EngineContext* workspace, int part, float* area, float* netArea,
                                     Item** outline);

}  // namespace engine
