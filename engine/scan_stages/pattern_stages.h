#pragma once
// The processing stages of an item scan that hand on the geometry a line
// type stands for: "ACTUAL" (every composite line type, 41..79, as the
// pieces its definition makes, bevel types with their edge lines, other
// items as themselves), "BURN" (composite types expanded as burning needs
// them) and the line expansion that the bridge stages ("BRIdges",
// "PBRIdges") apply before they split lines at their bridges.
//
// Each stage keeps a walk record of its own over the current workspace,
// which holds the run of patterned items not yet expanded: consecutive
// items of one composite type that continue each other are expanded as one
// run when an item ends it (any item that does not continue it, the END of
// a section included), so the pieces of a run come out in front of the item
// that ended it.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

inline constexpr int16_t kStageActual = 12;
inline constexpr int16_t kStageBurn = 13;

// Whether the stage of the kind keeps a pattern walk.
bool keepsPatternWalk(int16_t kind);
// Gives the stage its walk (none without a current workspace: items then
// pass as copies).
void startPatternStage(ScanFilterNode* stage);
// Frees the stage's walk and the run it still holds.
void endPatternStage(ScanFilterNode* stage);

// "ACTUAL" (output mode 101) and "BURN" (102): a copy of the item through
// the line-type expansion; what the expansion gives is appended to the
// stage's items (nothing while the copy waits in a run). No item: the run
// held back is given out.
void patternStageItem(ScanFilterNode* stage, const Item* item);

// The bridge stages' expansion in output mode 102 of a copy (taken over):
// the chain to split and hand on, the pieces of a run the copy ended first;
// null when the copy joined the run.
Item* expandForBridges(ScanFilterNode* stage, Item* copy);

}  // namespace engine
