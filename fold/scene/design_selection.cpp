// The scene's design selection, the workspaces of an undo step and glue-list
// unlinking (design_selection.h).
#include "fold/scene/design_selection.h"

#include <cstring>
#include <vector>

#include "engine/base/chained_string.h"
#include "fold/model/display_release.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/mated_groups.h"
#include "fold/undo/mate_recording.h"

namespace fold {
namespace {

// A working mark that lives only inside spreadSelectionThroughMates, which turns it back into
// kMarkSelected before it returns.
constexpr int16_t kMarkSpreading = 255;

bool sameSolidModel(const SceneDesign* a, const SceneDesign* b) {
  // The test for a solid model keeps two folded designs, both with a null model, from counting as
  // the same.
  return a && b && a->solidModel && a->solidModel == b->solidModel;
}

// The entry of the design (or of the part): a member of a top entry's group
// (the top entry included) with that part, or the design's top entry.
FoldSelectionEntry* findEntry(FoldSelectionEntry* list, const SceneDesign* design, const Mesh* part,
                              FoldSelectionEntry** top, FoldSelectionEntry** before) {
  // The list has two levels: nextGroup joins the top entries and nextMember the parts below each.
  // For a top entry *before is the previous top entry, null for the first; for a member it is the
  // previous member, which is never null.
  FoldSelectionEntry* previousTop = nullptr;
  for (FoldSelectionEntry* t = list; t; previousTop = t, t = t->nextGroup) {
    FoldSelectionEntry* previousMember = nullptr;
    for (FoldSelectionEntry* e = t; e; previousMember = e, e = e->nextMember) {
      const bool match = part ? (e->mesh == part && e->design == design) : (e == t && e->design == design && !e->mesh);
      if (!match) continue;
      *top = t;
      *before = e == t ? previousTop : previousMember;
      return e;
    }
  }
  return nullptr;
}

void unlinkEntry(Scene3D* scene, FoldSelectionEntry* entry, FoldSelectionEntry* top,
                 FoldSelectionEntry* before) {
  if (entry != top) {  // a member: out of its group
    before->nextMember = entry->nextMember;
    return;
  }
  FoldSelectionEntry* replacement = entry->nextMember;  // the group's next member heads it
  FoldSelectionEntry* after = entry->nextGroup;
  // With A heading A1 and A2 and followed by B, removing A leaves A1 as head, still followed by
  // member A2 and now by group B. Without this line B and the groups after it would be lost.
  if (replacement) replacement->nextGroup = after;
  FoldSelectionEntry* next = replacement ? replacement : after;
  if (before)
    before->nextGroup = next;
  else
    scene->selectedDesigns = next;
}

void appendTop(Scene3D* scene, FoldSelectionEntry* entry) {
  // Walking the link fields instead of the entries lets an empty list take the new entry without a
  // special case.
  FoldSelectionEntry** slot = &scene->selectedDesigns;
  while (*slot) slot = &(*slot)->nextGroup;
  *slot = entry;
}

void endBitmapDrag(Scene3D* scene) { scene->dragMode = 0; }

// The first top entry that applies decides. A part entry on the same solid model placed ahead of
// the design's own entry gives kMarkModelPartSelected, although the design is also selected as a
// whole.
int16_t markFromEntries(const FoldSelectionEntry* list, const SceneDesign* design) {
  for (const FoldSelectionEntry* t = list; t; t = t->nextGroup) {
    if (!t->mesh && t->design == design) return kMarkSelected;
    if (t->mesh && sameSolidModel(t->design, design)) return kMarkModelPartSelected;
  }
  return kMarkNotSelected;
}

// Unlike markFromEntries this ignores the mesh, so a part entry at the head of a group names its
// design as well.
bool namedByTopEntry(const FoldSelectionEntry* list, const SceneDesign* design) {
  for (const FoldSelectionEntry* t = list; t; t = t->nextGroup)
    if (t->design == design) return true;
  return false;
}

// The step entry of the other workspace (the last that matches), or a new
// one while there is room; -1 when there is no step or no room.
int stepEntryFor(engine::EngineContext* workspace, engine::EngineContext* other) {
  Scene3D* scene = sceneOf(workspace);
  StateSnapshot* step = scene ? scene->undoSteps : nullptr;
  if (!step) return -1;
  for (int i = step->workspaceCount - 1; i >= 0; --i)
    if (step->workspaces[i] == other) return i;
  if (step->workspaceCount >= kMaxStepWorkspaces) return -1;
  // Taking a new entry raises the count at once: with 2 entries it returns index 2 and leaves a
  // count of 3. The caller must therefore fill the entry straight away, as both recording
  // functions do.
  return step->workspaceCount++;
}

void storeStepEntry(StateSnapshot* step, int i, engine::EngineContext* other, const char* name) {
  step->workspaces[i] = other;
  const size_t length = name ? std::strlen(name) : 0;
  // The length is passed as 16 bits, so it is held at 32767; a length of 40000 would otherwise
  // turn negative.
  engine::replaceString(&step->workspaceNames[i], name ? name : "",
                        static_cast<int16_t>(length > 32767 ? 32767 : length));
}

}  // namespace

// Adds the entry when it is absent and removes a present one only with removeFlag. kSelectionKept
// is returned for an added entry as well as for one left alone, so the result does not tell the
// two apart. The designs' marks are not changed here; syncSelectionMarks derives them from the
// list.
int toggleFoldSelection(engine::EngineContext* workspace, engine::EngineView* view,
                        SceneDesign* design, Mesh* part, bool redrawFlag, bool removeFlag) {
  (void)view;  // the scene holds the drag state of the view it is shown in
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return kSelectionKept;
  if (redrawFlag) scene->redrawRequested = 1;
  FoldSelectionEntry* top = nullptr;
  FoldSelectionEntry* before = nullptr;
  FoldSelectionEntry* entry = findEntry(scene->selectedDesigns, design, part, &top, &before);
  endBitmapDrag(scene);
  if (entry) {
    if (!removeFlag) return kSelectionKept;
    unlinkEntry(scene, entry, top, before);
    // The entry is cut from its neighbours before it is freed, so that freeing cannot reach
    // entries that are still in the list.
    entry->nextGroup = nullptr;
    entry->nextMember = nullptr;
    freeSelectionEntry(&entry);
    return kSelectionRemoved;
  }
  FoldSelectionEntry* added = newSelectionEntry();
  added->design = design;
  added->mesh = part;
  if (part) {
    for (FoldSelectionEntry* t = scene->selectedDesigns; t; t = t->nextGroup) {
      // A part joins the end of the first group whose head shows the same solid model, so parts P1
      // and P2 of one model form one group. With no such group it becomes a top entry of its own.
      if (!sameSolidModel(t->design, design)) continue;
      FoldSelectionEntry* last = t;
      while (last->nextMember) last = last->nextMember;
      last->nextMember = added;
      return kSelectionKept;
    }
  }
  appendTop(scene, added);
  return kSelectionKept;
}

// Selects the given design and all that follow it in its chain, replacing the old selection; null
// leaves nothing selected. The marks are synchronised last, when the new list is complete.
void setDesignSelection(engine::EngineContext* workspace, SceneDesign* first) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  releaseSelectionEntries(&scene->selectedDesigns);
  FoldSelectionEntry** slot = &scene->selectedDesigns;
  for (SceneDesign* d = first; d; d = d->nextDesign) {
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = d;
    *slot = entry;
    slot = &entry->nextGroup;
  }
  syncSelectionMarks(workspace);
}

void syncSelectionMarks(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    d->state[kStateSelection] = markFromEntries(scene->selectedDesigns, d);
  // Clearing the flag also lets spreadSelectionThroughMates run again, which does nothing while it
  // is set.
  scene->selectionMarksPending = 0;
}

bool showsSelectionHighlight(const SceneDesign* design) {
  if (!design) return false;
  const int16_t mark = design->state[kStateSelection];
  return mark == kMarkSelected || mark == kMarkReachedByMates;
}

std::vector<int16_t> designSelectionMarks(const engine::EngineContext* workspace) {
  std::vector<int16_t> marks;
  if (const Scene3D* scene = sceneOf(workspace))
    for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) marks.push_back(d->state[kStateSelection]);
  return marks;
}

// Expects the marks taken by designSelectionMarks before the change. They are paired by position,
// so the scene order must stay the same in between; designs beyond the saved marks count as not
// selected before.
void refreshSelectionDisplay(engine::EngineContext* workspace, const std::vector<int16_t>& before) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  size_t i = 0;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign, ++i) {
    const int16_t was = i < before.size() ? before[i] : kMarkNotSelected;
    const bool shown = was == kMarkSelected || was == kMarkReachedByMates;
    // Only a change in highlighting costs a new display: going from selected to reached by mates
    // does not.
    if (shown != showsSelectionHighlight(d)) invalidateDesignDisplay(workspace, d);
  }
}

void spreadSelectionThroughMates(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  // A set flag means the spreading is already done; it holds until syncSelectionMarks clears it.
  if (!scene || scene->selectionMarksPending) return;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    d->state[kStateSelection] = namedByTopEntry(scene->selectedDesigns, d) ? kMarkSelected : kMarkNotSelected;
  std::vector<SceneDesign*> mated;
  for (;;) {
    SceneDesign* start = scene->designs;
    while (start && (start->state[kStateSelection] != kMarkSelected || start->solidModel)) start = start->nextDesign;
    if (!start) break;
    // Marking the start before collecting its group ensures that the loop ends: each pass uses up
    // at least one kMarkSelected and none is created until the loop is over.
    start->state[kStateSelection] = kMarkSpreading;
    collectMatedGroup(start, false, &mated);
    for (SceneDesign* d : mated) {
      int16_t& mark = d->state[kStateSelection];
      // Selected designs met on the way are used up too, so a group is not gathered twice. With A
      // and C selected and B mated to both, one pass gives A and C the working mark and B
      // kMarkReachedByMates.
      mark = (mark == kMarkSelected || mark == kMarkSpreading) ? kMarkSpreading : kMarkReachedByMates;
    }
  }
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->state[kStateSelection] == kMarkSpreading) d->state[kStateSelection] = kMarkSelected;
  scene->selectionMarksPending = 1;
}

void recordStepWorkspace(engine::EngineContext* workspace, engine::EngineContext* other,
                         engine::EngineView* otherView, const char* name) {
  const int i = stepEntryFor(workspace, other);
  if (i < 0) return;
  StateSnapshot* step = sceneOf(workspace)->undoSteps;
  storeStepEntry(step, i, other, name);
  step->views[i] = otherView;
}

// Leaves the view stored at that index as it is, where recordStepWorkspace replaces it.
void recordStepWorkspaceName(engine::EngineContext* workspace, engine::EngineContext* other,
                             const char* name) {
  const int i = stepEntryFor(workspace, other);
  if (i < 0) return;
  storeStepEntry(sceneOf(workspace)->undoSteps, i, other, name);
}

// The entry is only unlinked, not freed, and stays with the caller. One that is not in the list
// keeps its own next link.
void removeGlueEntry(GlueMark* entry, GlueMark** head) {
  if (!entry || !head) return;
  for (GlueMark** slot = head; *slot; slot = &(*slot)->next) {
    if (*slot != entry) continue;
    *slot = entry->next;
    entry->next = nullptr;
    return;
  }
}

// Gives 1 for the design itself and 2 when another design showing the same solid model is
// selected. It reads the top entries, not the marks, and the first that applies wins: another
// design's entry ahead of the design's own gives 2.
int32_t designSelectionState(engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  for (const FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    if ((e->mesh || !design->solidModel) && e->design == design) return 1;
    if (!e->mesh && design->solidModel && e->design && e->design->solidModel == design->solidModel)
      return e->design == design ? 1 : 2;
  }
  return 0;
}

}  // namespace fold
