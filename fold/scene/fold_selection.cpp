#include "fold/scene/fold_selection.h"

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
    FoldSelectionEntry* member = head->nextMember;
    if (member) {
      member->nextGroup = head->nextGroup;
      *groupSlot = member;
    } else {
      *groupSlot = head->nextGroup;
    }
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

bool inAlikeClass(const Fold* fold) {
  return getFoldLineType(fold) == kAlikeClassLineType;
}

// The fold's set: itself, the sub folds of its main fold, or its fold group.
std::vector<Fold*> foldSet(SceneDesign* design, Fold* fold) {
  std::vector<Fold*> set;
  if (isSubFold(fold)) {
    Fold* parent = getParentFold(design, fold);
    for (Fold* f = design->folds; f; f = f->nextFold)
      if (isSubFold(f) && getParentFold(design, f) == parent) set.push_back(f);
  } else if (const FoldGroup* group = findFoldGroupOfFold(design, fold)) {
    for (int32_t i = 0; i < group->foldCount && i < kFoldGroupSlots; ++i)
      if (group->folds[static_cast<size_t>(i)]) set.push_back(group->folds[static_cast<size_t>(i)]);
  }
  bool hasFold = false;
  for (const Fold* f : set) hasFold = hasFold || f == fold;
  if (!hasFold) set.insert(set.begin(), fold);
  return set;
}

int32_t toggleSet(Scene3D* scene, SceneDesign* design, Fold* fold, const std::vector<Fold*>& set) {
  if (isFoldSelected(scene->foldSelection, fold)) {
    for (const Fold* f : set) removeFold(scene, design, f);
    return kFoldRemoved;
  }
  for (Fold* f : set)
    if (!isFoldSelected(scene->foldSelection, f)) addFold(scene, design, f);
  return kFoldAdded;
}

}  // namespace

int32_t selectedFoldCount(const Scene3D& scene) {
  int32_t count = 0;
  for (const FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (const FoldSelectionEntry* e = g; e; e = e->nextMember) count += e->fold ? 1 : 0;
  return count;
}

int32_t toggleSelectedFold(Scene3D* scene, SceneDesign* design, Fold* fold) {
  if (!scene || !design || !fold) return kFoldToggleNone;
  return toggleSet(scene, design, fold, {fold});
}

int32_t toggleFoldGroup(Scene3D* scene, SceneDesign* design, Fold* fold) {
  if (!scene || !design || !fold) return kFoldToggleNone;
  return toggleSet(scene, design, fold, foldSet(design, fold));
}

int32_t selectFoldAt(Scene3D* scene, SceneDesign* design, Fold* fold, bool allAlike) {
  if (!scene || !design || !fold) return kFoldToggleNone;
  if (!allAlike) return toggleFoldGroup(scene, design, fold);
  std::vector<Fold*> alike;
  const bool foldClass = inAlikeClass(fold);
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (f == fold || (foldIsPickable(f) && inAlikeClass(f) == foldClass)) alike.push_back(f);
  return toggleSet(scene, design, fold, alike);
}

bool foldIsPickable(const Fold* fold) {
  return fold && fold->broken != kBrokenFold && fold->nearFace && fold->noPick == 0 &&
         getFoldLineType(fold) != kUnpickableLineType;
}

bool foldsShareSet(const SceneDesign* design, Fold* a, Fold* b) {
  if (a == b) return true;
  if (!design || !a || !b) return false;
  if (isSubFold(a) && isSubFold(b)) return getParentFold(design, a) == getParentFold(design, b);
  const FoldGroup* group = findFoldGroupOfFold(design, a);
  return group && groupHoldsFold(group, b);
}

}  // namespace fold
