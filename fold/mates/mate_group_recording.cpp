// The designs a mate operation may move, recorded in its undo step.
#include "fold/mates/mate_group_recording.h"

#include <vector>

#include "fold/creases/fold_stack.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/mated_groups.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

// The design and the designs tied to it through made mates (open mates of
// kind 2 followed too), the design first.
std::vector<SceneDesign*> tiedDesigns(SceneDesign* design) {
  std::vector<SceneDesign*> out;
  if (!design) return out;
  collectMatedGroup(design, true, &out);
  out.insert(out.begin(), design);
  return out;
}

void recordFoldOrder(StateSnapshot* step, SceneDesign* design) {
  for (Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder)
    if (fold->broken != kBrokenFold) recordFoldState(step, design, fold);
}

}  // namespace

void recordMateGroupDesigns(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, Mate* partner,
                            int32_t value) {
  if (!step) return;
  const bool limited = mate && mate->state == kLimitedRecordingState;
  MateState* entry = newMateState();
  entry->mate = mate;
  entry->mode = static_cast<int16_t>(value);
  entry->next = step->mateStates;
  step->mateStates = entry;

  if (mate && !limited)
    for (SceneDesign* design : tiedDesigns(mate->design))
      if (!recordDesignPlacement(workspace, step, design)) recordFoldOrder(step, design);
  if (partner)
    for (SceneDesign* design : tiedDesigns(partner->design)) {
      const bool newlyRecorded = !recordDesignPlacement(workspace, step, design);
      if (newlyRecorded && !limited) recordFoldOrder(step, design);
    }
}

}  // namespace fold
