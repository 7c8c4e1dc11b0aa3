// Requested fold angles spread through fold groups and mates.
#include "fold/solver/fold_angle_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/five_fold_solvers.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/paired_fold_solver.h"
#include "fold/solver/selection_angles.h"
#include "fold/solver/vertex_solvers.h"

namespace fold {
namespace {

constexpr float kPi = 3.1415927f;
// In radians, about 0.003 degrees. A solved angle that moves by no more than this is normally
// marked kTargetSolvedUnchanged, and nextEntry does not let such a target drive further groups.
constexpr float kAngleChanged = 5e-5f;
// Pairs beyond this number are still solved, but followPairs no longer finds them when a tube
// moves one of their folds.
constexpr size_t kMaxRememberedPairs = 100;

using Output = SolveOutput;

// The design comes from the head of the selection group, so it need not be the same pointer as
// fold->design.
struct SelectedFold {
  SceneDesign* design;
  Fold* fold;
};

// Walks the groups, then the members of each, and skips entries without a fold. The requested
// degrees are matched to this order by index, so changing the walk would give folds the wrong
// angles.
std::vector<SelectedFold> selectedFolds(const Scene3D& scene) {
  std::vector<SelectedFold> out;
  for (FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (FoldSelectionEntry* e = g; e; e = e->nextMember)
      if (e->fold) out.push_back({g->design, e->fold});
  return out;
}

// Null and already listed designs are ignored. A full list raises a fold fault here, whereas
// expandThroughMates simply stops at the same limit.
void addSolveDesign(SceneDesign* design, std::vector<SceneDesign*>* designs) {
  if (!design || std::find(designs->begin(), designs->end(), design) != designs->end()) return;
  foldCheck(designs->size() >= static_cast<size_t>(kMaxSolveDesigns), "solvdes");
  designs->push_back(design);
}

// The designs reached from the list through connected mates, breadth first.
void expandThroughMates(std::vector<SceneDesign*>* designs) {
  // The list grows while it is walked, which makes the search breadth first. It has to be indexed,
  // since push_back may move the storage and invalidate iterators.
  for (size_t i = 0; i < designs->size() && designs->size() < static_cast<size_t>(kMaxSolveDesigns); ++i) {
    for (const Mate* m = (*designs)[i]->mates; m; m = m->nextInDesign) {
      if (m->state <= 0 || m->state == kMateAttached || !m->partnerDesign ||
          m->partnerDesign == (*designs)[i])
        continue;
      if (std::find(designs->begin(), designs->end(), m->partnerDesign) == designs->end() &&
          designs->size() < static_cast<size_t>(kMaxSolveDesigns))
        designs->push_back(m->partnerDesign);
    }
  }
}

// Caps the count at the slots an entry has, so a group with more folds is handled by its leading
// ones and the slot loops stay inside the entry.
int32_t slotCount(const FoldGroup* g) {
  return std::min<int32_t>(g->foldCount, kGroupEntrySlots);
}

// An empty slot reads as -1 and so fails the `> 0` tests that look for a known angle.
int16_t stateOf(const FoldTarget* t) {
  return t ? t->state : int16_t(-1);
}

// A higher number is solved earlier. Kind 0 leads with 9 and kind 3 follows with 8; a kind-10
// group with a nonzero alternateStart rises from 2 to 3, ahead of kind 9. Kinds outside the table
// get 0.
int32_t priorityOf(const FoldGroup* g) {
  static constexpr int32_t table[16] = {9, 4, 5, 8, 7, 6, 0, 1, 6, 2, 2, 6, 6, 4, 3, 6};
  if (g->kind == 10 && g->alternateStart != 0) return 3;
  return g->kind >= 0 && g->kind < 16 ? table[g->kind] : 0;
}

// These kinds go through the vertex branch of solveGroup. Kind 15 is among them but is handed to a
// closure hook there instead of the four-fold solver.
bool isVertexKind(int32_t kind) {
  return kind == 6 || kind == 7 || kind == 8 || kind == 9 || kind == 11 || kind == 15 ||
         kind == kSyntheticVertexKind;
}

bool isFiveFoldKind(int32_t kind) {
  return kind == 10 || kind == 12 || kind == 13 || kind == 14;
}

void markForRebuild(Fold* fold) {
  if (fold->face1) fold->face1->recompute = 1;
  if (fold->face2) fold->face2->recompute = 1;
  if (fold->bendData) fold->bendData->rebuild = 1;
}

// Tells whether the fold is slot 0 or 4 of a kind-12 group with at least five folds. Such a
// selected fold gets its requested angle set before the solving loop starts.
bool kind12HoldsAtEnds(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == 12 && g->foldCount >= 5 && (g->folds[0] == fold || g->folds[4] == fold)) return true;
  return false;
}

// Kind 3 is passed over, so both folds of a mirrored pair can still be requested separately.
bool anyEntryHolds(const FoldSolveWork& work, const Fold* fold) {
  for (int32_t i = 0; i < work.groupEntryCount; ++i) {
    const FoldGroup* g = work.groupEntries[i].group;
    if (g->kind == 3) continue;
    for (int32_t s = 0; s < slotCount(g); ++s)
      if (g->folds[s] == fold) return true;
  }
  return false;
}

// Takes the larger of the walked list and the stored count, because the target array is sized from
// this and must hold a target for every fold of either measure.
int32_t foldsOf(const SceneDesign* d) {
  int32_t n = 0;
  for (const Fold* f = d->folds; f; f = f->nextFold) ++n;
  return std::max<int32_t>(n, d->foldCount);
}

// The angle and stacking values of a fold of a three-fold group, kept while
// the group is solved.
struct SavedFold {
  Fold* fold;
  float angle, valueF, valueS;
};

// One run of the solver: the work, the designs and what the closing steps
// need to know.
struct SolveRun {
  engine::EngineContext* workspace = nullptr;
  int32_t mode = 0;
  FoldSolveWork* work = nullptr;
  std::vector<SceneDesign*> designs;
  int32_t selectedCount = 0;
  // Set when any selected fold belongs to a closure. Angles are then set on the selected folds at
  // the start, and applyOutput leaves out its own setFoldAngle calls.
  bool closureSelected = false;
  // Turns a four-fold vertex without solution from a failed solve into a skipped group.
  bool hasKind10 = false;
  // This and firstKind8 hold the first group of their kind that was solved; later groups of the
  // kind are solved from it, and closingSteps uses it as the sign that its hook is due.
  GroupEntry* firstKind11 = nullptr;
  GroupEntry* firstKind8 = nullptr;
  std::array<GroupEntry*, 2> firstKind13{};
  bool kind12Due = false;
  bool leadNoted = false, leadPositive = false;
  std::vector<GroupEntry*> pairGroups;  // kind 3, at most kMaxRememberedPairs
  std::vector<SavedFold> saved;
  // Starts as the design of the last selected fold and moves on to the design of each three-fold
  // group solved. The closing hooks receive it.
  SceneDesign* lastDesign = nullptr;
};

// The entry to solve next (step 1 of the loop); null when none is left.
GroupEntry* nextEntry(const SolveRun& run) {
  // Picks among entries not yet done. An entry is active when a slot was requested or solved with
  // a change; a slot solved without change adds to the known count but does not make its entry
  // active.
  GroupEntry* best = nullptr;
  GroupEntry* fallback = nullptr;
  int32_t bestScore = -1;
  for (int32_t i = 0; i < run.work->groupEntryCount; ++i) {
    GroupEntry& e = run.work->groupEntries[i];
    if (e.done) continue;
    bool active = false;
    int32_t known = 0;
    for (int32_t s = 0; s < slotCount(e.group); ++s) {
      const int16_t st = stateOf(e.slots[s]);
      active = active || st == kTargetRequested || st == kTargetSolvedChanged;
      if (st > 0) ++known;
    }
    const int32_t kind = e.group->kind;
    if (active) {
      // The known count only separates groups of equal priority, as it is capped at 9: kind 0 with
      // one known slot scores 91 and beats kind 3 with two, at 82. On equal scores the earlier
      // entry stays.
      const int32_t score = priorityOf(e.group) * 10 + std::min(known, 9);
      if (score > bestScore) bestScore = score, best = &e;
    } else if (kind == 2 && run.firstKind11) {
      // Once a kind-11 group is solved, a kind-2 entry is taken even without an active slot.
      // bestScore is left alone, so a later active entry still replaces it if it scores higher.
      best = &e;
    } else if (kind == 11 || kind == 12 || kind == 13 || kind == 15) {
      // Closure kinds have their turn even when nothing drives them, but only after no other
      // choice is left. The last such entry in the list wins.
      fallback = &e;
    }
  }
  return best ? best : fallback;
}

bool solveMirroredPairs(const GroupEntry& e, Output* out) {
  // Reads every slot without a null test, so fillSlots must have run on the entry first.
  for (int32_t s = 0; s < slotCount(e.group); ++s) (*out)[s] = e.slots[s]->angle;
  // Slots 0 and 1 mirror each other, as do 2 and 3. If both of a pair are known the lower slot
  // wins, because its angle has been copied over the other before that one is looked at.
  constexpr int32_t partner[4] = {1, 0, 3, 2};
  for (int32_t s = 0; s < 4 && s < slotCount(e.group); ++s)
    if (stateOf(e.slots[s]) > 0 && partner[s] < slotCount(e.group)) (*out)[partner[s]] = (*out)[s];
  return true;
}

bool solveThreeFold(engine::EngineContext* workspace, const GroupEntry& e, Output* out) {
  if (slotCount(e.group) < 3) return false;
  for (int32_t s = 0; s < 3; ++s) (*out)[s] = e.slots[s]->angle;
  // One fold drives the group, with slot 2 preferred over 1 and 1 over 0. Slots 1 and 2 share the
  // angle m, so a known angle in slot 1 gives way to one in slot 2.
  const int32_t driver = stateOf(e.slots[2]) > 0   ? 2
                         : stateOf(e.slots[1]) > 0 ? 1
                         : stateOf(e.slots[0]) > 0 ? 0
                                                   : -1;
  if (driver < 0) return false;
  float a = e.slots[0]->angle, m = 0.0f;
  if (driver == 0) {
    // Fold 0 at angle a puts the two others halfway between a and a full fold of the same sign: 90
    // degrees gives 135, and -90 gives -135. Zero takes the negative branch and gives -90.
    m = a > 0.0f ? a / 2.0f + kPi / 2.0f : a / 2.0f - kPi / 2.0f;
  } else {
    m = e.slots[driver]->angle;
    // The inverse of the rule above. m = 135 gives a = 90; m = -135 gives -450, which the next
    // line turns by 360 to -90.
    a = 2.0f * m - kPi;
    if (a < -kPi) a += 2.0f * kPi;
  }
  // The mark of a selected fold 0 is passed to its two partners.
  if (e.group->folds[0] && e.group->folds[0]->marked)
    for (int32_t s = 1; s < 3; ++s)
      if (e.group->folds[s]) e.group->folds[s]->marked = 1;
  (*out)[0] = a;
  (*out)[1] = (*out)[2] = m;
  // Bending folds: the panel angles their bends make at m decide.
  Fold* f1 = e.group->folds[1];
  Fold* f2 = e.group->folds[2];
  // The correction applies only when both side folds bend and both angles stay under 3 radians
  // (about 172 degrees), away from a full fold.
  if (std::fabs(a) < 3.0f && std::fabs(m) < 3.0f && f1 && f2 && f1->bendData && f2->bendData) {
    const float p1 = probeFoldAngle(workspace, f1->design, f1, m, e.group);
    const float p2 = probeFoldAngle(workspace, f2->design, f2, m, e.group);
    if (driver == 0) {
      // Shifts the fold by as much as its probe missed m: with m = 135 and a probed 137 it becomes
      // 133. The fold itself is overwritten here, so saveThreeFoldStates must have run before.
      f1->angle = (*out)[1] = 2.0f * m - p1;
      f2->angle = (*out)[2] = 2.0f * m - p2;
    } else {
      // With both probes equal to m this is again 2m - pi; otherwise fold 0 takes up the
      // difference the bends make.
      a = p1 + p2 - kPi;
      if (a < -kPi) a += 2.0f * kPi;
      (*out)[0] = a;
    }
  }
  return true;
}

// The first saved state of a fold is kept. A fold met again in another three-fold group may
// already hold a trial angle, which must not replace the original.
void saveThreeFoldStates(const GroupEntry& e, SolveRun* run) {
  for (int32_t s = 0; s < 3 && s < slotCount(e.group); ++s) {
    Fold* f = e.group->folds[s];
    if (!f ||
        std::any_of(run->saved.begin(), run->saved.end(), [&](const SavedFold& k) { return k.fold == f; }))
      continue;
    run->saved.push_back({f, f->angle, f->valueF, f->valueS});
  }
}

// The five-fold vertex: the direct solver from two neighbouring known folds
// or the split solver across one; *start gets the slot the output starts at.
int32_t solveFiveFold(SolveRun* run, GroupEntry* e, int32_t v, int32_t w, int32_t* start, Output* out) {
  const int32_t kind = e->group->kind;
  if (v < 0) return 0;  // no known fold to start from
  bool general = kind == 10;
  // v and w are the first two known slots. For kinds 12, 13 and 14 certain values of v fix the
  // neighbouring pair to start from, whatever w is; all other cases take the general route.
  if (kind == 12) general = v != 0 && v != 4;
  if (kind == 13) general = v != 1 && v != 4;
  if (kind == 14) general = v != 0 && v != 1;
  // The solver takes positions 0 and 1 as known, so the start is chosen to cover v: kind 12 uses
  // slots 4 and 0, kind 13 uses 0 and 1 for v = 1 and otherwise 4 and 0, and kind 14 uses 0 and 1.
  int32_t from = kind == 12 ? 4 : kind == 13 ? (v == 1 ? 0 : 4) : 0;
  if (general) {
    // With a single known fold the second one is assumed at its present target angle: slot 0, or,
    // when slot 0 is the known one, slot 1 (slot 4 if alternateStart is 2).
    if (w < 0) w = v != 0 ? 0 : e->group->alternateStart == 2 ? 4 : 1;
    // On a ring of five a gap of 1 or 4 means neighbours. Otherwise the start is the slot whose
    // second successor is the other known one: v = 0 and w = 3 start at 3, since 3 + 2 wraps to 0.
    const int32_t gap = std::abs(v - w);
    if (gap != 1 && gap != 4) {
      *start = w == (v + 2) % 5 ? v : w;
      return solveFiveFoldVertexSplit(e, *start, out);
    }
    // Starts at whichever slot comes first going round: v = 0 and w = 4 start at 4, so positions 0
    // and 1 are slots 4 and 0.
    from = w == (v + 1) % 5 ? v : w;
  }
  if (kind == 12) {
    // Runs before the vertex is solved and makes the kind-12 closing hook due. The split route
    // above returns without reaching it.
    hookPrepareKind12Group(run->workspace, e, v, e->group);
    run->kind12Due = true;
  }
  *start = from;
  return solveFiveFoldVertex(e, from, out);
}

// Clears surplus drivers of the five-fold kinds and of kind 5.
void clearSurplusDrivers(GroupEntry* e) {
  const int32_t kind = e->group->kind, n = slotCount(e->group);
  int32_t held = 0, solved = 0;
  for (int32_t s = 0; s < n; ++s) {
    const int16_t st = stateOf(e->slots[s]);
    held += st == kTargetRequested;
    solved += st == kTargetSolvedUnchanged || st == kTargetSolvedChanged;
  }
  if (isFiveFoldKind(kind)) {
    // Slots below this one are never freed: slot 0 is kept for kinds 12 and 14, slots 0 and 1 for
    // kind 13.
    const int32_t first = kind == 10 ? 0 : kind == 13 ? 2 : 1;
    // Two known folds fix a five-fold vertex, so surplus requests are dropped from the highest
    // slot down. Three requested and none solved frees one; two requested and one solved also
    // frees one. Solved slots are left as they are.
    for (int32_t k = 0; k < held - 2 + solved; ++k) {
      for (int32_t s = n - 1; s >= first; --s)
        if (stateOf(e->slots[s]) == kTargetRequested) {
          // The slot points at the fold's target, so the fold becomes free in every other entry
          // that points at the same target too.
          e->slots[s]->state = kTargetFree;
          break;
        }
    }
  } else if (kind == 5 && held == 3) {
    // With all three folds requested, slot 0 alone remains as the driver and the other two follow
    // from it.
    e->slots[1]->state = kTargetFree;
    e->slots[2]->state = kTargetFree;
  }
}

SceneDesign* designOfGroup(const FoldGroup* g) {
  return g->folds[0] ? g->folds[0]->design : nullptr;
}

// A closure group of five folds (kind 13), whether or not it has a fold left
// to solve: the group that leads its closure notes whether the closure's lead
// angle is positive; a later group of the same closure is solved from the
// first one (true when that gave a solution). The first group of each
// closure is remembered for the closing steps.
bool noteClosureGroup(SolveRun* run, GroupEntry* e, Output* out) {
  FoldGroup* g = e->group;
  SceneDesign* design = designOfGroup(g);
  // Clamping keeps the index inside the two-element array; a negative answer from the hook counts
  // as closure 0.
  const size_t index = static_cast<size_t>(std::clamp(hookClosureIndexOfGroup(design, g), 0, 1));
  bool solved = false;
  if (g->closureFlag) {
    run->leadNoted = true;
    run->leadPositive = hookClosureRecord(design, static_cast<int32_t>(index), nullptr).leadAngle > 0.0f;
  } else if (run->firstKind13[index]) {
    solved = hookSolveClosurePair(run->workspace, designOfGroup(e->group), e, run->firstKind13[index], out) > 0;
  }
  // Stored after the branch above, so that the first group of a closure is not solved from itself.
  if (!run->firstKind13[index]) run->firstKind13[index] = e;
  return solved;
}

// The group's unknown slots solved by its kind (`solved`: a closure group
// solved already from its closure's first group); 1 solved, 0 no solution,
// -1 left alone (a four-fold vertex without solution beside a kind-10
// group), 2 solved with nothing to apply.
int32_t solveGroup(SolveRun* run, GroupEntry* e, int32_t v, int32_t w, bool solved, int32_t* start,
                   Output* out) {
  FoldGroup* g = e->group;
  const int32_t kind = g->kind;
  SceneDesign* design = designOfGroup(g);
  int32_t result = solved ? 1 : 0;
  if (isVertexKind(kind)) {
    if (kind == 15) {
      result = hookSolveSpecialClosure(run->workspace, designOfGroup(e->group), e, out);
    } else if (kind == 11 && run->firstKind11) {
      result = hookFollowLockGroup(run->workspace, designOfGroup(e->group), e, run->firstKind11, out);
    } else if (kind == 8 && run->firstKind8 &&
               hookSolveClosurePair(run->workspace, designOfGroup(e->group), e, run->firstKind8, out) > 0) {
      // The hook has dealt with the group, so the loop goes on without applyOutput and the target
      // states stay as they are.
      return 2;
    } else {
      result = solveFourFoldVertex(run->workspace, e, out);
    }
    // Only a solved group may become the model for later ones, so these notes wait for the result.
    if (result == 1 && kind == 11 && !run->firstKind11) run->firstKind11 = e;
    if (result == 1 && kind == 8 && !run->firstKind8) run->firstKind8 = e;
    if (result == 0 && run->hasKind10) return -1;
    solved = result == 1;
  }
  if (solved) return result;
  switch (kind) {
    case 0:
      return solveParallelGroup(*e, *out);
    case 1:
    case 2:
      return solvePairedFoldGroup(run->workspace, run->mode, *e, out);
    case 3:
      // Remembered so that followPairs can carry a tube's angles, solved later in the loop, over
      // to the partner folds.
      if (run->pairGroups.size() < kMaxRememberedPairs) run->pairGroups.push_back(e);
      return solveMirroredPairs(*e, out) ? 1 : 0;
    case 4:
      return solveMirroredPairs(*e, out) ? 1 : 0;
    case 5:
      // Must come before solveThreeFold, which may write corrected angles straight into the folds.
      saveThreeFoldStates(*e, run);
      run->lastDesign = design ? design : run->lastDesign;
      return solveThreeFold(run->workspace, *e, out) ? 1 : 0;
    case 10:
    case 12:
    case 13:
    case 14:
      return solveFiveFold(run, e, v, w, start, out);
    default:
      return result;
  }
}

// Copies a solved angle into the position of the fold in every vertex group
// of kinds 6 to 12 of its design.
void keepVertexAngle(Fold* fold, float angle) {
  // A full fold, within 1e-4 of plus or minus pi, is not stored; the slot keeps the angle it held
  // before.
  if (!fold->design || std::fabs(std::fabs(angle) - kPi) <= 1e-4f) return;
  for (FoldGroup* g = fold->design->foldGroups; g; g = g->next) {
    if (g->kind < 6 || g->kind > 12) continue;
    for (int32_t s = 0; s < std::min<int32_t>(g->foldCount, kFoldGroupSlots); ++s)
      if (g->folds[s] == fold) g->angles[static_cast<size_t>(s)] = angle;
  }
}

// The fold's partners in the remembered kind-3 groups follow its angle.
void followPairs(SolveRun* run, Fold* fold, float angle) {
  for (GroupEntry* pair : run->pairGroups) {
    const FoldGroup* g = pair->group;
    for (int32_t s = 0; s < slotCount(g); ++s) {
      if (g->folds[s] != fold) continue;
      Fold* partner = g->folds[s ^ 1];
      if (!partner || (s ^ 1) >= slotCount(g)) continue;
      // The partner's target takes the angle without a change of state. The folds themselves are
      // touched only when they are more than 0.1 radian (about 6 degrees) off.
      for (int32_t i = 0; i < run->work->targetCount; ++i)
        if (run->work->targets[i].fold == partner) run->work->targets[i].angle = angle;
      for (Fold* f : {fold, partner})
        if (std::fabs(f->angle - angle) > 0.1f) {
          setFoldAngle(run->workspace, f->design, f, angle, false);
          f->angle = angle;
        }
    }
  }
}

void applyOutput(SolveRun* run, const GroupEntry& e, int32_t start, const Output& out) {
  const int32_t kind = e.group->kind, n = slotCount(e.group);
  // In mode 1 a tube rewrites all its slots, including those already solved, and counts every one
  // as changed.
  const bool everySlot = (kind == 1 || kind == 2) && run->mode == 1;
  for (int32_t i = 0; i < n; ++i) {
    // Turns an output position back into a slot: with start 4 and five folds, positions 0 to 4
    // land in slots 4, 0, 1, 2, 3.
    FoldTarget* t = e.slots[static_cast<size_t>(((start + i) % n + n) % n)];
    if (!t || (t->state >= kTargetSolvedChanged && !everySlot)) continue;
    Fold* fold = t->fold;
    const float angle = out[static_cast<size_t>(i)];
    float old = fold->angle;
    auto saved = std::find_if(run->saved.begin(), run->saved.end(),
                              [&](const SavedFold& k) { return k.fold == fold; });
    // Solving a three-fold group may have altered the fold, so its earlier state is put back
    // first. The change is then measured, and setFoldAngle called, from the true old angle.
    if (saved != run->saved.end()) {
      fold->angle = old = saved->angle;
      fold->valueF = saved->valueF;
      fold->valueS = saved->valueS;
    }
    const bool changed = std::fabs(angle - old) > kAngleChanged || everySlot;
    // Recorded in the open undo step and redrawn even when the angle stays.
    if (!run->closureSelected && !hookIsDrivenClosureFold(fold->design, fold))
      setFoldAngle(run->workspace, fold->design, fold, angle, false);
    fold->angle = angle;
    t->angle = angle;
    if (changed && fold->design)
      (void)hookClosureFoldAngle(run->workspace, fold->design, fold, angle / kDegreesToRadians);
    // The call is given no angle, so the new one has to stand in fold->angle beforehand.
    if (changed && fold->bendData) calcBendGeometry(run->workspace, fold->design, fold);
    if (kind == 8 || kind == 12 || kind == 13 || kind == 14) keepVertexAngle(fold, angle);
    const bool closing = kind == 13 && hookIsClosingFoldOfGroup(fold->design, e.group, fold);
    // Marking a target as changed is what makes other groups holding it active in nextEntry. Kinds
    // 2 and 8, and the closing fold of a kind-13 group, pass their result on even when the angle
    // stays.
    t->state = changed || closing || kind == 2 || kind == 8 ? kTargetSolvedChanged : kTargetSolvedUnchanged;
    // Squaring a tube moves every corner: the fold's mirrored or
    // three-fold group follows it.
    if (everySlot && fold->design) refreshPairGroup(findFoldGroupOfFold(fold->design, fold), fold);
    if (kind == 1 || kind == 2) followPairs(run, fold, angle);
  }
}

// Every empty slot of the chosen entry gets its fold's target.
void fillSlots(SolveRun* run, GroupEntry* e) {
  const int32_t kind = e->group->kind;
  for (int32_t s = 0; s < slotCount(e->group); ++s) {
    if (e->slots[s]) continue;
    Fold* fold = e->group->folds[s];
    foldCheck(fold == nullptr, "grpslot");
    markForRebuild(fold);
    // The targets of these end slots are requested with the linking flag off, so they are not
    // filed into the fold's other groups.
    const bool unlinked =
        (kind == 12 && run->selectedCount == 1 && (s == 0 || s == 4)) || (kind == 13 && s == 0);
    e->slots[s] = findOrAddFoldTarget(run->designs, fold, !unlinked, run->work);
    foldCheck(e->slots[s] == nullptr, "grpslot");
  }
}

// One selected fold: the vertex and loop groups round it take every fold
// as a target, the four-fold vertices are brought to a solvable angle, and
// every target but the selected one is free again.
void prepareSingleFold(SolveRun* run) {
  for (int32_t i = 0; i < run->work->groupEntryCount; ++i) {
    GroupEntry* e = &run->work->groupEntries[i];
    const int32_t kind = e->group->kind;
    if (kind != 2 && kind != 6 && kind != 7 && kind != 8 && kind != 11 && kind != 15) continue;
    for (int32_t s = 0; s < slotCount(e->group); ++s) {
      if (e->slots[s] || !e->group->folds[s]) continue;
      markForRebuild(e->group->folds[s]);
      e->slots[s] = findOrAddFoldTarget(run->designs, e->group->folds[s], true, run->work);
    }
    if ((kind == 6 || kind == 7) && run->work->targetCount > 0) {
      // Target 0 is the selected fold. The call works on a copy of its angle and a throwaway
      // output, so the requested angle itself survives.
      FoldTarget& selected = run->work->targets[0];
      float angle = selected.angle;
      Output out{};
      (void)prepareSingleFoldGroup(run->workspace, e, selected.fold, &angle, &out);
    }
  }
  // The preparation may have left entries done and targets known. Resetting both lets the main
  // loop start from the selected fold alone, while the filled slots remain.
  for (int32_t i = 0; i < run->work->groupEntryCount; ++i) run->work->groupEntries[i].done = 0;
  for (int32_t i = 1; i < run->work->targetCount; ++i) run->work->targets[i].state = kTargetFree;
}

void closingSteps(SolveRun* run) {
  SceneDesign* d = run->lastDesign;
  if (run->firstKind11) hookFinishLockGroup(run->workspace, d, run->firstKind11);
  if (run->firstKind8) {
    hookLayoutClosurePair(run->workspace, d, 0);
    hookLayoutClosurePair(run->workspace, d, 1);
  }
  if (run->kind12Due) hookFinishKind12Closure(run->workspace, d);
  std::array<int32_t, 2> indexes{-1, -1};
  for (int32_t i = 0; i < 2; ++i) {
    if (!run->firstKind13[static_cast<size_t>(i)]) continue;
    const ClosureRecordFlags flags = hookClosureRecord(d, i, nullptr);
    // A two-pass closure is finished only if its leading group was met and had a positive lead
    // angle; otherwise its index stays -1 and the hook is told to leave it out.
    if (flags.twoPass && !(run->leadNoted && run->leadPositive)) continue;
    indexes[static_cast<size_t>(i)] = i;
  }
  if (indexes[0] >= 0 || indexes[1] >= 0)
    hookFinishKind13Closures(run->workspace, d, run->mode, run->work, indexes[0], indexes[1]);
}

}  // namespace

int32_t solveFoldAngles(engine::EngineContext* workspace, int32_t mode, std::span<const float> degrees,
                        FoldSolveWork* work) {
  *work = FoldSolveWork{};
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return kSolveNothing;
  SolveRun run;
  run.workspace = workspace;
  run.mode = mode;
  run.work = work;
  for (FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup)
    for (Fold* f = g->design ? g->design->folds : nullptr; f; f = f->nextFold) f->marked = 0;
  const std::vector<SelectedFold> selected = selectedFolds(*scene);
  for (const SelectedFold& s : selected) {
    s.fold->marked = 1;
    run.closureSelected = run.closureSelected || hookIsClosureFold(s.design, s.fold);
    addSolveDesign(s.design, &run.designs);
    run.lastDesign = s.design;
  }
  run.selectedCount = static_cast<int32_t>(selected.size());
  expandThroughMates(&run.designs);
  if (run.designs.empty()) return kSolveNothing;
  int32_t groups = 0, folds = 0;
  for (const SceneDesign* d : run.designs) {
    for (const FoldGroup* g = d->foldGroups; g; g = g->next) ++groups;
    folds += foldsOf(d);
  }
  if (groups == 0) return kSolveNothing;
  // Room for one target per fold, plus one per selected fold and ten spare, since targets are also
  // added while groups are being filled.
  allocateFoldSolveWork(work, folds + 10 + static_cast<int32_t>(selected.size()), groups + 2);

  for (size_t i = 0; i < selected.size(); ++i) {
    SceneDesign* design = selected[i].design;
    Fold* fold = selected[i].fold;
    // A selected fold without a matching entry in degrees is asked to go to 0.
    const float a = i < degrees.size() ? degrees[i] : 0.0f;
    float r = a * kDegreesToRadians;
    if (run.closureSelected && !hookIsDrivenClosureFold(design, fold))
      setFoldAngle(workspace, design, fold, r, false);
    hookSpecialStyleFold(workspace, design, fold, a);
    // Angles are signed opposite on a reversed fold: 30 degrees becomes about -0.5236. Zero
    // becomes a tiny negative number, because a negative zero would compare equal to zero and lose
    // the sign.
    if (fold->reversed) r = r == 0.0f ? -1e-7f : -r;
    markForRebuild(fold);
    indexCheck(work->targetCount, work->targetCapacity, "foldtarg");
    // Written into the next unused place before it is counted. If the fold turns out to be driven
    // already, the count stays and the next selected fold overwrites it.
    FoldTarget& t = work->targets[work->targetCount];
    t = FoldTarget{fold, design, mateTiedToFold(design, fold), kTargetRequested, r};
    if (design && kind12HoldsAtEnds(design, fold)) setFoldAngle(workspace, design, fold, r, false);
    // A fold tied to a mate is handled under the mate's design, which may differ from the fold's
    // own.
    if (t.mate) t.design = t.mate->design;
    // A fold another requested fold's group holds already is driven by it.
    if (work->groupEntryCount != 0 && anyEntryHolds(*work, fold)) continue;
    ++work->targetCount;
    linkTargetToGroups(run.designs, &t, work);
  }
  for (int32_t i = 0; i < work->groupEntryCount; ++i)
    run.hasKind10 = run.hasKind10 || work->groupEntries[i].group->kind == 10;
  if (run.selectedCount == 1) prepareSingleFold(&run);

  while (GroupEntry* entry = nextEntry(run)) {
    // Set before solving, so an entry is chosen at most once and the loop ends even for groups
    // that are skipped.
    entry->done = 1;
    fillSlots(&run, entry);
    clearSurplusDrivers(entry);
    const int32_t n = slotCount(entry->group);
    int32_t unknown = 0, v = -1, w = -1;
    for (int32_t s = 0; s < n; ++s) {
      if (entry->slots[s]->state == kTargetFree) {
        ++unknown;
      } else if (v < 0) {
        v = s;
      } else if (w < 0) {
        w = s;
      }
    }
    Output out{};
    // Comes before the test for unknown slots, so a closure group with nothing left to solve is
    // still remembered for its closure.
    const bool paired = entry->group->kind == 13 && noteClosureGroup(&run, entry, &out);
    if (unknown == 0) continue;
    int32_t start = 0;
    const int32_t result = solveGroup(&run, entry, v, w, paired, &start, &out);
    if (result == -1 || result == 2) continue;
    // Leaves at once, without the after-pass hooks or the closing steps.
    if (result != 1) return kSolveFailed;
    applyOutput(&run, *entry, start, out);
  }
  for (SceneDesign* d : run.designs) hookAfterSolvePass(workspace, d, mode, work);
  closingSteps(&run);
  return kSolveDone;
}

int32_t calcFoldGroupAngles(engine::EngineContext* workspace, int32_t mode, float degrees,
                            FoldSolveWork* work) {
  Scene3D* scene = sceneOf(workspace);
  const std::vector<SelectedFold> selected = scene ? selectedFolds(*scene) : std::vector<SelectedFold>{};
  const std::vector<float> angles(selected.size(), degrees);
  int32_t result = solveFoldAngles(workspace, mode, angles, work);
  if (result > 0 && selected.size() == 1) {
    SceneDesign* design = selected[0].design;
    const Fold* fold = selected[0].fold;
    // A single fold next to a face of closure kind 12 in a two-pass closure is solved twice, the
    // second run starting from the angles the first one left on the folds.
    const bool twoPass =
        hookClosureRecord(design, 0, nullptr).twoPass || hookClosureRecord(design, 1, nullptr).twoPass;
    if (twoPass && hookFaceClosureKind(design, fold->farFace) == 12) {
      // solveFoldAngles begins by overwriting the work record, so the arrays of the first run have
      // to be released here or they would leak.
      freeFoldSolveWork(work);
      result = solveFoldAngles(workspace, mode, angles, work);
    }
  }
  // The tied folds follow the fold of each selection group.
  for (FoldSelectionEntry* g = scene ? scene->foldSelection : nullptr; g; g = g->nextGroup)
    if (g->fold && hookTiedFoldIndex(g->design, g->fold) > 0)
      result = hookFoldTiedFolds(workspace, g->design, g->fold, degrees);
  // When tied folds were moved, this is the hook's result and no longer that of the solver.
  return result;
}

void placeSolvedDesigns(engine::EngineContext* workspace, const FoldSolveWork& work, SceneDesign* also) {
  std::vector<SceneDesign*> placed;
  auto add = [&](SceneDesign* d) {
    if (d && std::find(placed.begin(), placed.end(), d) == placed.end()) placed.push_back(d);
  };
  // The designs are gathered once each. Both the fold's design and the target's are added below,
  // because a target tied to a mate carries the mate's design.
  add(also);
  for (int32_t i = 0; i < work.targetCount; ++i) {
    add(work.targets[i].fold ? work.targets[i].fold->design : nullptr);
    add(work.targets[i].design);
  }
  for (SceneDesign* d : placed)
    for (Fold* f = d->foldOrder; f; f = f->nextInOrder) placeFaceAcrossFold(workspace, d, f);
}

void foldSingleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                    int32_t updateMode, std::span<FoldTarget> callerTargets, int32_t* callerCount) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !fold) return;
  // The one-entry selection stands in for the user's until the call ends,
  // also when a fold fault unwinds through it.
  struct SelectionSwap {
    Scene3D* scene;
    FoldSelectionEntry* saved;
    FoldSelectionEntry* temporary;
    FoldSolveWork work;
    // Frees the work and the temporary entry, then restores the user's selection, on every way out
    // of the function.
    ~SelectionSwap() {
      freeFoldSolveWork(&work);
      freeSelectionEntry(&temporary);
      scene->foldSelection = saved;
    }
  } swap{scene, scene->foldSelection, newSelectionEntry(), {}};
  swap.temporary->design = design;
  swap.temporary->fold = fold;
  scene->foldSelection = swap.temporary;
  // Mode 2 when the caller passes a count, otherwise 0. The angle goes in as degrees because
  // solveFoldAngles converts it back to radians.
  const int32_t result =
      calcFoldGroupAngles(workspace, callerCount ? 2 : 0, angle / kDegreesToRadians, &swap.work);
  if (callerCount) {
    const int32_t room = static_cast<int32_t>(std::min<size_t>(callerTargets.size(), 100));
    for (int32_t i = 0; i < swap.work.targetCount; ++i) {
      const FoldTarget& t = swap.work.targets[i];
      // Relies on *callerCount not exceeding the size of callerTargets, as the search runs over
      // that many entries.
      auto held = std::find_if(callerTargets.begin(), callerTargets.begin() + *callerCount,
                               [&](const FoldTarget& c) { return c.fold == t.fold; });
      if (held != callerTargets.begin() + *callerCount) {
        // A fold already in the caller's list keeps its entry, whose state changes only when the
        // solve failed. New folds are appended until the room is used up.
        if (result == kSolveFailed) held->state = kTargetSolvedUnchanged;
      } else if (*callerCount < room) {
        callerTargets[(*callerCount)++] = FoldTarget{
            t.fold, t.design, nullptr,
            result == kSolveFailed ? kTargetSolvedUnchanged : static_cast<int16_t>(result), t.fold->angle};
      }
    }
  }
  if (result != kSolveFailed)
    applySelectionAngles(workspace, nullptr, &swap.work, kAngleUnrecordedStep, angle / kDegreesToRadians);
  if (result == kSolveDone || (updateMode > 0 && !scene->animationPlaying))
    updateAfterFold(workspace, updateMode, false);
  if (result == kSolveDone && updateMode != 0) {
    // The solved angles stand on their folds, passed on to mirrored partners.
    for (int32_t i = 0; i < swap.work.targetCount; ++i) {
      const FoldTarget& t = swap.work.targets[i];
      // Skips free targets and folds for which findFoldGroupOfFold finds a group, so their angles
      // are left as the solve put them.
      if (t.state == kTargetFree || !t.fold->design || findFoldGroupOfFold(t.fold->design, t.fold)) continue;
      t.fold->angle = t.angle;
      for (FoldGroup* g = t.fold->design->foldGroups; g; g = g->next)
        if (g->kind == 3)
          for (int32_t s = 0; s < slotCount(g); ++s)
            if (g->folds[s] == t.fold && (s ^ 1) < slotCount(g) && g->folds[s ^ 1])
              g->folds[s ^ 1]->angle = t.angle;
    }
  }
  // If the bend is still marked for rebuilding, its geometry is calculated at the requested angle,
  // including when there was nothing to solve.
  if ((result == kSolveNothing || result == kSolveDone) && fold->bendData && fold->bendData->rebuild) {
    fold->angle = angle;
    calcBendGeometry(workspace, fold->design ? fold->design : design, fold);
  }
  // Overrides whatever the solve or the steps after it left on the fold, also after a failure.
  fold->angle = angle;
}

}  // namespace fold
