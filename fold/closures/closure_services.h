#pragma once
// What the closure mates and the mate folds need of the closure analysis,
// the mate tools and the erection code, which are built above them: the
// entries of the design's closure services (closureServicesOf), by default
// the fold library's table.
//
// Without an entry each answers that it did nothing: no mate is
// found near a point, a mate pair is not connected, the kind-4 closure is
// not applied, nothing is labelled and no closure's erection record or
// milk-carton glue is refreshed.
// The callers turn those answers into their own result codes, so an
// operation that needs one of them reports that it could not finish; none of
// them reports success for work it did not do. Nine entries have a default
// that does the work with what the fold library has: the flap angle, the
// hinge folds and their reset and the mate fold's solve are the closure
// folding's (fold/closures/closure_folding.h); hardware names are made unique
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
#include "engine/geometry/item_list.h"
#include "fold/model/closure_analysis.h"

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


// The entries with their defaults.
Mate* serviceFindMateNearPoint(SceneDesign* design, Face* face, engine::Point2D point);
engine::ItemListPtr serviceCopyClosureMateChain(engine::EngineContext* workspace, SceneDesign* design, Face* face);
engine::ItemListPtr serviceOffsetOutlineInwards(const SceneDesign* design, const Face* face, float distance);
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

}  // namespace fold
