#pragma once
// What the closure mates and the mate folds need of the closure analysis,
// the mate tools and the erection code, which are built above them and
// install these entries (installClosureServices) when they come.
//
// Without an installed entry each answers that it did nothing: no mate is
// found near a point, a mate pair is not connected, the kind-4 closure is
// not applied, nothing is labelled and no closure's erection record or
// milk-carton glue is refreshed.
// The callers turn those answers into their own result codes, so an
// operation that needs one of them reports that it could not finish; none of
// them reports success for work it did not do. Nine entries have a default
// that does the work with what the fold library has: the flap angle, the
// hinge folds and their reset and the mate fold's solve are the closure
// folding's (fold/scene/closure_folding.h); hardware names are made unique
// against the design workspace's hardware sections and the scene's mates
// (makeUniqueHardwareName); a copy design's closure mate on the face under
// the panel's interior point lends its chain (findCopyClosureMate); a face's
// outline is offset inwards (offsetListAdaptive, on the side that shrinks
// it); the outline clash test finds no marker (a design without marker
// sections has none); and the fold loops are closed by the fold-loop walk
// (fold_loops.h).
#include <cstdint>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// The status an entry answers when it is not installed.
inline constexpr int32_t kClosureServiceMissing = -1;

struct ClosureServices {
  // The mate of the design on the face whose anchor lies near the point.
  Mate* (*findMateNearPoint)(SceneDesign* design, Face* face, engine::Point2D point) = nullptr;
  // A copy of the closure mate's chain that a copy design of the design
  // holds for the face (owned by the caller), or null.
  engine::Item* (*copyClosureMateChain)(engine::EngineContext* workspace, SceneDesign* design,
                                        Face* face) = nullptr;
  // The face's outline offset inwards by the distance (owned by the caller).
  engine::Item* (*offsetOutlineInwards)(const Face* face, float distance) = nullptr;
  // Whether the outline clashes with a marker section of the design's source
  // drawing.
  bool (*outlineHitsMarker)(const SceneDesign* design, const engine::Item* outline) = nullptr;
  // Connects two mates as partners; 1 when connected.
  int32_t (*connectMatePair)(engine::EngineContext* workspace, Mate* a, Mate* b) = nullptr;
  // Undoes a connection made by connectMatePair.
  void (*disconnectMate)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  // Reserves one or two unique hardware names with the prefix (the second
  // may be null for one); 1 when reserved.
  int32_t (*reserveHardwareName)(engine::EngineContext* workspace, SceneDesign* design, const char* prefix,
                                 std::string* first, std::string* second) = nullptr;
  // Applies the kind-4 closure to the four flap faces; above 0 when applied.
  int32_t (*applyClosureKind4)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Sets the angle of flap i of the design's closure and places its faces.
  void (*setClosureFlapAngle)(engine::EngineContext* workspace, SceneDesign* design, int32_t flap,
                              float angle) = nullptr;
  // Folds the hinge folds to the angle (degrees); the depth it reaches.
  int32_t (*foldHingeTo)(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                         float degrees, float* depth) = nullptr;
  // Puts the closure's hinge folds back.
  void (*resetClosureHinges)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The fold groups that the folds taken out of the fold order close between
  // the two designs (at most `room`); the count.
  int32_t (*closeFoldLoops)(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                            FoldGroup** groups, int32_t room) = nullptr;
  // Folds the fold of the group that closes a mate to its target; 1 solved,
  // 2 only part of the group placed.
  int32_t (*solveMateFold)(engine::EngineContext* workspace, FoldGroup* group, Fold* fold,
                           int32_t mode) = nullptr;
  // Labels the mate pair in the design's source drawing; 1 when labelled.
  int32_t (*labelMatePair)(engine::EngineContext* workspace, SceneDesign* design, Mate* a, Mate* b) = nullptr;
  // The erection record of an analysed closure refreshed once its base
  // mates closed it: whether its kind-2 closure records lie flat, and its
  // values from the board kind.
  int32_t (*updateClosureFlatness)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  int32_t (*updateClosureBoard)(engine::EngineContext* workspace, SceneDesign* design,
                                int32_t flag) = nullptr;
  // The glue flap and glue mate of a milk-carton closure; true when they
  // changed.
  bool (*updateMilkCartonGlue)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Places the design's active closure of kind 1 again on both its sides;
  // above 0 when placed.
  int32_t (*placeKind1Closure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Whether one of the design's active closures bends the face (a face with
  // curve data), and the bend it gives a mapped point of the face and its
  // normal; without them a face is drawn as its curve data maps it.
  bool (*isFaceBentByClosure)(const SceneDesign* design, const Face* face) = nullptr;
  void (*applyClosureBend)(const SceneDesign* design, const Face* face, engine::Point2D p,
                           engine::Point3D* point, engine::Point3D* normal) = nullptr;
};

// Installs the services (each entry may be null); the last installation
// holds.
void installClosureServices(const ClosureServices& services);
const ClosureServices& closureServices();

// The entries with their defaults.
Mate* serviceFindMateNearPoint(SceneDesign* design, Face* face, engine::Point2D point);
engine::Item* serviceCopyClosureMateChain(engine::EngineContext* workspace, SceneDesign* design, Face* face);
engine::Item* serviceOffsetOutlineInwards(const Face* face, float distance);
bool serviceOutlineHitsMarker(const SceneDesign* design, const engine::Item* outline);
int32_t serviceConnectMatePair(engine::EngineContext* workspace, Mate* a, Mate* b);
void serviceDisconnectMate(engine::EngineContext* workspace, Mate* mate);
int32_t serviceReserveHardwareName(engine::EngineContext* workspace, SceneDesign* design, const char* prefix,
                                   std::string* first, std::string* second);
int32_t serviceApplyClosureKind4(engine::EngineContext* workspace, SceneDesign* design);
void serviceSetClosureFlapAngle(engine::EngineContext* workspace, SceneDesign* design, int32_t flap,
                                float angle);
int32_t serviceFoldHingeTo(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                           float degrees, float* depth);
void serviceResetClosureHinges(engine::EngineContext* workspace, SceneDesign* design);
int32_t serviceCloseFoldLoops(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                              FoldGroup** groups, int32_t room);
int32_t serviceSolveMateFold(engine::EngineContext* workspace, FoldGroup* group, Fold* fold, int32_t mode);
int32_t serviceLabelMatePair(engine::EngineContext* workspace, SceneDesign* design, Mate* a, Mate* b);
int32_t serviceUpdateClosureFlatness(engine::EngineContext* workspace, SceneDesign* design);
int32_t serviceUpdateClosureBoard(engine::EngineContext* workspace, SceneDesign* design, int32_t flag);
bool serviceUpdateMilkCartonGlue(engine::EngineContext* workspace, SceneDesign* design);
int32_t servicePlaceKind1Closure(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
