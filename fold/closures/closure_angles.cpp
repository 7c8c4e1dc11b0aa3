// Closure angle services.
#include "fold/closures/closure_angles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fold/closures/five_fold_closure.h"
#include "fold/closures/milk_carton.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kGlueTarget = 0.1f;
constexpr int32_t kKeepSolveMode = 5;
constexpr int32_t kCannotReach = 2;

float degreesOf(const Fold* f) {
  return f ? f->angle / kRadiansPerDegree : 0.0f;
}

float distance(engine::Point2D a, engine::Point2D b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

const MilkCartonTop* topAt(const FiveFoldClosureData* block, int32_t index) {
  return block && index >= 0 && index < kMilkCartonTops ? &block->vuvo[static_cast<size_t>(index)] : nullptr;
}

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
  // At equal distances the second fold is taken; with both missing the result is null.
  const Fold* a = top.sideFolds[0];
  const Fold* b = top.sideFolds[1];
  if (!a) return b;
  if (!b) return a;
  return distance(a->middle, p) < distance(b->middle, p) ? a : b;
}

// Folds the top's first main fold alone to the angle (degrees) through the
// scene's fold selection; the solver's answer.
int32_t foldMainTo(engine::EngineContext* workspace, SceneDesign* design, Fold* main, float degrees) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !main) return kSolveNothing;
  // The scene's selection is replaced, and the new entry stays in it after the solve; callers drop
  // it with clearSelection when they are done.
  releaseSelectionEntries(&scene->foldSelection);
  FoldSelectionEntry* head = newSelectionEntry();
  head->design = design;
  head->fold = main;
  scene->foldSelection = head;
  FoldSolveWork work{};
  const int32_t answer = calcFoldGroupAngles(workspace, kKeepSolveMode, degrees, &work);
  freeFoldSolveWork(&work);
  return answer;
}

void clearSelection(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) releaseSelectionEntries(&scene->foldSelection);
}

// The secant search of one top for the main-fold angle at which its glue
// measure reaches 0.1, and the limits that follow from it.
void searchTopLimits(engine::EngineContext* workspace, SceneDesign* design, MilkCartonTop* top) {
  Fold* main = top->mainFolds[0];
  if (!main) return;
  // Read before the trials, since they move the real folds. At the end the main fold goes back to
  // this angle, or to its new limit if that is larger.
  const float remembered = degreesOf(main);
  float found = 155.0f, side0 = 155.0f, side1 = 155.0f, main1 = 155.0f;
  bool strained = false;
  auto measureAt = [&](float degrees) {
    const int32_t answer = foldMainTo(workspace, design, main, degrees);
    return std::pair<int32_t, float>{answer, milkGlueMeasure(*top)};
  };
  // Keeps the angles of the last loop trial the solver completed; until there is one, the 155
  // degree defaults stand.
  auto note = [&](float degrees) {
    found = degrees;
    side1 = degreesOf(top->sideFolds[1]);
    side0 = degreesOf(top->sideFolds[0]);
    main1 = degreesOf(top->mainFolds[1]);
  };
  float previous = 165.0f;
  float m1 = measureAt(previous).second;
  float current = 155.0f;
  float m2 = measureAt(current).second;
  float cap = 10.0f;
  // Measures closer than 0.005 end the search, which also keeps the divisor below away from zero.
  for (int iteration = 0; iteration < 15 && std::fabs(m1 - m2) >= 0.005f; ++iteration) {
    // With 10 measured at 165 and 4 at 155 the secant step is 10 * 3.9 / 6 = 6.5; damped by 0.35
    // it becomes 2.275, and the next trial is at 152.725.
    float step = (previous - current) * (m2 - kGlueTarget) / (m1 - m2);
    if (std::fabs(step) < 0.005f) break;
    step = std::min(cap, 0.35f * step);
    float tried = current - step;
    auto [answer, measure] = measureAt(tried);
    // When the solver cannot reach the angle, the refused step becomes the cap for later steps and
    // 0.4 of it is tried: 5, then 2, then 0.8. The strained mark widens the limits below.
    for (int retry = 0; answer == kCannotReach && retry < 6; ++retry) {
      cap = step;
      step *= 0.4f;
      tried = current - step;
      strained = true;
      std::tie(answer, measure) = measureAt(tried);
    }
    if (answer == kSolveDone) note(tried);
    previous = current;
    m1 = m2;
    current = tried;
    m2 = measure;
  }
  // Side angles of 100 and 105 give 0.2 + 0.05 = 0.25 degrees, or 0.35 after a refused step.
  float margin = std::fabs(side1 - side0) * 0.04f + 0.05f + (strained ? 0.1f : 0.0f);
  if (found < 94.0f && main1 < 94.0f) {
    top->glueLimitMain = top->glueLimitMain2 = top->glueLimitSide = top->glueLimitSide2 = 90.5f;
  } else {
    const float sideExtra = strained ? 0.2f : 0.15f;
    top->glueLimitMain = found + margin;
    top->glueLimitMain2 = main1 + margin;
    top->glueLimitSide = side0 + sideExtra;
    top->glueLimitSide2 = side1 + sideExtra;
    (void)foldMainTo(workspace, design, main, top->glueLimitMain);
    // Folding the main fold to its limit can leave the sides at larger angles than the search
    // noted; the larger value is kept so that the side limits agree with the main one.
    top->glueLimitSide = std::max(top->glueLimitSide, degreesOf(top->sideFolds[0]));
    top->glueLimitSide2 = std::max(top->glueLimitSide2, degreesOf(top->sideFolds[1]));
  }
  (void)foldMainTo(workspace, design, main, std::max(top->glueLimitMain, remembered));
  clearSelection(workspace);
}

}  // namespace

// Returns 0 without a closure block, but -1 without a mate face or when no corner holds it. The
// search runs on after a match, so the last entry holding the face wins.
int32_t findClosureOfMateFace(const SceneDesign* design, const Mate* mate) {
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return 0;
  if (!mate || !mate->face) return -1;
  int32_t found = -1;
  const int32_t entries = std::clamp<int32_t>(block->qnclosure, 0, kMaxFiveFoldClosures);
  for (int32_t i = 0; i < entries; ++i) {
    const FiveFoldClosure& e = block->closures[static_cast<size_t>(i)];
    for (int32_t h = 0; h < std::clamp(e.n5folds, 0, kClosureCorners); ++h)
      for (const Face* face : e.corners[static_cast<size_t>(h)].faces)
        if (face == mate->face) found = i;
  }
  return found;
}

// Unlike getMilkSideFoldAngle, this leaves the top's qClosing alone.
float getMilkSideFoldAngleAt(const SceneDesign* design, int32_t top, const Fold* fold) {
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  const MilkCartonTop* t = topAt(block, top);
  if (!block || !block->qOrthogonal || !t || !t->qTopFour || !fold) return 0.0f;
  return degreesOf(nearerSideFold(*t, fold->middle));
}

// A group of another kind, or one that no top holds, falls back to the first top. The call is not
// a pure read: it also updates the chosen top's qClosing.
float getMilkSideFoldAngle(SceneDesign* design, const FoldGroup* group) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || !block->qOrthogonal || !group) return 0.0f;
  int32_t index = 0;
  if (group->kind == 9 || group->kind > 12)
    for (int32_t i = 0; i < kMilkCartonTops; ++i)
      if (holdsGroup(block->vuvo[static_cast<size_t>(i)], group)) index = i;
  MilkCartonTop& top = block->vuvo[static_cast<size_t>(index)];
  if (!top.qTopFour) return 0.0f;
  const int skip = top.skipCorner;
  const FoldGroup* corner = skip >= 0 && skip < 4 ? top.cornerGroup[static_cast<size_t>(skip)] : nullptr;
  const Fold* roleB = corner && corner->roleIndexB >= 0 && corner->roleIndexB < kFoldGroupSlots
                          ? corner->folds[static_cast<size_t>(corner->roleIndexB)]
                          : nullptr;
  // With a side limit of 100 the flag is 1 while the role-B fold is under 125 degrees. A missing
  // fold counts as 0 degrees.
  top.qClosing = static_cast<uint8_t>(top.glueLimitSide + 25.0f > degreesOf(roleB) ? 1 : 0);
  return degreesOf(nearerSideFold(top, group->vertex));
}

// The flags are set before solving, and without a workspace they are the whole effect. Folds in
// the first list lose broken but keep their locked state. The main folds are then solved to the
// angles they already have.
void reapplyMilkMainFolds(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return;
  for (int k = 0; k < std::clamp<int>(block->extraGableFoldCount[0], 0, kExtraGableFoldRoom); ++k)
    if (Fold* f = block->extraGableFolds[0][static_cast<size_t>(k)]) f->broken = 0;
  for (int k = 0; k < std::clamp<int>(block->extraGableFoldCount[1], 0, kExtraGableFoldRoom); ++k)
    if (Fold* f = block->extraGableFolds[1][static_cast<size_t>(k)]) {
      f->broken = 1;
      f->locked = 1;
    }
  if (!workspace) return;
  for (int32_t i = 0; i < std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops); ++i) {
    Fold* main = block->vuvo[static_cast<size_t>(i)].mainFolds[0];
    if (!main) continue;
    (void)foldMainTo(workspace, design, main, degreesOf(main));
    clearSelection(workspace);
  }
}

float milkGlueMeasure(const MilkCartonTop& top) {
  std::array<float, 4> a{};
  for (size_t i = 0; i < 4; ++i) a[i] = top.gussetFold[i] ? top.gussetFold[i]->angle : 0.0f;
  std::stable_sort(a.begin(), a.end());
  const float pick = a[1] - a[0] < 0.01570796f ? a[0] : a[1];
  const float degrees = pick / kRadiansPerDegree;
  return top.qTopFour ? degrees : -degrees;
}

// The first top's limits tell whether a search is needed; if they are in range the glue state is
// returned at once. Otherwise a non-zero state starts the search, which moves the folds, and the
// result is the number of tops, including those the test below skips.
int32_t limitMilkCartonGlueAngles(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return 0;
  const int32_t glueState = design->closureData ? block->closures[0].qMated : 0;
  const MilkCartonTop& first = block->vuvo[0];
  if (first.glueLimitMain > 0.0f && first.glueLimitSide > 0.0f && first.glueLimitSide < 179.0f)
    return glueState;
  if (glueState == 0) return 0;
  const int32_t tops = std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops);
  for (int32_t i = 0; i < tops; ++i) {
    MilkCartonTop& top = block->vuvo[static_cast<size_t>(i)];
    if (top.qTopFour || top.minGussetAngle >= 47.0f) searchTopLimits(workspace, design, &top);
  }
  return tops;
}

// Takes radians but interpolates in degrees, and the result stays in the table's units: 25 degrees
// gives k = 2, t = 0.5 and 3.0. Past 90 degrees the value holds at 1.
float gableAngleBackoff(float radians) {
  const float a = radians / kRadiansPerDegree;
  static constexpr float grid[] = {0.0f, 1.0f, 10.0f, 40.0f, 60.0f, 90.0f};
  static constexpr float values[] = {0.0f, 0.5f, 2.5f, 3.5f, 4.0f, 1.0f};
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
  const float t = std::min(1.0f, (a - grid[k]) / (grid[k + 1] - grid[k]));
  return values[k] + t * (values[k + 1] - values[k]);
}

}  // namespace fold
