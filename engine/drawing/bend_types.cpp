// Bend types of lines.
#include "engine/drawing/bend_types.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

namespace {
constexpr float kDegree = 0.017453292f;
}

int16_t getBendType(EngineContext* workspace, const Item* item, float* angle, int* fromItem) {
  // Cleared before any test, so a caller that gets 0 back reads zeros here, not stale values.
  if (angle) *angle = 0.0f;
  if (fromItem) *fromItem = 0;
  if (!item || (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier)) return 0;
  const int16_t type = item->typeCode;
  if (type >= kBendFold && type <= kBendCutReverse) {
    // The casts rely on the kind test above, which lets only lines and Beziers through.
    const int16_t code = item->kind == ItemKind::Line ? static_cast<const LineItem*>(item)->pointage
                                                      : static_cast<const BezierItem*>(item)->pointage;
    if (angle) *angle = bevelCodeToAngle(code) * kDegree;
    if (fromItem) *fromItem = 1;
    return type;
  }
  if (type < 41 || type > 79) return 0;
  const LineTypeEntry* entry = findLineType(workspace, type);
  if (!entry || entry->kind != LineTypeKind::VNotch) return 0;
  const float size = std::fabs(entry->valueA);
  // The sign comes from the second half of valueD alone: a valueA of -45 with that half at 0 still
  // gives +45 degrees, about 0.785 radians.
  if (angle) *angle = (entry->valueDHalves[1] > 0 ? -size : size) * kDegree;
  // Both halves above 0 give 267 + 1 + 2 = 270, kBendCutReverse; only the second gives 269, a
  // reversed fold.
  return static_cast<int16_t>(kBendFold + (entry->valueDHalves[0] > 0 ? 1 : 0) + (entry->valueDHalves[1] > 0 ? 2 : 0));
}

void invalidateBendOutline(const Item* line) {
  if (!engineStatus().statusCode.isBlank() || !line || line->kind != ItemKind::Line) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace || workspace->relaxed) return;
  // Only the flag is dropped here; other line types leave the cached outline valid.
  if (getBendType(workspace, line, nullptr, nullptr) > 0) workspace->bendOutlineValid = 0;
}

}  // namespace engine
