/*
 * Settles which face stays in place for the designs of a scene, and brings folds, placements, view
 * and camera into line with it. The pending designs are a run of the scene's own design list,
 * marked by a process-wide pointer to its first entry. A load marks them first; the long
 * setBaseFace then drops those that cannot be used, places the rest and clears the mark. Preview
 * picks instead change one base face at a time and note the earlier one, until the call with
 * kBaseFaceDialogOk turns the notes into one undo step.
 */
#include "fold/designs/base_face.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/scene_operations.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/kernel/fill_clip.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/design_base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kMaxFieldOfView = 0.82f;
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kFitMargin = 0.3f;
constexpr float kSquareFaceRatio = 1.005f;

// Pairs each design with its base face number from before the first pick. The design pointers are
// borrowed, so a design that leaves the scene is not taken out of here.
struct PreviewRecord {
  std::vector<std::pair<SceneDesign*, int32_t>> designs;
};

// One instance serves the whole process. The pending pointer owns nothing, as the designs belong
// to the scene's list; the preview record is owned and goes through freeBaseFacePreview.
struct BaseFaceState {
  SceneDesign* pending = nullptr;
  PreviewRecord* preview = nullptr;
  int32_t ready = 0;
  engine::EngineContext* removing = nullptr;  // while unusable designs are dropped
};

BaseFaceState& state() {
  static BaseFaceState s;
  return s;
}

bool isPending(const SceneDesign* design) {
  for (const SceneDesign* d = state().pending; d; d = d->nextDesign)
    if (d == design) return true;
  return false;
}

bool isCopy(const SceneDesign* design) { return design->state[kStateCopyIndex] > 0; }

SceneDesign* lastDesign(Scene3D* scene) {
  SceneDesign* last = scene->designs;
  while (last && last->nextDesign) last = last->nextDesign;
  return last;
}

// On failure the value is left untouched, so a caller can preset its default, as takeOverSavedView
// does with a thickness of 1.
bool readNumber(engine::EngineContext* workspace, const char* name, float* value) {
  platform::StatusWord status;
  if (!workspace) return false;
  float v = 0.0f;
  if (engine::getNumberVariable(&workspace->variables.store, status, name, v) == 1) {
    *value = v;
    return true;
  }
  return false;
}

// Writes the number under the name, making the "FOLD." group and the name
// when they are missing.
void writeNumber(engine::EngineContext* workspace, const char* name, float value) {
  engine::VariableWorkspace* store = &workspace->variables.store;
  // A failure here only leaves the number unwritten.
  platform::StatusWord ignored;
  if (engine::setNumberVariable(store, ignored, name, value) == 1) return;
  engine::defineVariable(store, ignored, "FOLD.");
  engine::defineVariable(store, ignored, name);
  engine::setNumberVariable(store, ignored, name, value);
}

void markFoldsWithoutFaces(SceneDesign* design) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (!fold->face1 || !fold->face2) fold->broken = 1;
}

// The design leaves the scene without an undo step.
void dropDesign(Scene3D* scene, SceneDesign* design) {
  // Walking the links rather than the designs lets the first design be unlinked in the same way as
  // a later one.
  for (SceneDesign** slot = &scene->designs; *slot; slot = &(*slot)->nextDesign) {
    if (*slot != design) continue;
    *slot = design->nextDesign;
    break;
  }
  // The mark has to move on before the link is cut below, or it would point at a freed design.
  if (state().pending == design) state().pending = design->nextDesign;
  // freeDesignList takes a list, so the design is cut off from its followers, which stay in the
  // scene.
  design->nextDesign = nullptr;
  freeDesignList(design, kFreeDesignsOnly);
}

// Drops the pending designs that have no base face and no master with one.
void dropUnusableDesigns(engine::EngineContext* workspace, Scene3D* scene) {
  state().removing = workspace;
  // The designs are collected first and dropped afterwards: dropping frees the node the walk
  // stands on, and a master must still be readable when its copies are judged.
  std::vector<SceneDesign*> unusable;
  for (SceneDesign* d = state().pending; d; d = d->nextDesign) {
    if (d->baseFace) continue;
    const SceneDesign* master = d->masterDesign;
    // A design that is its own master counts as having none. A copy without a base face stays as
    // long as its master has one.
    if (!master || master == d || !master->baseFace) unusable.push_back(d);
  }
  // The load workspace pointer is put back after the drops, because setBaseFace still reads the
  // saved view from it.
  engine::EngineContext* load = scene->foldVariableWorkspace;
  for (SceneDesign* d : unusable) dropDesign(scene, d);
  scene->foldVariableWorkspace = load;
  state().removing = nullptr;
}

// The face a copy rests on: its last face whose outline is nearly a square
// of its own kind (twice the area over the length below 1.005), else its
// first face.
Face* copyRestingFace(SceneDesign* design) {
  Face* chosen = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    const float length = engine::itemListLength(face->outline);
    // An outline without length is passed over, since the length is the divisor below.
    if (length <= 0.0f) continue;
    if (2.0f * static_cast<float>(engine::itemListSignedArea(face->outline)) / length < kSquareFaceRatio) chosen = face;
  }
  return chosen ? chosen : design->faces;
}

void layFlat(engine::EngineContext* workspace, SceneDesign* design) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(workspace, design, fold, kFlatFoldAngle, false);
}

// The design's fold tree is rebuilt from the face and every face placed
// again outward from it.
void setDesignBaseFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t mode) {
  // This is the overload for a single design, not the long setBaseFace below, which calls it
  // through here. The placement is refreshed afterwards because it depends on the new fold tree.
  setBaseFace(workspace, design, face, mode);
  refreshDesignPlacement(workspace, design);
}

// Type 2 records the base faces from before the first pick as one step.
void recordPreviewStep(engine::EngineContext* workspace, Scene3D* scene) {
  PreviewRecord* preview = state().preview;
  if (!preview) return;
  UndoStepScope scope(workspace, kUndoRecording);
  if (StateSnapshot* step = scope.step()) {
    for (const auto& [design, number] : preview->designs) {
      // A listed design may have left the scene since it was noted, so its scene number is asked
      // for before its folds are read.
      if (!sceneDesignNumber(scene, design) || !design->folds) continue;
      DesignPlacement* placement = addDesignPlacement(workspace, design, step);
      // By now the design already has the picked base face, so the number noted before the first
      // pick is written over the one in the placement.
      placement->baseFaceNumber = static_cast<int16_t>(number);
      for (Fold* fold = design->folds; fold; fold = fold->nextFold) recordFoldState(step, design, fold);
    }
    step->placementsRecorded = 1;
    scope.end();
  }
  freeBaseFacePreview();
}

// Must run before the base face changes. Only the first note for a design counts: with base face 2
// and picks of 5 and then 7, the record keeps 2, and undo leads back there. A design without a
// base face number is not noted.
void noteForPreview(SceneDesign* design) {
  const int32_t number = getFaceIndex(design, design->baseFace);
  if (number == 0) return;
  if (!state().preview) state().preview = new PreviewRecord();
  auto& designs = state().preview->designs;
  for (const auto& entry : designs)
    if (entry.first == design) return;
  // Once the record is full, further designs are left out of it and so out of the undo step.
  if (designs.size() < kMaxPreviewDesigns) designs.emplace_back(design, number);
}

bool hasFoldFailure(const Scene3D* scene) {
  return scene->curvedFoldFailure.code != 0 || scene->curvedFoldFailure.face != nullptr;
}

}  // namespace

SceneDesign* pendingDesigns() { return state().pending; }
void setPendingDesigns(Scene3D* scene, SceneDesign* first) {
  // A scene that goes forgets its designs here (fold/model/scene3d.h).
  if (scene) scene->releaseSteps.forgetPendingDesigns = &forgetPendingDesignsOf;
  state().pending = first;
}
void forgetPendingDesignsOf(const Scene3D* scene) {
  if (!scene || !state().pending) return;
  // Comparing with the first pending design is enough, as the others follow it in the same list. A
  // mark that lies in another scene stays.
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d == state().pending) {
      state().pending = nullptr;
      return;
    }
}
int32_t designsReady() { return state().ready; }
void setDesignsReady(int32_t value) { state().ready = value; }
int32_t previewDesignCount() {
  return state().preview ? static_cast<int32_t>(state().preview->designs.size()) : 0;
}
void freeBaseFacePreview() {
  delete state().preview;
  state().preview = nullptr;
}

bool setBaseFace(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* design, Face* face,
                 bool resetFrame, bool restored, int32_t closureSetting, bool nested, int32_t callType,
                 const float* /*hardwareValues*/) {
  // The design passed in is the working design unless the picked face belongs to another pending
  // master. Every call type but the preview is a full run, which places faces again and ends the
  // pending list; a preview leaves that list standing.
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return false;
  const bool full = callType != kBaseFacePreview;
  // 1. The count of pending masters and the working design.
  int n = 0;
  for (const SceneDesign* d = state().pending; d; d = d->nextDesign)
    if (!isCopy(d)) ++n;
  const bool designPending = design && design == state().pending;
  SceneDesign* x = design;
  if (designPending && face) {
    // The face may have been picked on a later pending design, so the first master that owns it
    // becomes the working design. Copies are passed over.
    for (SceneDesign* d = state().pending; d; d = d->nextDesign)
      if (!isCopy(d) && getFaceIndex(d, face) != 0) {
        x = d;
        break;
      }
  }
  if (!x) return false;
  // 2. Whether X has a base face.
  bool noBase = !x->baseFace && !(full && n > 1);
  // Without a face given, only the last design of the scene falls back on its own base face or its
  // first one; for others the base face step is skipped. The second test is needed because noBase
  // is false in a full run with several masters even when this design has no base face.
  if (!face && x == lastDesign(scene)) face = noBase || !x->baseFace ? x->faces : x->baseFace;
  // 3. Unusable designs go.
  if (designPending) {
    // A single pending master is never dropped here, as it can still fall back on its first face.
    // With several, those left without a base face go.
    if (full && n > 1) {
      dropUnusableDesigns(workspace, scene);
      if (!isPending(x)) {
        // The working design may just have been freed, so the first survivor takes its place along
        // with its face. From here on the design argument is only compared, not read.
        x = state().pending;
        face = x ? (x->baseFace ? x->baseFace : x->faces) : nullptr;
      }
      if (!state().pending) return false;
    } else if (callType == kBaseFacePreview && face == x->baseFace && n > 1) {
      // Picking the present base face again takes it away. The next full run then drops this
      // design, unless its master has a base face.
      x->baseFace = nullptr;
      return true;
    }
  }
  // 5. The preview record.
  if (callType == kBaseFaceAfterAdding || callType == kBaseFaceRerun) freeBaseFacePreview();
  if (noBase) markFoldsWithoutFaces(x);
  else if (callType == kBaseFacePreview) noteForPreview(x);
  else if (callType == kBaseFaceDialogOk) recordPreviewStep(workspace, scene);
  // 6, 7. The base faces.
  const bool applyToAll = designPending && full && !nested;
  if (face) {
    const bool reset = designPending || noBase || resetFrame;
    // With two or more pending masters the frame is left alone here; for a load that is not
    // restored, step 9 resets the frames of all pending designs.
    if (reset && n < 2) engine::setIdentity3D(&face->frame);
    const int32_t mode = noBase || full ? 2 : 0;
    if (applyToAll) {
      for (SceneDesign* d = state().pending; d; d = d->nextDesign) {
        // Zero or less keeps each design's own setting, 2 skips the closures and any other
        // positive value turns them on.
        if (closureSetting > 0) d->skipClosures = closureSetting == 2 ? 1 : 0;
        // The picked face goes to the working design only. The others keep their base face, or
        // take the resting face if they are copies, or else their first face.
        Face* base = d == x ? face : d->baseFace ? d->baseFace : isCopy(d) ? copyRestingFace(d) : d->faces;
        // The angles are set flat before the faces are placed, so that the placement starts from
        // the flat design. Restored designs keep their saved angles.
        if (!restored) layFlat(workspace, d);
        if (base) setDesignBaseFace(workspace, d, base, mode);
        d->secondBaseFace = nullptr;
      }
    } else if (full) {
      setDesignBaseFace(workspace, x, face, mode);
      x->secondBaseFace = nullptr;
    } else {
      // A preview only notes the face and its number; the fold tree is not rebuilt here.
      x->baseFace = face;
      x->baseFaceNumber = static_cast<int16_t>(getFaceIndex(x, face));
      x->secondBaseFace = nullptr;
    }
  }
  // 9. Flat new designs, or the saved view taken over.
  if (!restored && applyToAll) {
    for (SceneDesign* d = state().pending; d; d = d->nextDesign) {
      if (d->baseFace) engine::setIdentity3D(&d->baseFace->frame);
      layFlat(workspace, d);
      for (Face* f = d->faces; f; f = f->nextFace) freeBuffer(&f->curveParams);
      for (Mate* m = d->mates; m; m = m->nextInDesign) m->solverWord = 0;
    }
  } else if (restored && design == scene->designs && scene->foldVariableWorkspace && view) {
    takeOverSavedView(workspace, view, scene->foldVariableWorkspace);
  }
  if (!applyToAll) markFoldsWithoutFaces(x);
  scene->displayListsBuilt = 0;
  // 12. The zoom of a restored scene.
  if (restored && design == scene->designs && view && view->view3d.camera.distance != 0.0f) {
    engine::Camera& camera = view->view3d.camera;
    // The zoom may alter the distance, so the restored one is kept and written back after it.
    const float distance = camera.distance;
    engine::zoomViewToFit(workspace, view, camera.pictureWidth, camera.pictureHeight, kFitMargin);
    camera.distance = distance;
  }
  // 14. The camera follows the new designs.
  const bool pendingLeft = state().pending != nullptr;
  if (pendingLeft && full)
    for (SceneDesign* d = state().pending; d; d = d->nextDesign) d->stateCode = 0;
  // A preview with designs still pending does not move the camera. With nothing pending, it stays
  // only if the working design has a base face, the design is the scene's first and firstFaces is
  // 0.
  if (view && ((pendingLeft && full) || (!pendingLeft && !(x->baseFace && design == scene->designs && x->firstFaces == 0))))
    refitCamera(workspace, view);
  // 15, 16. The pending list is done with.
  if (design != scene->designs) scene->foldVariableWorkspace = nullptr;
  if (full) {
    if (design != scene->designs && callType != kBaseFaceRerun) {
      // An older design with the same source workspace and number as a pending one loses its
      // source, so that the pair leads to the newly loaded design alone. This needs the pending
      // mark, which is cleared after it.
      for (SceneDesign* older = scene->designs; older && older != state().pending; older = older->nextDesign)
        for (const SceneDesign* p = state().pending; p; p = p->nextDesign)
          if (older->sourceWorkspace && older->sourceWorkspace == p->sourceWorkspace &&
              older->designNumber == p->designNumber)
            older->sourceWorkspace = nullptr;
    }
    state().pending = nullptr;
  }
  state().ready = 1;
  return !hasFoldFailure(scene);
}

void takeOverSavedView(engine::EngineContext* workspace, engine::EngineView* view, engine::EngineContext* source) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view || !source) return;
  engine::Camera& camera = view->view3d.camera;
  float azimuth = 0.0f, elevation = 0.0f, roll = 0.0f;
  // The angle decides whether there is a saved view at all: without it the thickness is not read
  // either.
  if (!readNumber(source, "FOLDA.VANGLE", &azimuth)) {
    engine::resetCamera(&camera);
    return;
  }
  const bool hasElevation = readNumber(source, "FOLDA.VELEV", &elevation);
  const bool hasRoll = readNumber(source, "FOLDA.ROLL", &roll);
  float thick = 1.0f;
  readNumber(source, "FOLDA.THICK", &thick);
  // The cast cuts off decimals, so 1.9 becomes 1. The display lists are marked for rebuilding only
  // if the result differs from the present mode.
  const auto thickness = static_cast<int16_t>(thick);
  if (thickness != scene->thickMode) {
    scene->displayListsBuilt = 0;
    scene->thickMode = thickness;
  }
  // The camera holds radians and the variables degrees: 90 becomes about 1.5708 here but is
  // written back below as 90.
  camera.azimuth = azimuth * kRadiansPerDegree;
  if (hasElevation) camera.elevation = elevation * kRadiansPerDegree;
  if (hasRoll) camera.roll = roll * kRadiansPerDegree;
  // Eye and matrix are derived from the angles, so they follow once all three are set.
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  view->view3d.savedAngles = {camera.azimuth, camera.elevation, camera.roll};
  // The scene's own settings take the values read; a value the load
  // workspace lacks leaves the scene's own.
  writeNumber(workspace, "FOLD.VANGLE", azimuth);
  if (hasElevation) writeNumber(workspace, "FOLD.VELEV", elevation);
  if (hasRoll) writeNumber(workspace, "FOLD.ROLL", roll);
}

void refitCamera(engine::EngineContext* workspace, engine::EngineView* view) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !view) return;
  engine::View3DSettings& settings = view->view3d;
  engine::Camera& camera = settings.camera;
  const bool perspective = camera.perspectiveOn != 0;
  const float sceneDistance = calcSceneViewDistance(workspace);
  camera.distance = perspective ? static_cast<float>(sceneDistance * perspectiveFactor(0.5f)) : sceneDistance;
  camera.zoomBaseDistance = 0.0f;
  // The field of view is rescaled from the plain scene distance, without the perspective factor.
  // An empty distance on either side skips it.
  if (camera.distance > 0.0f && sceneDistance > 0.0f) adjustFieldOfView(sceneDistance, &camera);
  engine::updateCameraEye(&camera);
  camera.perspectiveOn = perspective ? 1 : 0;
  engine::updateCameraMatrix(&camera);
  if (scene->animationWorkingState) freeSnapshot(&scene->animationWorkingState);
  // After both limits the angle is at most 0.5235988: 0.9 ends there, while 0.4 stays as it is.
  if (camera.fieldOfView > kMaxFieldOfView) camera.fieldOfView = kMaxFieldOfView;
  if (camera.fieldOfView > kThirtyDegrees) camera.fieldOfView = kThirtyDegrees;
  // The base value is taken after the limits and before the zoom to fit.
  camera.baseFieldOfView = camera.fieldOfView;
  engine::zoomViewToFit(workspace, view, camera.pictureWidth, camera.pictureHeight, kFitMargin);
  settings.zoom.dragStartX = -1;
}

}  // namespace fold
