// Requested fold angles spread through fold groups and mates.
#include "fold/solver/fold_angle_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/fold_check.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/paired_fold_solver.h"
#include "fold/solver/vertex_solvers.h"

namespace fold {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kAngleChanged = 5e-5f;

using Output = std::array<float, 16>;

struct SelectedFold {
  SceneDesign* design;
  Fold* fold;
};

std::vector<SelectedFold> selectedFolds(const Scene3D& scene) {
  std::vector<SelectedFold> out;
  for (FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (FoldSelectionEntry* e = g; e; e = e->nextMember)
      if (e->fold) out.push_back({g->design, e->fold});
  return out;
}

void addSolveDesign(SceneDesign* design, std::vector<SceneDesign*>* designs) {
  if (!design || std::find(designs->begin(), designs->end(), design) != designs->end()) return;
  foldCheck(designs->size() >= static_cast<size_t>(kMaxSolveDesigns), "solvdes");
  designs->push_back(design);
}

// The designs reached from the list through connected mates, breadth first.
void expandThroughMates(std::vector<SceneDesign*>* designs) {
  for (size_t i = 0; i < designs->size() && designs->size() < static_cast<size_t>(kMaxSolveDesigns); ++i) {
    for (const Mate* m = (*designs)[i]->mates; m; m = m->nextInDesign) {
      if (m->state <= 0 || m->state == kMateAttached || !m->partnerDesign || m->partnerDesign == (*designs)[i])
        continue;
      if (std::find(designs->begin(), designs->end(), m->partnerDesign) == designs->end() &&
          designs->size() < static_cast<size_t>(kMaxSolveDesigns))
        designs->push_back(m->partnerDesign);
    }
  }
}

int32_t slotCount(const FoldGroup* g) { return std::min<int32_t>(g->foldCount, kGroupEntrySlots); }

int16_t stateOf(const FoldTarget* t) { return t ? t->state : int16_t(-1); }

int32_t priorityOf(const FoldGroup* g) {
  static constexpr int32_t table[16] = {9, 4, 5, 8, 7, 6, 0, 1, 6, 2, 2, 6, 6, 4, 3, 6};
  return g->kind >= 0 && g->kind < 16 ? table[g->kind] : 0;
}

// The entry to solve next: the active one (a slot requested or changed)
// with the highest priority and the most known slots; null when none is.
GroupEntry* nextEntry(FoldSolveWork* work) {
  GroupEntry* best = nullptr;
  int32_t bestScore = -1;
  for (int32_t i = 0; i < work->groupEntryCount; ++i) {
    GroupEntry& e = work->groupEntries[i];
    if (e.done) continue;
    bool active = false;
    int32_t known = 0;
    for (int32_t s = 0; s < slotCount(e.group); ++s) {
      const int16_t st = stateOf(e.slots[s]);
      active = active || st == kTargetRequested || st == kTargetSolvedChanged;
      if (st > 0) ++known;
    }
    const int32_t score = priorityOf(e.group) * 10 + std::min(known, 9);
    if (active && score > bestScore) {
      bestScore = score;
      best = &e;
    }
  }
  return best;
}

// The slot with the highest min(state, 2), the first on a tie.
int32_t driverSlot(const GroupEntry& e) {
  int32_t driver = -1, best = 0;
  for (int32_t s = 0; s < slotCount(e.group); ++s) {
    const int32_t st = std::min<int32_t>(stateOf(e.slots[s]), 2);
    if (st > best) best = st, driver = s;
  }
  return driver;
}

bool solveMirroredPairs(const GroupEntry& e, Output* out) {
  for (int32_t s = 0; s < slotCount(e.group); ++s) (*out)[s] = e.slots[s]->angle;
  constexpr int32_t partner[4] = {1, 0, 3, 2};
  for (int32_t s = 0; s < 4 && s < slotCount(e.group); ++s)
    if (stateOf(e.slots[s]) > 0 && partner[s] < slotCount(e.group)) (*out)[partner[s]] = (*out)[s];
  return true;
}

bool solveThreeFold(const GroupEntry& e, Output* out) {
  if (slotCount(e.group) < 3) return false;
  for (int32_t s = 0; s < 3; ++s) (*out)[s] = e.slots[s]->angle;
  const int32_t driver = stateOf(e.slots[2]) > 0 ? 2 : stateOf(e.slots[1]) > 0 ? 1 : stateOf(e.slots[0]) > 0 ? 0 : -1;
  if (driver < 0) return false;
  float a = e.slots[0]->angle, m = 0.0f;
  if (driver == 0) {
    m = a > 0.0f ? a / 2.0f + kPi / 2.0f : a / 2.0f - kPi / 2.0f;
  } else {
    m = e.slots[driver]->angle;
    a = 2.0f * m - kPi;
    if (a < -kPi) a += 2.0f * kPi;
  }
  if (e.group->folds[0] && e.group->folds[0]->marked)
    for (int32_t s = 1; s < 3; ++s)
      if (e.group->folds[s]) e.group->folds[s]->marked = 1;
  (*out)[0] = a;
  (*out)[1] = (*out)[2] = m;
  return true;
}

// The end of fold 0 nearest to an end of fold 1: where the vertex's folds meet.
engine::Point2D vertexOf(const FoldGroup* g) {
  const Fold *a = g->folds[0], *b = g->folds[1];
  auto gap = [&](engine::Point2D p) {
    return std::min(std::hypot(p.x - b->start.x, p.y - b->start.y), std::hypot(p.x - b->end.x, p.y - b->end.y));
  };
  return gap(a->start) <= gap(a->end) ? a->start : a->end;
}

// A four-fold vertex from its one known fold (the driver): the other three
// by the spherical solution nearest to their flat and opposite values.
bool solveFourFoldGroup(const GroupEntry& e, Output* out) {
  if (slotCount(e.group) != 4) return false;
  for (int32_t s = 0; s < 4; ++s)
    if (!e.group->folds[s]) return false;
  const int32_t d = driverSlot(e);
  if (d < 0) return false;
  std::array<Fold*, 4> folds{};
  for (int32_t s = 0; s < 4; ++s) folds[s] = e.group->folds[s];
  std::array<float, 4> sines{}, cosines{};
  vertexSectorAngles(e.group->kind, folds, vertexOf(e.group), d, sines, cosines);
  std::array<float, 4> angles{e.slots[d]->angle, 0, 0, 0};
  if (solveFourFoldFromOne(sines, cosines, angles) != 1) return false;
  for (int32_t k = 0; k < 4; ++k) (*out)[(d + k) % 4] = angles[k];
  return true;
}

bool solveGroup(const GroupEntry& e, Output* out) {
  switch (e.group->kind) {
    case 0: return solveParallelGroup(e, *out) == 1;
    case 1:
    case 2: return solvePairedFoldGroup(e, out) == 1;
    case 3:
    case 4: return solveMirroredPairs(e, out);
    case 5: return solveThreeFold(e, out);
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case kSyntheticVertexKind: return solveFourFoldGroup(e, out);
    default: return false;  // five-fold vertices and special closures are not solved here
  }
}

void applyOutput(engine::EngineContext* workspace, const GroupEntry& e, const Output& out) {
  for (int32_t s = 0; s < slotCount(e.group); ++s) {
    FoldTarget* t = e.slots[s];
    if (!t || t->state >= kTargetSolvedChanged) continue;
    Fold* fold = t->fold;
    const bool changed = std::fabs(out[s] - fold->angle) > kAngleChanged;
    if (changed) setFoldAngle(workspace, fold->design, fold, out[s], false);
    fold->angle = out[s];
    if (changed && fold->bendData) calcBendGeometry(workspace, fold->design, fold);
    t->angle = out[s];
    if (t->state != kTargetRequested) t->state = changed ? kTargetSolvedChanged : kTargetSolvedUnchanged;
  }
}

bool anyEntryHolds(const FoldSolveWork& work, const Fold* fold) {
  for (int32_t i = 0; i < work.groupEntryCount; ++i) {
    const FoldGroup* g = work.groupEntries[i].group;
    if (g->kind == 3) continue;
    for (int32_t s = 0; s < slotCount(g); ++s)
      if (g->folds[s] == fold) return true;
  }
  return false;
}

int32_t foldsOf(const SceneDesign* d) {
  int32_t n = 0;
  for (const Fold* f = d->folds; f; f = f->nextFold) ++n;
  return std::max<int32_t>(n, d->foldCount);
}

}  // namespace

int32_t solveFoldAngles(engine::EngineContext* workspace, int32_t /*mode*/, std::span<const float> degrees,
                        FoldSolveWork* work) {
  *work = FoldSolveWork{};
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return kSolveNothing;
  for (FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup)
    for (Fold* f = g->design ? g->design->folds : nullptr; f; f = f->nextFold) f->marked = 0;
  const std::vector<SelectedFold> selected = selectedFolds(*scene);
  std::vector<SceneDesign*> designs;
  for (const SelectedFold& s : selected) {
    s.fold->marked = 1;
    addSolveDesign(s.design, &designs);
  }
  expandThroughMates(&designs);
  if (designs.empty()) return kSolveNothing;
  int32_t groups = 0, folds = 0;
  for (const SceneDesign* d : designs) {
    for (const FoldGroup* g = d->foldGroups; g; g = g->next) ++groups;
    folds += foldsOf(d);
  }
  if (groups == 0) return kSolveNothing;
  allocateFoldSolveWork(work, folds + 10 + static_cast<int32_t>(selected.size()), groups + 2);

  for (size_t i = 0; i < selected.size(); ++i) {
    Fold* fold = selected[i].fold;
    float r = (i < degrees.size() ? degrees[i] : 0.0f) * kDegreesToRadians;
    if (fold->reversed) r = r == 0.0f ? -1e-7f : -r;
    indexCheck(work->targetCount, work->targetCapacity, "foldtarg");
    FoldTarget& t = work->targets[work->targetCount];
    t = FoldTarget{fold, selected[i].design, mateTiedToFold(selected[i].design, fold), kTargetRequested, r};
    if (t.mate) t.design = t.mate->design;
    // A fold another requested fold's group holds already is driven by it.
    if (work->groupEntryCount != 0 && anyEntryHolds(*work, fold)) continue;
    ++work->targetCount;
    linkTargetToGroups(designs, &t, work);
  }

  while (GroupEntry* entry = nextEntry(work)) {
    entry->done = 1;
    for (int32_t s = 0; s < slotCount(entry->group); ++s)
      if (!entry->slots[s] && entry->group->folds[s])
        entry->slots[s] = findOrAddFoldTarget(designs, entry->group->folds[s], true, work);
    int32_t unknown = 0;
    for (int32_t s = 0; s < slotCount(entry->group); ++s) {
      foldCheck(entry->slots[s] == nullptr, "grpslot");
      if (entry->slots[s]->state == kTargetFree) ++unknown;
    }
    if (unknown == 0) continue;
    Output out{};
    if (!solveGroup(*entry, &out)) return kSolveFailed;
    applyOutput(workspace, *entry, out);
  }
  return kSolveDone;
}

int32_t calcFoldGroupAngles(engine::EngineContext* workspace, int32_t mode, float degrees, FoldSolveWork* work) {
  Scene3D* scene = sceneOf(workspace);
  const size_t count = scene ? selectedFolds(*scene).size() : 0;
  const std::vector<float> angles(count, degrees);
  return solveFoldAngles(workspace, mode, angles, work);
}

void foldSingleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                    std::span<FoldTarget> callerTargets, int32_t* callerCount) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !fold) return;
  // The one-entry selection stands in for the user's until the call ends,
  // also when a fold fault unwinds through it.
  struct SelectionSwap {
    Scene3D* scene;
    FoldSelectionEntry* saved;
    FoldSelectionEntry* temporary;
    FoldSolveWork work;
    ~SelectionSwap() {
      freeFoldSolveWork(&work);
      freeSelectionEntry(&temporary);
      scene->foldSelection = saved;
    }
  } swap{scene, scene->foldSelection, newSelectionEntry(), {}};
  swap.temporary->design = design;
  swap.temporary->fold = fold;
  scene->foldSelection = swap.temporary;
  const int32_t result =
      calcFoldGroupAngles(workspace, callerCount ? 2 : 0, angle / kDegreesToRadians, &swap.work);
  if (callerCount) {
    for (int32_t i = 0; i < swap.work.targetCount; ++i) {
      const FoldTarget& t = swap.work.targets[i];
      auto held = std::find_if(callerTargets.begin(), callerTargets.begin() + *callerCount,
                               [&](const FoldTarget& c) { return c.fold == t.fold; });
      if (held != callerTargets.begin() + *callerCount) {
        if (result == kSolveFailed) held->state = kTargetSolvedUnchanged;
      } else if (*callerCount < static_cast<int32_t>(std::min<size_t>(callerTargets.size(), 100))) {
        callerTargets[(*callerCount)++] =
            FoldTarget{t.fold, t.design, nullptr,
                       result == kSolveFailed ? kTargetSolvedUnchanged : static_cast<int16_t>(result), t.fold->angle};
      }
    }
  }
  fold->angle = angle;
}

}  // namespace fold
