/*
 * Recycles folds and selection entries through two free lists and searches the lists they form.
 * Each record type reuses one of its own links as the free-list link, nextFold for folds and
 * nextGroup for entries, so the list walks read their links before releasing a record. Freeing a
 * fold list goes through the single-fold teardown, while selection entries own nothing and are
 * released directly.
 */
#include "fold/model/fold.h"

#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "fold/model/bend_data.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

FreeList<Fold, &Fold::nextFold>& folds() {
  static FreeList<Fold, &Fold::nextFold> list;
  return list;
}

FreeList<FoldSelectionEntry, &FoldSelectionEntry::nextGroup>& selectionEntries() {
  static FreeList<FoldSelectionEntry, &FoldSelectionEntry::nextGroup> list;
  return list;
}

void freeBendCurve(BendCurve** slot) {
  if (!*slot) return;
  // The three arrays go first, since their pointers live inside the block freed next.
  for (void*& buffer : (*slot)->buffers) freeBuffer(&buffer);
  freeBuffer(slot);
}

}  // namespace

const FreeList<Fold, &Fold::nextFold>& foldFreeList() {
  return folds();
}
const FreeList<FoldSelectionEntry, &FoldSelectionEntry::nextGroup>& selectionEntryFreeList() {
  return selectionEntries();
}

Fold* newFold() {
  return folds().take();
}

// The fold is not unlinked from anything: a folding order or selection entry that names it still
// points at the record, so callers drop those references themselves.
void freeFold(Fold** slot) {
  Fold* fold = *slot;
  if (!fold) return;
  engine::freeItemList(&fold->lineItems);
  engine::freeItemList(&fold->splitItems);
  engine::freeItemList(&fold->bendItems);
  engine::freeItemList(&fold->joinedLine);
  // These members are owning handles, emptied here so that their contents go before the record is
  // handed back.
  fold->creaseCopy.reset();
  fold->curves.reset();
  fold->dividedCurve.reset();
  fold->pieces.reset();
  engine::freeLoopList(&fold->loops);
  engine::freeLoopList(&fold->moreLoops);
  freeBendCurve(&fold->curveData);
  freeBendData(&fold->bendData);
  freeBuffer(&fold->name);
  folds().release(fold);
}

void freeFoldCurve(Fold* fold) {
  if (fold) freeBendCurve(&fold->curveData);
}

void freeFoldList(Fold** slot) {
  Fold* fold = *slot;
  *slot = nullptr;
  while (fold) {
    Fold* next = fold->nextFold;
    freeFold(&fold);
    fold = next;
  }
}

FoldSelectionEntry* newSelectionEntry() {
  return selectionEntries().take();
}

// Releases this one entry only; members hanging from it through nextMember are not followed.
void freeSelectionEntry(FoldSelectionEntry** slot) {
  selectionEntries().release(*slot);
  *slot = nullptr;
}

bool isFoldSelected(const FoldSelectionEntry* firstGroup, const Fold* fold) {
  if (!fold) return false;
  for (const FoldSelectionEntry* group = firstGroup; group; group = group->nextGroup)
    for (const FoldSelectionEntry* entry = group; entry; entry = entry->nextMember)
      if (entry->fold == fold) return true;
  return false;
}

void releaseSelectionEntries(FoldSelectionEntry** slot) {
  FoldSelectionEntry* group = *slot;
  *slot = nullptr;
  while (group) {
    // Both links are saved before any release, and the group's first entry goes last, after its
    // members.
    FoldSelectionEntry* nextGroup = group->nextGroup;
    FoldSelectionEntry* member = group->nextMember;
    while (member) {
      FoldSelectionEntry* nextMember = member->nextMember;
      selectionEntries().release(member);
      member = nextMember;
    }
    selectionEntries().release(group);
    group = nextGroup;
  }
}

Fold* findFoldOrderEntry(const SceneDesign* design, const Face* a, const Face* b) {
  if (!design || !a || !b) return nullptr;
  Fold* found = nullptr;
  // There is no early exit, so a later match replaces an earlier one: if the second and fifth
  // folds both join the pair, the fifth is returned.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if ((f->face1 == a && f->face2 == b) || (f->face1 == b && f->face2 == a)) found = f;
  return found;
}

}  // namespace fold
