/*
 * Hands out, frees and looks up the records a state snapshot is made of, and exchanges saved face
 * curves with live ones. Five record types are recycled through free lists, one list per type for
 * the whole program; the others are allocated and freed singly. freeSnapshotContents ties the
 * freeing together: it passes each owned field to its own freeing function and then makes the
 * snapshot blank, after which the record can go back to its list. Loops that free a list read the
 * next link, or move the head on, before they let an entry go.
 */
#include "fold/model/snapshot.h"

#include <new>
#include <utility>

#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_services.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

// Built on the first call, so the list is ready in whatever order global objects are set up; the
// four lists below work the same way.
FreeList<StateSnapshot, &StateSnapshot::next>& snapshots() {
  static FreeList<StateSnapshot, &StateSnapshot::next> list;
  return list;
}

FreeList<DesignPlacement, &DesignPlacement::next>& placements() {
  static FreeList<DesignPlacement, &DesignPlacement::next> list;
  return list;
}

FreeList<FoldState, &FoldState::next>& foldStates() {
  static FreeList<FoldState, &FoldState::next> list;
  return list;
}

FreeList<MeshEntry, &MeshEntry::next>& meshEntries() {
  static FreeList<MeshEntry, &MeshEntry::next> list;
  return list;
}

FreeList<DimensionChange, &DimensionChange::next>& dimensionChanges() {
  static FreeList<DimensionChange, &DimensionChange::next> list;
  return list;
}

// Each entry's saved copy goes back to the mesh list with its arrays; with
// ownsMeshes an entry without a copy takes its mesh with it.
void freeMeshEntries(MeshEntry** slot, bool ownsMeshes) {
  MeshEntry* entry = *slot;
  *slot = nullptr;
  while (entry) {
    MeshEntry* next = entry->next;
    // The copy is tested first: an entry that has one loses only the copy, even with ownsMeshes
    // set, and its mesh is left alone.
    if (entry->copy) {
      freeMesh(&entry->copy);
    } else if (ownsMeshes) {
      freeMesh(&entry->mesh);
    }
    releaseMeshEntry(&entry);
    entry = next;
  }
}

void freeDimensionChange(DimensionChange** slot) {
  DimensionChange* change = *slot;
  if (!change) return;
  engine::freeItemList(&change->addedIds);
  // An undo step's dimensions hold nothing of the renderer's: the renderer's
  // buffers went as each left the scene (exchangeDimensions).
  freeDimensionList(DisplayReleaseServices{}, &change->changed);
  freeDimensionList(DisplayReleaseServices{}, &change->removed);
  dimensionChanges().release(change);
  *slot = nullptr;
}

void freeAnchorChanges(AnchorChange** slot) {
  // The head moves on before the entry is freed, so the slot never points at a freed entry and is
  // null when the loop ends.
  while (AnchorChange* change = *slot) {
    *slot = change->next;
    freeBuffer(&change);
  }
}

void freeScaleRecord(ScaleRecord** slot) {
  if (!*slot) return;
  // Only the array goes; the solid models it lists are refs and stay.
  freeBuffer(&(*slot)->models);
  freeBuffer(slot);
}

// The sections a saved face owns, its hole loops, then the face. Its outline
// and inside items are items of its sections.
void freeSavedFaces(Face** slot) {
  for (Face* face = *slot; face; face = face->nextFace) {
    for (engine::ItemTreeNode** section :
         {&face->printSection, &face->backPrintSection, &face->outlineSection, &face->insideSection})
      engine::freeItemTree(section);
    // Both pointed at items of the sections just freed, so they are cleared before the face list
    // is freed.
    face->outline = nullptr;
    face->insideItems = nullptr;
    engine::freeLoopList(&face->holes);
    face->tessellation = nullptr;
  }
  freeFaceList(slot);
}

}  // namespace

const FreeList<StateSnapshot, &StateSnapshot::next>& snapshotFreeList() {
  return snapshots();
}
const FreeList<DesignPlacement, &DesignPlacement::next>& placementFreeList() {
  return placements();
}
const FreeList<FoldState, &FoldState::next>& foldStateFreeList() {
  return foldStates();
}
const FreeList<MeshEntry, &MeshEntry::next>& meshEntryFreeList() {
  return meshEntries();
}
const FreeList<DimensionChange, &DimensionChange::next>& dimensionChangeFreeList() {
  return dimensionChanges();
}

// ---- snapshots ----

StateSnapshot* newSnapshot() {
  return snapshots().take();
}

// Empties the snapshot but keeps the record, which can then be filled again. Refs such as
// addedLink, workspaces and views are forgotten, not freed. The next link is cleared as well, so
// code walking a list must read it beforehand.
void freeSnapshotContents(StateSnapshot* snapshot) {
  if (!snapshot) return;
  freePlacementList(snapshot->placements);
  freeFoldStateList(snapshot->foldStates);
  freeFaceStateList(snapshot->faceStates);
  freeSavedFoldModelList(&snapshot->addedDesigns);
  freeDesignList(snapshot->removedDesigns, kFreeDesignSection);
  freeSavedFoldModelList(&snapshot->foldModels);
  freeJoinEntryList(&snapshot->joinEntries);
  // The flag separates removed meshes, which belong to the snapshot, from added and changed ones,
  // which are still in use by their models.
  freeMeshEntries(&snapshot->removedMeshes, true);
  freeMeshEntries(&snapshot->addedMeshes, false);
  freeMeshEntries(&snapshot->changedMeshes, false);
  freeMateStateList(snapshot->mateStates);
  freeStepMateList(&snapshot->stepMates);
  freeDimensionChange(&snapshot->dimensionChange);
  freeAnchorChanges(&snapshot->anchorChanges);
  freeScaleRecord(&snapshot->scaleRecord);
  for (engine::ChainedString& name : snapshot->workspaceNames) engine::freeString(&name);
  freeSavedWorkspaceState(&snapshot->savedWorkspace);
  // The snapshot's own copies of links go back to their list as well.
  freeDesignLinkList(&snapshot->removedLinks);
  freeDesignLinkList(&snapshot->savedLinks);
  ::new (snapshot) StateSnapshot();
}

void freeSnapshot(StateSnapshot** slot) {
  if (!*slot) return;
  freeSnapshotContents(*slot);
  releaseSnapshot(slot);
}

void releaseSnapshot(StateSnapshot** slot) {
  // Nothing hanging from the snapshot is freed here, so any list still attached would be lost;
  // freeSnapshot empties it first.
  snapshots().release(*slot);
  *slot = nullptr;
}

void freeSnapshotList(StateSnapshot** slot) {
  StateSnapshot* snapshot = *slot;
  *slot = nullptr;
  while (snapshot) {
    // Read first, because freeSnapshot blanks this field and the free list then uses it as its own
    // link.
    StateSnapshot* next = snapshot->next;
    freeSnapshot(&snapshot);
    snapshot = next;
  }
}

// ---- entries ----

DesignPlacement* newDesignPlacement() {
  return placements().take();
}

void freePlacement(DesignPlacement** slot) {
  placements().release(*slot);
  *slot = nullptr;
}

void freePlacementList(DesignPlacement* first) {
  while (first) {
    // After release the link belongs to the free list, and following it would walk into the spare
    // records.
    DesignPlacement* next = first->next;
    placements().release(first);
    first = next;
  }
}

FoldState* newFoldState() {
  return foldStates().take();
}

void freeFoldState(FoldState** slot) {
  foldStates().release(*slot);
  *slot = nullptr;
}

void freeFoldStateList(FoldState* first) {
  while (first) {
    FoldState* next = first->next;
    foldStates().release(first);
    first = next;
  }
}

FaceState* newFaceState() {
  return newBlock<FaceState>();
}

void freeFaceStateList(FaceState* first) {
  while (first) {
    FaceState* next = first->next;
    freeBuffer(&first);
    first = next;
  }
}

MateState* newMateState() {
  return newBlock<MateState>();
}

void freeMateState(MateState** slot) {
  if (!*slot) return;
  // Only the mates kept whole in savedMates are freed; the mate and refs pointers are not
  // followed.
  freeMateList(&(*slot)->savedMates);
  freeBuffer(slot);
}

void freeMateStateList(MateState* first) {
  while (first) {
    MateState* next = first->next;
    freeMateState(&first);
    first = next;
  }
}

void freeStepMateList(StepMate** slot) {
  StepMate* entry = *slot;
  while (entry) {
    StepMate* next = entry->next;
    // Needs delete rather than freeBuffer, because the vectors in foldOrders must run their
    // destructors.
    delete entry;
    entry = next;
  }
  *slot = nullptr;
}

void newSavedFoldModel(SavedFoldModel** slot) {
  // The slot must hold null or a valid model on entry, since whatever it points to is freed before
  // the new model replaces it.
  freeSavedFoldModel(slot);
  *slot = new SavedFoldModel();
}

void freeSavedFoldModel(SavedFoldModel** slot) {
  SavedFoldModel* model = *slot;
  if (!model) return;
  freeSavedFaces(&model->faces);
  // The base face is one of the faces just freed, so it is cleared and not freed a second time.
  model->baseFace = nullptr;
  freeFoldList(&model->folds);
  freeMateList(&model->mates);
  freeBuffer(&model->fileName);
  // The model came from new and holds a vector of face numbers, so it is deleted, unlike the plain
  // buffer of the file name.
  delete model;
  *slot = nullptr;
}

void freeSavedFoldModelList(SavedFoldModel** slot) {
  SavedFoldModel* model = *slot;
  *slot = nullptr;
  while (model) {
    SavedFoldModel* next = model->next;
    freeSavedFoldModel(&model);
    model = next;
  }
}

MeshEntry* newMeshEntry() {
  return meshEntries().take();
}

void releaseMeshEntry(MeshEntry** slot) {
  // The caller must have dealt with the mesh and the copy already, as freeMeshEntries does,
  // because the entry gives up both pointers here.
  meshEntries().release(*slot);
  *slot = nullptr;
}

DimensionChange* newDimensionChange() {
  return dimensionChanges().take();
}

void freeSavedWorkspaceState(SavedWorkspaceState** slot) {
  SavedWorkspaceState* state = *slot;
  if (!state) return;
  engine::freeItemTree(&state->sections);
  // A null array is skipped whatever entryCount says. Texts without ownsText belong to someone
  // else and are left alone; the owned ones must go before the array that leads to them.
  for (int32_t i = 0; state->entries && i < state->entryCount; ++i)
    if (state->entries[i].ownsText) engine::freeString(&state->entries[i].text);
  freeBuffer(&state->entries);
  engine::freeString(&state->name);
  freeBuffer(slot);
}

void freeJoinEntryList(JoinEntry** slot) {
  while (JoinEntry* entry = *slot) {
    *slot = entry->next;
    // The arrays hold only references, so the designs of both groups stay.
    freeBuffer(&entry->firstGroup);
    freeBuffer(&entry->secondGroup);
    // Unlike removed designs, which are freed with kFreeDesignSection, this one goes with
    // kFreeDesignsOnly; the section content kept for the join is a separate field, freed next.
    freeDesignList(entry->savedDesign, kFreeDesignsOnly);
    engine::freeItemTree(&entry->section);
    freeBuffer(&entry);
  }
}

// Swaps instead of copying, so a second call undoes the first: with 0.5 saved and 1.2 live, one
// call leaves 1.2 saved and 0.5 live, and the next turns them back.
void exchangeFaceState(FaceState* state) {
  if (!state) return;
  // Without a face the entry stands for the design's hardware angles; the other curve values are
  // not used, and without a design as well there is nothing to exchange.
  if (!state->face) {
    if (!state->design) return;
    std::array<float, 3>& angles = state->design->hardwareAngles;
    std::swap(angles[0], state->curveParams.part1Angle);
    std::swap(angles[1], state->curveParams.part2Angle);
    std::swap(angles[2], state->curveParams.part3Angle);
    return;
  }
  // Numbers start at 1, and 0 means none is stored. Looking the face up again replaces a pointer
  // that may be out of date once the design's faces have been rebuilt; when the lookup finds
  // nothing, the stored pointer is used.
  if (state->faceNumber > 0 && state->design)
    if (Face* face = getNthFace(state->design->faces, state->faceNumber)) state->face = face;
  Face* face = state->face;
  // The swap below dereferences curveParams, so a face without any must get its defaults first;
  // the entry then takes those defaults, and applying it again gives them back.
  ensureCurveParams(face);
  std::swap(*face->curveParams, state->curveParams);
  face->displayNode = nullptr;
}

// ---- lookups ----

DesignPlacement* findPlacement(const StateSnapshot* snapshot, const SceneDesign* design) {
  // A null snapshot counts as an empty one. Should a design be recorded twice, the entry nearest
  // the head is returned.
  for (DesignPlacement* p = snapshot ? snapshot->placements : nullptr; p; p = p->next)
    if (p->design == design) return p;
  return nullptr;
}

FoldState* findFoldState(const StateSnapshot* snapshot, const Fold* fold) {
  for (FoldState* s = snapshot ? snapshot->foldStates : nullptr; s; s = s->next)
    if (s->fold == fold) return s;
  return nullptr;
}

MateState* findMateState(const StateSnapshot* snapshot, const Mate* mate) {
  // Compares only the entry's main mate; a mate that appears just in refs or savedMates is not
  // found.
  for (MateState* s = snapshot ? snapshot->mateStates : nullptr; s; s = s->next)
    if (s->mate == mate) return s;
  return nullptr;
}

bool hasStateEntries(const StateSnapshot* snapshot) {
  // Only these four lists count, so a snapshot holding just meshes, dimensions or step mates gives
  // false although it is not empty.
  return snapshot &&
         (snapshot->placements || snapshot->foldStates || snapshot->faceStates || snapshot->mateStates);
}

}  // namespace fold
