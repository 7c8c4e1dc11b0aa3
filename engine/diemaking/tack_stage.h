#pragma once
// The "TACK" stage of item scans (kind 14): tacks spread along the cutting
// lines it is given (line type above 0), runs ending where a nested section
// closes. Its parameters come from program variables: "&STEP" (the step) and
// "&MINLEN" and "&ABSLEN" (the preferred and shortest tack segments), all
// times the unit factor, and "&TYPE" (the tack type). A line of 1.5 steps or
// more is cut into equal pieces of one tack each; every segment that takes a
// tack is given out with the tack type as its line type, the others as they
// came, bridges cleared. Other items pass on unchanged.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct EngineContext;

inline constexpr int16_t kStageTack = 14;

// Reads the parameters (a missing one leaves its status; nothing is kept).
void startTackStage(EngineContext* workspace, ScanFilterNode* stage);
void tackStageItem(ScanFilterNode* stage, const Item* item);
void endTackStage(ScanFilterNode* stage);

}  // namespace engine
