// The closure services of a design and their defaults.
#include "fold/closures/closure_services.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/closures/closure_faces.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/fold_loops.h"
#include "fold/hardware/hardware_records.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

// Turns the out-parameter query into a value, so that the choice of point in
// serviceCopyClosureMateChain can stay one expression.
engine::Point2D interiorOf(const engine::ItemTreeNode* section) {
  engine::Point2D p;
  engine::interiorPointOfSection(section, &p);
  return p;
}

}  // namespace

// A null result covers two cases the caller cannot tell apart: the table has no entry, or the
// entry found no mate.
Mate* serviceFindMateNearPoint(SceneDesign* design, Face* face, engine::Point2D point) {
  auto* entry = closureServicesOf(design).findMateNearPoint;
  return entry ? entry(design, face, point) : nullptr;
}

engine::ItemListPtr serviceCopyClosureMateChain(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  // An entry in the table takes over completely and gets the arguments unchecked; the null tests
  // below guard the default path alone.
  if (auto* entry = closureServicesOf(design).copyClosureMateChain) return entry(workspace, design, face);
  if (!workspace || !design || !face || !face->outline) return nullptr;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  // The mate is looked up by a point on the panel. The outline's section gives an interior one;
  // without a section the middle of the box stands in, for example (5, 2) for a box from (0, 0) to
  // (10, 4). For an L-shaped outline that middle can lie off the panel.
  const engine::Point2D inside = face->outlineSection ? interiorOf(face->outlineSection)
                                                      : engine::Point2D{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  const Mate* mate = findCopyClosureMate(workspace, design, inside);
  // The closed chain is preferred, and the mate's own items serve when it has none; without a mate
  // the chain is null. The caller gets a copy, so its list is separate from the mate's.
  const engine::Item* chain = mate ? (mate->closedChain ? mate->closedChain : mate->items) : nullptr;
  return engine::copyItemListPtr(chain);
}

engine::ItemListPtr serviceOffsetOutlineInwards(const SceneDesign* design, const Face* face, float distance) {
  // The design serves to pick the table and is not handed on: the entry sees the face and the
  // distance.
  if (auto* entry = closureServicesOf(design).offsetOutlineInwards) return entry(face, distance);
  if (!face || !face->outline) return nullptr;
  // The offset side that shrinks the outline, whichever way it runs.
  const double area = std::fabs(engine::itemListSignedArea(face->outline));
  // Which sign goes inwards depends on the direction the outline runs, so one side is tried and
  // judged by its area. For a 10 by 10 square and distance 1, a result of 64 is kept, while 144
  // exceeds 100 and the offset is made again with -1.
  engine::ItemListPtr inset = engine::offsetListAdaptive(distance, 1, face->outline);
  // Magnitudes are compared because the signed area changes sign with the running direction. A
  // null first offset is returned as null, without a try on the other side.
  if (inset && std::fabs(engine::itemListSignedArea(inset.get())) > area)
    inset = engine::offsetListAdaptive(-distance, 1, face->outline);
  return inset;
}

bool serviceOutlineHitsMarker(const SceneDesign* design, const engine::Item* outline) {
  auto* entry = closureServicesOf(design).outlineHitsMarker;
  return entry ? entry(design, outline) : false;
}

// The first mate's design picks the table, even if the second mate belongs to another design.
int32_t serviceConnectMatePair(engine::EngineContext* workspace, Mate* a, Mate* b) {
  auto* entry = closureServicesOf(a ? a->design : nullptr).connectMatePair;
  return entry ? entry(workspace, a, b) : kClosureServiceMissing;
}

void serviceDisconnectMate(engine::EngineContext* workspace, Mate* mate) {
  if (auto* entry = closureServicesOf(mate ? mate->design : nullptr).disconnectMate) entry(workspace, mate);
}

int32_t serviceReserveHardwareName(engine::EngineContext* workspace, SceneDesign* design, const char* prefix,
                                   std::string* first, std::string* second) {
  if (auto* entry = closureServicesOf(design).reserveHardwareName) return entry(workspace, design, prefix, first, second);
  // On this return of 0 both name strings are left untouched.
  if (!design || !prefix) return 0;
  // The design's source workspace goes in as the drawing when it is set, otherwise the caller's
  // workspace does.
  engine::EngineContext* drawing = design->sourceWorkspace ? design->sourceWorkspace : workspace;
  // Two names are asked for when the caller passes a place for the second, otherwise one.
  makeUniqueHardwareName(workspace, drawing, workspace != nullptr, prefix, second ? 2 : 1, first, second);
  return 1;
}

int32_t serviceApplyClosureKind4(engine::EngineContext* workspace, SceneDesign* design) {
  auto* entry = closureServicesOf(design).applyClosureKind4;
  return entry ? entry(workspace, design) : kClosureServiceMissing;
}

void serviceSetClosureFlapAngle(engine::EngineContext* workspace, SceneDesign* design, int32_t flap, float angle) {
  // An entry replaces the range check and the placement refresh below as well as the angle change.
  if (auto* entry = closureServicesOf(design).setClosureFlapAngle) {
    entry(workspace, design, flap, angle);
    return;
  }
  const ClosureAnalysis* analysis = design ? design->closureAnalysis : nullptr;
  // The flap number indexes the analysis's flap array, so it must lie in 0 to kClosureFlaps - 1. A
  // null design ends here too, because its analysis is taken as null.
  if (!analysis || flap < 0 || flap >= kClosureFlaps) return;
  setClosureFlapAngle(design, analysis->flaps[static_cast<size_t>(flap)].pieceLength, flap, angle);
  // Placement depends on the fold angles, so it is refreshed after the new angle is set.
  refreshDesignPlacement(workspace, design);
}

int32_t serviceFoldHingeTo(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                           float degrees, float* depth) {
  auto* entry = closureServicesOf(design).foldHingeTo;
  return entry ? entry(workspace, design, first, second, degrees, depth)
               : foldHingeTo(workspace, design, first, second, degrees, depth);
}

void serviceResetClosureHinges(engine::EngineContext* workspace, SceneDesign* design) {
  if (auto* entry = closureServicesOf(design).resetClosureHinges) {
    entry(workspace, design);
    return;
  }
  resetClosureHinges(workspace, design);
}

// The first design's table answers for both designs.
int32_t serviceCloseFoldLoops(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                              FoldGroup** groups, int32_t room) {
  auto* entry = closureServicesOf(first).closeFoldLoops;
  return entry ? entry(first, second, folds, count, groups, room)
               : closeFoldLoopsOfFolds(first, second, folds, count, groups, room);
}

int32_t serviceSolveMateFold(engine::EngineContext* workspace, FoldGroup* group, Fold* fold, int32_t mode) {
  // The fold's own design picks the table; the group's design is used when the fold is null or has
  // no design, and null when neither gives one.
  auto* entry = closureServicesOf(fold && fold->design ? fold->design : group ? group->design : nullptr).solveMateFold;
  return entry ? entry(workspace, group, fold, mode) : solveMateFoldTo(workspace, group, fold, mode);
}

int32_t serviceLabelMatePair(engine::EngineContext* workspace, SceneDesign* design, Mate* a, Mate* b) {
  auto* entry = closureServicesOf(design).labelMatePair;
  return entry ? entry(workspace, design, a, b) : kClosureServiceMissing;
}

int32_t serviceUpdateClosureFlatness(engine::EngineContext* workspace, SceneDesign* design) {
  auto* entry = closureServicesOf(design).updateClosureFlatness;
  return entry ? entry(workspace, design) : kClosureServiceMissing;
}

int32_t serviceUpdateClosureBoard(engine::EngineContext* workspace, SceneDesign* design, int32_t flag) {
  auto* entry = closureServicesOf(design).updateClosureBoard;
  return entry ? entry(workspace, design, flag) : kClosureServiceMissing;
}

bool serviceUpdateMilkCartonGlue(engine::EngineContext* workspace, SceneDesign* design) {
  auto* entry = closureServicesOf(design).updateMilkCartonGlue;
  // A missing entry and an entry that answers false look the same to the caller, unlike the
  // services above that return kClosureServiceMissing.
  return entry && entry(workspace, design);
}

}  // namespace fold
