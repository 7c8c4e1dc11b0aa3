// The installed closure hooks of the fold solvers and their defaults.
#include "fold/placement/solver_closure_hooks.h"

#include <cmath>

namespace fold {
namespace {

SolverClosureHooks& installed() {
  static SolverClosureHooks hooks;
  return hooks;
}

}  // namespace

void installSolverClosureHooks(const SolverClosureHooks& hooks) { installed() = hooks; }
const SolverClosureHooks& solverClosureHooks() { return installed(); }

bool hookIsClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* entry = installed().isClosureFold;
  return entry && entry(design, fold);
}

bool hookIsDrivenClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* entry = installed().isDrivenClosureFold;
  return entry && entry(design, fold);
}

void hookSpecialStyleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  if (auto* entry = installed().specialStyleFold) entry(workspace, design, fold, degrees);
}

int32_t hookSolveSpecialClosure(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out) {
  auto* hook = installed().solveSpecialClosure;
  return hook ? hook(workspace, entry, out) : 0;
}

int32_t hookFollowLockGroup(engine::EngineContext* workspace, GroupEntry* entry, GroupEntry* first,
                            SolveOutput* out) {
  auto* hook = installed().followLockGroup;
  return hook ? hook(workspace, entry, first, out) : 0;
}

int32_t hookSolveClosurePair(engine::EngineContext* workspace, GroupEntry* entry, GroupEntry* first,
                             SolveOutput* out) {
  auto* hook = installed().solveClosurePair;
  return hook ? hook(workspace, entry, first, out) : 0;
}

void hookPrepareKind12Group(engine::EngineContext* workspace, GroupEntry* entry, int32_t v, FoldGroup* group) {
  if (auto* hook = installed().prepareKind12Group) hook(workspace, entry, v, group);
}

int32_t hookClosureIndexOfGroup(const SceneDesign* design, const FoldGroup* group) {
  auto* hook = installed().closureIndexOfGroup;
  return hook ? hook(design, group) : 0;
}

bool hookIsClosingFoldOfGroup(const SceneDesign* design, const FoldGroup* group, const Fold* fold) {
  auto* hook = installed().isClosingFoldOfGroup;
  return hook && hook(design, group, fold);
}

ClosureRecordFlags hookClosureRecord(const SceneDesign* design, int32_t index, bool* present) {
  ClosureRecordFlags flags;
  auto* hook = installed().closureRecord;
  const bool found = hook && hook(design, index, &flags);
  if (present) *present = found;
  return found ? flags : ClosureRecordFlags{};
}

bool hookTuckIn(const SceneDesign* design) {
  auto* hook = installed().tuckIn;
  return hook && hook(design);
}

int32_t hookClosureKind(const SceneDesign* design) {
  auto* hook = installed().closureKind;
  return hook ? hook(design) : 0;
}

bool hookSpecialPartsMated(const SceneDesign* design) {
  auto* hook = installed().specialPartsMated;
  return hook && hook(design);
}

bool hookLockTabParameters(const SceneDesign* design, LockTabParameters* out) {
  auto* hook = installed().lockTabParameters;
  return hook && hook(design, out);
}

float hookKind14ClosureAngle(const SceneDesign* design, const FoldGroup* group) {
  auto* hook = installed().kind14ClosureAngle;
  return hook ? hook(design, group) : 0.0f;
}

void hookResetClosureFoldMarks(SceneDesign* design) {
  if (auto* hook = installed().resetClosureFoldMarks) hook(design);
}

void hookKind9FollowUp(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  if (auto* hook = installed().kind9FollowUp) hook(workspace, design, fold);
}

int32_t hookFaceClosureKind(const SceneDesign* design, const Face* face) {
  auto* hook = installed().faceClosureKind;
  return hook ? hook(design, face) : 0;
}

int32_t hookTiedFoldIndex(const SceneDesign* design, const Fold* fold) {
  auto* hook = installed().tiedFoldIndex;
  return hook ? hook(design, fold) : 0;
}

int32_t hookFoldTiedFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  auto* hook = installed().foldTiedFolds;
  return hook ? hook(workspace, design, fold, degrees) : 0;
}

void hookFinishLockGroup(engine::EngineContext* workspace, SceneDesign* design, GroupEntry* first) {
  if (auto* hook = installed().finishLockGroup) hook(workspace, design, first);
}

void hookLayoutClosurePair(engine::EngineContext* workspace, SceneDesign* design, int32_t closure) {
  if (auto* hook = installed().layoutClosurePair) hook(workspace, design, closure);
}

void hookFinishKind12Closure(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* hook = installed().finishKind12Closure) hook(workspace, design);
}

void hookFinishKind13Closures(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                              FoldSolveWork* work, int32_t first, int32_t second) {
  if (auto* hook = installed().finishKind13Closures) hook(workspace, design, mode, work, first, second);
}

bool hookIsHingeFoldOfClosure(const SceneDesign* design, const Fold* fold) {
  auto* hook = installed().isHingeFoldOfClosure;
  return hook && hook(design, fold);
}

int32_t hookCurvedPlacementMode(const SceneDesign* design, const Fold* fold) {
  auto* hook = installed().curvedPlacementMode;
  return hook ? hook(design, fold) : 0;
}

bool hookClosureClaimsCurvedFace(const SceneDesign* design, const Face* face, const Fold* fold) {
  auto* hook = installed().closureClaimsCurvedFace;
  return hook && hook(design, face, fold);
}

bool hookIsClosureHingeFace(const SceneDesign* design, const Face* face) {
  auto* hook = installed().isClosureHingeFace;
  return hook && hook(design, face);
}

void hookPrepareClosureFace(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (auto* hook = installed().prepareClosureFace) hook(workspace, design, face);
}

bool hookClosurePlacesFoldPair(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA,
                               Fold* foldB) {
  auto* hook = installed().closurePlacesFoldPair;
  return hook && hook(workspace, design, foldA, foldB);
}

bool hookMapStyleCurvedFacePoint(const SceneDesign* design, const Face* face, float u, float v, float* point,
                                 float* normal) {
  auto* hook = installed().mapStyleCurvedFacePoint;
  return hook && hook(design, face, u, v, point, normal);
}

bool hookMatePartnerFace(const SceneDesign* design, const Face* face, const SceneDesign** partnerDesign,
                         const Face** partnerFace) {
  auto* hook = installed().matePartnerFace;
  return hook && hook(design, face, partnerDesign, partnerFace);
}

float hookStyleUOffset(const SceneDesign* design) {
  auto* hook = installed().styleUOffset;
  return hook ? hook(design) : 0.0f;
}

bool hookClosureBendPoint(const SceneDesign* design, const Fold* fold, int32_t index, engine::Point3D* point) {
  auto* hook = installed().closureBendPoint;
  float p[3] = {0, 0, 0};
  if (!hook || !hook(design, fold, index, p)) return false;
  *point = engine::Point3D{p[0], p[1], p[2]};
  return true;
}

bool hookClosureNeedsSecondPass(const SceneDesign* design) {
  auto* hook = installed().closureNeedsSecondPass;
  return hook && hook(design);
}

void hookRebuildClosure(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* hook = installed().rebuildClosure) hook(workspace, design);
}

int32_t hookClosureHingeStep(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  auto* hook = installed().closureHingeStep;
  return hook ? hook(workspace, design, fold) : 0;
}

bool hookIsSpecialClosureQuad(const SceneDesign* design, Fold* const* folds) {
  auto* hook = installed().isSpecialClosureQuad;
  return hook && hook(design, folds);
}

bool hookIsSpecialConstructionVertex(const SceneDesign* design, Fold* const* folds, Face* const* faces) {
  auto* hook = installed().isSpecialConstructionVertex;
  return hook && hook(design, folds, faces);
}

void hookClassifyVertexGroup(SceneDesign* design, FoldGroup* group) {
  if (auto* hook = installed().classifyVertexGroup) hook(design, group);
}

void hookAfterSolvePass(engine::EngineContext* workspace, SceneDesign* design, int32_t mode, FoldSolveWork* work) {
  if (auto* hook = installed().afterSolvePass) hook(workspace, design, mode, work);
}

bool hookClosureFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  auto* hook = installed().closureFoldAngle;
  return hook ? hook(workspace, design, fold, degrees) : false;
}

int32_t hookClosureSlotOfFold(const SceneDesign* design, const Fold* fold) {
  auto* hook = installed().closureSlotOfFold;
  return hook ? hook(design, fold) : -1;
}

bool hookIsMarkedClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* hook = installed().isMarkedClosureFold;
  return hook && hook(design, fold);
}

float kind9Correction(float degrees) {
  static constexpr float x[] = {0, 1, 10, 40, 60, 90};
  static constexpr float y[] = {0, 0.5f, 2.5f, 3.5f, 4, 1};
  if (!(degrees > x[0])) return y[0];
  for (int i = 1; i < 6; ++i)
    if (degrees <= x[i]) return y[i - 1] + (y[i] - y[i - 1]) * (degrees - x[i - 1]) / (x[i] - x[i - 1]);
  return y[5];
}

const CurvedFoldServices& curvedFoldServices() {
  static constexpr CurvedFoldServices kNone{};
  return kNone;
}

}  // namespace fold
