#pragma once
// What the fold-angle and vertex solvers need of the special closures (lock
// bottoms, tuck-in and gable closures, tied folds) and of the special
// styles, built above the solvers: the design's hooks (solverClosureHooksOf),
// by default the fold library's table.
//
// Without an entry each answers that there is nothing special: no
// fold is a closure fold, no group is solved by a closure rule (a group that
// needs one is left unsolved), closures have no flags, the closing steps do
// nothing and the special-style fold hook does nothing. The kind-9 angle
// correction is the solvers' own table.
//
// Entries take the workspace and records as parameters; the hooks below ask
// the table of the design they are given (a group entry's: its group's).
// The curved-fold services (CurvedFoldServices), the steps of re-solving
// curved folds that the solvers and the face display call, are a table their
// callers take as a parameter.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct FoldSolveWork;
struct GroupEntry;
struct SceneDesign;

// The angles one group solve writes, one per slot (radians).
using SolveOutput = std::array<float, 16>;

// The flags of one closure record of a design.
struct ClosureRecordFlags {
  bool twoPass = false;     // the closure is folded in two passes
  bool follow = false;      // the closure's folds follow its lead fold
  float leadAngle = 0.0f;   // the lead fold's angle (radians)
};

// The lock-tab rule's parameters from a design's special parts record: two
// sector angles, two cosines and the refinement flag.
struct LockTabParameters {
  float a = 0.0f;
  float b = 0.0f;
  float p = 0.0f;
  float q = 0.0f;
  bool refine = false;
};

struct SolverClosureHooks {
  // Whether the fold is a fold of a special closure / one the closure drives.
  bool (*isClosureFold)(const SceneDesign* design, const Fold* fold) = nullptr;
  bool (*isDrivenClosureFold)(const SceneDesign* design, const Fold* fold) = nullptr;
  // Called for each requested fold (degrees) before it is solved.
  void (*specialStyleFold)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                           float degrees) = nullptr;
  // Solves a kind-15 group; 1 solved, 0 not.
  int32_t (*solveSpecialClosure)(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out) = nullptr;
  // A kind-11 group following the first solved one; 1 solved.
  int32_t (*followLockGroup)(engine::EngineContext* workspace, GroupEntry* entry, GroupEntry* first,
                             SolveOutput* out) = nullptr;
  // A kind-8 or kind-13 group solved from the first of its pair; above 0
  // solved.
  int32_t (*solveClosurePair)(engine::EngineContext* workspace, GroupEntry* entry, GroupEntry* first,
                              SolveOutput* out) = nullptr;
  // Prepares a kind-12 group for the five-fold solve from slot v.
  void (*prepareKind12Group)(engine::EngineContext* workspace, GroupEntry* entry, int32_t v,
                             FoldGroup* group) = nullptr;
  // The closure (0 or 1) the group belongs to.
  int32_t (*closureIndexOfGroup)(const SceneDesign* design, const FoldGroup* group) = nullptr;
  // Whether the fold closes the group's closure.
  bool (*isClosingFoldOfGroup)(const SceneDesign* design, const FoldGroup* group, const Fold* fold) = nullptr;
  // The flags of closure record i; false when the design has none.
  bool (*closureRecord)(const SceneDesign* design, int32_t index, ClosureRecordFlags* flags) = nullptr;
  // The tuck-in flag of the design's closures.
  bool (*tuckIn)(const SceneDesign* design) = nullptr;
  // The closure kind of the design's closure record (11: a lock closure).
  int32_t (*closureKind)(const SceneDesign* design) = nullptr;
  // Whether the design's special parts record has a connected mate.
  bool (*specialPartsMated)(const SceneDesign* design) = nullptr;
  // The lock-tab parameters; false when the design has none.
  bool (*lockTabParameters)(const SceneDesign* design, LockTabParameters* out) = nullptr;
  // The kind-14 closure angle (degrees); 0 none.
  float (*kind14ClosureAngle)(const SceneDesign* design, const FoldGroup* group) = nullptr;
  // Clears the marks the closure folds carry.
  void (*resetClosureFoldMarks)(SceneDesign* design) = nullptr;
  // The kind-9 follow-up for the fold at the group's second position.
  void (*kind9FollowUp)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) = nullptr;
  // The closure kind of the face (12: a two-pass closure face); 0 none.
  int32_t (*faceClosureKind)(const SceneDesign* design, const Face* face) = nullptr;
  // The tied-fold index of the fold (above 0 for a tied fold), and the tied
  // folds folded to the angle (degrees; the solve result).
  int32_t (*tiedFoldIndex)(const SceneDesign* design, const Fold* fold) = nullptr;
  int32_t (*foldTiedFolds)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                           float degrees) = nullptr;
  // Face placement: whether the fold is the hinge fold of the design's
  // special closure (placed by the closure, not across the fold); the
  // curved-face code's placement mode of a fold (1 to 3: it places the face
  // itself; 4: placed here with the axis frame kept; 0 plain); whether the
  // special closure claims the curved face for the fold (its fold frame on
  // the face is then the identity).
  bool (*isHingeFoldOfClosure)(const SceneDesign* design, const Fold* fold) = nullptr;
  int32_t (*curvedPlacementMode)(const SceneDesign* design, const Fold* fold) = nullptr;
  bool (*closureClaimsCurvedFace)(const SceneDesign* design, const Face* face, const Fold* fold) = nullptr;
  // Whether the face is the hinge face of the design's special closure (its
  // ribs are not carried across to their far fold).
  bool (*isClosureHingeFace)(const SceneDesign* design, const Face* face) = nullptr;
  // Lets the special closure set up the curved face before a frame is
  // taken across it; and, for two folds of the face that belong to one
  // special closure, runs the closure's own placement of the pair (true:
  // placed, the second fold's frame on the face is then the identity).
  void (*prepareClosureFace)(engine::EngineContext* workspace, SceneDesign* design, Face* face) = nullptr;
  bool (*closurePlacesFoldPair)(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA,
                                Fold* foldB) = nullptr;
  // The special-style mapping of a point of a curved face; true when mapped.
  bool (*mapStyleCurvedFacePoint)(const SceneDesign* design, const Face* face, float u, float v, float* point,
                                  float* normal) = nullptr;
  // The face of this same design the face is mated onto (its partner face);
  // false when there is none.
  bool (*matePartnerFace)(const SceneDesign* design, const Face* face, const SceneDesign** partnerDesign,
                          const Face** partnerFace) = nullptr;
  // The 3D position of bend point i (-1: the last) of the design's
  // special-closure hinge fold as the closure places it; false when the
  // fold is no such hinge.
  bool (*closureBendPoint)(const SceneDesign* design, const Fold* fold, int32_t index, float* point) = nullptr;
  // The u offset of the design's special-style record.
  float (*styleUOffset)(const SceneDesign* design) = nullptr;
  // The closing steps after a solve.
  void (*finishLockGroup)(engine::EngineContext* workspace, SceneDesign* design, GroupEntry* first) = nullptr;
  void (*layoutClosurePair)(engine::EngineContext* workspace, SceneDesign* design, int32_t closure) = nullptr;
  void (*finishKind12Closure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  void (*finishKind13Closures)(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                               FoldSolveWork* work, int32_t first, int32_t second) = nullptr;
  // Whether the design's base face must be set once more after a closure
  // check; the rebuilding of the design's closure after its base face is set.
  bool (*closureNeedsSecondPass)(const SceneDesign* design) = nullptr;
  void (*rebuildClosure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The closure's own step for its hinge fold once the fold's bend is
  // computed; its result is the bend computation's.
  int32_t (*closureHingeStep)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) = nullptr;
  // Loops of four folds: whether the design's closure lists the four folds
  // (the loop is then the closure's and no group is made); whether they
  // meet at a vertex of the design's special construction (four of its
  // faces, opposite folds not both near parallel); and the record, in a
  // vertex group made there, of how its folds lie against that
  // construction's faces.
  bool (*isSpecialClosureQuad)(const SceneDesign* design, Fold* const* folds) = nullptr;
  bool (*isSpecialConstructionVertex)(const SceneDesign* design, Fold* const* folds, Face* const* faces) = nullptr;
  void (*classifyVertexGroup)(SceneDesign* design, FoldGroup* group) = nullptr;
  // After each pass of the fold-angle solver, for each design the pass
  // reached: the special styles carry their coupled folds over (the work's
  // targets kept in step).
  void (*afterSolvePass)(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                         FoldSolveWork* work) = nullptr;
  // Each fold the fold-angle solver sets to a new angle (degrees), for the
  // closures that follow their folds' angles; true when a closure took it.
  bool (*closureFoldAngle)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                           float degrees) = nullptr;
  // The fold's position in the design's special-closure records (negative:
  // none), and whether a kind-8 group of the design holds the fold at its
  // marked position.
  int32_t (*closureSlotOfFold)(const SceneDesign* design, const Fold* fold) = nullptr;
  bool (*isMarkedClosureFold)(const SceneDesign* design, const Fold* fold) = nullptr;
  // Whether the gusset placement has placed the whole design (the fold
  // passes then leave it alone).
  bool (*placedByGusset)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
};

// The fold library's own table, defined with its operations
// (fold/operations): the milk carton's, the corner closures', the Marrick
// bottom's and the closure roles' entries; the other entries are null.
const SolverClosureHooks& solverClosureHooks();
// The hooks the design answers to: its own (SceneDesign::closureTables),
// else the library's.
const SolverClosureHooks& solverClosureHooksOf(const SceneDesign* design);

// The entries with their defaults.
bool hookIsClosureFold(const SceneDesign* design, const Fold* fold);
bool hookIsDrivenClosureFold(const SceneDesign* design, const Fold* fold);
void hookSpecialStyleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);
int32_t hookSolveSpecialClosure(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                                SolveOutput* out);
int32_t hookFollowLockGroup(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                            GroupEntry* first, SolveOutput* out);
int32_t hookSolveClosurePair(engine::EngineContext* workspace, const SceneDesign* design, GroupEntry* entry,
                             GroupEntry* first, SolveOutput* out);
void hookPrepareKind12Group(engine::EngineContext* workspace, GroupEntry* entry, int32_t v, FoldGroup* group);
int32_t hookClosureIndexOfGroup(const SceneDesign* design, const FoldGroup* group);
bool hookIsClosingFoldOfGroup(const SceneDesign* design, const FoldGroup* group, const Fold* fold);
ClosureRecordFlags hookClosureRecord(const SceneDesign* design, int32_t index, bool* present);
bool hookTuckIn(const SceneDesign* design);
int32_t hookClosureKind(const SceneDesign* design);
bool hookSpecialPartsMated(const SceneDesign* design);
bool hookLockTabParameters(const SceneDesign* design, LockTabParameters* out);
float hookKind14ClosureAngle(const SceneDesign* design, const FoldGroup* group);
void hookResetClosureFoldMarks(SceneDesign* design);
void hookKind9FollowUp(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);
int32_t hookFaceClosureKind(const SceneDesign* design, const Face* face);
int32_t hookTiedFoldIndex(const SceneDesign* design, const Fold* fold);
int32_t hookFoldTiedFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);
void hookFinishLockGroup(engine::EngineContext* workspace, SceneDesign* design, GroupEntry* first);
void hookLayoutClosurePair(engine::EngineContext* workspace, SceneDesign* design, int32_t closure);
void hookFinishKind12Closure(engine::EngineContext* workspace, SceneDesign* design);
void hookFinishKind13Closures(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                              FoldSolveWork* work, int32_t first, int32_t second);

bool hookIsHingeFoldOfClosure(const SceneDesign* design, const Fold* fold);
int32_t hookCurvedPlacementMode(const SceneDesign* design, const Fold* fold);
bool hookClosureClaimsCurvedFace(const SceneDesign* design, const Face* face, const Fold* fold);
bool hookIsClosureHingeFace(const SceneDesign* design, const Face* face);
void hookPrepareClosureFace(engine::EngineContext* workspace, SceneDesign* design, Face* face);
bool hookClosurePlacesFoldPair(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA,
                               Fold* foldB);
bool hookMapStyleCurvedFacePoint(const SceneDesign* design, const Face* face, float u, float v, float* point,
                                 float* normal);
bool hookMatePartnerFace(const SceneDesign* design, const Face* face, const SceneDesign** partnerDesign,
                         const Face** partnerFace);
float hookStyleUOffset(const SceneDesign* design);
bool hookClosureBendPoint(const SceneDesign* design, const Fold* fold, int32_t index, engine::Point3D* point);
bool hookClosureNeedsSecondPass(const SceneDesign* design);
void hookRebuildClosure(engine::EngineContext* workspace, SceneDesign* design);
int32_t hookClosureHingeStep(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);
bool hookIsSpecialClosureQuad(const SceneDesign* design, Fold* const* folds);
bool hookIsSpecialConstructionVertex(const SceneDesign* design, Fold* const* folds, Face* const* faces);
void hookClassifyVertexGroup(SceneDesign* design, FoldGroup* group);
void hookAfterSolvePass(engine::EngineContext* workspace, SceneDesign* design, int32_t mode, FoldSolveWork* work);
bool hookClosureFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);
int32_t hookClosureSlotOfFold(const SceneDesign* design, const Fold* fold);
bool hookIsMarkedClosureFold(const SceneDesign* design, const Fold* fold);
bool hookPlacedByGusset(engine::EngineContext* workspace, SceneDesign* design);

// The kind-9 correction (degrees) of a fold at the angle (degrees): linear
// between (0, 0), (1, 0.5), (10, 2.5), (40, 3.5), (60, 4) and (90, 1), held
// at its end values outside them.
float kind9Correction(float degrees);

// The steps of re-solving curved folds that belong to the curved-fold
// solver and the fold model construction; the callers take them as a table,
// by default curvedFoldServices. A step left null is left out; a design
// without the gusset test has no gusset data, and without the frozen test
// the scene's fold placement is never frozen.
struct CurvedFoldServices {
  void (*resolveMateFold)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) = nullptr;
  bool (*hasGussetData)(const SceneDesign* design) = nullptr;
  void (*updateCurveExtras)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  bool (*placementFrozen)(engine::EngineContext* workspace) = nullptr;
  void (*prepareFacePlacement)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Carries a fold's new current angle into its design (its bend, hinges).
  void (*applyFoldAngle)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) = nullptr;
};
// The fold library's own table: neither the curved-fold solver nor the fold
// model construction gives these steps yet, so every entry is null.
const CurvedFoldServices& curvedFoldServices();

}  // namespace fold
