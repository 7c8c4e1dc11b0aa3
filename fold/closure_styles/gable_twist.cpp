// The twisted gable panels of a squared carton top and the closures'
// reactions to single fold angles.
#include <cmath>

#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kSquare = 1.5707964f;
constexpr float kSquareTolerance = 0.026179936f;  // 1.5 degrees

// Fold kinds of a twisted gable corner.
constexpr int16_t kTwistedSide = 6;
// Given to the panel's remaining fold, the one that is neither its side nor its corner fold.
constexpr int16_t kTwistedClosing = 7;
constexpr int16_t kTwistedCorner = 8;

// Accepts a null group as well as an index out of range, so an empty corner simply yields no fold.
Fold* foldAt(const FoldGroup* g, int32_t index) {
  return g && index >= 0 && index < kFoldGroupSlots ? g->folds[static_cast<size_t>(index)] : nullptr;
}

// The designs of the scene sharing the design's master (itself included);
// a design without a master stands alone.
template <class Visit>
void forEachCopy(engine::EngineContext* workspace, SceneDesign* design, Visit visit) {
  const Scene3D* scene = sceneOf(workspace);
  if (!design->masterDesign || !scene) {
    visit(design);
    return;
  }
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->masterDesign == design->masterDesign) visit(d);
}

bool isSingle(engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return true;
  int32_t count = 0;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->masterDesign == design->masterDesign) ++count;
  // The design is counted too when it is in the scene's list, hence a limit of 1 and not 0.
  return count <= 1;
}

}  // namespace

// Each copy owns its own folds, so the given fold is matched to its nearest counterpart in every
// design of the same master. Copies without a match are passed over, and nothing is set without a
// master or a scene.
void setFoldKindInCopies(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold,
                         int16_t kind) {
  const Scene3D* scene = sceneOf(workspace);
  if (!design || !fold || !design->masterDesign || !scene) return;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d->masterDesign != design->masterDesign) continue;
    if (Fold* f = findNearestFold(d, fold)) f->kind = kind;
  }
}

// For each corner of a four-panel top, finds the panel between two of the corner's folds and
// switches its curved state and the kinds of its three folds together. It reads qOrthogonal, which
// must be up to date before the call.
void setGableTwistedFolds(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = milkCartonBlock(design);
  if (!block) return;
  const bool single = isSingle(workspace, design);
  for (int32_t t = 0; t < std::min<int32_t>(block->nMilkVuvo, kMilkCartonTops); ++t) {
    const MilkCartonTop& top = block->vuvo[static_cast<size_t>(t)];
    if (!top.qTopFour) continue;
    for (int32_t j = 0; j < 4; ++j) {
      const FoldGroup* g = top.topFourGroup[static_cast<size_t>(j)];
      Fold* fc = foldAt(g, g ? g->roleIndexC : -1);
      Fold* fb = foldAt(g, g ? g->roleIndexB : -1);
      if (!fc || !fb) continue;
      // The panel is the face that fc and fb have in common; null sides are excluded so they
      // cannot match each other.
      Face* panel = fc->face1 && (fc->face1 == fb->face1 || fc->face1 == fb->face2)   ? fc->face1
                    : fc->face2 && (fc->face2 == fb->face1 || fc->face2 == fb->face2) ? fc->face2
                                                                                      : nullptr;
      // At the skipped corner, once getGableParFold has recorded both pairs, the fold parallel to
      // the main fold bounds the panel instead of the group's own.
      if (top.nParFolds == 4 && j == top.skipCorner && top.parFolds[3]) {
        fb = top.parFolds[3];
        panel = fb->face2;
      }
      if (!panel) continue;
      Fold* closing = nullptr;
      // The loop runs to the end, so with several candidates the last one in fold order is the
      // closing fold.
      for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
        if ((f->face1 == panel || f->face2 == panel) && f != fc && f != fb) closing = f;
      // A twist needs a squared top, no second copy of the design and a glue limit above 92. At 95
      // the panel is curved; at 90 the same call clears it.
      const bool twisted = block->qOrthogonal && single && top.glueLimitMain > 92.0f;
      const uint8_t state = panel->curved > 0 ? 1 : 0;
      // A panel whose curved state already equals the squared flag is left alone, which spares the
      // writes to all copies.
      if (block->qOrthogonal == state || !closing) continue;
      forEachCopy(workspace, design, [&](SceneDesign* d) {
        // A copy has its own faces, so the panel is looked up there by its section; the design
        // itself uses the panel directly.
        Face* face = d == design ? panel : findNearestSection(panel, d->faces);
        if (face) face->curved = twisted ? 1 : 0;
      });
      // The kinds follow the curved state set above; 0 takes the twist kinds off again.
      setFoldKindInCopies(workspace, design, fb, twisted ? kTwistedSide : 0);
      setFoldKindInCopies(workspace, design, fc, twisted ? kTwistedCorner : 0);
      setFoldKindInCopies(workspace, design, closing, twisted ? kTwistedClosing : 0);
    }
  }
  milkTrace("setGableTwisted folds");
}

// Derives the squared flag from the first four fold angles of the groups of kind 2. Without such a
// group the flag keeps its value.
void updateMilkOrthogonal(engine::EngineContext* workspace, SceneDesign* design) {
  (void)workspace;
  FiveFoldClosureData* block = milkCartonBlock(design);
  if (!block) return;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != 2) continue;
    bool square = true;
    // A missing fold makes the group not square. Angles are in radians: 89 degrees passes, being 1
    // off, while 88 is 2 off and fails.
    for (size_t s = 0; s < 4; ++s)
      square = square && g->folds[s] && std::fabs(g->folds[s]->angle - kSquare) <= kSquareTolerance;
    block->qOrthogonal = square ? 1 : 0;
  }
}

// Reacts only to the fold in slot 0 of a milk corner group and returns true just in that case, so
// false tells the caller that nothing was changed.
bool onClosureFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  if (!design || !fold) return false;
  FiveFoldClosureData* block = design->fiveFoldClosure;
  if (!block) return false;
  const FoldGroup* found = nullptr;
  for (const FoldGroup* g = design->foldGroups; g && !found; g = g->next)
    if (g->kind == kMilkCornerGroup && g->folds[0] == fold) found = g;
  if (!found) return false;
  const ClosureData* cd = design->closureData;
  const bool linked = cd && cd->qgluemate && cd->qgluemate->state > 0;
  // This angle is in degrees, unlike the stored fold angles. With the glue mate linked, 90.3 sets
  // the flag and 90.5 clears it.
  block->qOrthogonal = std::fabs(degrees - 90.0f) < 0.5f && linked ? 1 : 0;
  // Must follow the assignment above, since the twist is decided from the flag.
  setGableTwistedFolds(workspace, design);
  return true;
}

}  // namespace fold
