// The corner closures' entries of the fold library's closure tables.
#include "fold/closure_styles/corner_closure_entries.h"

#include <algorithm>

#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/closure_group_services.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/hinged_face_points.h"
#include "fold/closures/closure_erection.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

constexpr int32_t kFailingCode = 9;

// The folds of every corner of the closure go into the newest undo step.
void recordClosureFolds(engine::EngineContext* workspace, SceneDesign* design, const FiveFoldClosure& entry) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->undoSteps) return;
  for (int32_t h = 0; h < std::clamp(entry.n5folds, 0, kClosureCorners); ++h) {
    const FoldCorner& c = entry.corners[static_cast<size_t>(h)];
    for (int32_t k = 0; k < std::clamp(c.foldCount, 0, kCornerFoldSlots); ++k)
      if (Fold* f = c.folds[static_cast<size_t>(k)]) recordFoldState(scene->undoSteps, design, f);
  }
}

}  // namespace

int32_t erectFiveFoldClosures(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || block->blockType == kMilkCartonType) return 0;
  int32_t result = 0;
  for (int32_t i = 0; i < std::clamp<int32_t>(block->qnclosure, 0, kMaxFiveFoldClosures); ++i) {
    const FiveFoldClosure& entry = block->closures[static_cast<size_t>(i)];
    if (entry.closureType == 0 || entry.qMated) continue;
    recordClosureFolds(workspace, design, entry);
    const int32_t code =
        get5FoldGroups(workspace, nullptr, nullptr, design, i, nullptr, nullptr, kGroupsErect, true, true);
    if (code >= kFailingCode) return code;
    if (code != 0) result = 1;
  }
  return result;
}

bool describeFiveFoldClosures(const SceneDesign* design, ClosureDataView* out) {
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || !out) return false;
  *out = ClosureDataView{};
  out->kind = static_cast<int32_t>(block->blockType);
  out->entryCount = std::clamp<int32_t>(block->qnclosure, 0, kMaxFiveFoldClosures);
  for (size_t i = 0; i < static_cast<size_t>(kMaxFiveFoldClosures); ++i) {
    const FiveFoldClosure& e = block->closures[i];
    ClosureEntryView& v = out->entries[i];
    v.kind = static_cast<int32_t>(e.closureType);
    v.flags = e.flapSide;
    // A gusset closure stands its side folds (the end folds) and then its
    // main folds at the erection's angle; the corner groups keep target
    // angles of their own (radians), not the erection's degrees, so no
    // group goes with it.
    v.mainFolds = e.mainfold;
    v.endFolds = e.sidefold;
    v.mode = e.n5folds;
    v.foldChoice = e.bridged;
    v.done = e.qMated != 0;
  }
  return true;
}

bool mapHingedFacePointInto(const SceneDesign* design, const Face* face, float u, float v, float* point,
                            float* normal) {
  engine::Point3D p, n;
  if (!mapHingedFacePoint(design, face, u, v, &p, &n)) return false;
  point[0] = p.x, point[1] = p.y, point[2] = p.z;
  normal[0] = n.x, normal[1] = n.y, normal[2] = n.z;
  return true;
}

}  // namespace fold
