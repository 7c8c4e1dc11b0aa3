// Closure fold groups: turning them into the closure's order and setting
// their folds together.
#include "fold/closures/closure_groups.h"

#include <algorithm>

#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

// A null face is never a panel, so an empty panel slot cannot match a fold that lacks a face.
bool isPanel(const ClosureAnalysis* analysis, const Face* face) {
  return face && std::find(analysis->panels.begin(), analysis->panels.end(), face) != analysis->panels.end();
}

void setAngle(Fold* fold, float angle) {
  if (!fold) return;
  fold->angle = angle;
  fold->hingeSet = 1;
}

}  // namespace

// A quarter turn of pi/2 gives -pi/2 and one of -pi/2 gives pi/2; an angle of 0 counts with the
// positive side and gives -pi.
float foldDeviation(float angle) { return angle < 0.0f ? angle + kFlatFoldAngle : angle - kFlatFoldAngle; }

void normaliseFoldGroup(const SceneDesign* design, FoldGroup* group) {
  const ClosureAnalysis* analysis = design ? design->closureAnalysis : nullptr;
  if (!group) return;
  int32_t turn = 0;
  if (analysis)
    for (int32_t i = 1; i <= 3; ++i)
      if (const Fold* f = group->folds[static_cast<size_t>(i)];
          f && isPanel(analysis, f->face1) && isPanel(analysis, f->face2))
        turn = i;
  // Folds and faces turn by the same number of slots, so each face keeps its place beside its
  // fold; with turn 2 the slots come to hold the old 2, 3, 0, 1.
  std::rotate(group->folds.begin(), group->folds.begin() + turn, group->folds.begin() + 4);
  std::rotate(group->faces.begin(), group->faces.begin() + turn, group->faces.begin() + 4);
  group->kind = kNormalisedClosureGroup;
}

void setClosureFoldPair(FoldGroup* group, const Fold* fold) {
  if (!group || !fold) return;
  if (group->kind == kVertexClosureGroup) {
    // The deviation is read before the folds are set, because the given fold may be one of them.
    // With the second fold at 3pi/4, d is -pi/4: the first goes to pi/2, the second and third to
    // 3pi/4.
    const float d = foldDeviation(fold->angle);
    const bool first = group->folds[0] == fold;
    setAngle(group->folds[0], first ? fold->angle : kFlatFoldAngle + 2.0f * d);
    for (size_t i : {size_t(1), size_t(2)}) setAngle(group->folds[i], kFlatFoldAngle + (first ? 0.5f * d : d));
    return;
  }
  for (size_t i : {size_t(0), size_t(1)}) {
    Fold* f = group->folds[i];
    // The given fold is left out, so it is not marked as set here.
    if (!f || f == fold) continue;
    setAngle(f, fold->angle);
    f->valueF = fold->valueF;
    f->valueS = fold->valueS;
  }
}

void setClosureBendAngles(FoldGroup* group, float angle) {
  if (!group) return;
  // For an angle of pi/2 the deviation is -pi/2, and half of it gives 3pi/4.
  const float half = kFlatFoldAngle + 0.5f * foldDeviation(angle);
  if (group->kind == kVertexClosureGroup) {
    setAngle(group->folds[0], angle);
    setAngle(group->folds[1], half);
    setAngle(group->folds[2], half);
    return;
  }
  setAngle(group->folds[0], half);
  setAngle(group->folds[1], half);
}

}  // namespace fold
