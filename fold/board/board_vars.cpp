// The board of a folded design written back into its source workspace.
#include "fold/board/board_vars.h"

#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;

constexpr float kSameLength = engine::kPointTolerance;
constexpr float kInch = 25.4f;

engine::VariableWorkspace* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

float numberOr0(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  float value = 0.0f;
  // Any result but 1 counts as a value of 0, so a variable that was never saved differs from a
  // real caliper and gets written.
  if (engine::getNumberVariable(storeOf(workspace), status, name, value) != 1) value = 0.0f;
  return value;
}

std::string textOrEmpty(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  std::string value;
  if (engine::getStringVariableStd(storeOf(workspace), status, name, value) != 1) value.clear();
  return value;
}

// Another design of the scene standing for the same part of the same
// workspace with a board of its own.
bool copiesDisagree(EngineContext* sceneWorkspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(sceneWorkspace);
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    // Part number and source workspace together identify what would be saved; designs of other
    // parts may differ freely.
    if (d == design || d->partNumber != design->partNumber || d->sourceWorkspace != design->sourceWorkspace)
      continue;
    // Both texts must differ: copies with the same board name but different grades still count as
    // one board.
    const bool otherBoard =
        d->boardDatabaseName != design->boardDatabaseName && d->boardName != design->boardName;
    if (otherBoard || d->boardSide != design->boardSide ||
        std::fabs(d->caliper - design->caliper) > kSameLength)
      return true;
  }
  return false;
}

}  // namespace

int32_t writeBoardVars(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design,
                       int32_t part) {
  platform::StatusWord status;
  if (!target || !design) return 0;
  const bool canvas = engine::getCanvasKind(target, nullptr) > 0;
  if (!canvas) {
    // Set before copiesDisagree runs, because that check matches designs by part number; other
    // copies are then compared as part 0.
    design->partNumber = 0;
    part = 0;
  } else if (part < 1 || engine::isPartReadOnly(target, part)) {
    return 0;
  }
  // Tested ahead of the first write, so a refusal leaves the workspace's variables as they were.
  if (copiesDisagree(sceneWorkspace, design)) return 0;

  const std::string units = textOrEmpty(target, "UNI$");
  // The design keeps millimetres; a caliper of 3 is compared and saved as 3 / 25.4 = 0.118 in an
  // inch workspace.
  const float divisor = !units.empty() && units[0] == 'I' ? kInch : 1.0f;
  // Part 3 gives "DB3.BOARD.", so the caliper is "DB3.BOARD.CAL"; without canvas parts the empty
  // prefix leaves plain "CAL".
  const std::string board = canvas ? "DB" + std::to_string(part) + ".BOARD." : std::string();
  engine::VariableWorkspace* store = storeOf(target);
  // The outer group is defined before the one inside it, and both before the values they hold.
  if (canvas) {
    (void)engine::defineVariable(store, status, "DB" + std::to_string(part) + ".");
    (void)engine::defineVariable(store, status, board);
  }
  const float caliper = design->caliper / divisor;
  const float liner = design->linerThickness / divisor;
  const bool caliperChanged = std::fabs(numberOr0(target, board + "CAL") - caliper) > kSameLength;
  const bool linerChanged = std::fabs(numberOr0(target, board + "IL") - liner) > kSameLength;
  if (caliperChanged || linerChanged) {
    (void)engine::setNumberVariable(store, status, board + "CAL", caliper);
    (void)engine::setNumberVariable(store, status, board + "IL", liner);
    (void)engine::setNumberVariable(store, status, board + "OG", caliper - liner);
  }
  // A changed liner alone is not a change here: with the caliper, flute and grade as saved, the
  // three numbers above are written, yet "CHG3D" is not set and the result is 0. A new board name
  // alone is not noticed either.
  const bool changed = caliperChanged || textOrEmpty(target, board + "FLU$") != design->fluteName ||
                       textOrEmpty(target, board + "BDD$") != design->boardDatabaseName;
  if (!changed) return 0;
  (void)engine::setStringVariable(store, status, board + "FLU$", design->fluteName);
  (void)engine::setStringVariable(store, status, board + "BDD$", design->boardDatabaseName);
  (void)engine::setStringVariable(store, status, board + "BRD$", design->boardName);
  (void)engine::setNumberVariable(store, status, board + "CHG3D", 1.0f);
  return 1;
}

}  // namespace fold
