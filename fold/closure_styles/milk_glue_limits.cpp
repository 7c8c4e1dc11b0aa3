// The glue angle limits of a gable-top carton.
#include "fold/closure_styles/milk_glue_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {

namespace {

// Fold angles are kept in radians, so dividing by this gives degrees; the search, its margins and
// the stored limits all work in degrees.
constexpr float kDegree = 0.01745329f;
// The search aims the gusset measure at a tenth of a degree rather than at zero.
constexpr float kMeasureTarget = 0.1f;
constexpr int32_t kSearchSteps = 15;
constexpr int32_t kRetries = 6;

float degreesOf(const Fold* f, float otherwise) {
  return f ? f->angle / kDegree : otherwise;
}

// Folds the scene's selection to the angle (degrees) without rebuilding the
// model; the solver's answer.
int32_t foldSelectionTo(engine::EngineContext* workspace, float degrees) {
  // The work record lives for one solve and is freed whatever the status, so callers can read
  // results only from the folds themselves.
  FoldSolveWork work{};
  const int32_t status = calcFoldGroupAngles(workspace, 5, degrees, &work);
  freeFoldSolveWork(&work);
  return status;
}

}  // namespace

float milkGlueMeasure(const MilkCartonTop& top) {
  std::vector<float> angles;
  for (const Fold* f : top.gussetFold)
    if (f) angles.push_back(f->angle);
  if (angles.empty()) return 0.0f;
  std::stable_sort(angles.begin(), angles.end());
  float a = angles[0];
  // Two small angles close together confirm each other, while a lone small one is passed over: 2
  // and 10 degrees give 10, but 10 and 10.5 give 10.
  if (angles.size() > 1 && !(angles[1] - angles[0] < 0.01570796f)) a = angles[1];
  const float degrees = a / kDegree;
  return top.qTopFour ? degrees : -degrees;
}

int32_t limitMilkCartonGlueAngles(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = milkCartonBlock(design);
  Scene3D* scene = sceneOf(workspace);
  if (!block) return 0;
  const int32_t glued = design->closureData ? block->closures[0].qMated : 0;
  const MilkCartonTop& first = block->vuvo[0];
  // Only the first top is tested, and known limits return before any fold is moved.
  if (first.glueLimitMain > 0.0f && first.glueLimitSide > 0.0f && first.glueLimitSide < 179.0f) return glued;
  if (glued == 0 || block->nMilkVuvo <= 0 || !scene) return 0;
  const int32_t tops = std::min<int32_t>(block->nMilkVuvo, kMilkCartonTops);
  for (int32_t i = 0; i < tops; ++i) {
    MilkCartonTop& top = block->vuvo[static_cast<size_t>(i)];
    Fold* main0 = top.mainFolds[0];
    if (!main0 || !(top.qTopFour || top.minGussetAngle >= 47.0f)) continue;
    const float remembered = main0->angle / kDegree;
    // The solver folds whatever is selected, so the selection is emptied first and then holds this
    // top's main fold alone.
    releaseSelectionEntries(&scene->foldSelection);
    (void)toggleSelectedFold(scene, design, main0);

    // Two trial angles ten degrees apart give the search its first slope.
    float previous = 165.0f, current = 155.0f;
    (void)foldSelectionTo(workspace, previous);
    float m1 = milkGlueMeasure(top);
    (void)foldSelectionTo(workspace, current);
    float m2 = milkGlueMeasure(top);
    float cap = 10.0f;
    float found = 155.0f, side0 = 155.0f, side1 = 155.0f, main1 = 155.0f;
    bool strained = false;
    for (int32_t step = 0; step < kSearchSteps && std::fabs(m1 - m2) >= engine::kPointTolerance; ++step) {
      // A secant step towards the target: from 165 and 155 degrees with measures 60 and 50, the
      // move is 10 * 49.9 / 10 = 49.9. It is then damped to 17.5 and capped at 10, so 145 is tried
      // next. The loop condition keeps the divisor away from zero.
      float move = (previous - current) * (m2 - kMeasureTarget) / (m1 - m2);
      if (move < engine::kPointTolerance) break;
      move = std::min(cap, 0.35f * move);
      float tried = current - move;
      int32_t status = foldSelectionTo(workspace, tried);
      // After a failed solve the step shrinks to 0.4 of itself, 10 then 4 then 1.6, and the last
      // failed step becomes the cap for later ones.
      for (int32_t retry = 0; status == kSolveFailed && retry < kRetries; ++retry) {
        cap = move;
        move *= 0.4f;
        tried = current - move;
        status = foldSelectionTo(workspace, tried);
        strained = true;
      }
      // Only a completed solve updates the angles the limits are built from; other answers still
      // move the search on.
      if (status == kSolveDone) {
        found = tried;
        side1 = degreesOf(top.sideFolds[1], side1);
        side0 = degreesOf(top.sideFolds[0], side0);
        main1 = degreesOf(top.mainFolds[1], main1);
      }
      const float m = milkGlueMeasure(top);
      previous = current;
      current = tried;
      m1 = m2;
      m2 = m;
    }
    // Side folds 5 degrees apart give 0.2 + 0.05 = 0.25 degrees, or 0.35 if a solve had to be
    // retried.
    const float margin = std::fabs(side1 - side0) * 0.04f + 0.05f + (strained ? 0.1f : 0.0f);
    if (found < 94.0f && main1 < 94.0f) {
      top.glueLimitMain = top.glueLimitMain2 = top.glueLimitSide = top.glueLimitSide2 = 90.5f;
    } else {
      const float sideMargin = strained ? 0.2f : 0.15f;
      top.glueLimitMain = found + margin;
      top.glueLimitMain2 = main1 + margin;
      top.glueLimitSide = side0 + sideMargin;
      top.glueLimitSide2 = side1 + sideMargin;
      (void)foldSelectionTo(workspace, top.glueLimitMain);
      // Folding to the main limit may leave the side folds more open than their own limits, which
      // are then raised to match.
      top.glueLimitSide = std::max(top.glueLimitSide, degreesOf(top.sideFolds[0], top.glueLimitSide));
      top.glueLimitSide2 = std::max(top.glueLimitSide2, degreesOf(top.sideFolds[1], top.glueLimitSide2));
    }
    (void)foldSelectionTo(workspace, std::max(top.glueLimitMain, remembered));
    releaseSelectionEntries(&scene->foldSelection);
  }
  return tops;
}

}  // namespace fold
