/*
 * Keeps the scene's undo list: it opens, ends, cancels and merges steps, and fills the newest one
 * with the state that an operation is about to change. A step is a snapshot at the list's head,
 * and the scene's recording mode tells the recorders whether one is open. Most recorders look for
 * an existing entry first, so the earliest state in a step survives later changes. Entries are
 * chained records owned by their snapshot, which is why merging either copies them or moves them
 * and clears the old link. The last functions repair references to folds and faces once a design's
 * model has been rebuilt.
 */
#include "fold/undo/undo_steps.h"

#include <cmath>
#include <limits>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kUnmovedAngle = engine::kAngleTolerance;
constexpr float kMovedLittleAngle = 2e-4f;
constexpr float kFrameOffsetLimit = 1e-4f;
constexpr float kUnmovedRotation = 1e-5f;
constexpr float kUnmovedTranslation = 0.015f;
constexpr float kAnchorTolerance = engine::kPointTolerance;

// Steps that only changed mesh contents, angles, placements or mates are not heavy, however many
// entries they hold.
bool isHeavy(const StateSnapshot* step) {
  return step->addedDesigns || step->removedDesigns || step->addedMeshes || step->removedMeshes;
}

// Mode 3 is left out, so after a nested request the open step no longer takes the blanket
// placement recording.
bool recordingAll(const Scene3D* scene) {
  return scene->undoRecordingMode == kUndoRecording || scene->undoRecordingMode == kUndoRecordingAll;
}

// The entry's own next is not touched, so a whole chain can be appended in one call, as
// mergeUndoSteps does. A single entry must therefore arrive with a null next, or whatever it still
// links to comes along.
template <class T>
void appendTo(T** slot, T* entry) {
  while (*slot) slot = &(*slot)->next;
  *slot = entry;
}

// Of consecutive closure mate states on one design only the first stays.
void dropRepeatedClosureMates(engine::EngineContext* workspace, StateSnapshot* step, const MateServices& mates) {
  // Without a closure test no state can be told apart, so all of them stay.
  const auto isClosure = mates.isClosureMate;
  if (!isClosure) return;
  bool seen = false;
  const SceneDesign* previous = nullptr;
  for (MateState** slot = &step->mateStates; *slot;) {
    MateState* state = *slot;
    const Mate* first = state->savedMates;
    // Only a closure state updates the memory of the previous one. Two closure states on the same
    // design therefore count as consecutive even with another kind of mate state between them. The
    // separate seen flag keeps a null design on the first closure state from matching the initial
    // null.
    if (first && isClosure(workspace, first)) {
      if (seen && first->design == previous) {
        *slot = state->next;
        freeMateState(&state);
        continue;
      }
      seen = true;
      previous = first->design;
    }
    slot = &state->next;
  }
}

// Ten heavy steps and the lighter ones newer than the tenth stay.
void keepHeavySteps(Scene3D* scene) {
  int heavy = 0;
  for (StateSnapshot** slot = &scene->undoSteps; *slot; slot = &(*slot)->next) {
    // The test comes before the count, so the tenth heavy step raises the count to 10 and stays,
    // and the next step, heavy or light, is where the list is cut. The newest step can never be
    // cut, since the count is still 0 there.
    if (heavy >= kMaxHeavyUndoSteps) {
      freeSnapshotList(slot);
      return;
    }
    if (isHeavy(*slot)) ++heavy;
  }
}

// Appends the models of `from` to `to`, freeing those whose design `to`
// names already; `from` is emptied.
void appendSavedModels(SavedFoldModel** to, SavedFoldModel** from) {
  while (SavedFoldModel* model = *from) {
    *from = model->next;
    // The model is unlinked before it is appended or freed, so neither path drags the rest of the
    // source list along.
    model->next = nullptr;
    bool named = false;
    // Appended models join the list being searched, so two entries of `from` that name one design
    // also shrink to one.
    for (const SavedFoldModel* m = *to; m && !named; m = m->next) named = m->design == model->design;
    if (named) {
      freeSavedFoldModel(&model);
    } else {
      appendTo(to, model);
    }
  }
}

// Records the values before a change only. The values after come from captureAfter, either at once
// (appendFoldState) or when the operation is done (captureFoldStatesAfter).
void fillFoldState(FoldState* state, SceneDesign* design, Fold* fold) {
  state->fold = fold;
  state->design = design;
  state->angle = fold->angle;
  state->layerOffset = fold->layerOffset;
  state->layerDepth = fold->layerDepth;
  state->foldIndex = static_cast<int16_t>(getFoldIndex(design, fold));
}

void captureAfter(FoldState* state) {
  state->angleAfter = state->fold->angle;
  state->layerOffsetAfter = state->fold->layerOffset;
  state->layerDepthAfter = state->fold->layerDepth;
}

// Angles just either side of the half turn are close: 3.1 and -3.1 differ by 6.2, which exceeds
// pi, so the result is 6.283 - 6.2, about 0.083. This holds for angles at most a full turn apart.
float angleOnCircle(float a, float b) {
  float d = std::fabs(a - b);
  if (d > kPi) d = 2.0f * kPi - d;
  return d;
}

// A null fold never matches, even though the element's array may have empty slots.
bool inElement(const MateElement* element, const Fold* fold) {
  if (!element) return false;
  for (const Fold* f : element->folds)
    if (f && f == fold) return true;
  return false;
}

// Every frame of the current animation gets a placement of the design, moved
// by the frame's offset, when any frame is offset from the animation's
// reference point.
void addDesignToAnimation(engine::EngineContext* workspace, SceneDesign* design) {
  Animation* animation = currentAnimationFrames(sceneOf(workspace));
  if (!animation) return;
  const engine::Point3D& origin = animation->referencePoint;
  bool offset = false;
  // One offset frame in either list is enough, and then every frame gets a placement, including
  // those without an offset. The scan must finish before the first placement is added.
  for (StateSnapshot* list : {animation->toPlay, animation->played})
    for (const StateSnapshot* frame = list; frame; frame = frame->next)
      offset = offset || std::fabs(frame->frameOffset.x - origin.x) > kFrameOffsetLimit ||
               std::fabs(frame->frameOffset.y - origin.y) > kFrameOffsetLimit ||
               std::fabs(frame->frameOffset.z - origin.z) > kFrameOffsetLimit;
  if (!offset) return;
  for (StateSnapshot* list : {animation->toPlay, animation->played})
    for (StateSnapshot* frame = list; frame; frame = frame->next) {
      DesignPlacement* placement = addDesignPlacement(workspace, design, frame);
      // The frame's whole offset is added, not its difference from the reference point, which
      // served only for the test above. Translation and reference point move together so the
      // placement stays consistent.
      for (engine::Point3D* p : {&placement->frame.translation, &placement->referencePoint}) {
        p->x += frame->frameOffset.x;
        p->y += frame->frameOffset.y;
        p->z += frame->frameOffset.z;
      }
    }
}

bool excludedFromDesignState(const Fold* fold) {
  constexpr int16_t kDuplicateFold = 99;
  return fold->broken != 0 || fold->kind == kDuplicateFold;
}

// Copies of a mate list, in order.
Mate* copyMateList(const Mate* first) {
  Mate* copies = nullptr;
  Mate** slot = &copies;
  for (const Mate* m = first; m; m = m->nextInDesign) {
    *slot = copyMate(*m);
    // Each copy is linked through the previous copy's nextInDesign, which keeps the source order
    // without a second walk.
    slot = &(*slot)->nextInDesign;
  }
  return copies;
}

// An entry that has a live mate is compared by that mate alone; the saved list is looked at only
// for entries without one.
bool holdsMate(const StateSnapshot* snapshot, const MateState* state) {
  for (const MateState* s = snapshot->mateStates; s; s = s->next)
    if (s->mate ? s->mate == state->mate : s->savedMates && s->savedMates == state->savedMates) return true;
  return false;
}

bool holdsMesh(const StateSnapshot* snapshot, const Mesh* mesh) {
  for (const MeshEntry* e = snapshot->changedMeshes; e; e = e->next)
    if (e->mesh == mesh) return true;
  return false;
}

// A face whose outline gives an empty box yields a default point instead of no answer, so
// nearestFace still weighs it like any other face.
engine::Point2D outlineCentre(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) return engine::Point2D{};
  return engine::Point2D{(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
}

Fold* nearestFold(SceneDesign* design, engine::Point2D point) {
  Fold* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  // The start and the step must follow the same list: nextInOrder belongs to the folding order,
  // nextFold to the plain list used when there is no order. On equal distances the first fold met
  // wins; a design without folds gives null.
  for (Fold* fold = design->foldOrder ? design->foldOrder : design->folds; fold;
       fold = design->foldOrder ? fold->nextInOrder : fold->nextFold) {
    const float d = engine::preciseDistance(fold->middle, point);
    if (d < bestDistance) {
      bestDistance = d;
      best = fold;
    }
  }
  return best;
}

Face* nearestFace(SceneDesign* design, engine::Point2D point) {
  Face* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Face* face = design->faces; face; face = face->nextFace) {
    const float d = engine::preciseDistance(outlineCentre(face), point);
    if (d < bestDistance) {
      bestDistance = d;
      best = face;
    }
  }
  return best;
}

void refreshStepRefs(StateSnapshot* step, SceneDesign* design) {
  for (FoldState* s = step->foldStates; s; s = s->next) {
    if (s->design != design || !s->fold) continue;
    // The recorded fold's middle is read before the pointer is replaced, so the old fold must
    // still exist at this point. When the design has no folds left, the state keeps its old
    // reference and index.
    if (Fold* fold = nearestFold(design, s->fold->middle)) {
      s->fold = fold;
      s->foldIndex = static_cast<int16_t>(getFoldIndex(design, fold));
    }
  }
  for (FaceState* s = step->faceStates; s; s = s->next) {
    if (s->design != design || !s->face) continue;
    // Faces are matched in the same way, through the old face's outline, so that face must also
    // outlive this call.
    if (Face* face = nearestFace(design, outlineCentre(s->face))) {
      s->face = face;
      s->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
    }
  }
}

// A design without a master stands for itself, so a master and its copies all compare equal
// through this.
const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

}  // namespace

// The face of the design whose outline holds the point, else the one whose
// outline lies nearest.
Face* faceHoldingPoint(SceneDesign* design, engine::Point2D point) {
  Face* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (Face* face = design->faces; face; face = face->nextFace) {
    // Faces without an outline can neither hold the point nor be nearest, so the result is also
    // null when no face has one.
    if (!face->outline) continue;
    const int16_t where = engine::classifyPointInList(point, face->outline, kAnchorTolerance);
    // The first face that holds the point ends the search, in list order. Distances matter only
    // when no face holds it.
    if (where == 0 || where == 1) return face;
    const float d = engine::nearestPointOnList(face->outline, point, nullptr, nullptr, nullptr);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = face;
    }
  }
  return nearest;
}

void mergeIntoPendingFrame(Scene3D* scene, const StateSnapshot* step) {
  const engine::SceneAnimation* animation = engine::currentSceneAnimation(scene);
  if (!animation || animation->frameCount < 1 || !hasStateEntries(step)) return;
  // The flag has to be worked out before the merge. Afterwards the pending frame would exist in
  // any case and could hold this very step's fold states, so the flag could no longer tell whether
  // they were there earlier.
  scene->pendingFrameFlag =
      scene->pendingFrame && step->mateStates && scene->pendingFrame->foldStates ? int16_t(1) : int16_t(0);
  mergeSnapshot(step, &scene->pendingFrame);
}

// ---- the steps ----

StateSnapshot* beginUndoStep(Scene3D* scene, int32_t mode) {
  if (!scene) return nullptr;
  if (scene->undoRecordingMode != kUndoNotRecording) {
    // The mode stays at 3 until the outer step is ended or cancelled; nothing sets it back when
    // the nested operation finishes.
    scene->undoRecordingMode = kUndoNestedRequest;
    return nullptr;
  }
  // The redo list is gone from here on: cancelling the step later does not bring it back.
  freeSnapshotList(&scene->redoSteps);
  StateSnapshot* step = newSnapshot();
  step->next = scene->undoSteps;
  scene->undoSteps = step;
  scene->undoRecordingMode = mode;
  return step;
}

// Mode 3 counts as recording too, so a nested operation that got null from beginUndoStep can still
// reach the outer step here and add its entries to it.
StateSnapshot* currentUndoStep(engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  return scene && scene->undoRecordingMode != kUndoNotRecording ? scene->undoSteps : nullptr;
}

void cancelUndoStep(engine::EngineContext* workspace, const StateSnapshot* opened) {
  Scene3D* scene = sceneOf(workspace);
  // Only the operation that opened the step cancels it: a nested request
  // holds no step, and the outer operation goes on with its own.
  if (!scene || !opened || scene->undoRecordingMode <= 0 || scene->undoSteps != opened) return;
  // The step is unlinked before it is freed, so the list never points at a released record. Its
  // entries are dropped, not applied: changes already made to the scene stay as they are.
  StateSnapshot* step = scene->undoSteps;
  scene->undoSteps = step->next;
  freeSnapshot(&step);
  scene->undoRecordingMode = kUndoNotRecording;
}

int16_t trimUndoSnapshots(engine::EngineContext* workspace, const MateServices& mates) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 0;
  // Repeated closure mates go first, so that the pending frame below receives the shortened list
  // of mate states.
  if (scene->undoSteps) dropRepeatedClosureMates(workspace, scene->undoSteps, mates);
  keepHeavySteps(scene);
  scene->undoRecordingMode = kUndoNotRecording;
  // The head is read after the cut and is still the step being ended. The merge copies its
  // entries, so the step itself stays complete for Undo.
  StateSnapshot* newest = scene->undoSteps;
  if (newest) mergeIntoPendingFrame(scene, newest);
  // The view's hidden-design flag: whether it shows the hidden designs.
  const int16_t flag = scene->currentView ? int16_t(1 + (scene->showInvisible != 0 ? 1 : 0)) : int16_t(0);
  // With a view the flag is 1, or 2 when hidden designs are shown; without one it is 0. It is
  // returned even when the undo list is empty.
  if (newest) newest->viewFlag = flag;
  return flag;
}

void mergeUndoSteps(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  StateSnapshot* newer = scene ? scene->undoSteps : nullptr;
  StateSnapshot* lower = newer ? newer->next : nullptr;
  if (!lower) return;
  // Where both steps place a design the lower step's placement wins, because it was recorded
  // earlier and so holds the state before both operations.
  if (lower->placements) {
    for (DesignPlacement** slot = &newer->placements; *slot;) {
      DesignPlacement* placement = *slot;
      if (!findPlacement(lower, placement->design)) {
        slot = &placement->next;
        continue;
      }
      *slot = placement->next;
      freePlacement(&placement);
    }
    appendTo(&newer->placements, lower->placements);
    // Each moved list is cleared in the lower step, since freeing that step at the end would
    // otherwise release entries the newer step now holds.
    lower->placements = nullptr;
  }
  // Here the newer step wins instead: its models stay and the lower step's model for the same
  // design is freed.
  appendSavedModels(&newer->addedDesigns, &lower->addedDesigns);
  appendTo(&newer->joinEntries, lower->joinEntries);
  lower->joinEntries = nullptr;
  appendSavedModels(&newer->foldModels, &lower->foldModels);
  appendTo(&newer->stepMates, lower->stepMates);
  lower->stepMates = nullptr;
  // Workspace entries are taken as a set or not at all; the two steps' entries are never mixed.
  // The lower step's names and count are then reset so that freeing it leaves the names to the
  // newer step.
  if (newer->workspaceCount == 0) {
    newer->workspaceNames = lower->workspaceNames;
    newer->workspaces = lower->workspaces;
    newer->views = lower->views;
    newer->workspaceCount = lower->workspaceCount;
    lower->workspaceNames.fill(nullptr);
    lower->workspaceCount = 0;
  }
  // The lower step is taken out of the chain and its next cleared before it is freed, so the older
  // steps stay attached to the newer one.
  newer->next = lower->next;
  lower->next = nullptr;
  freeSnapshot(&lower);
}

UndoStepScope::UndoStepScope(engine::EngineContext* workspace, int32_t mode)
    : workspace_(workspace), step_(beginUndoStep(sceneOf(workspace), mode)) {}

UndoStepScope::~UndoStepScope() {
  cancel();
}

int16_t UndoStepScope::end() {
  if (!step_) return 0;
  // The pointer is cleared first, so a later cancel() or the destructor finds nothing to do and
  // cannot remove a finished step. Calling end() twice returns 0 the second time.
  step_ = nullptr;
  return trimUndoSnapshots(workspace_);
}

void UndoStepScope::cancel() {
  if (!step_) return;
  cancelUndoStep(workspace_, step_);
  step_ = nullptr;
}

// ---- recording into the newest step ----

UndoSetAside::UndoSetAside(Scene3D* scene) : scene_(scene), kept_(scene ? scene->undoSteps : nullptr) {
  // Only the undo list is set aside. The recording mode and the redo list stay in use, so a step
  // opened meanwhile still empties the redo list.
  if (scene_) scene_->undoSteps = nullptr;
}

UndoSetAside::~UndoSetAside() {
  if (!scene_) return;
  // What was recorded meanwhile must be freed before the kept list returns; in the other order the
  // kept steps would be the ones released.
  freeSnapshotList(&scene_->undoSteps);
  scene_->undoSteps = kept_;
}

void recordAllPlacements(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !recordingAll(scene)) return;
  StateSnapshot* step = scene->undoSteps;
  // Once marked, the step skips this pass entirely, so a design that joins the scene later in the
  // same step gets no placement from here.
  if (!step || step->placementsRecorded) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    recordDesignPlacement(workspace, step, design);
  step->placementsRecorded = 1;
}

void recordFoldState(StateSnapshot* snapshot, SceneDesign* design, Fold* fold) {
  // The first state of a fold wins: if an operation turns a fold from 0 to 1 and then to 2,
  // recording before each turn keeps 0 as the value to return to.
  if (!snapshot || !fold || findFoldState(snapshot, fold)) return;
  FoldState* state = newFoldState();
  fillFoldState(state, design, fold);
  state->next = snapshot->foldStates;
  snapshot->foldStates = state;
}

// Fields are copied one by one so that next keeps the value of a new state and the copy does not
// point into the source's list.
FoldState* copyFoldState(const FoldState& from) {
  FoldState* copy = newFoldState();
  copy->fold = from.fold;
  copy->design = from.design;
  copy->angle = from.angle;
  copy->layerOffset = from.layerOffset;
  copy->layerDepth = from.layerDepth;
  copy->angleAfter = from.angleAfter;
  copy->layerOffsetAfter = from.layerOffsetAfter;
  copy->layerDepthAfter = from.layerDepthAfter;
  copy->foldIndex = from.foldIndex;
  return copy;
}

// Unlike recordFoldState this does not look for an existing state, so the caller must see to it
// that the fold is not in the list yet.
void appendFoldState(SceneDesign* design, Fold* fold, FoldState** slot) {
  if (!fold || !slot) return;
  FoldState* state = newFoldState();
  fillFoldState(state, design, fold);
  captureAfter(state);
  appendTo(slot, state);
}

void captureFoldStatesAfter(StateSnapshot* snapshot) {
  for (FoldState* s = snapshot ? snapshot->foldStates : nullptr; s; s = s->next)
    if (s->fold) captureAfter(s);
}

FoldState* collectFoldStates(SceneDesign* design) {
  FoldState* list = nullptr;
  // Only the folding order is walked. A design that has folds but no order gives an empty list,
  // with no fallback as in nearestFold. Pushing at the head reverses the order.
  for (Fold* fold = design ? design->foldOrder : nullptr; fold; fold = fold->nextInOrder) {
    if (fold->broken) continue;
    FoldState* state = newFoldState();
    fillFoldState(state, design, fold);
    state->next = list;
    list = state;
  }
  return list;
}

// Works in two passes: the first sorts the list into the snapshot or frees it, the second thins
// out the whole snapshot, including states it held before. An unbroken fold recorded at 0.5 and
// still at 0.5 is added by the first pass and removed by the second, so what remains from the list
// are broken folds outside the mate's element.
void mergeFoldStates(StateSnapshot* snapshot, FoldState* list, Mate* mate) {
  while (FoldState* entry = list) {
    list = entry->next;
    entry->next = nullptr;
    const Fold* fold = entry->fold;
    // This is a plain difference, not one on the circle, so a fold that went from pi to -pi counts
    // as moved here.
    const bool unmoved = fold && (fold->broken || std::fabs(fold->angle - entry->angle) <= kUnmovedAngle);
    if (snapshot && unmoved && !findFoldState(snapshot, fold)) {
      entry->next = snapshot->foldStates;
      snapshot->foldStates = entry;
    } else {
      freeFoldState(&entry);
    }
  }
  // Without a snapshot the list has still been consumed, but the mate's priority is left alone.
  if (!snapshot) return;
  const MateElement* element = firstLinkedElement(mate);
  for (FoldState** slot = &snapshot->foldStates; *slot;) {
    FoldState* state = *slot;
    const Fold* fold = state->fold;
    const bool littleMoved =
        fold && !fold->broken && angleOnCircle(fold->angle, state->angle) < kMovedLittleAngle;
    // Folds of the element go however far they moved, broken ones included; the small-movement
    // test alone spares broken folds. A state without a fold passes neither test and stays.
    if (inElement(element, fold) || littleMoved) {
      *slot = state->next;
      freeFoldState(&state);
    } else {
      slot = &state->next;
    }
  }
  if (mate) mate->priority = 4;
}

void recordMeshInUndoStep(StateSnapshot* snapshot, SolidModel* model, Mesh* mesh) {
  if (!snapshot || !mesh || !mesh->normals) return;
  MeshEntry* entry = newMeshEntry();
  entry->model = model;
  entry->mesh = mesh;
  // The entry keeps the live mesh pointer to identify the mesh and a separate copy for its
  // contents, so later changes to the mesh do not alter what was recorded.
  entry->copy = newMesh();
  copyMesh(*mesh, true, entry->copy);
  appendTo(&snapshot->changedMeshes, entry);
}

void recordAddedDesign(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot,
                       bool intoAnimation) {
  if (!design || !snapshot) return;
  SavedFoldModel* saved = nullptr;
  newSavedFoldModel(&saved);
  saved->design = design;
  // This entry also makes the step a heavy one for the limit that trimUndoSnapshots applies.
  appendTo(&snapshot->addedDesigns, saved);
  if (intoAnimation) addDesignToAnimation(workspace, design);
  if (Scene3D* scene = sceneOf(workspace)) scene->pendingDesign = nullptr;
}

void recordAddedDesigns(engine::EngineContext* workspace, SceneDesign* first, StateSnapshot* snapshot,
                        bool intoAnimation) {
  // The walk runs to the end of the design chain, so designs linked after the new ones would be
  // recorded as added too.
  for (SceneDesign* design = first; design; design = design->nextDesign)
    recordAddedDesign(workspace, design, snapshot, intoAnimation);
}

void recordDesignState(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot) {
  if (!design || !snapshot) return;
  // The old list is freed before refilling because appendFoldState does not check for duplicates;
  // calling this again on the same snapshot therefore gives fresh states, not doubled ones.
  freeFoldStateList(snapshot->foldStates);
  snapshot->foldStates = nullptr;
  for (Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder)
    if (!excludedFromDesignState(fold)) appendFoldState(design, fold, &snapshot->foldStates);

  freeFaceStateList(snapshot->faceStates);
  snapshot->faceStates = nullptr;
  int16_t number = 1;
  // The number advances for skipped faces as well, so it stays the face's position in the design:
  // with curve data on faces 1 and 3 only, the states carry 1 and 3.
  for (Face* face = design->faces; face; face = face->nextFace, ++number) {
    if (!face->curveData) continue;
    FaceState* state = newFaceState();
    state->face = face;
    state->design = design;
    state->curveParams = face->curveParams ? *face->curveParams : CurveParams{0.0f, 0.0f, kPi, 0.0f, 0.0f};
    state->faceNumber = number;
    appendTo(&snapshot->faceStates, state);
  }

  freeMateStateList(snapshot->mateStates);
  snapshot->mateStates = nullptr;
  for (Mate* mate = design->mates; mate; mate = mate->nextInDesign) {
    if (!mateMovesDesign(workspace, design, mate)) continue;
    // A state above 0 means the mate is made; zero and negative values are recorded as open.
    const bool made = mate->state > 0;
    recordMateInSnapshot(workspace, snapshot, mate, made ? kMateStateWasMade : kMateStateOpen,
                         made ? kRecordMateOnce : kRecordMateAsOpen);
  }
}

// The source is only read and its entries are copied, so the snapshot and the target can later be
// freed independently. Entries already in the target win, which keeps the earliest state when
// several steps are merged into one frame in turn.
void mergeSnapshot(const StateSnapshot* snapshot, StateSnapshot** target) {
  if (!snapshot || !target) return;
  if (!*target) *target = newSnapshot();
  StateSnapshot* into = *target;
  for (const DesignPlacement* p = snapshot->placements; p; p = p->next) {
    if (findPlacement(into, p->design)) continue;
    DesignPlacement* copy = newDesignPlacement();
    copy->design = p->design;
    copy->baseFaceNumber = p->baseFaceNumber;
    copy->hidden = p->hidden;
    copy->frame = p->frame;
    copy->referencePoint = p->referencePoint;
    copy->keptValues = p->keptValues;
    appendTo(&into->placements, copy);
  }
  for (const FoldState* s = snapshot->foldStates; s; s = s->next) {
    if (findFoldState(into, s->fold)) continue;
    appendTo(&into->foldStates, copyFoldState(*s));
  }
  for (const MateState* s = snapshot->mateStates; s; s = s->next) {
    if (holdsMate(into, s)) continue;
    MateState* copy = newMateState();
    *copy = *s;
    // The assignment of the whole record also brought the source's saved mates and next link. Both
    // are replaced, so the copy owns its own mates and does not continue into the source's list.
    copy->savedMates = copyMateList(s->savedMates);
    copy->next = nullptr;
    appendTo(&into->mateStates, copy);
  }
  for (const MeshEntry* e = snapshot->changedMeshes; e; e = e->next) {
    if (holdsMesh(into, e->mesh)) continue;
    MeshEntry* copy = newMeshEntry();
    copy->model = e->model;
    copy->reference = e->reference;
    copy->mesh = e->mesh;
    // The recorded contents are copied, not the mesh as it is now, which may have changed since.
    if (e->copy) {
      copy->copy = newMesh();
      copyMesh(*e->copy, true, copy->copy);
    }
    appendTo(&into->changedMeshes, copy);
  }
}

void pruneUnchangedSnapshotEntries(StateSnapshot* snapshot) {
  if (!snapshot) return;
  for (DesignPlacement** slot = &snapshot->placements; *slot;) {
    DesignPlacement* placement = *slot;
    const SceneDesign* design = placement->design;
    // A placement without a design cannot be compared and is kept.
    bool same = design != nullptr;
    if (same) {
      const engine::Frame3D& now = design->baseFace ? design->baseFace->frame : design->frame;
      for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
          same = same && std::fabs(now.rotation[i][j] - placement->frame.rotation[i][j]) < kUnmovedRotation;
      const engine::Point3D shift = now.translation - placement->frame.translation;
      // All nine rotation values and all three shifts must be within their limits. A shift of 0.01
      // on each axis still drops the placement; 0.02 on one axis alone keeps it.
      same = same && std::fabs(shift.x) < kUnmovedTranslation && std::fabs(shift.y) < kUnmovedTranslation &&
             std::fabs(shift.z) < kUnmovedTranslation;
    }
    if (!same) {
      slot = &placement->next;
      continue;
    }
    *slot = placement->next;
    placement->next = nullptr;
    freePlacement(&placement);
  }
  for (FoldState** slot = &snapshot->foldStates; *slot;) {
    FoldState* state = *slot;
    // Only the angle before the change is compared; layer values and the values after play no
    // part. The difference is not taken on the circle, so pi against -pi keeps the state, as does
    // a difference exactly at the limit.
    if (!state->fold || std::fabs(state->angle - state->fold->angle) >= kUnmovedAngle) {
      slot = &state->next;
      continue;
    }
    *slot = state->next;
    state->next = nullptr;
    freeFoldState(&state);
  }
}

// ---- after a design's model was rebuilt ----

void refreshSnapshotRefs(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  // Both lists are covered because a step can move between undo and redo, and either side may name
  // folds and faces of the design.
  for (StateSnapshot* list : {scene->undoSteps, scene->redoSteps})
    for (StateSnapshot* step = list; step; step = step->next) refreshStepRefs(step, design);
}

void reanchorFaceAnchors(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  const SceneDesign* master = masterOf(design);
  for (FaceAnchor* list : scene->faceAnchors)
    for (FaceAnchor* anchor = list; anchor; anchor = anchor->next) {
      // Masters are compared, so rebuilding one design also updates anchors on its sibling copies.
      // The search below then uses the anchor's own design, not the one passed in.
      if (!anchor->design || masterOf(anchor->design) != master) continue;
      const engine::BoundingBox& box = anchor->anchorBox;
      // For a box from 0 to 2 in x and 0 to 1 in y the point looked up is (1, 0.5).
      const engine::Point2D centre{(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
      anchor->face = faceHoldingPoint(anchor->design, centre);
      anchor->faceNumber = static_cast<int16_t>(getFaceIndex(anchor->design, anchor->face));
    }
}

void recordDimensionInStep(StateSnapshot* snapshot, Dimension3D* dimension, int32_t kind) {
  if (!snapshot || !dimension) return;
  if (!snapshot->dimensionChange) snapshot->dimensionChange = newDimensionChange();
  DimensionChange* change = snapshot->dimensionChange;
  if (kind == kRecordDimensionNumber) {
    constexpr int32_t kNumberItemKind = 4;
    engine::Item* id = nullptr;
    // If no item can be made, the number is not recorded, though the dimension change created
    // above stays in the snapshot.
    if (!engine::newItem(&id, kNumberItemKind)) return;
    id->number = dimension->number;
    engine::Item** tail = &change->addedIds;
    while (*tail) tail = &(*tail)->next;
    *tail = id;
    return;
  }
  Dimension3D** tail = kind == kRecordDimensionItself ? &change->removed : &change->changed;
  // The first copy of a number wins, so it holds the dimension as it was before the step's first
  // change to it.
  if (kind != kRecordDimensionItself)
    for (const Dimension3D* saved = change->changed; saved; saved = saved->next)
      if (saved->number == dimension->number) return;
  while (*tail) tail = &(*tail)->next;
  // A removed dimension is linked in itself and its next is overwritten, so the caller must have
  // unlinked it from its old list first, or the rest of that list is lost. The snapshot holds the
  // record from then on.
  Dimension3D* entry = kind == kRecordDimensionItself ? dimension : copyDimension3D(*dimension);
  entry->next = nullptr;
  *tail = entry;
}

}  // namespace fold
