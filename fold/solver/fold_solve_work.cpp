/*
 * Collects the folds of one solve as targets and files them into one entry per fold group, so that
 * a group's angles are reached by a fold's position in it. The record is allocated first, then
 * folds are added and linked at once or later. Both arrays keep their size, so target pointers
 * handed out and those in the entries' slots hold until the record is freed or allocated again.
 */
#include "fold/solver/fold_solve_work.h"

#include <algorithm>

#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"

namespace fold {
namespace {

bool inFoldOrder(const SceneDesign* design, const Fold* fold) {
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if (f == fold) return true;
  return false;
}

}  // namespace

// The walk goes on after a match, so a later mate replaces an earlier one. A mate's own binding is
// tested before its partner's.
Mate* mateTiedToFold(const SceneDesign* design, const Fold* fold) {
  Mate* found = nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign) {
    if (m->state != kMateToPartner) continue;
    if (m->boundToFold && m->boundFold == fold)
      found = m;
    else if (m->partner && m->partner->boundToFold && m->partner->boundFold == fold)
      found = m->partner;
  }
  return found;
}

void allocateFoldSolveWork(FoldSolveWork* work, int32_t targets, int32_t groupEntries) {
  freeFoldSolveWork(work);
  work->targets = newArray<FoldTarget>(static_cast<size_t>(std::max(targets, 0)));
  // Without a block the room is 0, so the index check before the first add stops the write.
  work->targetCapacity = work->targets ? targets : 0;
  work->groupEntries = newArray<GroupEntry>(static_cast<size_t>(std::max(groupEntries, 0)));
  work->groupEntryCapacity = work->groupEntries ? groupEntries : 0;
}

FoldTarget* findOrAddFoldTarget(std::span<SceneDesign* const> designs, Fold* fold, bool link,
                                FoldSolveWork* work) {
  SceneDesign* owner = nullptr;
  for (SceneDesign* d : designs)
    if (d && inFoldOrder(d, fold)) owner = d;
  if (!owner) return nullptr;
  for (int32_t i = work->targetCount - 1; i >= 0; --i)
    if (work->targets[i].fold == fold && work->targets[i].design == owner) return &work->targets[i];
  indexCheck(work->targetCount, work->targetCapacity, "foldtarg");
  FoldTarget* target = &work->targets[work->targetCount++];
  *target = FoldTarget{fold, owner, mateTiedToFold(owner, fold), kTargetFree, fold->angle};
  // Changed only now, since the mate was looked up in the owner's own list.
  if (target->mate) target->design = target->mate->design;
  if (link) linkTargetToGroups(designs, target, work);
  return target;
}

void linkTargetToGroups(std::span<SceneDesign* const> designs, FoldTarget* target, FoldSolveWork* work) {
  for (SceneDesign* d : designs) {
    for (FoldGroup* g = d ? d->foldGroups : nullptr; g; g = g->next) {
      int32_t position = -1;
      // The last match wins: a fold at positions 1 and 3 is filed in slot 3.
      for (int32_t p = 0; p < std::min<int32_t>(g->foldCount, kFoldGroupSlots); ++p)
        if (g->folds[p] == target->fold) position = p;
      if (position < 0 || position >= kGroupEntrySlots) continue;
      GroupEntry* entry = nullptr;
      for (int32_t i = work->groupEntryCount - 1; i >= 0 && !entry; --i)
        if (work->groupEntries[i].group == g) entry = &work->groupEntries[i];
      if (!entry) {
        indexCheck(work->groupEntryCount, work->groupEntryCapacity, "grpentry");
        entry = &work->groupEntries[work->groupEntryCount++];
        *entry = GroupEntry{g, 0, {}};
      }
      // Linking the same target again writes the same pointer into the same slot, so it adds no
      // second entry.
      entry->slots[position] = target;
    }
  }
}

void freeFoldSolveWork(FoldSolveWork* work) {
  if (!work) return;
  freeBuffer(&work->groupEntries);
  freeBuffer(&work->targets);
  work->groupEntryCount = work->groupEntryCapacity = 0;
  work->targetCount = work->targetCapacity = 0;
}

}  // namespace fold
