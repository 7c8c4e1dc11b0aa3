/*
 * Hands out and takes back fold groups through one process-wide free list, and searches the groups
 * linked from a design's foldGroups. The searches accept a null design and then find nothing.
 * findFoldGroup and findFoldGroupOfFold walk the whole list and keep the last match, while
 * isClosureInnerFold and getPairedFold stop at the first.
 */
#include "fold/model/fold_group.h"

#include <algorithm>

#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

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
    // The link is read before the release, because the free list reuses next for itself and
    // freeFoldGroup nulls group.
    FoldGroup* next = group->next;
    freeFoldGroup(&group);
    group = next;
  }
}

void freeFoldGroupPool() { groups().empty(); }

bool groupHoldsFold(const FoldGroup* group, const Fold* fold) {
  // The clamp keeps a foldCount outside 0 to 16 from carrying the search past the array.
  const int32_t n = std::clamp<int32_t>(group->foldCount, 0, kFoldGroupSlots);
  return std::find(group->folds.begin(), group->folds.begin() + n, fold) != group->folds.begin() + n;
}

FoldGroup* findFoldGroup(const SceneDesign* design, Face* const* faces, int32_t count) {
  FoldGroup* found = nullptr;
  for (FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    // With a count of 0 the faces pointer is not read, so it may be null.
    if (count == 0) {
      found = g;
      continue;
    }
    if (g->faceCount != count || count > kFoldGroupSlots) continue;
    // Membership alone is tested, so order does not matter and a face given twice matches the same
    // slot twice.
    const bool all = std::all_of(faces, faces + count, [g, count](const Face* f) {
      return std::find(g->faces.begin(), g->faces.begin() + count, f) != g->faces.begin() + count;
    });
    if (all) found = g;
  }
  return found;
}

FoldGroup* findFoldGroupOfFold(const SceneDesign* design, const Fold* fold) {
  FoldGroup* found = nullptr;
  for (FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next)
    if ((g->kind == 4 || g->kind == 5) && groupHoldsFold(g, fold)) found = g;
  return found;
}

bool isClosureInnerFold(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (g->kind != 8 && g->kind != 12 && g->kind != 13) continue;
    // A foldCount of 4 tests slots 1 and 2; a count of 2 or less tests none.
    for (int i = 1; i < g->foldCount - 1; ++i)
      if (g->folds[static_cast<size_t>(i)] == fold) return true;
  }
  return false;
}

namespace {

constexpr int32_t kPairedFoldGroup = 4;

}  // namespace

Fold* getPairedFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return nullptr;
  // A fold listed in two kind-4 groups gets its partner from the first, whereas
  // findFoldGroupOfFold would return the last.
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != kPairedFoldGroup || g->foldCount < 2) continue;
    if (g->folds[0] == fold) return g->folds[1];
    if (g->folds[1] == fold) return g->folds[0];
  }
  return nullptr;
}

}  // namespace fold
