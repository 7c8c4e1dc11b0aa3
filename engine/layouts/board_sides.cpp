/*
 * Sets the die side stored for a part number, first saving the old value for undo while recording
 * is on. setDieSideWithParts also passes a change of part 0 on to the ordinary parts.
 */
#include "engine/layouts/board_sides.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_name.h"

namespace engine {

void setDieSideUndoable(EngineContext* workspace, int part, bool positive) {
  if (!workspace) return;
  if (part < 0) part = 0;
  if (workspace->undo.recording != 0) {
    const std::string name = dieSideVariable(part);
    VariableName parsed;
    parseVariableName(engineStatus().statusCode, name, 1, static_cast<int>(name.size()), parsed);
    // The old value must be saved before setDieSide overwrites it; when the name does not parse,
    // the side is set without an undo record.
    if (engineStatus().statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
    engineStatus().statusCode.clear();
  }
  setDieSide(workspace, part, positive);
}

void setDieSideWithParts(EngineContext* workspace, int part, bool positive) {
  if (!workspace || workspace->mode != 1) return;
  setDieSideUndoable(workspace, part, positive);
  if (part != 0 || workspace->partCount <= 0) return;
  // The loop stays within kMaxParts even when partCount is larger.
  for (int n = 1; n <= std::min(workspace->partCount, kMaxParts); ++n)
    if (getPartType(workspace, n) == kPartTypeOrdinary) setDieSideUndoable(workspace, n, positive);
}

}  // namespace engine
