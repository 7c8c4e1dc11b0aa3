/*
 * Carries a design's closure records over to other designs of the same master and folds closures
 * again afterwards. The records hold raw pointers into one design's model, so a full copy is a
 * plain assignment followed by a pass that replaces those pointers with their nearest counterparts
 * in the target. Five-fold blocks go through copyClosureData and bag records through
 * copyBagClosure; the functions for all copies walk the scene's design list and call these. The
 * refolding functions share the scene's single fold selection: they clear it, select one main
 * fold, solve and clear it again, so an earlier selection is lost.
 */
#include "fold/closure_styles/closure_copies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/closure_styles/bag_bottom_mates.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegree = 0.01745329f;
constexpr float kFoldedFlatLimit = 0.05235987f;  // 3 degrees
constexpr float kSameMateReach = 0.025f;
constexpr float kSameBoxTolerance = engine::kPointTolerance;

// The stored count is clamped to the array's size, so loops over the closures stay in bounds
// whatever the record holds: a negative count gives 0 and one that is too large gives
// kMaxFiveFoldClosures.
int32_t entriesOf(const FiveFoldClosureData& block) {
  return std::clamp<int32_t>(block.qnclosure, 0, kMaxFiveFoldClosures);
}

int32_t cornersOf(const FiveFoldClosure& entry) {
  return std::clamp<int32_t>(entry.n5folds, 0, kClosureCorners);
}

int32_t topsOf(const FiveFoldClosureData& block) {
  return std::clamp<int32_t>(block.nMilkVuvo, 0, kMilkCartonTops);
}

// Null stays null, so an empty slot in a record remains empty when it is mapped.
Face* nearestFace(const SceneDesign* target, const Face* face) {
  return face ? findNearestSection(face, target->faces) : nullptr;
}

Fold* nearestFold(const SceneDesign* target, const Fold* fold) {
  return fold ? findNearestFold(target, fold) : nullptr;
}

// Walks the whole list. copyClosureData compares the two designs' counts to decide whether the
// target keeps its own entries.
int32_t groupCount(const SceneDesign* design) {
  int32_t n = 0;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++n;
  return n;
}

bool hasGroupOfKind(const SceneDesign* design, int32_t a, int32_t b) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == a || g->kind == b) return true;
  return false;
}

// The target's group of the same kind whose corner point lies nearest to
// the source group's; null when it has none of that kind.
FoldGroup* nearestGroup(const SceneDesign* target, const FoldGroup* group) {
  if (!group) return nullptr;
  FoldGroup* best = nullptr;
  float bestDistance = 0.0f;
  for (FoldGroup* g = target->foldGroups; g; g = g->next) {
    if (g->kind != group->kind) continue;
    const float d = engine::pointDistance(g->vertex, group->vertex);
    // The strict comparison keeps the group that comes first in the list when two lie equally
    // near.
    if (!best || d < bestDistance) {
      best = g;
      bestDistance = d;
    }
  }
  return best;
}

// A design without a master matches only itself: two null masters do not make two designs copies
// of each other.
bool sameMaster(const SceneDesign* a, const SceneDesign* b) {
  return a == b || (a->masterDesign && a->masterDesign == b->masterDesign);
}

// Whether every corner of the source finds its folds and faces in the target,
// no two folds of one corner on the same target fold.
bool cornersMapInto(const FiveFoldClosureData& block, const SceneDesign* target) {
  for (int32_t i = 0; i < entriesOf(block); ++i) {
    const FiveFoldClosure& entry = block.closures[i];
    for (int32_t j = 0; j < cornersOf(entry); ++j) {
      const FoldCorner& corner = entry.corners[j];
      const int32_t n = std::clamp<int32_t>(corner.foldCount, 0, kCornerFoldSlots);
      Fold* mapped[kCornerFoldSlots] = {};
      for (int32_t k = 0; k < n; ++k) {
        // A null fold inside the counted range maps to null and so fails the check as well.
        mapped[k] = nearestFold(target, corner.folds[k]);
        if (!mapped[k]) return false;
        // A nearest search can give the same answer twice when the target has fewer folds. With
        // mapped folds F1, F2, F1, the third (k = 2) equals the first (m = 0), and the corner is
        // refused.
        for (int32_t m = 0; m < k; ++m)
          if (mapped[m] == mapped[k]) return false;
      }
      // Empty face slots are allowed; only a face that is set and finds no counterpart refuses the
      // corner.
      for (const Face* face : corner.faces)
        if (face && !nearestFace(target, face)) return false;
    }
  }
  return true;
}

// A bend face must carry curve parameters, so a nearest face without them counts as no match and
// the slot becomes null.
Face* nearestBendFace(const SceneDesign* target, const Face* face) {
  Face* found = nearestFace(target, face);
  return found && found->curveParams ? found : nullptr;
}

// Reads the faces from the source block and writes to the same slots of the target's block. Where
// the source slot is null, the target's slot is left as it was.
void remapBendFaces(const FiveFoldClosureData& source, FiveFoldClosureData* block,
                    const SceneDesign* target) {
  for (int32_t i = 0; i < entriesOf(source); ++i)
    for (size_t k = 0; k < block->closures[i].bendFaces.size(); ++k)
      if (const Face* face = source.closures[i].bendFaces[k])
        block->closures[i].bendFaces[k] = nearestBendFace(target, face);
}

// Maps in place: the slots may still hold another design's folds from a block assignment, and each
// is replaced by the target's nearest fold. Null slots stay null.
template <size_t N>
void remapFolds(std::array<Fold*, N>& folds, const SceneDesign* target) {
  for (Fold*& f : folds) f = nearestFold(target, f);
}

// Works like remapFolds, but a group with no counterpart of its kind in the target becomes null,
// so readers of these slots must test them.
template <size_t N>
void remapGroups(std::array<FoldGroup*, N>& groups, const SceneDesign* target) {
  for (FoldGroup*& g : groups) g = nearestGroup(target, g);
}

// Expects the tops to hold the source's pointers, as they do right after the block is assigned,
// and replaces them in place. Of the parallel folds only the counted ones are mapped.
void remapMilkTops(FiveFoldClosureData* block, const SceneDesign* target) {
  for (int32_t t = 0; t < topsOf(*block); ++t) {
    MilkCartonTop& top = block->vuvo[t];
    remapGroups(top.cornerGroup, target);
    remapGroups(top.midGroup, target);
    remapGroups(top.topFourGroup, target);
    remapFolds(top.downFold, target);
    top.edgeFold = nearestFold(target, top.edgeFold);
    remapFolds(top.rowFold, target);
    remapFolds(top.gussetFold, target);
    remapFolds(top.sideFolds, target);
    remapFolds(top.mainFolds, target);
    const int32_t n = std::clamp<int32_t>(top.nParFolds, 0, static_cast<int32_t>(top.parFolds.size()));
    for (int32_t k = 0; k < n; ++k) top.parFolds[k] = nearestFold(target, top.parFolds[k]);
  }
}

// Maps the counted folds of both lists in place; slots beyond each list's count are not touched.
void remapExtraGableFolds(FiveFoldClosureData* block, const SceneDesign* target) {
  for (int list = 0; list < 2; ++list) {
    const int32_t n = std::clamp<int32_t>(block->extraGableFoldCount[list], 0, kExtraGableFoldRoom);
    for (int32_t k = 0; k < n; ++k)
      block->extraGableFolds[list][k] = nearestFold(target, block->extraGableFolds[list][k]);
  }
}

// Frees the scene's fold selection.
void clearSelection(Scene3D* scene) {
  releaseSelectionEntries(&scene->foldSelection);
}

// Puts the entry at the head of the selection. Callers clear the selection first, so that the
// solve works on this fold alone.
void selectFold(Scene3D* scene, SceneDesign* design, Fold* fold) {
  FoldSelectionEntry* entry = newSelectionEntry();
  entry->design = design;
  entry->fold = fold;
  entry->nextGroup = scene->foldSelection;
  scene->foldSelection = entry;
}

// One solve of the selection to the angle (degrees) with its work freed.
int32_t solveSelection(engine::EngineContext* workspace, int32_t mode, float degrees) {
  FoldSolveWork work{};
  // The guard's destructor runs after the result has been computed, so the solver's work is freed
  // on the way out without a separate call.
  struct Release {
    FoldSolveWork* work;
    ~Release() { freeFoldSolveWork(work); }
  } release{&work};
  return calcFoldGroupAngles(workspace, mode, degrees, &work);
}

}  // namespace

// The list is reset before the design is looked at, so a design without a closure block leaves an
// empty list with an empty box. Without milk-carton tops the faces come from the closures' fold
// groups, otherwise from the corner groups of the tops.
int32_t collectClosureFaces(const SceneDesign* design, ClosureFaceList* list) {
  if (!list) return 0;
  list->count = 0;
  list->box = engine::emptyBox();
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return 0;
  const auto take = [&](const FoldGroup* group) {
    if (!group) return;
    const int32_t n = std::clamp<int32_t>(group->faceCount, 0, kFoldGroupSlots);
    for (int32_t k = 0; k < n; ++k) {
      Face* face = group->faces[k];
      if (!face || !face->outlineSection) continue;
      // Neighbouring groups can share a face. The search through the faces taken so far counts it
      // once, so the result is the number of distinct faces.
      if (std::find(list->faces, list->faces + list->count, face) != list->faces + list->count) continue;
      // A full list turns away further new faces before they reach the box, so the box covers just
      // the faces listed.
      if (list->count >= ClosureFaceList::kRoom) return;
      list->faces[list->count++] = face;
      engine::unionBox(face->outlineSection->box, &list->box);
    }
  };
  if (topsOf(*block) == 0) {
    for (int32_t i = 0; i < entriesOf(*block); ++i)
      for (const FoldGroup* group : block->closures[i].foldGroups) take(group);
  } else {
    for (int32_t t = 0; t < topsOf(*block); ++t)
      for (const FoldGroup* group : block->vuvo[t].cornerGroup) take(group);
  }
  return list->count;
}

// Works on the design's own groups, whose slots may refer to another design's elements. Only slots
// within the stored counts are mapped. The group part runs even when the design has no closure
// block.
void remapFoldGroupRefs(SceneDesign* design) {
  if (!design) return;
  for (FoldGroup* g = design->foldGroups; g; g = g->next) {
    const int32_t faces = std::clamp<int32_t>(g->faceCount, 0, kFoldGroupSlots);
    for (int32_t k = 0; k < faces; ++k) g->faces[k] = nearestFace(design, g->faces[k]);
    const int32_t folds = std::clamp<int32_t>(g->foldCount, 0, kFoldGroupSlots);
    for (int32_t k = 0; k < folds; ++k) g->folds[k] = nearestFold(design, g->folds[k]);
  }
  FiveFoldClosureData* block = design->fiveFoldClosure;
  if (!block) return;
  for (int32_t i = 0; i < entriesOf(*block); ++i) {
    remapFolds(block->closures[i].mainfold, design);
    remapFolds(block->closures[i].sidefold, design);
  }
}

// Takes the entry and corner counts from the source and writes into the target's slots of the same
// index. Both blocks must exist, otherwise nothing changes.
void remapClosureCorners(SceneDesign* source, SceneDesign* target) {
  const FiveFoldClosureData* from = source ? source->fiveFoldClosure : nullptr;
  FiveFoldClosureData* to = target ? target->fiveFoldClosure : nullptr;
  if (!from || !to) return;
  for (int32_t i = 0; i < entriesOf(*from); ++i) {
    const FiveFoldClosure& s = from->closures[i];
    FiveFoldClosure& t = to->closures[i];
    for (int32_t j = 0; j < cornersOf(s); ++j) {
      FoldCorner& corner = t.corners[j];
      // All slots are written, not just the counted ones, so slots that are empty in the source
      // also become empty in the target.
      for (int32_t k = 0; k < kCornerFoldSlots; ++k) {
        corner.folds[k] = nearestFold(target, s.corners[j].folds[k]);
        corner.faces[k] = nearestFace(target, s.corners[j].faces[k]);
        t.foldOverFold[j].folds[k] = nearestFold(target, s.foldOverFold[j].folds[k]);
      }
      // The source's point is set first, and cornerPointFromFolds then works on the corner with
      // its newly mapped folds, so the folds have to be mapped before this step.
      corner.point = s.corners[j].point;
      cornerPointFromFolds(&corner);
      corner.glueFaceIndex = s.corners[j].glueFaceIndex;
      // Applies to a corner that has a fifth face but no fifth fold.
      if (!corner.folds[4] && corner.faces[4]) fillCornerFifthFace(&corner);
    }
  }
}

// Chooses between three outcomes: the target's closures are found afresh when the source's corners
// do not map, the target keeps its entries and takes only bend faces and corners when it has more
// fold groups, or it takes the whole block. Without a source block or a target nothing happens.
void copyClosureData(engine::EngineContext* workspace, SceneDesign* source, SceneDesign* target) {
  const FiveFoldClosureData* from = source ? source->fiveFoldClosure : nullptr;
  if (!from || !target) return;
  if (source == target && (from->blockType == kGussetClosure || from->blockType == kMilkCartonType)) return;
  // Tested before the target is changed. On failure the block is freed and searched for anew, and
  // the function must return at once: when source and target are the same design, the freed block
  // is the one `from` points to.
  if (!cornersMapInto(*from, target)) {
    freeFiveFoldClosureData(&target->fiveFoldClosure);
    find5FoldClosure(workspace, target);
    return;
  }
  if (!target->fiveFoldClosure) target->fiveFoldClosure = newFiveFoldClosureData();
  FiveFoldClosureData* to = target->fiveFoldClosure;
  if (!to) return;
  // Done ahead of the group comparison so that the shorter path below has its bend faces too. The
  // full copy overwrites them, which is why that path maps them a second time.
  if (to != from) remapBendFaces(*from, to, target);

  // With, say, 4 groups in the source and 6 in the target, the target's own entries stay and only
  // its references and corners are renewed. With 6 and 6, or 6 and 4, the whole block is copied.
  if (groupCount(source) < groupCount(target)) {
    remapFoldGroupRefs(target);
    remapClosureCorners(source, target);
    return;
  }
  // From here until the remapping below is done, the target's block points into the source design,
  // so nothing may use it in between. Copying a design onto itself skips the assignment.
  if (to != from) *to = *from;
  remapFoldGroupRefs(target);
  // Without a group of kind 8 or 13 in the target, the mated flag copied from the source is
  // cleared on glued tray entries; other closure types keep theirs.
  if (!hasGroupOfKind(target, 8, 13))
    for (FiveFoldClosure& entry : to->closures)
      if (entry.closureType == kGluedTrayClosure) entry.qMated = 0;
  remapClosureCorners(source, target);
  if (topsOf(*to) == 0) {
    for (int32_t i = 0; i < entriesOf(*to); ++i) {
      FiveFoldClosure& entry = to->closures[i];
      remapGroups(entry.foldGroups, target);
      remapFolds(entry.mainfold, target);
      remapFolds(entry.sidefold, target);
    }
    remapBendFaces(*from, to, target);
  } else {
    remapMilkTops(to, target);
  }
  remapExtraGableFolds(to, target);
}

void copyClosureToCopies(engine::EngineContext* workspace, int32_t includeSelf, SceneDesign* design) {
  if (!design || !design->fiveFoldClosure) return;
  ClosureFaceList faces;
  collectClosureFaces(design, &faces);
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  const int32_t entries = entriesOf(*design->fiveFoldClosure);
  for (SceneDesign* r = scene ? scene->designs : nullptr; r; r = r->nextDesign) {
    // Skips designs of another master, and the design itself unless includeSelf is above 0.
    if (!sameMaster(r, design) || (r == design && includeSelf <= 0)) continue;
    // Both blocks are tested on every turn because copyClosureData can free the target's block,
    // and the target may be the design itself.
    for (int32_t i = 0; i < entries && r->fiveFoldClosure && design->fiveFoldClosure; ++i) {
      const uint8_t mated = r->fiveFoldClosure->closures[i].qMated;
      copyClosureData(workspace, design, r);
      if (includeSelf != 1 && r != design && r->fiveFoldClosure)
        r->fiveFoldClosure->closures[i].qMated = mated;
    }
  }
}

// The first other copy in scene order whose entry at the index is mated supplies the data. The
// index only picks that copy: the block as a whole goes through copyClosureData, not just the one
// entry.
void copyClosureFromCopy(engine::EngineContext* workspace, SceneDesign* design, int32_t index) {
  if (!design || !design->fiveFoldClosure || index < 0 || index >= kMaxFiveFoldClosures) return;
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (d == design || !sameMaster(d, design) || !d->fiveFoldClosure) continue;
    if (!d->fiveFoldClosure->closures[index].qMated) continue;
    copyClosureData(workspace, d, design);
    return;
  }
}

// Each top is solved by itself from its first main fold. In mode 0 only tops with qTopFour set
// take part; other modes take every top that has that fold.
void reapplyMilkTopAngles(engine::EngineContext* workspace, SceneDesign* design, int32_t mode) {
  Scene3D* scene = sceneOf(workspace);
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!scene || !block) return;
  for (int32_t t = 0; t < topsOf(*block); ++t) {
    const MilkCartonTop& top = block->vuvo[t];
    if (mode == 0 && !top.qTopFour) continue;
    Fold* main = top.mainFolds[0];
    if (!main) continue;
    // Read before any solving, so the final solve returns to the angle the fold had at the start
    // even after the nudge below.
    const float degrees = main->angle / kDegree;
    clearSelection(scene);
    selectFold(scene, design, main);
    // Mode 0 first moves the fold a little away and then back. A fold at 90 goes to 90.5 and
    // returns to 90; one at 179.5 goes to 178.5 instead, so the nudge stays below 180 degrees.
    if (mode == 0) solveSelection(workspace, 0, degrees >= 179.0f ? 178.5f : degrees + 0.5f);
    solveSelection(workspace, mode, degrees);
    clearSelection(scene);
  }
}

// Does nothing when the mate's face belongs to no closure or that closure has no first main fold.
// The fold is solved to the angle it already has, which lets the solver set the rest of the
// closure from it.
void reapplyClosureMainFold(engine::EngineContext* workspace, SceneDesign* design, Mate* mate) {
  Scene3D* scene = sceneOf(workspace);
  const FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!scene || !block || !mate) return;
  const int32_t index = findClosureOfMateFace(design, mate);
  if (index < 0) return;
  Fold* main = block->closures[index].mainfold[0];
  if (!main) return;
  clearSelection(scene);
  selectFold(scene, design, main);
  solveSelection(workspace, 0, main->angle / kDegree);
  // Runs while the fold is still selected; the selection is cleared only afterwards.
  updateAfterFold(workspace, true, false);
  clearSelection(scene);
}

// Applies only to gusset and glued tray closures with exactly two corners. A bridged closure is
// driven by its side folds, any other by its main folds, and both folds of the pair must be set.
void followClosureFold(engine::EngineContext* workspace, SceneDesign* design, FiveFoldClosure* closure) {
  if (!closure || closure->n5folds != 2) return;
  if (closure->closureType != kGussetClosure && closure->closureType != kGluedTrayClosure) return;
  auto& pair = closure->bridged ? closure->sidefold : closure->mainfold;
  if (!pair[0] || !pair[1]) return;
  float angle = pair[0]->angle;
  // An angle under 3 degrees sends the second fold to pi instead of copying it. A first fold at
  // 0.03 radians gives pi, while one at 0.06 gives 0.06.
  if (angle < kFoldedFlatLimit) angle = kPi;
  setFoldAngle(workspace, design, pair[1], angle, true);
}

void refreshMilkCartonFolds(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  // The two flags change together, and an empty slot is passed over.
  const auto mark = [](Fold* fold, int16_t value) {
    if (!fold) return;
    fold->broken = value;
    fold->locked = value;
  };
  for (FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind == 12) mark(g->folds[2], 1);
    if (g->kind == 14) mark(g->folds[3], 1);
  }
  FiveFoldClosureData* block = design->fiveFoldClosure;
  if (!block) return;
  for (int list = 0; list < 2; ++list) {
    const int32_t n = std::clamp<int32_t>(block->extraGableFoldCount[list], 0, kExtraGableFoldRoom);
    // The lists come after the groups, so a fold that stands in both ends up with its list's
    // value: 0 from the first list, 1 from the second.
    for (int32_t k = 0; k < n; ++k) mark(block->extraGableFolds[list][k], list == 0 ? 0 : 1);
  }
  // The marks above are set even when there is no scene; only the refolding needs one.
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  constexpr int32_t kRefoldMode = 5;
  for (int32_t t = 0; t < topsOf(*block); ++t) {
    Fold* main = block->vuvo[t].mainFolds[0];
    if (!main) continue;
    clearSelection(scene);
    selectFold(scene, design, main);
    solveSelection(workspace, kRefoldMode, main->angle / kDegree);
    clearSelection(scene);
  }
}

Mate* findSameMateNear(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->kind == mate->kind && std::strcmp(m->name.data(), mate->name.data()) == 0 &&
        engine::pointDistance(m->anchor, mate->anchor) <= kSameMateReach)
      return m;
  return nullptr;
}

namespace {

// Takes any slot type, so the same loop serves faces, folds and mates with the matching function
// handed in. The function must accept null, since empty slots are passed to it too.
template <typename T, size_t N>
void remapAll(std::array<T*, N>* slots, auto&& map) {
  for (T*& slot : *slots) slot = map(slot);
}

// Every face, fold and bottom mate of the record re-pointed to the
// target's own.
void remapBagRecord(BagClosureData* bag, const SceneDesign* target) {
  auto face = [&](Face* f) { return nearestFace(target, f); };
  auto fold = [&](Fold* f) { return nearestFold(target, f); };
  auto mate = [&](Mate* m) { return findSameMateNear(target, m); };
  for (Face** f : {&bag->lengthface, &bag->lengthface2, &bag->lengthface3, &bag->ovface1, &bag->ovface2,
                   &bag->lengthbotface, &bag->lengthbotface2, &bag->lengthbotface3, &bag->glueface,
                   &bag->glueutriface, &bag->gluetriface})
    *f = face(*f);
  for (auto* faces : {&bag->triface, &bag->utriface, &bag->lbtriface, &bag->widthface, &bag->widthbottomface})
    remapAll(faces, face);
  for (Fold** f : {&bag->lbfold, &bag->lbfold2, &bag->lbfold3, &bag->ovfold1, &bag->ovfold2, &bag->gluefold,
                   &bag->gluefold2, &bag->gluefold3, &bag->diaggluefold, &bag->gluebfold, &bag->gluecfold,
                   &bag->gluefoldtop})
    *f = fold(*f);
  for (auto* folds :
       {&bag->dgfold, &bag->wovfold, &bag->wbfold, &bag->bdgfold, &bag->bvfold, &bag->mvfold, &bag->mvbfold})
    remapAll(folds, fold);
  for (auto* folds : {&bag->mmidfold, &bag->lmidfold, &bag->bmidfold}) remapAll(folds, fold);
  // Only the counted top folds are mapped, with the count clamped to the room of the array.
  const int32_t tops = std::clamp<int32_t>(bag->topFoldCount, 0, kBagTopFolds);
  for (int32_t k = 0; k < tops; ++k)
    bag->topfold[static_cast<size_t>(k)] = fold(bag->topfold[static_cast<size_t>(k)]);
  remapAll(&bag->qbotmate, mate);
  remapAll(&bag->qbotoppmate, mate);
}

// The joint box of the four gusset panels, used to tell whether two copies have the same shape.
// Panels with a void box add nothing, and without a bag record the box stays empty.
engine::BoundingBox gussetPanelsBox(const SceneDesign* design) {
  engine::BoundingBox box = engine::emptyBox();
  const BagClosureData* bag = design->bagClosure;
  for (const Face* f : bag ? bag->widthface : std::array<Face*, 4>{}) {
    const engine::BoundingBox b = bagFaceBox(f);
    if (!engine::boxIsVoid(b)) engine::unionBox(b, &box);
  }
  return box;
}

}  // namespace

uint8_t copyBagClosure(engine::EngineContext* workspace, SceneDesign* source, SceneDesign* target,
                       bool sameShape, bool mated, bool refresh) {
  if (!source || !target || !source->bagClosure) return 0;
  // Saved before the record can be overwritten or dropped, because the flag is put back further
  // down and also decides whether the mates are linked.
  const uint8_t kept = target->bagClosure ? target->bagClosure->qMated : 0;
  if (sameShape) {
    if (refresh || source == target) {
      if (!target->bagClosure) target->bagClosure = newBlock<BagClosureData>();
      if (target != source) *target->bagClosure = *source->bagClosure;
      if (!refresh) target->bagClosure->qMated = kept;
      remapBagRecord(target->bagClosure, target);
    } else {
      // A record found afresh does not carry the old mated flag; the saved one is written back
      // near the end of the function.
      freeBuffer(&target->bagClosure);
      findBagClosure(workspace, target);
    }
  }
  orderBagFolds(workspace, target);
  uint8_t result = 0;
  BagClosureData* bag = target->bagClosure;
  // Mates are followed on a refresh, or when the target was already mated before the copy.
  const bool follow = refresh || kept;
  if (bag && source->bagClosure && source->bagClosure->qMated && mated && follow) {
    bag->qMated = 1;
    auto* find = mateServices().findPartnerMate;
    for (Mate* m : bag->qbotmate) {
      if (!m) continue;
      Mate* partner = find ? find(workspace, m) : nullptr;
      // Overwritten for each bottom mate that is set, so the last of them decides: found then not
      // found gives 0, not found then found gives 1. Without a partner service no mate is linked.
      result = partner ? 1 : 0;
      if (!partner) continue;
      m->partner = partner;
      partner->partner = m;
      m->state = partner->state = 1;
    }
  }
  if (target == source) return result;
  // In another design this search replaces the outcome of the linking above.
  if (follow) result = findBagBottomMates(target) ? 1 : 0;
  if (!refresh && target->bagClosure) target->bagClosure->qMated = kept;
  return result;
}

void copyBagClosureToCopies(engine::EngineContext* workspace, int32_t includeSelf, SceneDesign* design,
                            bool mated, bool refresh) {
  if (!design || !design->bagClosure) return;
  // Measured once before the loop, so that all copies are compared with the box the design had at
  // the start, even if its own record is rewritten on the way.
  const engine::BoundingBox own = gussetPanelsBox(design);
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  for (SceneDesign* r = scene ? scene->designs : nullptr; r; r = r->nextDesign) {
    if (!sameMaster(r, design) || !r->bagClosure || (r == design && includeSelf <= 0)) continue;
    if (includeSelf > 0) {
      const bool same = engine::boxesEqualWithin(gussetPanelsBox(r), own, kSameBoxTolerance);
      (void)copyBagClosure(workspace, design, r, same, mated, refresh);
      continue;
    }
    // Read before the copy and used after it, at includeSelf 0, as the copy's mated flag.
    const uint8_t sourceMated = design->bagClosure->qMated;
    (void)copyBagClosure(workspace, design, r, true, mated, refresh);
    if (includeSelf == 0 && r != design && r->bagClosure) {
      r->bagClosure->qMated = sourceMated;
      // The bottom fold's angle is turned into degrees before it is solved again: half of
      // kFlatFoldAngle becomes 90. Copies without that fold are left as they are.
      if (sourceMated && r->bagClosure->lbfold)
        (void)setBagClosureAngle(workspace, r, r->bagClosure->lbfold,
                                 r->bagClosure->lbfold->angle * 180.0f / kFlatFoldAngle);
    }
  }
}

}  // namespace fold
