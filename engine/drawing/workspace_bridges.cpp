#include "engine/drawing/workspace_bridges.h"

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"

namespace engine {

namespace {

// A cutting line type (built-in class 1) that automatic bridging serves:
// user line types 41..79 only when their definition does not exclude it.
bool automaticBridgesAllowed(EngineContext* workspace, int16_t lineType) {
  if (lineType < 0 || lineType > 272 || builtinLineTypeAttr(lineType) != 1) return false;
  if (lineType < 41 || lineType > 79) return true;
  const LineTypeEntry* entry = findLineType(workspace, lineType);
  return !entry || entry->kind != LineTypeKind::TearTape;
}

}  // namespace

void setBridgeSettings(EngineContext* workspace, const BridgeSettings* block) {
  if (workspace && block) workspace->bridgeSettings = *block;
}

int bridgeCountForLength(const EngineContext* workspace, float length, bool arc) {
  return workspace ? bridgeCountFromSettings(workspace->bridgeSettings, length, arc) : 0;
}

float bridgeWidthForLength(const EngineContext* workspace, float length) {
  return workspace ? bridgeWidthFromSettings(workspace->bridgeSettings, length) : 0.0f;
}

BridgeSet* autoBridgeLine(EngineContext* workspace, LineItem& line) {
  if (!workspace || !workspace->bridgeSettings.autoOn[0] || !automaticBridgesAllowed(workspace, line.typeCode))
    return setLineBridges(nullptr, &line);
  return autoBridgeLineBySettings(workspace->bridgeSettings, line);
}

}  // namespace engine
