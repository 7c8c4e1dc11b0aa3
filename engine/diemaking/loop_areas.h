#pragma once
// The areas of the closed loops of a design's outline: the net area
// enclosed (outer loops less holes), with the holes whose boundary holds a
// bridged (nicked) rule kept apart, since such a cut-out stays attached to
// the board.
#include "engine/base/item.h"
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;

// A hole whose boundary holds a bridged rule.
inline constexpr int16_t kLoopBridgedHole = 4;

// Whether an item of the list carries bridges: a line with at least one
// bridge in its layout, or a user line type (41..79) whose entry in the
// workspace's table is a wave or zigzag rule with a nick width above 0.005.
bool hasBridgedRules(EngineContext* workspace, const Item* items);

// The loops of copies of the list's lines, arcs and Beziers, split where
// they cross and closed within the tolerance. Outer loops (kind 1) add their
// area to *outerArea; a hole holding a bridged rule becomes kind 4 and adds
// its area to *bridgedHoleArea; the other holes are subtracted. Chains of
// bridged rules that lie on no loop are closed through the other chains
// they meet end to end, as holes. The loop list goes to *loops when given
// (the caller's), else it is freed. Returns the net area: outer less the
// holes that are not bridged. No status is set; an empty list gives 0.
float designLoopAreas(EngineContext* workspace, const Item* items, float tolerance, float* outerArea,
                      float* bridgedHoleArea, Loop** loops);

}  // namespace engine
