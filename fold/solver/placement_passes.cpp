/*
 * Places the faces of folded designs in 3D again by walking their folds, for one design or for the
 * whole scene. The design and scene passes share placeFacesAcrossFolds; the fuller ones follow it
 * with thickness steps, welding of shared vertices and the closure offset. The recompute marks on
 * faces and the design's shared-points word carry state from step to step. Four-fold angles enter
 * through applyFourFoldAngles, and resolveCurvedFolds then computes the bends and places the faces
 * with its own loop.
 */
#include "fold/solver/placement_passes.h"

#include "engine/context/scene3d.h"
#include "engine/geometry/points.h"
#include "engine/sections/numbering.h"
#include "fold/creases/fold_stack.h"
#include "fold/mesh/bend_split.h"
#include "fold/mesh/edge_ties.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/mesh_welding.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_services.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/fold_thickness.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/mate_alignment.h"

namespace fold {

namespace {

// The state and the pointer must both hold, so a caller may read through partner once this is
// true.
bool isConnected(const Mate* mate) { return mate && mate->state == kMateToPartner && mate->partner; }

constexpr int16_t kHingeFoldKind = 6;
constexpr int16_t kGussetMateFoldKind = 9;
constexpr int16_t kChangedFold = 1;
constexpr double kPiD = 3.14159265358979323846;

constexpr int16_t kUnitStep = 1;
constexpr int16_t kHandedOnMark = 2;
constexpr int16_t kTenStep = 10;
// The state word of the display points the faces of a design share.
constexpr int16_t kSharedPointsStale = 1;
constexpr int16_t kSharedPointsBuilt = 2;

}  // namespace

void placeFacesAcrossFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* folds,
                           const FoldMeshSteps& mesh) {
  // A gusset-placed design skips only this loop; placeAllFaces still goes on to its thickness,
  // weld and closure steps for it.
  if (hookPlacedByGusset(workspace, design)) return;
  for (Fold* fold = folds; fold; fold = fold->nextFold)
    if (fold->broken != kBrokenFold) placeFaceAcrossFold(workspace, design, fold, &mesh);
}

void refreshDesignPlacement(engine::EngineContext* workspace, SceneDesign* design) {
  invalidateDesignDisplay(workspace, design);
  placeFacesAcrossFolds(workspace, design, design->folds);
}

void placeSceneFolds(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    placeFacesAcrossFolds(workspace, design, design->folds);
}

void placeAllFaces(engine::EngineContext* workspace, SceneDesign* design, const FoldMeshSteps& mesh) {
  placeFacesAcrossFolds(workspace, design, design->folds, mesh);
  // The order matters because a mark handed on at one fold is what a later fold reads. With faces
  // A, B, C and only A marked, fold A-B sets B to 2, then fold B-C finds B marked and sets C to 2.
  // Visited the other way round, C would stay unmarked.
  for (Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder) {
    if (fold->broken == kBrokenFold || !fold->nearFace || !fold->farFace) continue;
    const bool nearMarked = fold->nearFace->recompute != 0, farMarked = fold->farFace->recompute != 0;
    if (nearMarked == farMarked) continue;
    (nearMarked ? fold->farFace : fold->nearFace)->recompute = kHandedOnMark;
    foldThicknessStep(workspace, design, fold, mesh);
  }
  // Welding waits until the thickness steps have settled the faces. The closure offset comes last,
  // since it maps anchors through the placed faces and then shifts their frames.
  weldFaceVertices(workspace, design);
  offsetClosureMateFaces(workspace, design);
}

void placeSceneFaces(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    placeAllFaces(workspace, design);
  freeShadowImage(scene);
}

int32_t rebuildFaceNodes(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  FaceNodeOptions options;
  options.showThickness = scene && scene->thickMode > 0;
  options.display = &displayServicesOf(scene);
  for (Face* face = design->faces; face; face = face->nextFace)
    (void)getFaceDisplayNode(scene ? scene->designs : design, design, face, options);
  placeFacesAcrossFolds(workspace, design, design->folds);
  // The vertices the faces share are found again once a face was split with
  // its bends, and welded while they are known.
  int16_t& shared = design->state[kStateBendPointsStale];
  if (shared == kSharedPointsStale) {
    buildWeldGroups(design);
    shared = kSharedPointsBuilt;
  }
  // The word is read again after the change above, so a design at 1 gets its groups built and
  // welded in one call. At 2 the known groups are only welded again, and at other values neither
  // step runs.
  if (shared == kSharedPointsBuilt) weldFaceVertices(workspace, design);
  return 0;
}

int32_t rebuildDesignFaces(engine::EngineContext* workspace, SceneDesign* design) {
  return rebuildFaceNodes(workspace, design);
}

void invalidateSceneModel(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  freeSceneDisplayData(workspace, scene->keepFoldModels != 1);
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (fold->nearFace) fold->nearFace->recompute = 1;
      if (fold->farFace) fold->farFace->recompute = 1;
    }
    (void)rebuildDesignFaces(workspace, design);
    freeDesignDisplayData(workspace, design, false);
  }
}

bool sceneItemNumberStep(engine::EngineContext* workspace, int16_t* step) {
  const Scene3D* scene = sceneOf(workspace);
  const bool unit = scene && scene->sceneSection && engine::nextItemNumber(scene->sceneSection, 0) == 1;
  *step = unit ? kUnitStep : kTenStep;
  return unit;
}

void resolveCurvedFolds(engine::EngineContext* workspace, SceneDesign* design, int mode,
                        const CurvedFoldServices& s) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->kind > 1 && fold->kind != kHingeFoldKind) (void)calcBendGeometry(workspace, design, fold);
  if (s.resolveMateFold)
    for (Fold* fold = design->mateFolds; fold; fold = fold->nextFold)
      s.resolveMateFold(workspace, design, fold);
  if (s.hasGussetData && s.hasGussetData(design))
    for (Fold* fold = design->mateFolds; fold; fold = fold->nextFold)
      if (fold->kind == kGussetMateFoldKind) (void)calcBendGeometry(workspace, design, fold);
  if (s.updateCurveExtras) s.updateCurveExtras(workspace, design);
  // A frozen placement leaves here with the bends and mate folds already brought up to date; only
  // the placing is skipped.
  if (s.placementFrozen && s.placementFrozen(workspace)) return;
  if (s.prepareFacePlacement) s.prepareFacePlacement(workspace, design);
  // This loop makes no gusset test of its own and takes only folds whose broken state is exactly
  // 0. Mode 0 passes no mesh steps.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->broken == 0) placeFaceAcrossFold(workspace, design, fold, mode != 0 ? &foldMeshSteps() : nullptr);
}

// Code 0 returns its angle unreduced. For an angle of pi/2, code 1 gives -pi/2, code 2 gives
// 3pi/2, which reduces to -pi/2, and code 3 gives pi/2. A negative code falls into the last case
// too.
float convertFourFoldAngle(int16_t code, float angle) {
  switch (code) {
    case 0:
      return angle;
    case 1:
      return engine::normalizeAngle(-double(angle));
    case 2:
      return engine::normalizeAngle(double(angle) + kPiD);
    default:
      return engine::normalizeAngle(kPiD - double(angle));
  }
}

void applyFourFoldAngles(engine::EngineContext* workspace, const FourFoldAngle (&entries)[4], SceneDesign* a,
                         SceneDesign* b, Mate* mate, const CurvedFoldServices& curved) {
  for (const FourFoldAngle& e : entries) {
    const float angle = convertFourFoldAngle(e.code, e.angle);
    // The driven object needs its function as well; when both are there, the entry's fold is left
    // alone even if set.
    if (e.driven && e.drive) {
      e.drive(e.driven, angle);
      continue;
    }
    if (!e.fold) continue;
    e.fold->angle = angle;
    e.fold->marked = kChangedFold;
    if (curved.applyFoldAngle) curved.applyFoldAngle(workspace, e.design, e.fold);
  }
  // Solving waits until all four entries are applied, so no bend is computed from a mix of old and
  // new angles. A design given as both a and b is solved once, and the mate follows both.
  if (a) resolveCurvedFolds(workspace, a, 1, curved);
  if (b && b != a) resolveCurvedFolds(workspace, b, 1, curved);
  if (mate) alignMatedDesign(workspace, mate);
}

void offsetClosureMateFaces(engine::EngineContext* workspace, SceneDesign* design) {
  (void)workspace;
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r || r->state == 0) return;
  for (Mate* m : r->baseMates) {
    if (!isConnected(m) || !m->face || !m->partner->face) continue;
    const Mate* p = m->partner;
    engine::Point3D mp, mn, pp, pn;
    if (!mapFacePointToWorld(design, m->face, m->anchor, &mp, &mn)) continue;
    // An anchor that cannot be mapped leaves the mate's face where it is. A partner without a
    // design of its own is mapped in this one.
    if (!mapFacePointToWorld(p->design ? p->design : design, p->face, p->anchor, &pp, &pn)) continue;
    const float c = (pp.x - mp.x) * pn.x + (pp.y - mp.y) * pn.y + (pp.z - mp.z) * pn.z;
    float shift = design->caliper - c;
    if (p->sideFlag == 1) shift = -shift;
    engine::Point3D& t = m->face->frame.translation;
    t.x += pn.x * shift;
    t.y += pn.y * shift;
    t.z += pn.z * shift;
    m->face->recompute = 1;
  }
}

}  // namespace fold
