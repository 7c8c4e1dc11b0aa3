/*
 * Applies a snapshot of scene changes and, along the way, turns it into the one that reverses it.
 * Entries are mostly exchanged in place: the live value goes into the entry and the saved value
 * into the scene, so one snapshot can pass between the undo and redo lists or between an
 * animation's frame lists. applySnapshot keeps a fixed order: designs, models and meshes, then
 * mates, placements, folds and faces, and the lists last. The steps share a result that can be
 * raised to kApplyRebuild and a list of touched designs, refreshed at the end. Dimensions, links,
 * face anchors and the saved 2D sections have their own functions further down.
 */
#include "fold/history/apply_snapshot.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/history/design_joins.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/animation.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

// Applied to single rotation entries, not to an angle between frames; translations are compared
// with kPointTolerance instead.
constexpr float kFrameTolerance = engine::kAngleTolerance;
using engine::kPointTolerance;
// Box extents up to this size take no part in the scale factor, which keeps a flat box from
// causing a division by zero.
constexpr float kScaleTolerance = 1e-5f;

// Whatever already hangs on the entry's next comes along. Callers moving one entry must clear its
// next first; exchangeDesignLinks uses the same effect to append a whole chain.
template <class T>
void appendTo(T** slot, T* entry) {
  while (*slot) slot = &(*slot)->next;
  *slot = entry;
}

// The configuration list among the scene's animations (named by the byte 1
// and "CONFIG"), or null.
engine::SceneAnimation* configurationList(Scene3D* scene) {
  static const std::string kName = std::string(1, '\1') + "CONFIG";
  for (engine::SceneAnimation& animation : scene->animations)
    if (animation.name == kName) return &animation;
  return nullptr;
}

// Picks the snapshot to apply when the caller names none, which is the head of the list the type
// works from. A type without a case of its own, redo included, takes the head of the redo list.
StateSnapshot* sourceOf(Scene3D* scene, int32_t type) {
  switch (type) {
    case kApplyUndo:
      return scene->undoSteps;
    case kApplyFrameForward:
    case kApplyFrameBack: {
      Animation* frames = currentAnimationFrames(scene);
      if (!frames) return nullptr;
      return type == kApplyFrameForward ? frames->toPlay : frames->played;
    }
    case kApplyPendingFrame:
      return scene->pendingFrame;
    case kApplyConfiguration: {
      engine::SceneAnimation* list = configurationList(scene);
      Animation* frames = list ? animationFrames(list) : nullptr;
      return frames ? frames->played : nullptr;
    }
    default:
      return scene->redoSteps;
  }
}

// Takes the snapshot off the head of the list; false when it is not there.
bool unlinkHead(StateSnapshot** list, StateSnapshot* snapshot) {
  // Only the head is compared. Callers push the snapshot onto another list only after a true
  // answer, so one that was passed in from elsewhere does not end up in a list it never belonged
  // to.
  if (*list != snapshot) return false;
  *list = snapshot->next;
  snapshot->next = nullptr;
  return true;
}

void pushHead(StateSnapshot** list, StateSnapshot* snapshot) {
  snapshot->next = *list;
  *list = snapshot;
}

// A design with a solid model counts as faceless here even if it has faces, and is then placed by
// its own frame.
bool hasFaces(const SceneDesign* design) { return design->faces != nullptr && !design->solidModel; }

// The frame a placement puts back: the base face's, or the design's own.
engine::Frame3D& placingFrame(SceneDesign* design) {
  return hasFaces(design) && design->baseFace ? design->baseFace->frame : design->frame;
}

// Moves the design so that its placing frame becomes the target.
void moveDesignTo(SceneDesign* design, const engine::Frame3D& target) {
  if (!hasFaces(design) || !design->baseFace) {
    design->frame = target;
    return;
  }
  // The base face must land on the target, so the move undoes its present frame and then applies
  // the target. Without rotation, a base face at x = 10 and a target at x = 25 give a move of 15
  // in x for the whole design.
  engine::Frame3D inverse, move;
  engine::invertTransform3D(design->baseFace->frame, &inverse);
  engine::composeTransforms3D(inverse, target, &move);
  transformDesign3D(move, design);
}

void shiftDesign(SceneDesign* design, const engine::Point3D& by) {
  // Only the translation is set; the rotation stays as a new Frame3D has it.
  engine::Frame3D move;
  move.translation = by;
  if (!hasFaces(design) || !design->baseFace) {
    design->frame.translation = design->frame.translation + by;
    return;
  }
  transformDesign3D(move, design);
}

bool framesEqual(const engine::Frame3D& a, const engine::Frame3D& b) {
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j)
      if (std::fabs(a.rotation[i][j] - b.rotation[i][j]) > kFrameTolerance) return false;
  return std::fabs(a.translation.x - b.translation.x) < kPointTolerance &&
         std::fabs(a.translation.y - b.translation.y) < kPointTolerance &&
         std::fabs(a.translation.z - b.translation.z) < kPointTolerance;
}

// The move that takes the design from where it stands to the placement.
void placementMove(SceneDesign* design, const DesignPlacement* placement, engine::Frame3D* move) {
  // The same composition as in moveDesignTo, but nothing is moved, so moveSceneBoxAlong can
  // compare the moves of all designs beforehand.
  engine::Frame3D inverse;
  engine::invertTransform3D(placingFrame(design), &inverse);
  engine::composeTransforms3D(inverse, placement->frame, move);
}

// A side snapshot of where the placements' designs stand now: their base
// face numbers and hidden words as they are (so that applying the snapshot
// again puts them back), with the placements' kept values.
StateSnapshot* recordCurrentPlacements(engine::EngineContext* workspace, const StateSnapshot* snapshot) {
  StateSnapshot* side = newSnapshot();
  for (const DesignPlacement* p = snapshot->placements; p; p = p->next) {
    // Entries without a design get no counterpart, so the side list can be shorter than the
    // snapshot's.
    if (!p->design) continue;
    DesignPlacement* now = addDesignPlacement(workspace, p->design, side);
    now->keptValues = p->keptValues;
    // What the frame's preparation found belongs to the entry, not to the
    // placement exchanged.
    now->group = p->group;
    now->groupCentre = p->groupCentre;
    now->restsOnHost = p->restsOnHost;
  }
  return side;
}

// When every design of the scene has a placement and all move by one common
// transform, the scene box and the view move with them.
void moveSceneBoxAlong(Scene3D* scene, const StateSnapshot* snapshot) {
  // A box whose maximum lies below its minimum is empty and has nothing to move.
  if (scene->sceneBox.max.x < scene->sceneBox.min.x) return;
  engine::Frame3D common;
  bool first = true;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    const DesignPlacement* placement = findPlacement(snapshot, d);
    // One design without a placement stays where it is, so the scene does not move as a whole and
    // box and view are left alone.
    if (!placement) return;
    engine::Frame3D move;
    placementMove(d, placement, &move);
    // Later designs are compared with the first one's move, not with their neighbour's, so small
    // differences cannot add up along the list.
    if (first) {
      common = move;
      first = false;
    } else if (!framesEqual(common, move)) {
      return;
    }
  }
  if (first) return;
  engine::Box3D moved;
  boxOfTransformedBox(scene->sceneBox, common, &moved);
  scene->sceneBox = moved;
  if (engine::EngineView* view = scene->currentView) {
    // Target and eye take the same move as the designs, so the view follows them. The matrix has
    // to be updated afterwards, since both points have changed.
    engine::Camera& camera = view->view3d.camera;
    engine::Point3D target, eye;
    engine::transformPoint3D(camera.target, common, &target);
    engine::transformPoint3D(camera.eye, common, &eye);
    camera.target = target;
    camera.eye = eye;
    engine::updateCameraMatrix(&camera);
  }
}

void restorePlacements(engine::EngineContext* workspace, Scene3D* scene, StateSnapshot* snapshot, int32_t type) {
  // Has to come before the loop: the common move is measured from where the designs stand now, and
  // after the loop there would be nothing left to measure.
  moveSceneBoxAlong(scene, snapshot);
  const SnapshotServices& services = snapshotServices();
  for (DesignPlacement* p = snapshot->placements; p; p = p->next) {
    SceneDesign* design = p->design;
    if (!design) continue;
    // Face numbers count from 1; 0 or less means none was recorded. Then, or when no face has the
    // number, the design keeps its present base face.
    Face* base = p->baseFaceNumber > 0 ? getNthFace(design->faces, p->baseFaceNumber) : nullptr;
    if (!base) base = design->baseFace;
    // The base face is changed before the move because the saved frame is that of the recorded
    // base face. Moving first would bring the wrong face to the target.
    if (base && base != design->baseFace) {
      design->baseFace = base;
      design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, base));
      if (services.placeDesignFaces) services.placeDesignFaces(workspace, design);
    }
    moveDesignTo(design, p->frame);
    if (design->state[kStateHidden] != p->hidden) {
      scene->displayListsBuilt = 0;
      design->state[kStateHidden] = p->hidden;
      // A design that becomes visible again and has another design as its master gets its faces
      // placed anew.
      if (p->hidden == 0 && design->masterDesign && design->masterDesign != design && services.placeDesignFaces)
        services.placeDesignFaces(workspace, design);
    }
    // Undo and redo also bring the reference point back to its saved position, making up for what
    // the frame alone leaves over. With a saved x of 120 and a present x of 118 the design shifts
    // by 2. Other types stop at the frame.
    if (type == kApplyUndo || type == kApplyRedo) {
      engine::Point3D now;
      designReferencePoint(design, &now);
      const engine::Point3D by = p->referencePoint - now;
      if (by.x != 0.0f || by.y != 0.0f || by.z != 0.0f) shiftDesign(design, by);
    }
  }
}

// Keeps each design once, in the order first met, so that refreshTouched handles it a single time
// however many entries name it.
void addTouched(std::vector<SceneDesign*>* touched, SceneDesign* design) {
  if (!design) return;
  for (SceneDesign* d : *touched)
    if (d == design) return;
  touched->push_back(design);
}

// The saved angles go back to their folds; each state then takes what its
// fold held, unless the snapshot is applied once (type 6).
void restoreFoldStates(engine::EngineContext* workspace, StateSnapshot* snapshot, int32_t type, bool afterFilled,
                       std::vector<SceneDesign*>* touched) {
  // Must happen before an angle is overwritten. applySnapshot may have done it already, ahead of
  // the mates; a second capture would then record values that the mates have changed.
  if (!afterFilled && type != kApplyGiven) captureFoldStatesAfter(snapshot);
  const SnapshotServices& services = snapshotServices();
  for (FoldState* state = snapshot->foldStates; state; state = state->next) {
    Fold* fold = state->fold;
    if (!fold) continue;
    // Read before solveFold runs, since the solver may change the fold, and these values are what
    // the state takes over below.
    const float angle = fold->angle, offset = fold->layerOffset, depth = fold->layerDepth;
    const bool solved = services.solveFold && services.solveFold(workspace, state->design, fold, state->angle);
    // Without a solver, or when it answers false, the angle is set directly after the fold's face
    // nodes are released.
    if (!solved) {
      releaseFoldFaceNodes(workspace, state->design, fold);
      fold->angle = state->angle;
    }
    // Set in both cases, because the solver is given only the angle.
    fold->layerOffset = state->layerOffset;
    fold->layerDepth = state->layerDepth;
    // This makes the entry reversible. With the fold at 90 and a saved angle of 0, the fold goes
    // to 0 and the state keeps 90, so the next application brings 90 back.
    if (type != kApplyGiven) {
      state->angle = angle;
      state->layerOffset = offset;
      state->layerDepth = depth;
    }
    addTouched(touched, state->design);
  }
}

void restoreFaceStates(StateSnapshot* snapshot, std::vector<SceneDesign*>* touched) {
  for (FaceState* state = snapshot->faceStates; state; state = state->next) {
    // Exchanged for every type, also when the snapshot is applied once.
    exchangeFaceState(state);
    addTouched(touched, state->design);
  }
}

// Bent hardware whose bend angles came back is shown bent to them again;
// the bent models no design shows any more go.
void rebendRestoredHardware(engine::EngineContext* workspace, Scene3D* scene, const StateSnapshot* snapshot) {
  const SnapshotServices& services = snapshotServices();
  if (!services.rebendHardware) return;
  bool bent = false;
  for (const FaceState* state = snapshot->faceStates; state; state = state->next) {
    SceneDesign* design = state->design;
    // States that name a face are passed over, and so are designs without a number in the scene,
    // such as one this step has just taken out.
    if (state->face || !design || !design->overrideModel || sceneDesignNumber(scene, design) == 0) continue;
    services.rebendHardware(workspace, design);
    bent = true;
  }
  // Done once after the loop, when all the designs have their new models and the old ones are no
  // longer shown.
  if (bent && services.purgeUnusedModels) services.purgeUnusedModels(workspace);
}

// Removed meshes go back at the end of their models; added ones leave
// them; changed ones exchange their contents with the saved copies.
bool exchangeMeshes(Scene3D* scene, StateSnapshot* snapshot) {
  // Only one kind of entry is handled per call. This branch leaves its entries in addedMeshes, so
  // going on to the next branch would take the same meshes straight out again.
  if (snapshot->removedMeshes) {
    while (MeshEntry* entry = snapshot->removedMeshes) {
      snapshot->removedMeshes = entry->next;
      // Cut loose first, or appendTo would carry the rest of the removed list along with this
      // entry.
      entry->next = nullptr;
      if (entry->model && entry->mesh) {
        Mesh** tail = &entry->model->meshes;
        while (*tail) tail = &(*tail)->nextMesh;
        *tail = entry->mesh;
      }
      appendTo(&snapshot->addedMeshes, entry);
    }
    scene->displayListsBuilt = 0;
    return true;
  }
  if (snapshot->addedMeshes) {
    while (MeshEntry* entry = snapshot->addedMeshes) {
      snapshot->addedMeshes = entry->next;
      entry->next = nullptr;
      if (entry->model) {
        // The mesh is found by its address. If the model does not hold it, the model stays as it
        // is and the entry still changes lists.
        for (Mesh** slot = &entry->model->meshes; *slot; slot = &(*slot)->nextMesh) {
          if (*slot != entry->mesh) continue;
          *slot = entry->mesh->nextMesh;
          entry->mesh->nextMesh = nullptr;
          break;
        }
      }
      appendTo(&snapshot->removedMeshes, entry);
    }
    scene->displayListsBuilt = 0;
    return true;
  }
  if (!snapshot->changedMeshes) return false;
  MeshEntry* exchanged = nullptr;
  while (MeshEntry* entry = snapshot->changedMeshes) {
    snapshot->changedMeshes = entry->next;
    entry->next = nullptr;
    if (entry->mesh && entry->copy) {
      if (entry->mesh->normals) {
        MeshEntry* now = newMeshEntry();
        now->model = entry->model;
        now->mesh = entry->mesh;
        now->reference = entry->reference;
        now->copy = newMesh();
        copyMesh(*entry->mesh, true, now->copy);
        appendTo(&exchanged, now);
      }
      // The mesh object stays and only its contents are replaced, so pointers to it remain valid.
      // Its present contents have to be copied before this.
      freeMeshArrays(entry->mesh);
      copyMeshGeometry(*entry->copy, true, entry->mesh);
    }
    // The saved copy belongs to the entry and has been used up; the mesh belongs to its model and
    // stays.
    freeMesh(&entry->copy);
    releaseMeshEntry(&entry);
  }
  snapshot->changedMeshes = exchanged;
  scene->displayListsBuilt = 0;
  return true;
}

// The saved links go back to the head of the scene's list; those naming a
// design beyond the scene's count are dropped. With copies, copies of them
// become the removed links, so that applying the snapshot again takes them
// out.
void giveBackSavedLinks(Scene3D* scene, StateSnapshot* snapshot, bool withCopies) {
  // Counted after removed designs have come back, so that links to them pass. With 4 designs a
  // link between 2 and 4 is kept, while one between 2 and 5 is freed.
  const int32_t count = countSceneDesigns(scene);
  // The end of the removed links is kept at hand, so new copies are added without walking the list
  // each time.
  DesignLink** copies = &snapshot->removedLinks;
  while (*copies) copies = &(*copies)->next;
  while (DesignLink* link = snapshot->savedLinks) {
    snapshot->savedLinks = link->next;
    link->next = nullptr;
    if (link->firstDesign > count || link->secondDesign > count) {
      freeDesignLink(&link);
      continue;
    }
    if (withCopies) {
      DesignLink* copy = newDesignLink();
      copy->firstDesign = link->firstDesign;
      copy->secondDesign = link->secondDesign;
      copy->value = link->value;
      *copies = copy;
      copies = &copy->next;
    }
    // Each link goes in at the head, so the saved links stand in reverse order in the scene: A, B
    // become B, A.
    link->next = scene->designLinks;
    scene->designLinks = link;
  }
}

// What the structural entries changed.
struct StructureChange {
  bool any = false;               // designs or their models: the scene is rebuilt as a whole
  bool designsRemoved = false;    // the links naming them went into the saved links
  bool designsRestored = false;   // the saved links come back with them
};

// Structural entries, the first kind present; the call's result is raised
// to kApplyRebuild where the exchanges ask for it.
StructureChange exchangeStructure(engine::EngineContext* workspace, Scene3D* scene, StateSnapshot* snapshot,
                                  bool redo, int32_t* result) {
  StructureChange change;
  if (snapshot->joinEntries) {
    if (exchangeJoinedDesigns(workspace, snapshot) == kJoinNotSynced) *result = kApplyRebuild;
    change.any = true;
    // The else is needed: restoreRemovedDesigns leaves the designs it brought back in
    // addedDesigns, and a second plain test would remove them again.
    if (snapshot->removedDesigns) {
      restoreRemovedDesigns(workspace, snapshot, true, nullptr);
      change.designsRestored = true;
    } else if (snapshot->addedDesigns) {
      removeAddedDesigns(workspace, snapshot, false);
      change.designsRemoved = true;
    }
    return change;
  }
  if (snapshot->addedDesigns || snapshot->removedDesigns || snapshot->foldModels) {
    change.any = true;
    if (snapshot->removedDesigns) {
      // The designs the step also added are set aside while the removed
      // ones come back, then taken out.
      SavedFoldModel* added = snapshot->addedDesigns;
      // If the step removed A and added B, A comes back and is noted in addedDesigns while B is
      // held aside. Then B is put there alone and taken out, and finally A's entry returns to
      // addedDesigns, ready for the opposite direction.
      snapshot->addedDesigns = nullptr;
      restoreRemovedDesigns(workspace, snapshot, true, nullptr);
      change.designsRestored = true;
      SavedFoldModel* restored = snapshot->addedDesigns;
      snapshot->addedDesigns = added;
      if (added) {
        removeAddedDesigns(workspace, snapshot, false);
        change.designsRemoved = true;
      }
      snapshot->addedDesigns = restored;
    } else if (snapshot->addedDesigns) {
      removeAddedDesigns(workspace, snapshot, false);
      change.designsRemoved = true;
    }
    // The bit with value 2 in the answer asks for a rebuild.
    if (snapshot->foldModels && (exchangeFoldModels(workspace, snapshot, redo) & 2) != 0)
      *result = kApplyRebuild;
    return change;
  }
  // Reached only when the step holds no designs, joins or fold models. Mesh changes do not count
  // as structural, and exchangeMeshes marks the display lists itself.
  exchangeMeshes(scene, snapshot);
  return change;
}

// The 2D designs of the step's workspace entries follow.
void syncWorkspaces(engine::EngineContext* workspace, StateSnapshot* snapshot, bool redo, int32_t* result) {
  // The count is held to the size of the fixed arrays, whatever the snapshot says.
  const int count = std::min<int>(snapshot->workspaceCount, kMaxStepWorkspaces);
  for (int i = 0; i < count; ++i) {
    engine::EngineContext* source = snapshot->workspaces[static_cast<size_t>(i)];
    engine::EngineView* view = snapshot->views[static_cast<size_t>(i)];
    if (!source || !view) continue;
    // A failure is noted in the result, but the remaining workspaces are still synchronised.
    if (!syncSourceWorkspaceUndo(workspace, snapshot, source, view, redo, kSyncAfterSnapshot))
      *result = kApplyRebuild;
  }
}

bool anyMateOfType(const StateSnapshot* snapshot, int16_t a, int16_t b) {
  for (const MateState* s = snapshot->mateStates; s; s = s->next)
    if (s->type == a || s->type == b) return true;
  return false;
}

// Restoring the models' scale: the placements' design frames are exchanged
// with the saved ones, and each model of the record is scaled back by the
// largest of the three factors between the saved box and the current one.
void restoreModelScale(Scene3D* scene, StateSnapshot* snapshot) {
  releaseSelectionEntries(&scene->foldSelection);
  engine::Box3D now;
  const ScaleRecord& record = *snapshot->scaleRecord;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) engine::extendBox3D(d->frame.translation, &now);
  for (DesignPlacement* p = snapshot->placements; p; p = p->next) {
    if (!p->design) continue;
    // Exchanged rather than copied, so applying the snapshot again puts the present frames back.
    std::swap(p->design->frame, p->frame);
  }
  const engine::Point3D before = record.before.max - record.before.min;
  const engine::Point3D after = record.after.max - record.after.min;
  float factor = 0.0f;
  // Each axis gives saved extent divided by current extent. With 100 x 50 x 0 before and 200 x 100
  // x 0 after, x and y give 0.5, z is left out as flat, and the models shrink to half.
  for (const auto& [b, a] :
       {std::pair{before.x, after.x}, std::pair{before.y, after.y}, std::pair{before.z, after.z}})
    if (a > kScaleTolerance) factor = std::max(factor, b / a);
  // Without a usable extent there is no factor; scaling by 0 would collapse the models into a
  // point.
  if (factor <= 0.0f) return;
  for (int m = 0; m < record.modelCount; ++m) {
    SolidModel* model = record.models ? record.models[m] : nullptr;
    if (!model) continue;
    for (Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
      for (int32_t v = 0; v < mesh->vertexCount * 3; ++v) mesh->vertices[v] *= factor;
    // The model's box takes the same factor as its vertices, so it keeps enclosing them.
    for (float& value : model->box) value *= factor;
  }
  // With the boxes exchanged, the next application works out the opposite factor: 2 after a
  // uniform 0.5.
  std::swap(snapshot->scaleRecord->before, snapshot->scaleRecord->after);
  scene->displayListsBuilt = 0;
}

void refreshTouched(engine::EngineContext* workspace, Scene3D* scene, const std::vector<SceneDesign*>& touched) {
  const SnapshotServices& services = snapshotServices();
  for (SceneDesign* design : touched) {
    // Designs that the step took out are still named by its entries but have no number in the
    // scene; they are not refreshed.
    if (sceneDesignNumber(scene, design) == 0) continue;
    if (services.refreshDesign) services.refreshDesign(workspace, design);
  }
  scene->redrawRequested = 1;
}

// Types 0 and 1 move the snapshot to the other list; the other types leave
// an undo step behind and move frames between their lists.
void moveBetweenLists(engine::EngineContext* workspace, Scene3D* scene, StateSnapshot* snapshot, int32_t type,
                      StateSnapshot* side) {
  if (type == kApplyUndo || type == kApplyRedo) {
    StateSnapshot** from = type == kApplyUndo ? &scene->undoSteps : &scene->redoSteps;
    StateSnapshot** to = type == kApplyUndo ? &scene->redoSteps : &scene->undoSteps;
    // A snapshot that does not head its list stays where it is.
    if (unlinkHead(from, snapshot)) pushHead(to, snapshot);
    // While an animation is current, changes made by undo and redo also count as changes since its
    // last step, so the pending frame has to learn them.
    if (engine::currentSceneAnimation(scene)) mergeIntoPendingFrame(scene, snapshot);
    return;
  }
  // A snapshot applied once leaves no undo step, and it stays with the caller.
  if (type == kApplyGiven) return;
  StateSnapshot* step = nullptr;
  if (type == kApplyConfiguration) {
    // The configuration keeps its placements; the undo step gets the ones
    // recorded before.
    DesignPlacement* own = snapshot->placements;
    snapshot->placements = side ? side->placements : nullptr;
    if (side) side->placements = nullptr;
    mergeSnapshot(snapshot, &step);
    // The configuration has its own placements back, and own now holds the recorded ones. They
    // return to the side snapshot, which applySnapshot frees.
    std::swap(snapshot->placements, own);
    if (side) side->placements = own;
    else freePlacementList(own);
    // restoreFoldStates left the earlier values in these states, and the merge has just used them
    // for the undo step. Now they take the values in force, so the configuration can be applied
    // again with the same outcome. Doing this before the merge would lose the way back.
    for (FoldState* state = snapshot->foldStates; state; state = state->next) {
      if (!state->fold) continue;
      state->angle = state->fold->angle;
      state->layerOffset = state->fold->layerOffset;
      state->layerDepth = state->fold->layerDepth;
    }
  } else {
    // After the exchanges the snapshot holds the earlier values, which is just what an undo step
    // needs.
    mergeSnapshot(snapshot, &step);
  }
  if (step) pushHead(&scene->undoSteps, step);
  if (type == kApplyPendingFrame) {
    // A pending frame is used up by being applied. The snapshot is gone after this, so the caller
    // may not read it any more for this type.
    if (scene->pendingFrame == snapshot) freeSnapshot(&scene->pendingFrame);
    return;
  }
  Animation* frames = currentAnimationFrames(scene);
  if (!frames) return;
  // Frames move from head to head, which keeps the last played one in front. From 1, 2, 3 to play,
  // two steps forward leave played as 2, 1 and toPlay as 3; a step back then makes toPlay 2, 3.
  if (type == kApplyFrameForward && unlinkHead(&frames->toPlay, snapshot)) pushHead(&frames->played, snapshot);
  if (type == kApplyFrameBack && unlinkHead(&frames->played, snapshot)) pushHead(&frames->toPlay, snapshot);
  (void)workspace;
}

}  // namespace


// Returns kApplyNothing without a scene or a snapshot, kApplyRebuild when a part could not be
// brought in step by exchange alone, and kApplyDone otherwise. The numbered steps depend on each
// other's results and must keep their order.
int32_t applySnapshot(engine::EngineContext* workspace, int32_t type, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return kApplyNothing;
  if (!snapshot) snapshot = sourceOf(scene, type);
  if (!snapshot) return kApplyNothing;
  // Types out of range are treated as applied once: no list is changed and no undo step is left.
  if (type < kApplyUndo || type > kApplyGiven) type = kApplyGiven;
  const bool undoOrRedo = type == kApplyUndo || type == kApplyRedo;
  // Only undo goes backwards for the fold models and the 2D designs; the other types are passed on
  // as redo.
  const bool redo = type != kApplyUndo;
  int32_t result = kApplyDone;

  // 1. Where the placed designs stand now, for the exchange of placements.
  StateSnapshot* side = nullptr;
  // With a scale record, restoreModelScale exchanges the placements' frames itself, so neither the
  // side snapshot nor step 4 is used.
  const bool scaled = snapshot->scaleRecord != nullptr;
  if (scaled) restoreModelScale(scene, snapshot);
  else if (snapshot->placements && type != kApplyGiven) side = recordCurrentPlacements(workspace, snapshot);

  // 2. Designs, fold models and meshes; then the 2D designs.
  const StructureChange structure = exchangeStructure(workspace, scene, snapshot, redo, &result);
  syncWorkspaces(workspace, snapshot, redo, &result);

  // 3. Mates.
  bool clearRedo = false;
  bool afterFilled = false;
  if (undoOrRedo) {
    if (anyMateOfType(snapshot, kMateStateRemoved, kMateStateWasMade)) {
      // Taken before the mates are restored, so the folds are recorded as they stood until now.
      // The flag keeps restoreFoldStates from capturing them again afterwards.
      captureFoldStatesAfter(snapshot);
      afterFilled = true;
    }
    restoreMateStates(workspace, snapshot, false, &clearRedo);
    if (auto restore = snapshotServices().restoreStepMates) (void)restore(workspace, snapshot, redo);
  } else if (type != kApplyConfiguration) {
    restoreMateStates(workspace, snapshot, type == kApplyGiven, &clearRedo);
  }

  // 4. Placements.
  if (snapshot->placements && !scaled) {
    restorePlacements(workspace, scene, snapshot, type);
    // Only now, since restorePlacements had to read the targets first. The snapshot then holds
    // where the designs stood, and the used targets are freed with side. A configuration must keep
    // its targets, so moveBetweenLists deals with its list.
    if (side && type != kApplyConfiguration) std::swap(snapshot->placements, side->placements);
  }

  // 5. Fold angles, face curves, dimensions, anchors and links.
  std::vector<SceneDesign*> touched;
  restoreFoldStates(workspace, snapshot, type, afterFilled, &touched);
  restoreFaceStates(snapshot, &touched);
  // Follows the face states, because the hardware is bent to the angles they have just brought
  // back.
  rebendRestoredHardware(workspace, scene, snapshot);
  exchangeDimensions(workspace, snapshot);
  exchangeFaceAnchors(workspace, snapshot);
  // Links that name designs the step took out stay with the step until the
  // designs come back.
  if (structure.designsRestored) giveBackSavedLinks(scene, snapshot, false);
  else if (!structure.designsRemoved) exchangeDesignLinks(workspace, snapshot);
  // Gathered before the lists move, since a pending frame is freed there together with its
  // placements.
  for (const DesignPlacement* p = snapshot->placements; p; p = p->next) addTouched(&touched, p->design);

  // 6. The lists.
  moveBetweenLists(workspace, scene, snapshot, type, side);
  if (structure.any) scene->displayListsBuilt = 0;
  refreshTouched(workspace, scene, touched);
  if (side) freeSnapshot(&side);

  // 7. The 2D workspace's saved state, and a redo list the mates emptied.
  if (type == kApplyUndo && snapshot->savedWorkspace && !restoreSavedWorkspaceState(snapshot))
    result = kApplyRebuild;
  // Undo may have just moved the snapshot onto this list, in which case it is freed too. That is
  // why this comes last, after the saved workspace has been read.
  if (type == kApplyUndo && clearRedo) freeSnapshotList(&scene->redoSteps);
  return result;
}

// ---- dimensions, links and anchors ----

namespace {

// Unlinks the first dimension with the number and hands it to the caller, who has to keep it in a
// list or free it.
Dimension3D* takeDimension(Scene3D* scene, int16_t number) {
  for (Dimension3D** slot = &scene->dimensions; *slot; slot = &(*slot)->next) {
    if ((*slot)->number != number) continue;
    Dimension3D* found = *slot;
    *slot = found->next;
    found->next = nullptr;
    return found;
  }
  return nullptr;
}

Dimension3D* findDimension(Scene3D* scene, int16_t number) {
  for (Dimension3D* d = scene->dimensions; d; d = d->next)
    if (d->number == number) return d;
  return nullptr;
}

// Exchanges everything but the link.
void swapContents(Dimension3D* a, Dimension3D* b) {
  // The renderer's buffers and cachedState stay with their objects as well. Fields are listed one
  // by one, so one missing here is neither undone nor redone.
  std::swap(a->number, b->number);
  std::swap(a->anchors, b->anchors);
  std::swap(a->referencePoints, b->referencePoints);
  std::swap(a->secondDirection, b->secondDirection);
  std::swap(a->useStoredDirection, b->useStoredDirection);
  std::swap(a->offset, b->offset);
  std::swap(a->side, b->side);
  std::swap(a->extensionEnds, b->extensionEnds);
  std::swap(a->measuredPoints, b->measuredPoints);
  std::swap(a->divisionFactor, b->divisionFactor);
  std::swap(a->textSize, b->textSize);
  std::swap(a->twoLine, b->twoLine);
  std::swap(a->dimensionType, b->dimensionType);
  std::swap(a->decimals, b->decimals);
  std::swap(a->styleWords, b->styleWords);
  std::swap(a->shown, b->shown);
  std::swap(a->formatLetter, b->formatLetter);
  std::swap(a->text, b->text);
  std::swap(a->length, b->length);
  std::swap(a->storedBytes, b->storedBytes);
  std::swap(a->hasTextAnchor, b->hasTextAnchor);
  std::swap(a->textAnchor, b->textAnchor);
  std::swap(a->textStyle, b->textStyle);
  std::swap(a->textWidth, b->textWidth);
  std::swap(a->arrowGaps, b->arrowGaps);
}

// The order counts: a link from 2 to 3 is not the same as one from 3 to 2. The value is not
// compared.
bool sameDesigns(const DesignLink* a, const DesignLink* b) {
  return a->firstDesign == b->firstDesign && a->secondDesign == b->secondDesign;
}

}  // namespace

// Handles the first form present: added, removed or changed. The first two turn into each other,
// with ids standing for dimensions in the scene and whole dimensions for those taken out. True
// also means there was nothing to do; false means a dimension was not found or an id could not be
// made.
bool exchangeDimensions(engine::EngineContext* workspace, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  DimensionChange* change = snapshot ? snapshot->dimensionChange : nullptr;
  if (!scene || !change) return true;
  if (change->addedIds) {
    // The change added these dimensions: they leave the scene.
    for (engine::Item* id = change->addedIds; id; id = id->next) {
      Dimension3D* taken = takeDimension(scene, id->number);
      if (!taken) {
        // The remaining ids are given up, while the dimensions already taken out stay in the
        // removed list.
        engine::freeItemList(&change->addedIds);
        return false;
      }
      // Out of the scene it holds nothing of the renderer's (drawn again,
      // it gets its buffers anew).
      if (taken->buffers)
        if (auto release = displayServicesOf(scene).releaseDimensionBuffers) release(taken);
      appendTo(&change->removed, taken);
    }
    engine::freeItemList(&change->addedIds);
    return true;
  }
  if (change->removed) {
    // addedIds is empty here, as the branch above would have returned otherwise, so the new ids
    // start at its head and keep the order of the dimensions.
    engine::Item** ids = &change->addedIds;
    while (Dimension3D* dimension = change->removed) {
      change->removed = dimension->next;
      dimension->next = nullptr;
      appendTo(&scene->dimensions, dimension);
      engine::Item* id = nullptr;
      if (!engine::newItem(&id, 1)) return false;
      id->number = dimension->number;
      *ids = id;
      ids = &id->next;
    }
    return true;
  }
  for (Dimension3D* saved = change->changed; saved; saved = saved->next) {
    Dimension3D* live = findDimension(scene, saved->number);
    // Dimensions before this one in the list have already been exchanged and stay so.
    if (!live) return false;
    swapContents(live, saved);
    // The cached state belonged to the contents that have just left.
    live->cachedState = 0;
  }
  return true;
}

// An added link leaves the scene and becomes a saved link. Saved links return to the scene and
// leave copies in removedLinks; those copies later find the live links by their design numbers and
// become the saved links in turn.
void exchangeDesignLinks(engine::EngineContext* workspace, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot) return;
  if (DesignLink* added = snapshot->addedLink) {
    for (DesignLink** slot = &scene->designLinks; *slot; slot = &(*slot)->next) {
      if (*slot != added) continue;
      *slot = added->next;
      added->next = nullptr;
      appendTo(&snapshot->savedLinks, added);
      break;
    }
    // The pointer is used only the first time; from then on the step works through savedLinks and
    // removedLinks.
    snapshot->addedLink = nullptr;
    return;
  }
  if (snapshot->removedLinks) {
    for (const DesignLink* copy = snapshot->removedLinks; copy; copy = copy->next) {
      for (DesignLink** slot = &scene->designLinks; *slot;) {
        if (!sameDesigns(*slot, copy)) {
          slot = &(*slot)->next;
          continue;
        }
        // The slot is not moved on after a removal, because it already points to the next link.
        // Every link between the same two designs goes, not just the first.
        DesignLink* live = *slot;
        *slot = live->next;
        freeDesignLink(&live);
      }
    }
    // The whole chain of copies is appended at once. The live links were freed, so the copies are
    // what the next application gives back.
    appendTo(&snapshot->savedLinks, snapshot->removedLinks);
    snapshot->removedLinks = nullptr;
    return;
  }
  giveBackSavedLinks(scene, snapshot, true);
}

// Works as a switch: an anchor found in its list is taken out, and one not found is put in.
void exchangeFaceAnchors(engine::EngineContext* workspace, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot) return;
  for (AnchorChange* change = snapshot->anchorChanges; change; change = change->next) {
    FaceAnchor* anchor = change->anchor;
    if (!anchor) continue;
    FaceAnchor** list = &scene->faceAnchors[change->secondList ? 1 : 0];
    bool taken = false;
    for (FaceAnchor** slot = list; *slot; slot = &(*slot)->next) {
      if (*slot != anchor) continue;
      *slot = anchor->next;
      anchor->next = nullptr;
      taken = true;
      break;
    }
    // The face is looked up again from the saved point, since the design's faces may have changed
    // while the anchor was out of the list.
    if (!taken) {
      if (anchor->design) {
        anchor->face = faceHoldingPoint(anchor->design, change->point);
        anchor->faceNumber = static_cast<int16_t>(getFaceIndex(anchor->design, anchor->face));
      }
      appendTo(list, anchor);
    }
    // Turns 0 into 1 and 1 into 0.
    change->attached = static_cast<int16_t>(1 - change->attached);
  }
}

// ---- the saved 2D workspace state ----

namespace {

// The name of the workspace's first named section, blanks cut.
std::string firstSectionName(engine::EngineContext* workspace) {
  std::string name;
  if (!workspace || !workspace->root) return name;
  engine::forEachEntry(workspace->root, [&](const engine::SectionEntry& entry) {
    if (!entry.section || !entry.section->record) return true;
    const auto& chars = entry.section->record->name;
    // The name field has a fixed width, so it is taken at full length and the blanks at its end
    // are cut.
    name.assign(chars.data(), chars.size());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // True lets the walk go on, so a section with a blank name is passed over and the first real
    // name ends it.
    return name.empty();
  });
  return name;
}

}  // namespace

// Puts the saved sections back only if the workspace still goes by the saved name. False means it
// does not, and applySnapshot then asks for a rebuild; having nothing saved counts as success.
bool restoreSavedWorkspaceState(StateSnapshot* snapshot) {
  SavedWorkspaceState* state = snapshot ? snapshot->savedWorkspace : nullptr;
  if (!state) return true;
  // Blanks are cut here as in firstSectionName, otherwise a padded name would never match.
  std::string saved = engine::stringToStd(state->name);
  while (!saved.empty() && saved.back() == ' ') saved.pop_back();
  const bool same = state->workspace && firstSectionName(state->workspace) == saved;
  if (same) {
    // The saved sections go back under the workspace's root.
    engine::ItemTreeNode* sections = state->sections;
    // Ownership passes to the root or to freeItemTree below; left in the state, the sections would
    // be freed a second time with it.
    state->sections = nullptr;
    if (sections && state->workspace->root) engine::insertItemNode(sections, state->workspace->root);
    else engine::freeItemTree(&sections);
  }
  // The saved state serves once and goes whether the names matched or not.
  freeSavedWorkspaceState(&snapshot->savedWorkspace);
  return same;
}

}  // namespace fold
