#pragma once
// A workspace's automatic bridging: its settings block applied to cutting
// lines, with the checks of line type and switch that decide whether a line
// takes part.
#include "engine/base/bridge_settings.h"

namespace engine {

struct EngineContext;
struct BridgeSet;
struct LineItem;

// Copies the block into the workspace's settings; nothing when either is null.
void setBridgeSettings(EngineContext* workspace, const BridgeSettings* block);
int bridgeCountForLength(const EngineContext* workspace, float length, bool arc);
float bridgeWidthForLength(const EngineContext* workspace, float length);
// Gives a cutting line the bridges of the workspace's automatic bridging and
// returns its stored set (null when it has none). A line that does not
// qualify (not a cutting line type, no workspace, bridging off, a user type
// that excludes automatic bridges) loses its bridges and nicks.
BridgeSet* autoBridgeLine(EngineContext* workspace, LineItem& line);

}  // namespace engine
