// The closure hooks of the fold solvers and their defaults.
#include "fold/placement/solver_closure_hooks.h"

#include <cmath>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {
// The choice is made for the whole table, not entry by entry: where a design brings its own solver
// table, a null entry there means the default answer and does not fall back to the library's
// entry. A null design, or one without a solver table, uses the library's.
const SolverClosureHooks& solverClosureHooksOf(const SceneDesign* design) {
  const ClosureTables* own = design ? design->closureTables : nullptr;
  return own && own->solver ? *own->solver : solverClosureHooks();
}

// The table is looked up on each call and the entry tested before use, so a missing entry answers
// false. The wrappers below follow the same pattern with their own neutral results.
bool hookIsClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* entry = solverClosureHooksOf(design).isClosureFold;
  return entry && entry(design, fold);
}

bool hookIsDrivenClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* entry = solverClosureHooksOf(design).isDrivenClosureFold;
  return entry && entry(design, fold);
}

void hookSpecialStyleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  if (auto* entry = solverClosureHooksOf(design).specialStyleFold) entry(workspace, design, fold, degrees);
}

// The design only selects the table and is not handed on; the entry has to work from the group
// entry. Without a hook the result is 0, not solved, and out is left untouched, so callers must
// check the result before reading angles.
int32_t hookSolveSpecialClosure(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                                SolveOutput* out) {
  auto* hook = solverClosureHooksOf(design).solveSpecialClosure;
  return hook ? hook(workspace, entry, out) : 0;
}

// The table comes from the design passed in, even though both group entries go to the hook. A 0
// leaves out unwritten by this wrapper.
int32_t hookFollowLockGroup(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                            GroupEntry* first, SolveOutput* out) {
  auto* hook = solverClosureHooksOf(design).followLockGroup;
  return hook ? hook(workspace, entry, first, out) : 0;
}

int32_t hookSolveClosurePair(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                             GroupEntry* first, SolveOutput* out) {
  auto* hook = solverClosureHooksOf(design).solveClosurePair;
  return hook ? hook(workspace, entry, first, out) : 0;
}

// There is no design parameter, so it is taken from the fold in the group's first slot. A null
// group or an empty first slot leads to the library's table, and a hook there may then receive a
// null group.
void hookPrepareKind12Group(engine::EngineContext* workspace, GroupEntry* entry, int32_t v, FoldGroup* group) {
  const SceneDesign* design = group && group->folds[0] ? group->folds[0]->design : nullptr;
  if (auto* hook = solverClosureHooksOf(design).prepareKind12Group) hook(workspace, entry, v, group);
}

// The default 0 is also a valid closure index, so this result alone cannot tell the first closure
// from a missing hook.
int32_t hookClosureIndexOfGroup(const SceneDesign* design, const FoldGroup* group) {
  auto* hook = solverClosureHooksOf(design).closureIndexOfGroup;
  return hook ? hook(design, group) : 0;
}

bool hookIsClosingFoldOfGroup(const SceneDesign* design, const FoldGroup* group, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).isClosingFoldOfGroup;
  return hook && hook(design, group, fold);
}

// The hook fills a local record that is passed on only when it reports success. Anything it wrote
// before returning false is dropped and the caller gets cleared flags. Since cleared flags can
// also belong to a real record, present, which may be null, is the way to tell the two apart.
ClosureRecordFlags hookClosureRecord(const SceneDesign* design, int32_t index, bool* present) {
  ClosureRecordFlags flags;
  auto* hook = solverClosureHooksOf(design).closureRecord;
  const bool found = hook && hook(design, index, &flags);
  if (present) *present = found;
  return found ? flags : ClosureRecordFlags{};
}

bool hookTuckIn(const SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).tuckIn;
  return hook && hook(design);
}

int32_t hookClosureKind(const SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).closureKind;
  return hook ? hook(design) : 0;
}

bool hookSpecialPartsMated(const SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).specialPartsMated;
  return hook && hook(design);
}

// On false without a hook, out keeps what the caller had in it; nothing is reset here.
bool hookLockTabParameters(const SceneDesign* design, LockTabParameters* out) {
  auto* hook = solverClosureHooksOf(design).lockTabParameters;
  return hook && hook(design, out);
}

// The default 0 stands for no angle, so an actual closure angle of 0 degrees reads the same.
float hookKind14ClosureAngle(const SceneDesign* design, const FoldGroup* group) {
  auto* hook = solverClosureHooksOf(design).kind14ClosureAngle;
  return hook ? hook(design, group) : 0.0f;
}

void hookResetClosureFoldMarks(SceneDesign* design) {
  if (auto* hook = solverClosureHooksOf(design).resetClosureFoldMarks) hook(design);
}

void hookKind9FollowUp(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  if (auto* hook = solverClosureHooksOf(design).kind9FollowUp) hook(workspace, design, fold);
}

int32_t hookFaceClosureKind(const SceneDesign* design, const Face* face) {
  auto* hook = solverClosureHooksOf(design).faceClosureKind;
  return hook ? hook(design, face) : 0;
}

int32_t hookTiedFoldIndex(const SceneDesign* design, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).tiedFoldIndex;
  return hook ? hook(design, fold) : 0;
}

// Without a hook no fold is moved and the solve result is 0.
int32_t hookFoldTiedFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  auto* hook = solverClosureHooksOf(design).foldTiedFolds;
  return hook ? hook(workspace, design, fold, degrees) : 0;
}

void hookFinishLockGroup(engine::EngineContext* workspace, SceneDesign* design, GroupEntry* first) {
  if (auto* hook = solverClosureHooksOf(design).finishLockGroup) hook(workspace, design, first);
}

void hookLayoutClosurePair(engine::EngineContext* workspace, SceneDesign* design, int32_t closure) {
  if (auto* hook = solverClosureHooksOf(design).layoutClosurePair) hook(workspace, design, closure);
}

void hookFinishKind12Closure(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* hook = solverClosureHooksOf(design).finishKind12Closure) hook(workspace, design);
}

void hookFinishKind13Closures(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                              FoldSolveWork* work, int32_t first, int32_t second) {
  if (auto* hook = solverClosureHooksOf(design).finishKind13Closures) hook(workspace, design, mode, work, first, second);
}

bool hookIsHingeFoldOfClosure(const SceneDesign* design, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).isHingeFoldOfClosure;
  return hook && hook(design, fold);
}

// The default 0 selects plain placement across the fold.
int32_t hookCurvedPlacementMode(const SceneDesign* design, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).curvedPlacementMode;
  return hook ? hook(design, fold) : 0;
}

bool hookClosureClaimsCurvedFace(const SceneDesign* design, const Face* face, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).closureClaimsCurvedFace;
  return hook && hook(design, face, fold);
}

bool hookIsClosureHingeFace(const SceneDesign* design, const Face* face) {
  auto* hook = solverClosureHooksOf(design).isClosureHingeFace;
  return hook && hook(design, face);
}

void hookPrepareClosureFace(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (auto* hook = solverClosureHooksOf(design).prepareClosureFace) hook(workspace, design, face);
}

// False leaves the placement of the pair to the caller; true means that the closure has already
// done it.
bool hookClosurePlacesFoldPair(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA,
                               Fold* foldB) {
  auto* hook = solverClosureHooksOf(design).closurePlacesFoldPair;
  return hook && hook(workspace, design, foldA, foldB);
}

// The point and normal are written by the hook alone, so they hold a mapped position only after a
// true result.
bool hookMapStyleCurvedFacePoint(const SceneDesign* design, const Face* face, float u, float v, float* point,
                                 float* normal) {
  auto* hook = solverClosureHooksOf(design).mapStyleCurvedFacePoint;
  return hook && hook(design, face, u, v, point, normal);
}

// Both partner outputs are left as they were when there is no hook, so they should be read only
// after true.
bool hookMatePartnerFace(const SceneDesign* design, const Face* face, const SceneDesign** partnerDesign,
                         const Face** partnerFace) {
  auto* hook = solverClosureHooksOf(design).matePartnerFace;
  return hook && hook(design, face, partnerDesign, partnerFace);
}

float hookStyleUOffset(const SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).styleUOffset;
  return hook ? hook(design) : 0.0f;
}

// The hook writes three plain floats into a local buffer, which is turned into a point only on
// success. A false result therefore leaves the caller's point unchanged, even if the hook had
// filled part of the buffer.
bool hookClosureBendPoint(const SceneDesign* design, const Fold* fold, int32_t index, engine::Point3D* point) {
  auto* hook = solverClosureHooksOf(design).closureBendPoint;
  float p[3] = {0, 0, 0};
  if (!hook || !hook(design, fold, index, p)) return false;
  *point = engine::Point3D{p[0], p[1], p[2]};
  return true;
}

bool hookClosureNeedsSecondPass(const SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).closureNeedsSecondPass;
  return hook && hook(design);
}

void hookRebuildClosure(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* hook = solverClosureHooksOf(design).rebuildClosure) hook(workspace, design);
}

// The result replaces that of the bend computation, and it is 0 where no closure step exists.
int32_t hookClosureHingeStep(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  auto* hook = solverClosureHooksOf(design).closureHingeStep;
  return hook ? hook(workspace, design, fold) : 0;
}

// The folds are passed as a bare array without a count; the hook relies on the caller for a full
// loop of four.
bool hookIsSpecialClosureQuad(const SceneDesign* design, Fold* const* folds) {
  auto* hook = solverClosureHooksOf(design).isSpecialClosureQuad;
  return hook && hook(design, folds);
}

bool hookIsSpecialConstructionVertex(const SceneDesign* design, Fold* const* folds, Face* const* faces) {
  auto* hook = solverClosureHooksOf(design).isSpecialConstructionVertex;
  return hook && hook(design, folds, faces);
}

void hookClassifyVertexGroup(SceneDesign* design, FoldGroup* group) {
  if (auto* hook = solverClosureHooksOf(design).classifyVertexGroup) hook(design, group);
}

void hookAfterSolvePass(engine::EngineContext* workspace, SceneDesign* design, int32_t mode, FoldSolveWork* work) {
  if (auto* hook = solverClosureHooksOf(design).afterSolvePass) hook(workspace, design, mode, work);
}

// False tells the solver that no closure took the new angle.
bool hookClosureFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  auto* hook = solverClosureHooksOf(design).closureFoldAngle;
  return hook ? hook(workspace, design, fold, degrees) : false;
}

// The default is -1, not 0 as in the other index hooks, because 0 is a valid slot and only
// negative values mean none.
int32_t hookClosureSlotOfFold(const SceneDesign* design, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).closureSlotOfFold;
  return hook ? hook(design, fold) : -1;
}

bool hookIsMarkedClosureFold(const SceneDesign* design, const Fold* fold) {
  auto* hook = solverClosureHooksOf(design).isMarkedClosureFold;
  return hook && hook(design, fold);
}

bool hookPlacedByGusset(engine::EngineContext* workspace, SceneDesign* design) {
  auto* hook = solverClosureHooksOf(design).placedByGusset;
  return hook && hook(workspace, design);
}

// Looks up the segment between two knots that holds the angle and interpolates inside it. At 25
// degrees, half-way from 10 to 40, the result is 3.0; at 75 degrees, half-way down the last
// segment from 4 to 1, it is 2.5.
float kind9Correction(float degrees) {
  static constexpr float x[] = {0, 1, 10, 40, 60, 90};
  static constexpr float y[] = {0, 0.5f, 2.5f, 3.5f, 4, 1};
  // Written as a negated comparison so that NaN also ends here, along with 0 and negative angles,
  // and gives 0.
  if (!(degrees > x[0])) return y[0];
  // The knots rise strictly, so the first one not below the angle closes its segment and the
  // division is never by zero. Angles above 90 fall through to the last value, 1.
  for (int i = 1; i < 6; ++i)
    if (degrees <= x[i]) return y[i - 1] + (y[i] - y[i - 1]) * (degrees - x[i - 1]) / (x[i] - x[i - 1]);
  return y[5];
}

// The table is a constant with static lifetime, so the returned reference stays valid. Its entries
// are all null, and callers have to test an entry before calling it, as sortFoldsAlongOutline does
// with hasGussetData.
const CurvedFoldServices& curvedFoldServices() {
  static constexpr CurvedFoldServices kNone{};
  return kNone;
}

}  // namespace fold
