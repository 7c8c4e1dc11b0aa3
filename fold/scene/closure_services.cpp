// The installed closure services and their defaults.
#include "fold/scene/closure_services.h"

#include "fold/model/closure_analysis.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_loops.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

// The one shared set of entries, built on first use with all of them null. Being local to the
// function, it is ready even when another file's static initialiser installs services.
ClosureServices& installed() {
  static ClosureServices services;
  return services;
}

}  // namespace

// The whole set is replaced, so an entry left null here removes one installed before. To change a
// single entry, start from a copy of closureServices().
void installClosureServices(const ClosureServices& services) { installed() = services; }
const ClosureServices& closureServices() { return installed(); }

// Without the entry the answer is null, which callers can treat just like a search that found no
// mate.
Mate* serviceFindMateNearPoint(SceneDesign* design, Face* face, engine::Point2D point) {
  auto* entry = installed().findMateNearPoint;
  return entry ? entry(design, face, point) : nullptr;
}

engine::Item* serviceCopyClosureMateChain(SceneDesign* design, Face* face) {
  auto* entry = installed().copyClosureMateChain;
  return entry ? entry(design, face) : nullptr;
}

// Null means there is no outline and nothing for the caller to free.
engine::Item* serviceOffsetOutlineInwards(const Face* face, float distance) {
  auto* entry = installed().offsetOutlineInwards;
  return entry ? entry(face, distance) : nullptr;
}

// A missing test answers false, the same as an outline that hits nothing.
bool serviceOutlineHitsMarker(const SceneDesign* design, const engine::Item* outline) {
  auto* entry = installed().outlineHitsMarker;
  return entry ? entry(design, outline) : false;
}

// The missing status is -1 and so differs from the 1 of a made connection. Compare with 1, as a
// plain test for non-zero would take it for success.
int32_t serviceConnectMatePair(engine::EngineContext* workspace, Mate* a, Mate* b) {
  auto* entry = installed().connectMatePair;
  return entry ? entry(workspace, a, b) : kClosureServiceMissing;
}

void serviceDisconnectMate(engine::EngineContext* workspace, Mate* mate) {
  if (auto* entry = installed().disconnectMate) entry(workspace, mate);
}

int32_t serviceReserveHardwareName(SceneDesign* design, const char* prefix, std::string* name) {
  auto* entry = installed().reserveHardwareName;
  return entry ? entry(design, prefix, name) : kClosureServiceMissing;
}

// The missing status is negative, so a test for above 0 puts it with the closures that weren't
// applied.
int32_t serviceApplyClosureKind4(engine::EngineContext* workspace, SceneDesign* design) {
  auto* entry = installed().applyClosureKind4;
  return entry ? entry(workspace, design) : kClosureServiceMissing;
}

// An installed entry does the whole job; otherwise the flap's own fold is turned here and the
// design placed again. Nothing is reported back when the design, its analysis or the flap's fold
// is absent.
void serviceSetClosureFlapAngle(engine::EngineContext* workspace, SceneDesign* design, int32_t flap, float angle) {
  if (auto* entry = installed().setClosureFlapAngle) {
    entry(workspace, design, flap, angle);
    return;
  }
  const ClosureAnalysis* analysis = design ? design->closureAnalysis : nullptr;
  // The range is checked before the cast below, where a negative flap would turn into a huge
  // index.
  if (!analysis || flap < 0 || flap >= kClosureFlaps) return;
  Fold* fold = analysis->flaps[static_cast<size_t>(flap)].fold;
  if (!fold) return;
  // The angle is set first so that the placement refresh that follows works with the new one.
  setFoldAngle(workspace, design, fold, angle, false);
  refreshDesignPlacement(workspace, design);
}

// Without the entry depth isn't written, so the caller must give it a value beforehand or check
// the status before reading it.
int32_t serviceFoldHingeTo(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                           float degrees, float* depth) {
  auto* entry = installed().foldHingeTo;
  return entry ? entry(workspace, design, first, second, degrees, depth) : kClosureServiceMissing;
}

void serviceResetClosureHinges(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* entry = installed().resetClosureHinges) entry(workspace, design);
}

// Falls back to the library's own loop walk with the same arguments, so this call doesn't answer
// with the missing status by itself.
int32_t serviceCloseFoldLoops(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                              FoldGroup** groups, int32_t room) {
  auto* entry = installed().closeFoldLoops;
  return entry ? entry(first, second, folds, count, groups, room)
               : closeFoldLoopsOfFolds(first, second, folds, count, groups, room);
}

// Results 1 and 2 both mean that something was placed; the missing status is non-zero too and has
// to be told apart from them.
int32_t serviceSolveMateFold(engine::EngineContext* workspace, FoldGroup* group, Fold* fold, int32_t mode) {
  auto* entry = installed().solveMateFold;
  return entry ? entry(workspace, group, fold, mode) : kClosureServiceMissing;
}

int32_t serviceLabelMatePair(engine::EngineContext* workspace, SceneDesign* design, Mate* a, Mate* b) {
  auto* entry = installed().labelMatePair;
  return entry ? entry(workspace, design, a, b) : kClosureServiceMissing;
}

}  // namespace fold
