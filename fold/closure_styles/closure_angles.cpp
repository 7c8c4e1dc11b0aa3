// Closure angle services.
#include "fold/closure_styles/closure_angles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/vectors.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

// Fold angles are stored in radians, while the solver call and the carton limits here use degrees.
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr int32_t kKeepSolveMode = 5;

// A missing fold reads as 0 degrees, a flat one (pi) as 180.
float degreesOf(const Fold* f) {
  return f ? f->angle / kRadiansPerDegree : 0.0f;
}

const MilkCartonTop* topAt(const FiveFoldClosureData* block, int32_t index) {
  return block && index >= 0 && index < kMilkCartonTops ? &block->vuvo[static_cast<size_t>(index)] : nullptr;
}

// Compares pointers only. A null group would match an empty slot, so callers must rule it out
// first.
bool holdsGroup(const MilkCartonTop& top, const FoldGroup* group) {
  for (const FoldGroup* g : top.cornerGroup)
    if (g == group) return true;
  for (const FoldGroup* g : top.midGroup)
    if (g == group) return true;
  for (const FoldGroup* g : top.topFourGroup)
    if (g == group) return true;
  return false;
}

// The side fold whose middle lies strictly nearer the point.
const Fold* nearerSideFold(const MilkCartonTop& top, engine::Point2D p) {
  const Fold* a = top.sideFolds[0];
  const Fold* b = top.sideFolds[1];
  if (!a) return b;
  if (!b) return a;
  // At equal distance the second side fold is chosen.
  return engine::hypotLength(a->middle - p) < engine::hypotLength(b->middle - p) ? a : b;
}

// Folds the top's first main fold alone to the angle (degrees) through the
// scene's fold selection; the solver's answer.
int32_t foldMainTo(engine::EngineContext* workspace, SceneDesign* design, Fold* main, float degrees) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !main) return kSolveNothing;
  // Replaces whatever selection the scene held; the old entries are released, not restored. The
  // new entry stays in the scene after the solve, so the caller has to clear it.
  releaseSelectionEntries(&scene->foldSelection);
  FoldSelectionEntry* head = newSelectionEntry();
  head->design = design;
  head->fold = main;
  scene->foldSelection = head;
  FoldSolveWork work{};
  const int32_t answer = calcFoldGroupAngles(workspace, kKeepSolveMode, degrees, &work);
  // The work data is released whatever the solver answered.
  freeFoldSolveWork(&work);
  return answer;
}

void clearSelection(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) releaseSelectionEntries(&scene->foldSelection);
}

}  // namespace

int32_t findClosureOfMateFace(const SceneDesign* design, const Mate* mate) {
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return 0;
  if (!mate || !mate->face) return -1;
  int32_t found = -1;
  // The stored counts are clamped to the array sizes before they serve as loop limits, here and
  // for the corners.
  const int32_t entries = std::clamp<int32_t>(block->qnclosure, 0, kMaxFiveFoldClosures);
  for (int32_t i = 0; i < entries; ++i) {
    const FiveFoldClosure& e = block->closures[static_cast<size_t>(i)];
    for (int32_t h = 0; h < std::clamp(e.n5folds, 0, kClosureCorners); ++h)
      for (const Face* face : e.corners[static_cast<size_t>(h)].faces)
        if (face == mate->face) found = i;
  }
  return found;
}

float getMilkSideFoldAngleAt(const SceneDesign* design, int32_t top, const Fold* fold) {
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  const MilkCartonTop* t = topAt(block, top);
  if (!block || !block->qOrthogonal || !t || !t->qTopFour || !fold) return 0.0f;
  return degreesOf(nearerSideFold(*t, fold->middle));
}

// Not a pure query: past the checks it also rewrites the top's qClosing, which is why the design
// is not const.
float getMilkSideFoldAngle(SceneDesign* design, const FoldGroup* group) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || !block->qOrthogonal || !group) return 0.0f;
  // Top 0 is used for other group kinds and when no top holds the group; if several hold it, the
  // last one counts.
  int32_t index = 0;
  if (group->kind == 9 || group->kind > 12)
    for (int32_t i = 0; i < kMilkCartonTops; ++i)
      if (holdsGroup(block->vuvo[static_cast<size_t>(i)], group)) index = i;
  MilkCartonTop& top = block->vuvo[static_cast<size_t>(index)];
  if (!top.qTopFour) return 0.0f;
  const int skip = top.skipCorner;
  // An out-of-range corner or role index gives no fold, and the comparison below then works with 0
  // degrees.
  const FoldGroup* corner = skip >= 0 && skip < 4 ? top.cornerGroup[static_cast<size_t>(skip)] : nullptr;
  const Fold* roleB = corner && corner->roleIndexB >= 0 && corner->roleIndexB < kFoldGroupSlots
                          ? corner->folds[static_cast<size_t>(corner->roleIndexB)]
                          : nullptr;
  // With a side limit of 100 the threshold is 125 degrees: a fold at 120 sets the flag, one at 130
  // clears it.
  top.qClosing = static_cast<uint8_t>(top.glueLimitSide + 25.0f > degreesOf(roleB) ? 1 : 0);
  return degreesOf(nearerSideFold(top, group->vertex));
}

// Sets the marks on both sets of extra gable folds first, so they are in place before any top is
// solved. The marks are set even without a workspace; only the solving needs one.
void reapplyMilkMainFolds(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return;
  // This set only loses its broken mark; its locked mark is left as it was.
  for (int k = 0; k < std::clamp<int>(block->extraGableFoldCount[0], 0, kExtraGableFoldRoom); ++k)
    if (Fold* f = block->extraGableFolds[0][static_cast<size_t>(k)]) f->broken = 0;
  for (int k = 0; k < std::clamp<int>(block->extraGableFoldCount[1], 0, kExtraGableFoldRoom); ++k)
    if (Fold* f = block->extraGableFolds[1][static_cast<size_t>(k)]) {
      f->broken = 1;
      f->locked = 1;
    }
  if (!workspace) return;
  // Each main fold is solved alone with its present angle as the target. The answer is ignored, so
  // a top that cannot be solved does not stop the next one.
  for (int32_t i = 0; i < std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops); ++i) {
    Fold* main = block->vuvo[static_cast<size_t>(i)].mainFolds[0];
    if (!main) continue;
    (void)foldMainTo(workspace, design, main, degreesOf(main));
    // Otherwise the scene would keep this main fold selected after the call.
    clearSelection(workspace);
  }
}

// The back-off grows to 4 degrees at 60 and then falls to 1 at 90.
float gableAngleBackoff(float radians) {
  const float a = radians / kRadiansPerDegree;
  static constexpr float grid[] = {0.0f, 1.0f, 10.0f, 40.0f, 60.0f, 90.0f};
  static constexpr float values[] = {0.0f, 0.5f, 2.5f, 3.5f, 4.0f, 1.0f};
  // k is the interval's left breakpoint and stops at 4, so k + 1 stays inside both tables.
  int k = 0;
  if (a >= 60.0f) {
    k = 4;
  } else if (a >= 40.0f) {
    k = 3;
  } else if (a >= 10.0f) {
    k = 2;
  } else if (a >= 1.0f) {
    k = 1;
  }
  // For 25 degrees k is 2 and t is 15 / 30, giving 3.0; for 75 degrees k is 4 and t is 0.5, giving
  // 2.5. The limit on t holds the result at 1.0 above 90 degrees.
  const float t = std::min(1.0f, (a - grid[k]) / (grid[k + 1] - grid[k]));
  return values[k] + t * (values[k + 1] - values[k]);
}

}  // namespace fold
