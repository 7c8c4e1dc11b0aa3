// Erecting a gable-top carton, keeping its glued state in line with the
// closure's glue mates, and reading the design's saved closure style.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/closure_styles/closure_glue_mate.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/closure_styles/milk_glue_limits.h"
#include "fold/closures/closure_mates.h"
#include "fold/mates/mate_connect.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/selection_angles.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr float kDegree = 0.01745329f;

// A glue mate alone is not enough: the four-panel flag must be set and the mate's state above 0.
bool seamGlued(const SceneDesign* design) {
  const ClosureData* cd = design->closureData;
  return cd && cd->qFourPanelGlue && cd->qgluemate && cd->qgluemate->state > 0;
}

bool nearSquare(const Fold* fold) {
  return fold && std::fabs(fold->angle / kDegree - 90.0f) <= 0.5f;
}

void emptySelection(Scene3D* scene) {
  releaseSelectionEntries(&scene->foldSelection);
}

// Solves the selection to the angle (degrees); on success its angles stand
// on the folds and the designs reached through mates are refreshed.
int32_t solveSelectionTo(engine::EngineContext* workspace, float degrees) {
  // The work is freed on both outcomes; after a failed solve no angles are applied to the folds.
  FoldSolveWork work{};
  const int32_t status = calcFoldGroupAngles(workspace, 0, degrees, &work);
  if (status == kSolveDone) {
    applySelectionAngles(workspace, nullptr, &work, kAngleRecordedStep, degrees);
    updateAfterFold(workspace, true, false);
  }
  freeFoldSolveWork(&work);
  return status;
}

}  // namespace

// A mated carton first has its body brought to 90 degrees, then each top is solved in turn through
// one driving fold. The scene's selection carries that fold to the solver, so it is emptied
// between the steps to keep earlier folds out.
int32_t erectMilkCarton(engine::EngineContext* workspace, SceneDesign* design,
                        const engine::Point3D* scenePoint, int32_t mode) {
  Scene3D* scene = sceneOf(workspace);
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!scene || !block) return kClosureNothing;
  // An open seam is glued first; a seam that cannot be marked stops here.
  if (!seamGlued(design) && mode == kErectAutoBottoms && scenePoint)
    if (const int32_t seam = mateClosureGlue(workspace, scenePoint, design, mode, nullptr); seam >= 9)
      return seam;

  if (block->blockType == kMilkCartonBlock && block->closures[0].qMated) {
    const MilkCartonTop& first = block->vuvo[0];
    Fold* body0 = first.cornerGroup[0] ? first.cornerGroup[0]->folds[0] : nullptr;
    Fold* body1 = first.cornerGroup[1] ? first.cornerGroup[1]->folds[0] : nullptr;
    // One square body fold is enough; 89.6 degrees passes, 89 does not.
    if (nearSquare(body0) || nearSquare(body1)) {
      block->qOrthogonal = 1;
    } else {
      // The square flag is down while the body is solved and set again before setGableTwistedFolds
      // is called.
      block->qOrthogonal = 0;
      emptySelection(scene);
      if (body0) {
        (void)toggleSelectedFold(scene, design, body0);
        (void)solveSelectionTo(workspace, 90.0f);
      }
      emptySelection(scene);
      block->qOrthogonal = 1;
      setGableTwistedFolds(workspace, design);
    }
  }
  emptySelection(scene);

  for (int32_t i = 0; i < std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops); ++i) {
    const MilkCartonTop& top = block->vuvo[static_cast<size_t>(i)];
    milkTrace("erectMilkCarton group%d", i);
    // A main fold drives until the glue limits are known; afterwards the side fold with the larger
    // limit does, the first on a tie. Side limits 35 and 50 choose sideFolds[1] and, with
    // automatic bottoms, the target 50.
    Fold* driving = top.mainFolds[0];
    if (top.glueLimitMain > 0.0f)
      driving = top.glueLimitSide2 > top.glueLimitSide ? top.sideFolds[1] : top.sideFolds[0];
    if (!driving) continue;
    (void)toggleSelectedFold(scene, design, driving);
    milkTrace("erect select fold");
    float angle1 = 180.0f, first = 179.9f;
    if (mode == kErectAutoBottoms) {
      angle1 = top.glueLimitMain > 0.0f ? std::max(top.glueLimitSide, top.glueLimitSide2) : 90.0f;
      // The target is approached in two solves 0.1 degree apart: with limit 50 first 50.1, then
      // 50; without limits 90.1, then 90; in the other modes 179.9, then 180.
      first = angle1 + 0.1f;
    }
    milkTrace("erectMilkCarton option %d angle1 %4.2f", mode, static_cast<double>(angle1));
    FoldSolveWork work{};
    const int32_t status = calcFoldGroupAngles(workspace, 0, first, &work);
    milkTrace("from calcFoldGroupAngles status %d", status);
    // A failed first solve leaves this top unapplied, and the loop goes on to the next one.
    if (status == kSolveDone) {
      applySelectionAngles(workspace, nullptr, &work, kAngleRecordedStep, first);
      updateAfterFold(workspace, true, false);
      // The first result is released before the work is filled again; the second is released after
      // the branch, as is that of a failed solve.
      freeFoldSolveWork(&work);
      (void)calcFoldGroupAngles(workspace, 0, angle1, &work);
      applySelectionAngles(workspace, nullptr, &work, kAngleRecordedStep, angle1);
      updateAfterFold(workspace, true, false);
    }
    freeFoldSolveWork(&work);
    emptySelection(scene);
  }
  return kClosureDone;
}

bool updateMilkCartonGlue(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = milkCartonBlock(design);
  if (!block) return false;
  ClosureData* cd = design->closureData;
  if (cd)
    milkTrace("updateMilkCartonGlue qglueflap %d qgluemate %d pclosuredata->qFourPanelGlue %d",
              cd->elements[7] ? 1 : 0, cd->qgluemate ? 1 : 0, static_cast<int>(cd->qFourPanelGlue));
  FiveFoldClosure& entry = block->closures[0];
  entry.closureType = kMilkCartonType;
  if (cd && cd->qgluemate) {
    entry.qMated = 1;
    Mate* mate = cd->qgluemate;
    // Only a mate at state 0 that has an opposite mate is connected here, so a mate whose state
    // has changed is left alone by later calls. Its slot count is cleared before connecting.
    if (mate->state == 0 && cd->oppositeGlueMate) {
      mate->slotCount = 0;
      // The pair starts from the identity; applying the mate places it.
      (void)connectMatePair(workspace, design, mate, cd->oppositeGlueMate, engine::identityTransform());
    }
  } else {
    entry.qMated = 0;
  }
  // The limits are also worked out for a square body that has no glue mate.
  if (entry.qMated || block->qOrthogonal) limitMilkCartonGlueAngles(workspace, design);
  return true;
}

void readDesignStyle(engine::EngineContext* workspace, engine::EngineContext* source,
                     const std::string& prefix, SceneDesign* design) {
  platform::StatusWord status;
  (void)workspace;
  if (!source || !design) return;
  float value = 0.0f;
  // The number is cut to a whole one when stored, so 2.7 becomes 2.
  if (engine::getNumberVariable(&source->variables.store, status, prefix + "STYLE", value))
    design->state[kStateClosureStyle] = static_cast<int16_t>(value);
}

}  // namespace fold
