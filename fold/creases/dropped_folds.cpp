/*
 * Clears a fold's pointers out of its design and the scene before the fold is freed, so that the
 * places visited here do not keep a dangling pointer. releaseDesignFold takes the fold off the
 * design's fold list, has forgetFold clear the references and frees the fold last. forgetFold
 * alone neither frees the fold nor touches that list. Fixed slots are set to null in place, while
 * snapshot states of the fold and groups holding it are unlinked and freed. Without a workspace
 * only the design itself is visited.
 */
#include "fold/creases/dropped_folds.h"

#include <initializer_list>

#include "engine/context/scene3d.h"
#include "fold/model/animation.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_selection.h"

namespace fold {

namespace {

// Compares addresses only and leaves a slot holding another fold untouched.
template <class T>
void clearIf(T*& slot, const Fold* fold) {
  if (slot == fold) slot = nullptr;
}

// For untyped slots, which may point to something other than a fold; the address decides.
void clearVoid(void*& slot, const Fold* fold) {
  if (slot == static_cast<const void*>(fold)) slot = nullptr;
}

// Unlinks the fold from a list through the given link.
void unlinkFrom(Fold** head, const Fold* fold, Fold* Fold::*link) {
  // Walking the links themselves rather than the folds lets the head be replaced like any other
  // link. The fold's own link is read but not reset, and a fold that is not in the list changes
  // nothing.
  for (Fold** slot = head; *slot; slot = &((*slot)->*link))
    if (*slot == fold) {
      *slot = fold->*link;
      return;
    }
}

void forgetInMate(Mate* mate, const Fold* fold) {
  if (!mate) return;
  if (mate->boundFold == fold) {
    // Pointer and flag are reset together, so the mate does not claim a binding without a fold.
    mate->boundFold = nullptr;
    mate->boundToFold = 0;
  }
  clearVoid(mate->foldRef, fold);
  clearIf(mate->foldEntry, fold);
  if (MateElement* element = firstLinkedElement(mate))
    for (Fold*& f : element->folds) clearIf(f, fold);
}

// The group leaves every mate that links it.
void unlinkGroupFromMates(Scene3D* scene, SceneDesign* design, const FoldGroup* group) {
  auto unlink = [&](Mate* mate) {
    if (!mate) return;
    for (FoldGroup*& link : mate->foldGroupLinks)
      if (link == group) link = nullptr;
    // Links are used up to the first free slot: close the gap.
    size_t to = 0;
    // Links A, G, B become A, null, B when G goes and end as A, B, null. Left open, the gap would
    // hide B from readers that stop at the first free slot.
    for (size_t k = 0; k < mate->foldGroupLinks.size(); ++k)
      if (mate->foldGroupLinks[k]) mate->foldGroupLinks[to++] = mate->foldGroupLinks[k];
    for (; to < mate->foldGroupLinks.size(); ++to) mate->foldGroupLinks[to] = nullptr;
  };
  // Without a scene, only the mates of the group's own design can be reached.
  if (!scene) {
    for (Mate* m = design->mates; m; m = m->nextInDesign) unlink(m);
    return;
  }
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign) unlink(m);
  for (int32_t k = 0; k < scene->temporaryMateCount; ++k) unlink(scene->temporaryMates[k]);
}

void dropGroupsHolding(Scene3D* scene, SceneDesign* design, const Fold* fold) {
  // A group is dropped whole as soon as it holds the fold, even if it has other members. After a
  // removal the slot already leads to the next group, so it is not advanced.
  for (FoldGroup** slot = &design->foldGroups; *slot;) {
    FoldGroup* group = *slot;
    if (!groupHoldsFold(group, fold)) {
      slot = &group->next;
      continue;
    }
    *slot = group->next;
    // The mates must let go of the group before it is freed.
    unlinkGroupFromMates(scene, design, group);
    freeFoldGroup(&group);
  }
}

void forgetInFace(Face* face, const Fold* fold) {
  if (FaceCurveData* curve = face->curveData) {
    for (CurveEntry& entry : curve->entries) {
      for (Fold** f : {&entry.foldA, &entry.foldB, &entry.foldC, &entry.foldD, &entry.hingeFold})
        clearIf(*f, fold);
    }
    // Entries are nulled and the count stays, so the other folds keep their indexes and readers
    // must expect empty slots.
    for (int32_t k = 0; curve->folds && k < curve->foldCount; ++k) clearIf(curve->folds[k], fold);
    clearIf(curve->axis.firstFold, fold);
    clearIf(curve->axis.secondFold, fold);
  }
  if (FaceEdgeTable* table = face->edgeTable)
    for (int32_t k = 0; table->folds && k < table->foldCount; ++k) clearIf(table->folds[k], fold);
  if (FaceTessellation* t = face->tessellation)
    for (int32_t k = 0; t->folds && k < t->foldCount; ++k) clearIf(t->folds[k], fold);
}

void forgetInClosures(SceneDesign* design, const Fold* fold) {
  if (ClosureData* closure = design->closureData) {
    // The closure's elements are untyped, hence the address comparison without a cast to a fold.
    for (void*& element : closure->elements) clearVoid(element, fold);
    clearIf(closure->leadFold, fold);
  }
  if (ClosureAnalysis* analysis = design->closureAnalysis) {
    for (ClosureFlap& flap : analysis->flaps) {
      clearIf(flap.fold, fold);
      clearIf(flap.hingeFold, fold);
      clearIf(flap.referenceFold, fold);
    }
    for (Fold*& f : analysis->hingeCandidates) clearIf(f, fold);
    clearIf(analysis->chosenHinge, fold);
  }
  if (GussetRecord* gusset = design->gusset) clearIf(gusset->mainFold, fold);
}

// The snapshot's entries of the fold go.
void forgetInSnapshot(StateSnapshot* snapshot, const Fold* fold) {
  // Covers each snapshot of the list and every state in it, since several states may name the same
  // fold.
  for (; snapshot; snapshot = snapshot->next)
    for (FoldState** slot = &snapshot->foldStates; *slot;) {
      FoldState* state = *slot;
      if (state->fold != fold) {
        slot = &state->next;
        continue;
      }
      *slot = state->next;
      // The list already bypasses this state; its own link is cut before it is freed.
      state->next = nullptr;
      freeFoldState(&state);
    }
}

void forgetInAnimation(Animation* animation, const Fold* fold) {
  if (!animation) return;
  forgetInSnapshot(animation->toPlay, fold);
  forgetInSnapshot(animation->played, fold);
  // The snapshots held by the entries are separate from the two lists above and need their own
  // pass.
  for (int32_t k = 0; animation->entries && k < animation->entryCount; ++k)
    forgetInSnapshot(animation->entries[k].snapshot, fold);
}

bool isSelected(const Scene3D* scene, const SceneDesign* design, const Fold* fold) {
  for (const FoldSelectionEntry* group = scene->foldSelection; group; group = group->nextGroup) {
    if (group->design != design) continue;
    // The group entry is itself the first member, so the inner walk starts with it.
    for (const FoldSelectionEntry* e = group; e; e = e->nextMember)
      if (e->fold == fold) return true;
  }
  return false;
}

void forgetInScene(Scene3D* scene, SceneDesign* design, const Fold* fold) {
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    // The fold's own design is skipped because forgetFold has already dealt with it.
    if (d == design) continue;
    for (Mate* m = d->mates; m; m = m->nextInDesign) forgetInMate(m, fold);
    for (Fold* f = d->mateFolds; f; f = f->nextFold) clearIf(f->sourceFold, fold);
    // Copies draw from their master's tables.
    if (d->masterDesign == design)
      for (Face* face = d->faces; face; face = face->nextFace) forgetInFace(face, fold);
  }
  for (int32_t k = 0; k < scene->temporaryMateCount; ++k) forgetInMate(scene->temporaryMates[k], fold);
  // Undo and redo steps lose their state of the fold too, so stepping back cannot reach a freed
  // fold.
  for (StateSnapshot* list : {scene->undoSteps, scene->redoSteps, scene->pendingFrame,
                              scene->animationWorkingState, scene->animationClosureState})
    forgetInSnapshot(list, fold);
  for (engine::SceneAnimation& animation : scene->animations) forgetInAnimation(animation.frames.get(), fold);
  for (DesignConfigurations& configurations : scene->configurations)
    for (NamedConfiguration& configuration : configurations.configurations)
      forgetInSnapshot(configuration.snapshot, fold);
  // toggleSelectedFold takes a selected fold out.
  if (isSelected(scene, design, fold)) toggleSelectedFold(scene, design, const_cast<Fold*>(fold));
}

}  // namespace

void forgetFold(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return;
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  // Both unlinks read the fold's own links, so it must still be alive and its links intact here.
  unlinkFrom(&design->foldOrder, fold, &Fold::nextInOrder);
  unlinkFrom(&design->foldStack, fold, &Fold::nextFold);
  dropGroupsHolding(scene, design, fold);
  for (Mate* m = design->mates; m; m = m->nextInDesign) forgetInMate(m, fold);
  // Folds naming this one as their source remain in place and lose only that pointer.
  for (Fold* list : {design->folds, design->mateFolds, design->hingeFolds})
    for (Fold* f = list; f; f = f->nextFold) clearIf(f->sourceFold, fold);
  for (Face* face = design->faces; face; face = face->nextFace) forgetInFace(face, fold);
  forgetInClosures(design, fold);
  if (scene) forgetInScene(scene, design, fold);
}

void releaseDesignFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  if (!design || !fold) return;
  // Must come before nextFold is cleared below, or the rest of the design's list would be cut off.
  unlinkFrom(&design->folds, fold, &Fold::nextFold);
  forgetFold(workspace, design, fold);
  fold->nextFold = nullptr;
  fold->nextInOrder = nullptr;
  // Only the local pointer is passed on; the caller's own copy still holds the old address and
  // must not be used again.
  freeFold(&fold);
}

}  // namespace fold
