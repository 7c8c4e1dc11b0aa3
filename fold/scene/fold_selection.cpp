/*
 * Keeps the scene's fold selection and toggles folds in it, singly, by set or across a design. The
 * selection is a list of lists: the entries heading each design's group are chained by nextGroup,
 * and the further folds of that design hang off the head by nextMember. Toggles go through
 * addFoldToSelection, which flips one fold and sets its updateMark; toggleFoldInSelection refuses
 * a marked fold, so toggleDesignFoldSelection clears the design's marks before and after its work.
 * The remaining functions count selected folds, copy angles within pairs and answer whether folds
 * can be picked or belong together.
 */
#include "fold/scene/fold_selection.h"

#include <algorithm>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr int16_t kBrokenFold = 1;
constexpr int16_t kFirstSubFoldRole = 2;
// The reference line type of "all folds" without a fold named.
constexpr int16_t kDefaultReferenceLineType = 2;
// Fold groups whose folds go in pairs: entries 1 and 2, 3 and 4 ...
constexpr int32_t kPairedFoldGroupKind = 3;

// Returns the address of the pointer that leads to the design's group head, not the head itself,
// so that a caller can replace or unlink the head in place. Null means the design has no group.
FoldSelectionEntry** groupSlotOf(Scene3D* scene, const SceneDesign* design) {
  for (FoldSelectionEntry** slot = &scene->foldSelection; *slot; slot = &(*slot)->nextGroup)
    if ((*slot)->design == design) return slot;
  return nullptr;
}

bool removeFold(Scene3D* scene, const SceneDesign* design, const Fold* fold) {
  FoldSelectionEntry** groupSlot = groupSlotOf(scene, design);
  if (!groupSlot) return false;
  FoldSelectionEntry* head = *groupSlot;
  if (head->fold == fold) {
    // The head carries the link to the next design's group. The second member therefore takes over
    // that link and becomes the head; without one the whole group drops out of the chain.
    FoldSelectionEntry* member = head->nextMember;
    if (member) {
      member->nextGroup = head->nextGroup;
      *groupSlot = member;
    } else {
      *groupSlot = head->nextGroup;
    }
    // Both links are cleared before the entry is freed, so it no longer refers to entries that
    // stay in the selection.
    head->nextMember = nullptr;
    head->nextGroup = nullptr;
    freeSelectionEntry(&head);
    return true;
  }
  for (FoldSelectionEntry** slot = &head->nextMember; *slot; slot = &(*slot)->nextMember) {
    if ((*slot)->fold != fold) continue;
    FoldSelectionEntry* entry = *slot;
    *slot = entry->nextMember;
    entry->nextMember = nullptr;
    freeSelectionEntry(&entry);
    return true;
  }
  return false;
}

// Appends at the end of the design's group, or starts a new last group. It does not look for
// duplicates; addFoldToSelection does that first.
void addFold(Scene3D* scene, SceneDesign* design, Fold* fold) {
  FoldSelectionEntry* entry = newSelectionEntry();
  entry->design = design;
  entry->fold = fold;
  FoldSelectionEntry** groupSlot = groupSlotOf(scene, design);
  if (!groupSlot) {
    FoldSelectionEntry** tail = &scene->foldSelection;
    while (*tail) tail = &(*tail)->nextGroup;
    *tail = entry;
    return;
  }
  FoldSelectionEntry** tail = &(*groupSlot)->nextMember;
  while (*tail) tail = &(*tail)->nextMember;
  *tail = entry;
}

bool isSubFold(const Fold* fold) {
  return fold->groupRole >= kFirstSubFoldRole;
}

bool inAlikeClass(int16_t lineType) {
  return lineType == kAlikeClassLineType;
}

// The fold's set: the sub folds of its main fold, its fold group, or itself.
std::vector<Fold*> foldSet(SceneDesign* design, Fold* fold) {
  std::vector<Fold*> set;
  if (fold->kind != 0 && isSubFold(fold)) {
    Fold* parent = getParentFold(design, fold);
    // Gathers by equal parent, not by role, so any fold of nonzero kind that getParentFold maps to
    // the same parent joins the set.
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
      if (f->kind != 0 && getParentFold(design, f) == parent) set.push_back(f);
  } else if (const FoldGroup* group = findFoldGroupOfFold(design, fold)) {
    for (int32_t i = 0; i < group->foldCount && i < kFoldGroupSlots; ++i)
      if (group->folds[static_cast<size_t>(i)]) set.push_back(group->folds[static_cast<size_t>(i)]);
  }
  if (set.empty()) set.push_back(fold);
  return set;
}

void clearUpdateMarks(SceneDesign* design) {
  for (Fold* f = design->folds; f; f = f->nextFold) f->updateMark = 0;
}

}  // namespace

int32_t selectedFoldCount(const Scene3D& scene) {
  int32_t count = 0;
  // The inner loop starts at the head itself, since a head is also its group's first entry.
  // Entries without a fold are not counted.
  for (const FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (const FoldSelectionEntry* e = g; e; e = e->nextMember) count += e->fold ? 1 : 0;
  return count;
}

// Without toggle a fold already selected stays selected and no mark is touched. With toggle it is
// removed, and the mark is set in either direction.
int32_t addFoldToSelection(Scene3D* scene, SceneDesign* design, Fold* fold, bool toggle) {
  if (!scene || !design || !fold) return kFoldToggleNone;
  if (FoldSelectionEntry** groupSlot = groupSlotOf(scene, design)) {
    for (const FoldSelectionEntry* e = *groupSlot; e; e = e->nextMember) {
      if (e->fold != fold) continue;
      if (!toggle) return kFoldToggleNone;
      // This frees the entry the loop stands on, so the function must return without advancing.
      removeFold(scene, design, fold);
      fold->updateMark = 1;
      return kFoldRemoved;
    }
  }
  addFold(scene, design, fold);
  if (toggle) fold->updateMark = 1;
  return kFoldAdded;
}

int32_t toggleFoldInSelection(Scene3D* scene, SceneDesign* design, Fold* fold) {
  if (!scene || !design || !fold || fold->updateMark != 0) return kFoldToggleNone;
  int32_t result = kFoldToggleNone;
  // Each fold of the set flips on its own: with A selected and B not, A is removed, B is added,
  // and the result is B's, the last one.
  for (Fold* f : foldSet(design, fold)) result = addFoldToSelection(scene, design, f, true);
  return result;
}

int32_t toggleDesignFoldSelection(Scene3D* scene, SceneDesign* design, Fold* fold, bool allFolds) {
  if (!scene || !design) return kFoldToggleNone;
  clearUpdateMarks(design);
  int32_t result = kFoldToggleNone;
  if (allFolds) {
    const int16_t reference = fold ? getFoldLineType(fold) : kDefaultReferenceLineType;
    for (Fold* f = design->folds; f; f = f->nextFold) {
      const int16_t lineType = getFoldLineType(f);
      if (lineType == kUnpickableLineType || f->marked == 1 || f->noPick != 0) continue;
      // With a fold given, only folds on the same side of the alike class are toggled; without
      // one, both sides are.
      if (fold && inAlikeClass(lineType) != inAlikeClass(reference)) continue;
      const int32_t added = addFoldToSelection(scene, design, f, true);
      if (added != kFoldToggleNone) result = added;
    }
  } else {
    result = toggleFoldInSelection(scene, design, fold);
  }
  clearUpdateMarks(design);
  return result;
}

void copyAngleToPairedFold(SceneDesign* design, Fold* fold) {
  if (!design || !fold) return;
  for (FoldGroup* group = design->foldGroups; group; group = group->next) {
    if (group->kind != kPairedFoldGroupKind) continue;
    const int32_t count = std::min<int32_t>(group->foldCount, kFoldGroupSlots);
    // Pairs are slots 0 and 1, 2 and 3, and so on. With a count of 5 the fold in slot 4 has no
    // partner and is passed over.
    for (int32_t i = 0; i + 1 < count; i += 2) {
      Fold* first = group->folds[static_cast<size_t>(i)];
      Fold* second = group->folds[static_cast<size_t>(i + 1)];
      Fold* partner = first == fold ? second : second == fold ? first : nullptr;
      if (!partner) continue;
      partner->angle = fold->angle;
      partner->updateMark = 1;
    }
  }
}

int32_t toggleSelectedFold(Scene3D* scene, SceneDesign* design, Fold* fold) {
  if (!scene || !design || !fold) return kFoldToggleNone;
  const int32_t result = addFoldToSelection(scene, design, fold, true);
  // Clears the mark just set, so that a later toggleFoldInSelection on this fold is not refused.
  // Only this fold is flipped, not its set.
  fold->updateMark = 0;
  return result;
}

int32_t toggleFoldGroup(Scene3D* scene, SceneDesign* design, Fold* fold) {
  if (!fold) return kFoldToggleNone;
  return toggleDesignFoldSelection(scene, design, fold, false);
}

int32_t selectFoldAt(Scene3D* scene, SceneDesign* design, Fold* fold, bool allAlike) {
  if (!fold) return kFoldToggleNone;
  return toggleDesignFoldSelection(scene, design, fold, allAlike);
}

bool foldIsPickable(const Fold* fold) {
  return fold && fold->broken != kBrokenFold && fold->nearFace && fold->noPick == 0 &&
         getFoldLineType(fold) != kUnpickableLineType;
}

// Two sub folds are compared by parent alone; any other combination needs a fold group that holds
// both.
bool foldsShareSet(const SceneDesign* design, Fold* a, Fold* b) {
  if (a == b) return true;
  if (!design || !a || !b) return false;
  if (isSubFold(a) && isSubFold(b)) return getParentFold(design, a) == getParentFold(design, b);
  const FoldGroup* group = findFoldGroupOfFold(design, a);
  return group && groupHoldsFold(group, b);
}

}  // namespace fold
