// Designs taken out of the scene with their sections, links and marks.
#include "fold/state/design_removal.h"

#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/mates/mate_release.h"
#include "fold/mates/step_mates.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lines.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/fold_sections.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::ItemTreeNode;

bool contains(const std::vector<SceneDesign*>& list, const SceneDesign* design) {
  for (const SceneDesign* d : list)
    if (d == design) return true;
  return false;
}

// Whether the selection takes the design out: an entry naming it, or, for
// an entry without a part on a solid-model design, any design of that model.
bool selectedForRemoval(const FoldSelectionEntry* list, const SceneDesign* design) {
  for (const FoldSelectionEntry* e = list; e; e = e->nextGroup) {
    if (e->design == design) return true;
    if (!e->mesh && e->design && e->design->solidModel && e->design->solidModel == design->solidModel) return true;
  }
  return false;
}

void freeMarks(GlueMark** head, const SceneDesign* design, const Face* face) {
  for (GlueMark** slot = head; *slot;) {
    GlueMark* mark = *slot;
    if (mark->design == design && (!face || mark->face == face)) {
      *slot = mark->next;
      freeBuffer(&mark);
    } else {
      slot = &mark->next;
    }
  }
}

// The connections between the removed designs and the remaining ones, each
// pair recorded once in the step, so that undoing the removal connects it
// again. Detaching releases what the connection made; disconnecting frees
// the remaining side.
void detachRemovedMates(EngineContext* workspace, StateSnapshot* step, const std::vector<SceneDesign*>& removed,
                        int32_t recordMode) {
  std::vector<const Mate*> seen;
  const auto once = [&seen](const Mate* m) {
    for (const Mate* s : seen)
      if (s == m) return false;
    seen.push_back(m);
    return true;
  };
  for (SceneDesign* d : removed)
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      if (m->state == 0) continue;
      std::vector<Mate*> partners;
      if (m->partner) partners.push_back(m->partner);
      for (Mate* slot : m->partnerSlots)
        if (slot && slot != m && slot != m->partner) partners.push_back(slot);
      for (Mate* p : partners) {
        if (!p->design || contains(removed, p->design) || p->state == 0 || !once(p)) continue;
        addStepMateOpening(step, m, p, kStepMateDetached);
        if (recordMode == kDetachRemoved && p == m->partner) {
          SceneDesign* designs[] = {d, p->design};
          releaseMate(workspace, designs, 2, m, step, false);
        }
        p->state = 0;
      }
    }
}

// No mate of one side keeps the other side as its partner.
void cutMates(const std::vector<SceneDesign*>& removed, SceneDesign* remaining) {
  const auto cut = [](Mate* mate) {
    mate->partner = nullptr;
    mate->partnerDesign = nullptr;
    mate->state = 0;
  };
  for (SceneDesign* d = remaining; d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      if (contains(removed, m->partnerDesign)) cut(m);
      for (Mate*& slot : m->partnerSlots)
        if (slot && contains(removed, slot->design)) slot = nullptr;
      for (Mate*& layer : m->stackMates)
        if (layer && contains(removed, layer->design)) layer = nullptr;
    }
  for (SceneDesign* d : removed)
    for (Mate* m = d->mates; m; m = m->nextInDesign)
      if (m->partnerDesign && !contains(removed, m->partnerDesign)) cut(m);
}

// The first remaining design that shared the removed design's geometry
// (same solid model, or same source) and has none of its own takes the
// removed design's section in place of its empty one; it becomes the
// source of the others. *tree is left null when it was taken.
void handGeometryOver(EngineContext* workspace, Scene3D* scene, SceneDesign* removed, ItemTreeNode** tree) {
  if (!*tree || engine::isNodeEmpty(*tree) || !scene->sceneSection) return;
  const SceneDesign* source = removed->sourceDesign ? removed->sourceDesign : removed;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    const bool sameModel = removed->solidModel && d->solidModel == removed->solidModel;
    const bool sameSource = !removed->solidModel && (d->sourceDesign == source || d->masterDesign == removed);
    if (!sameModel && !sameSource) continue;
    if (!d->section || !engine::isNodeEmpty(d->section)) return;
    ItemTreeNode* empty = d->section;
    const std::string name = "D" + std::to_string(sceneDesignNumber(scene, d));
    const int16_t number = empty->firstNumber;
    engine::unlinkItemNode(empty);
    engine::freeItemTree(&empty);
    engine::defineSection(*tree, name.c_str(), number, scene->sceneSection);
    *tree = nullptr;
    // The heir's faces share the removed design's hole loops and now own
    // them: the removed design lets go of them.
    if (!removed->solidModel)
      for (Face* face = removed->faces; face; face = face->nextFace) face->holes = nullptr;
    for (SceneDesign* other = scene->designs; other; other = other->nextDesign) {
      if (other != d && other->sourceDesign != source && other->masterDesign != removed) continue;
      invalidateDesignDisplay(workspace, other);
      other->sourceDesign = d;
      other->masterDesign = d;
    }
    bindDesignSections(workspace);
    for (SceneDesign* other = scene->designs; other; other = other->nextDesign)
      if (other->masterDesign == d && !other->solidModel && other->faces) rebindFaceSections(workspace, other);
    return;
  }
}

// The sections "O1", "O2" ... of the workspace with their names
// "O1N$", "O2N$" ..., until one is missing.
void deleteOutlineSections(EngineContext* workspace) {
  if (!workspace || !workspace->root) return;
  platform::StatusWord ignored;
  for (int32_t k = 1;; ++k) {
    const std::string name = "O" + std::to_string(k);
    ItemTreeNode* section = childNamed(workspace->root, name.c_str());
    if (!section) break;
    engine::unlinkItemNode(section);
    engine::freeItemTree(&section);
    (void)engine::deleteVariable(&workspace->variables.store, ignored, name + "N$");
  }
}

}  // namespace

int32_t deleteSceneDesigns(EngineContext* workspace, StateSnapshot* step, bool relink, int32_t freeMode,
                           int32_t recordMode) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 0;
  if (relink) {
    bindUnfoldedSection(workspace);
    resolveSourceLinks(workspace);
  }
  int16_t sectionStep = 10;
  (void)sceneItemNumberStep(workspace, &sectionStep);
  const FoldSelectionEntry* selection = scene->selectedDesigns;
  // The step can give every dimension back as it was.
  for (Dimension3D* d = scene->dimensions; step && d; d = d->next) recordDimensionInStep(step, d, kRecordDimensionCopy);

  bool any = false;
  for (SceneDesign* d = scene->designs; d && !any; d = d->nextDesign)
    any = !selection || selectedForRemoval(selection, d);
  if (!any) return 0;

  // Take the removed designs out, each with its section as a tree of its own.
  std::vector<SceneDesign*> removed;
  std::vector<ItemTreeNode*> trees;
  std::vector<ItemTreeNode*> keptSections;
  bool firstRemoved = false;
  int32_t position = 1;
  for (SceneDesign** link = &scene->designs; *link; ++position) {
    SceneDesign* design = *link;
    ItemTreeNode* section =
        scene->sceneSection ? childNamed(scene->sceneSection, ("D" + std::to_string(position)).c_str()) : nullptr;
    if (section) engine::unlinkItemNode(section);
    if (selection && !selectedForRemoval(selection, design)) {
      keptSections.push_back(section);
      link = &design->nextDesign;
      continue;
    }
    if (position == 1) firstRemoved = true;
    *link = design->nextDesign;
    design->nextDesign = nullptr;
    removed.push_back(design);
    trees.push_back(section);
  }
  if (firstRemoved && selection) scene->foldVariableWorkspace = nullptr;

  // The remaining designs' sections are D1 .. Dn again (a design without one
  // gets an empty section).
  int32_t k = 1;
  for (ItemTreeNode* section : keptSections) {
    if (!section) section = engine::newNamedSectionNode("");
    if (scene->sceneSection)
      engine::defineSection(section, ("D" + std::to_string(k)).c_str(), static_cast<int16_t>(k * sectionStep),
                            scene->sceneSection);
    ++k;
  }
  scene->designCount = countSceneDesigns(scene);
  bindDesignSections(workspace);
  if (firstRemoved) deleteOutlineSections(workspace);

  detachRemovedMates(workspace, step, removed, recordMode);
  cutMates(removed, scene->designs);
  for (size_t i = 0; i < removed.size(); ++i) {
    SceneDesign* design = removed[i];
    forgetDesignMarks(workspace, design, nullptr);
    handGeometryOver(workspace, scene, design, &trees[i]);
    invalidateDesignDisplay(workspace, design);
    design->section = trees[i];
  }
  clearDesignSelection(&scene->selectedDesigns);
  freeBendSelection(displayServicesOf(scene), &scene->bendSelection);
  for (FaceLineRecord*& lines : scene->faceLines) freeFaceLines(&lines);
  freeSceneSegments(&scene->segments);
  releaseSelectionEntries(&scene->foldSelection);

  // Remaining designs without a source are their own.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (!d->solidModel && (!d->sourceDesign || contains(removed, d->sourceDesign))) d->sourceDesign = d;
    if (contains(removed, d->masterDesign)) d->masterDesign = d;
    d->masterNumber = sceneDesignNumber(scene, d->masterDesign ? d->masterDesign : d);
  }
  bindDesignSections(workspace);
  if (scene->designs) rebindFaceSections(workspace, scene->designs);

  // The removed designs go to the step, or are freed.
  for (size_t i = 0; i + 1 < removed.size(); ++i) removed[i]->nextDesign = removed[i + 1];
  if (step) {
    SceneDesign** tail = &step->removedDesigns;
    while (*tail) tail = &(*tail)->nextDesign;
    *tail = removed.front();
  } else {
    // The sections taken out are trees of their own, freed after the
    // designs (whose face sections may lie in them).
    for (SceneDesign* d : removed) d->section = nullptr;
    freeDesignList(removed.front(), freeMode);
    for (ItemTreeNode*& tree : trees)
      if (tree) engine::freeItemTree(&tree);
  }
  scene->sceneBoxValid = 0;
  scene->displayListsBuilt = 0;
  scene->redrawRequested = 1;
  return static_cast<int32_t>(removed.size());
}

void forgetDesignMarks(EngineContext* workspace, const SceneDesign* design, const Face* face) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  freeMarks(&scene->glueLists[0], design, face);
  freeMarks(&scene->glueLists[1], design, face);
}

void clearDesignSelection(FoldSelectionEntry** list) {
  if (!list) return;
  for (FoldSelectionEntry* e = *list; e; e = e->nextGroup)
    for (FoldSelectionEntry* m = e; m; m = m->nextMember)
      if (m->design) m->design->state[kStateSelection] = 0;
  releaseSelectionEntries(list);
}

int32_t isDesignInList(const FoldSelectionEntry* list, const SceneDesign* design) {
  for (const FoldSelectionEntry* e = list; e; e = e->nextGroup)
    if (e->design == design) return 1;
  return 0;
}

void recordDesignPlacements(EngineContext* workspace, SceneDesign* designs, StateSnapshot* first,
                            StateSnapshot* step) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !step || step->placements) return;
  for (SceneDesign* d = designs ? designs : scene->designs; d; d = d->nextDesign) {
    if (findPlacement(step, d)) continue;
    const DesignPlacement* earlier = nullptr;
    for (StateSnapshot* s = first; s && s != step && !earlier; s = s->next) earlier = findPlacement(s, d);
    DesignPlacement* placement = addDesignPlacement(workspace, d, step);
    if (placement && earlier) {
      placement->baseFaceNumber = earlier->baseFaceNumber;
      placement->hidden = earlier->hidden;
      placement->frame = earlier->frame;
      placement->referencePoint = earlier->referencePoint;
    }
  }
}

}  // namespace fold
