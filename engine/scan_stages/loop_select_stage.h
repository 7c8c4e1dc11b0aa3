#pragma once
// The loop selection stages of item scans: "INSIDE" (kind 7), "OUTSIDE" (8),
// "INLOOP" (9), "OUTLOOP" (10) and "ADDLOOP" (11) select geometry by the
// closed loops of the workspace's design. The stage gathers the lines, arcs
// and Beziers it receives and, group by group, keeps the parts inside the
// design's loops (INSIDE, INLOOP), the parts outside them (OUTSIDE,
// OUTLOOP) or the whole items (ADDLOOP), and gives each result out as a
// group section "F<n>" inside one blank-named section that the END of the
// outermost section closes. Items inside loop sections (SECTION items of
// class 1000 and up carrying a loop code 1..19) are handled by their loop:
// codes 10 and up split the section's items by the loops, each piece a
// group of code 10. Texts are stroked into their outlines first.
//
// The loops are found once, when the stage starts, from the lines, arcs and
// Beziers of the workspace's section tree. Regenerating a loop section's
// geometry from its code (a code with a units digit) is not part of this
// edition: such a section stops the scan with "UICSYS".
//
// Engine thread only; a stage is started, fed and ended by one command.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct EngineContext;

inline constexpr int16_t kStageInside = 7;
inline constexpr int16_t kStageOutside = 8;
inline constexpr int16_t kStageInLoop = 9;
inline constexpr int16_t kStageOutLoop = 10;
inline constexpr int16_t kStageAddLoop = 11;

bool isLoopSelectKind(int16_t kind);

// The stage's state over the workspace: "UWSCUR" without one.
void startLoopSelectStage(EngineContext* workspace, ScanFilterNode* stage);
// One item of the scan (null: nothing more; what is pending is given out).
void loopSelectStageItem(EngineContext* workspace, ScanFilterNode* stage, const Item* item);
// Frees the state and what it still holds.
void freeLoopSelectStage(ScanFilterNode* stage);

}  // namespace engine
