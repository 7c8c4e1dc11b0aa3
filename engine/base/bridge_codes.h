#pragma once
// Layout operations the workspace readers need beside setLineBridges: the
// plain store, the removal of a doubled bridge, end-bridge codes and the
// automatic bridge count of a line's length.
#include <cstdint>

#include "engine/base/bridge_layout.h"

namespace engine {

// setLineBridges after clearing the layout's per-width flag.
BridgeSet* setLineBridgesPlain(const BridgeLayout* layout, Item* line);
// In mode 3 with two bridges or more: removes the last bridge within 0.005
// of the one before it. 1 when one was removed.
int removeDuplicateBridge(BridgeLayout& layout);
// Bridge counts 252, 253 and 254 lengthen the line by the bridge width at
// its start, its end or both and place one bridge centred on each added
// piece; layout and line then have mode 3. Other counts change nothing.
void applyEndBridgeCode(LineItem& line, BridgeLayout& layout);
// The automatic number of bridges of a cutting line of a length.
std::int16_t autoBridgeCount(float length, bool arc);

}  // namespace engine
