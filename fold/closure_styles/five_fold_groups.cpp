// The fold groups, main and side folds of a recognised corner closure.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/vectors.h"
#include "engine/kernel/loops.h"
#include "fold/closure_styles/closure_copies.h"
#include "fold/closure_styles/closure_group_services.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/four_panel_mates.h"
#include "fold/closure_styles/gusset_dumps.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/tray_bend_faces.h"
#include "fold/closure_styles/tray_bends.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kInfoldTarget = -1.5707964f;  // a quarter turn in
constexpr float kErectDegrees = 90.0f;
constexpr int kMainIndexHigh = 4;
constexpr int32_t kMirroredGroup = 4;
constexpr int32_t kThreeFoldGroup = 5;

// Returns null for a missing group or a slot outside the array, so callers may pass an index
// worked out by subtraction, unchecked.
Fold* groupFold(const FoldGroup* g, int i) {
  return g && i >= 0 && i < kFoldGroupSlots ? g->folds[static_cast<size_t>(i)] : nullptr;
}

bool holdsFace(const Fold* f, const Face* face) {
  return f && face && (f->face1 == face || f->face2 == face);
}

// Whether the design's closure entry `index` has corners 0 and 1 whose faces
// are all still the design's.
bool freshCorners(SceneDesign* design, int32_t index) {
  FiveFoldClosureData* block = design->fiveFoldClosure;
  if (!block || index >= kMaxFiveFoldClosures) return false;
  FiveFoldClosure& e = block->closures[static_cast<size_t>(index)];
  // Both results are taken before they are combined, because the check also clears stale face
  // pointers; a short-circuited test would leave the second corner uncleared.
  const bool stale0 = isCornerFaceStale(design, &e.corners[0]);
  const bool stale1 = isCornerFaceStale(design, &e.corners[1]);
  return !stale0 && !stale1;
}

// A copy of the design that still knows the closure's faces lends its
// closure data.
void takeClosureFromCopy(engine::EngineContext* workspace, SceneDesign* design, int32_t index) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  SceneDesign* source = nullptr;
  // A later match replaces an earlier one, so the last fitting copy in the list is the source.
  // Testing a copy can change it, since freshCorners clears the faces it no longer owns.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d != design && d->masterDesign == design->masterDesign && d->fiveFoldClosure &&
        freshCorners(d, index))
      source = d;
  if (source) copyClosureData(workspace, source, design);
}

// The end of fold r that lies away from fold F.
engine::Point2D farEnd(const Fold* r, const Fold* f) {
  // Each end of r is compared with the foot of the other end on F. With F along the x axis and r
  // running from (0,1) to (0,5), both feet are (0,0); the end lies 5 away and the start 1, so the
  // end is returned. Equal distances also give the end.
  engine::Point2D nearStart, nearEnd;
  engine::nearestPointOnList(f->lineItems, r->start, &nearStart, nullptr, nullptr);
  engine::nearestPointOnList(f->lineItems, r->end, &nearEnd, nullptr, nullptr);
  return engine::hypotLength(r->end - nearStart) < engine::hypotLength(r->start - nearEnd) ? r->start
                                                                                           : r->end;
}

// The scene's fold selection holds the one or two folds.
void selectFolds(Scene3D* scene, SceneDesign* design, Fold* first, Fold* second) {
  releaseSelectionEntries(&scene->foldSelection);
  FoldSelectionEntry* head = newSelectionEntry();
  head->design = design;
  head->fold = first;
  if (second && second != first) {
    head->nextMember = newSelectionEntry();
    head->nextMember->design = design;
    head->nextMember->fold = second;
  }
  scene->foldSelection = head;
}

// The solved angles go to the folds outside mirrored and three-fold groups.
void applySolvedAngles(engine::EngineContext* workspace, const FoldSolveWork& work) {
  for (int32_t i = 0; i < work.targetCount; ++i) {
    const FoldTarget& t = work.targets[i];
    if (!t.fold || t.state < kTargetSolvedUnchanged) continue;
    SceneDesign* owner = t.fold->design ? t.fold->design : t.design;
    bool paired = false;
    for (const FoldGroup* g = owner ? owner->foldGroups : nullptr; g && !paired; g = g->next)
      paired = (g->kind == kMirroredGroup || g->kind == kThreeFoldGroup) && groupHoldsFold(g, t.fold);
    if (!paired) setFoldAngle(workspace, owner, t.fold, t.angle, false);
  }
}

// Folds the main folds to the angle twice through the fold-group solver.
void foldMainFolds(engine::EngineContext* workspace, SceneDesign* design, FiveFoldClosure* entry,
                   int32_t mode) {
  Scene3D* scene = sceneOf(workspace);
  Fold* main = entry->mainfold[0];
  if (!scene || !main) return;
  float degrees = kErectDegrees;
  // Fold angles are kept in radians while the solver call takes degrees: 1.5707964 / 0.01745329 is
  // 90. The stored angle brings its own sign, so reversed matters only in the other modes.
  if (mode == kGroupsKeepAngle) {
    degrees = main->angle / kRadiansPerDegree;
  } else if (main->reversed) {
    degrees = -kErectDegrees;
  }
  selectFolds(scene, design, main, entry->mainfold[1]);
  // The second run starts from the angles the first one applied and refreshed. Angles are taken
  // over only from a finished solve, but the work block is released after either outcome.
  for (int run = 0; run < 2; ++run) {
    FoldSolveWork work{};
    const int32_t answer = calcFoldGroupAngles(workspace, 0, degrees, &work);
    if (answer == kSolveDone) {
      applySolvedAngles(workspace, work);
      updateAfterFold(workspace, true, false);
    }
    freeFoldSolveWork(&work);
  }
  releaseSelectionEntries(&scene->foldSelection);
}

}  // namespace

// Answers true if a face in the used slots is no longer in the design, and sets such faces to
// null. The answer is therefore given once: a repeat call skips the nulls and returns false unless
// another face has gone since, so callers must act on the first result.
bool isCornerFaceStale(const SceneDesign* design, FoldCorner* corner) {
  if (!corner) return false;
  bool stale = false;
  const int n = std::clamp(corner->foldCount, 0, kCornerFoldSlots);
  for (int i = 0; i < n; ++i) {
    Face* face = corner->faces[static_cast<size_t>(i)];
    if (face && getFaceIndex(design, face) == 0) stale = true;
  }
  if (stale)
    for (int i = 0; i < n; ++i) {
      Face*& face = corner->faces[static_cast<size_t>(i)];
      if (face && getFaceIndex(design, face) == 0) face = nullptr;
    }
  return stale;
}

// Where the corners share just one of the two pairs, main or side, this looks for a separate fold
// as that pair's second entry. Candidates must lie on a face common to the other pair's two folds.
void bridgeClosureFolds(SceneDesign* design, FiveFoldClosure* entry) {
  if (!design || !entry) return;
  entry->bridged = 0;
  const bool mainShared = entry->mainfold[0] && entry->mainfold[0] == entry->mainfold[1];
  const bool sideShared = entry->sidefold[0] && entry->sidefold[0] == entry->sidefold[1];
  if (mainShared == sideShared) return;
  if (sideShared) entry->bridged = 1;
  std::array<Fold*, 2>& shared = sideShared ? entry->sidefold : entry->mainfold;
  const std::array<Fold*, 2>& other = sideShared ? entry->mainfold : entry->sidefold;
  const Fold* r = other[0];
  const Fold* q = other[1];
  const Fold* f = shared[0];
  if (!r || !q || !f) return;
  Face* common = nullptr;
  for (Face* face : {r->face1, r->face2})
    if (face && holdsFace(q, face)) {
      common = face;
      break;
    }
  if (!common) return;
  const engine::Point2D rEnd = farEnd(r, f), qEnd = farEnd(q, f);
  Fold* best = nullptr;
  float bestSum = 0.0f;
  for (Fold* g = design->folds; g; g = g->nextFold) {
    if (!holdsFace(g, common)) continue;
    // Each end of g counts its distance to the nearer far end. Ends lying 1 and 2 away give a sum
    // of 3; on equal sums the fold earlier in the list stays.
    const float sum = std::min(engine::hypotLength(g->start - rEnd), engine::hypotLength(g->start - qEnd)) +
                      std::min(engine::hypotLength(g->end - rEnd), engine::hypotLength(g->end - qEnd));
    if (!best || sum < bestSum) {
      best = g;
      bestSum = sum;
    }
  }
  // The allowed sum grows with the caliper and stops at 28: a caliper of 0.5 allows 7, one of 4 or
  // more allows 28. If no fold comes under it, both entries keep naming the shared fold.
  const float limit = std::min(28.0f, 6.0f * design->caliper + 4.0f);
  if (best && bestSum < limit) shared[1] = best;
}

// Finds or makes one fold group per corner, reads the main and side folds from the groups' role
// indices and, in the two erecting modes, folds the closure up. Returns 0 when there is nothing to
// do, kGlueMateFailed when a glue mate could not be made, otherwise 1. Once qMated is set, later
// calls return 0.
int32_t get5FoldGroups(engine::EngineContext* workspace, const engine::Point2D* scenePoint,
                       MateMarkContext* mateContext, SceneDesign* design, int32_t closure, float* glueInset,
                       GlueMateResults* results, int32_t erectMode, bool recordInUndo, bool trayFlag) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || closure < 0 || closure >= kMaxFiveFoldClosures) return 0;
  FiveFoldClosure* entry = &block->closures[static_cast<size_t>(closure)];
  if (entry->qMated || entry->closureType == 0) return 0;
  if (isCornerFaceStale(design, &entry->corners[0]) || isCornerFaceStale(design, &entry->corners[1])) {
    takeClosureFromCopy(workspace, design, closure);
    block = design->fiveFoldClosure;
    if (!block) return 0;
    entry = &block->closures[static_cast<size_t>(closure)];
  }
  const uint32_t type = entry->closureType;
  const bool tray = type == kGluedTrayClosure || type == kInfoldTrayClosure;
  const int32_t n = std::clamp(entry->n5folds, 0, kClosureCorners);
  int32_t status = 1;
  std::array<FoldGroup*, kClosureCorners> made{};
  traceLine("get5FoldGroups des%d iClosure %d qn5folds %d", getDesignIndex(workspace, design), closure,
            entry->n5folds);
  for (int32_t h = 0; h < n; ++h) {
    FoldCorner& corner = entry->corners[static_cast<size_t>(h)];
    debug5fold("findfoldgroup", design, &corner);
    FoldGroup* group =
        findFoldGroup(design, corner.faces.data(), std::clamp(corner.foldCount, 0, kCornerFoldSlots));
    // A group already in the design is used as it stands: it gets no second glue mate and is not
    // appended again.
    if (!group) {
      group = newFoldGroup();
      makeCornerFoldGroup(design, static_cast<int32_t>(type), corner, group);
      if (tray) {
        MateMarkResult* record = results && results->make ? results->make() : nullptr;
        const int32_t glued = addConFourMate(workspace, scenePoint, mateContext, design, closure, glueInset,
                                             record, group, 4 * closure + h, recordInUndo, trayFlag);
        if (group->infoldIndex >= 0 && group->infoldIndex < kFoldGroupSlots)
          group->angles[static_cast<size_t>(group->infoldIndex)] = kInfoldTarget;
        if (glued == 0) {
          status = kGlueMateFailed;
        } else if (record) {
          results->records.push_back(record);
        }
      }
      appendFoldGroup(group, design);
    }
    made[static_cast<size_t>(h)] = group;
  }
  if (type == kGussetClosure) {
    // Neighbouring corners get their main fold at opposite ends of the five slots. With four
    // corners the side lengths decide: if corners 0 and 1 are 100 apart and 1 and 2 are 60 apart,
    // the even corners take slot 4 and the odd ones slot 0. With two corners the even one takes
    // slot 4.
    bool evenHigh = true;
    if (n == 4)
      evenHigh = engine::hypotLength(entry->corners[0].point - entry->corners[1].point) >
                 engine::hypotLength(entry->corners[1].point - entry->corners[2].point);
    for (int32_t h = 0; h < n; ++h) {
      FoldGroup* g = made[static_cast<size_t>(h)];
      const bool even = h % 2 == 0;
      const int16_t t = static_cast<int16_t>((even == evenHigh) ? kMainIndexHigh : 0);
      g->roleIndexA = t;
      // The indices mirror each other: t = 4 gives B = 0 and C = 3, t = 0 gives B = 4 and C = 1.
      // The infold is the middle slot, 2, in both cases.
      g->roleIndexB = static_cast<int16_t>(kMainIndexHigh - t);
      g->roleIndexC = static_cast<int16_t>(t != 0 ? 3 : 1);
      g->infoldIndex = 2;
      setConFourFlapOutside(design, closure, g);
    }
  } else if (type == kGluedTrayClosure) {
    addColinearFoldGroup(design, closure);
  }
  if (n > 0) {
    const FoldGroup* g0 = made[0];
    // The second group is corner 2, opposite corner 0 in a ring of four, when there are three or
    // more; the other corner of two; or the same corner again when there is one.
    const FoldGroup* g1 = made[static_cast<size_t>(n < 3 ? std::min(1, n - 1) : 2)];
    entry->mainfold[0] = groupFold(g0, g0->roleIndexA);
    // The side fold sits in the mirrored slot: with 5 folds and main slot 4 it is 5 - 1 - 4 = 0,
    // with 4 folds and main slot 1 it is 2.
    entry->sidefold[0] = groupFold(g0, g0->foldCount - 1 - g0->roleIndexA);
    entry->mainfold[1] = groupFold(g1, g1->roleIndexA);
    entry->sidefold[1] = groupFold(g1, g1->foldCount - 1 - g1->roleIndexA);
  }
  entry->foldGroups = {};
  for (int32_t h = 0; h < n; ++h) entry->foldGroups[static_cast<size_t>(h)] = made[static_cast<size_t>(h)];
  entry->qMated = 1;
  if (n == 2) bridgeClosureFolds(design, entry);
  if (type == kGluedTrayClosure && entry->trayBendsDone == 0) addTolvinTrayBends(workspace, design, closure);
  if (erectMode == kGroupsErect || erectMode == kGroupsKeepAngle) {
    foldMainFolds(workspace, design, entry, erectMode);
    if (entry->mainfold[0]) (void)setTolvinTrayBends(workspace, design, closure, 0.0f, nullptr);
    block->qOrthogonal = 1;
    setGableTwistedFolds(workspace, design);
  }
  traceLine("Exit get5FoldGroups qOrthogonal %d", block->qOrthogonal);
  debug5fclosure(workspace, design, "Exit get5FoldGroups 5fclosure");
  return status;
}

}  // namespace fold
