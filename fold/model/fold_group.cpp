#include "fold/model/fold_group.h"

#include "fold/model/record_lists.h"

namespace fold {

namespace {

FreeList<FoldGroup, &FoldGroup::next>& groups() {
  static FreeList<FoldGroup, &FoldGroup::next> list;
  return list;
}

}  // namespace

const FreeList<FoldGroup, &FoldGroup::next>& foldGroupFreeList() {
  return groups();
}

FoldGroup* newFoldGroup() {
  return groups().take();
}

void freeFoldGroup(FoldGroup** slot) {
  groups().release(*slot);
  *slot = nullptr;
}

void freeFoldGroupList(FoldGroup** slot) {
  FoldGroup* group = *slot;
  *slot = nullptr;
  while (group) {
    FoldGroup* next = group->next;
    freeFoldGroup(&group);
    group = next;
  }
}

}  // namespace fold
