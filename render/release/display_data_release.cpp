// The release of the renderer's display data.
#include "render/release/display_data_release.h"

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_release.h"
#include "engine/images/image_release.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_services.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/buffers/solid_parts.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/carton_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/designs/face_display_lists.h"
#include "render/meshes/face_edge_data.h"
#include "render/offscreen/off_screen.h"
#include "render/pictures/side_pictures.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

void freePicture(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

}  // namespace

namespace {

fold::Scene3D* sceneOfWorkspace(engine::EngineContext* workspace) {
  return workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
}

// The current node is released first and then skipped in the list, so it is handled once whether
// or not the list also holds it.
void freeFaceNodes(RenderState& state, fold::Face* face, bool keepTextures) {
  freeDisplayNodeGL(state, face->displayNode, keepTextures);
  for (fold::FaceDisplayNode* node = face->displayNodes; node; node = node->next)
    if (node != face->displayNode) freeDisplayNodeGL(state, node, keepTextures);
}

// Serves the records that keep their buffers in an array called pairs. The GL buffers are released
// before the record is deleted, as the record holds the only handles used here, and the emptied
// slot makes a second call do nothing.
template <class Record>
void freePairsAndRecord(RenderState& state, Record** slot) {
  if (!*slot) return;
  for (VertexBufferPair& pair : (*slot)->pairs) freeVertexBufferPair(state, &pair);
  delete *slot;
  *slot = nullptr;
}

void freeAxisBuffers(RenderState& state, fold::Scene3D& scene) {
  if (!scene.axisBuffers) return;
  for (auto& row : scene.axisBuffers->rows)
    for (VertexBufferPair& pair : row) freeVertexBufferPair(state, &pair);
  delete scene.axisBuffers;
  scene.axisBuffers = nullptr;
}

void freeFoldHighlights(RenderState& state, fold::Scene3D& scene) {
  // Cleared before the table is looked at, so the count is zero even when there is no table to
  // free.
  scene.foldHighlightCount = 0;
  if (!scene.foldHighlightTable) return;
  for (FoldHighlightEntry& entry : scene.foldHighlightTable->entries)
    for (VertexBufferPair& pair : entry.pairs) freeVertexBufferPair(state, &pair);
  delete scene.foldHighlightTable;
  scene.foldHighlightTable = nullptr;
}

void freeSceneModels(RenderState& state, fold::Scene3D& scene) {
  for (fold::SolidModel* list : {scene.models, scene.hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel) freeModelDisplayList(state, model);
}

}  // namespace

// Releases what a face node holds in GL but not the node itself. With keepTextures the node's
// textures survive, so only its drawn form has to be made again.
void freeDisplayNodeGL(RenderState& state, fold::FaceDisplayNode* node, bool keepTextures) {
  if (!node) return;
  makeRenderContextCurrent(state);
  if (!keepTextures)
    for (Texture*& texture : node->textures) freeTexture(state, &texture);
  // A node with a compiled list is finished here; only a node without one goes on to its edge
  // data. The list's number is cleared even when no context is current to delete it in, so nothing
  // can call the old number afterwards.
  if (node->displayList) {
    if (renderContextIsCurrent()) pal::deleteList(node->displayList);
    node->displayList = 0;
    return;
  }
  freeFaceEdgeData(state, &node->edgeData);
}

void freeModelDisplayList(RenderState& state, fold::SolidModel* model) {
  if (model) freeSolidDisplayData(state, model);
}

// A design shown as a solid model loses the model's display data and its faces are not touched.
// Otherwise only the current node of each face is released, with its textures kept.
void invalidateDesignFaces(RenderState& state, fold::SceneDesign* design) {
  if (!design) return;
  if (fold::SolidModel* model = fold::getDesignModel(design)) {
    freeModelDisplayList(state, model);
    return;
  }
  for (fold::Face* face = design->faces; face; face = face->nextFace)
    freeDisplayNodeGL(state, face->displayNode, true);
}

void invalidateDesignGL(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                        fold::SceneDesign* design, bool models) {
  if (!design) return;
  if (fold::SolidModel* model = fold::getDesignModel(design)) {
    // With models false, a design that has a model is left entirely as it is, faces included.
    if (!models) return;
    freeModelDisplayList(state, model);
    // The design's own solidModel can differ from the model getDesignModel returned; the
    // comparison keeps one model from being released twice.
    if (design->solidModel && design->solidModel != model) freeModelDisplayList(state, design->solidModel);
    return;
  }
  const bool transparentView = view && view->view3d.camera.transparencyMode != 0;
  // Faces are released only if the design is at least 0.1 transparent, the view is transparent,
  // switch 1 is on or switch 0 is off. An opaque design with switch 0 on and switch 1 off, in an
  // opaque view, keeps its nodes.
  if (design->transparency >= 0.1f || design->displaySwitches[1] != 0 || transparentView ||
      design->displaySwitches[0] == 0)
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      fold::releaseFaceDisplayNode(workspace, design, face);
}

void freeDesignsDisplayData(RenderState& state, engine::EngineContext* workspace, bool all) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    // Note the inverted flag: all = true means the face textures go too, while all = false keeps
    // them. This runs before the design's own data is released, because the calls that follow are
    // not given the render state.
    for (fold::Face* face = design->faces; face; face = face->nextFace) freeFaceNodes(state, face, !all);
    if (all)
      fold::freeDesignDisplayData(workspace, design, true);
    else if (design->displayNode)
      fold::releaseDesignDisplayNode(workspace, design->displayNode, false);
    if (design->textures) fold::releaseTextureSet(fold::displayServicesOf(scene), design->textures, all);
  }
  // From here on the flag no longer matters: models, dimensions, selections, tool buffers and the
  // shadow texture are released in both cases.
  freeSceneModels(state, *scene);
  freeAllDimensionBuffers(state, workspace);
  freeBendSelectionDisplay(state, workspace, nullptr);
  freeToolBuffers(state, workspace);
  freeHoleSelectionBuffers(state, workspace);
  freeTexture(state, &state.selectTexture);
  fold::releaseShadowTexture(workspace);
}

void freeAllSceneTextures(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    for (fold::Face* face = design->faces; face; face = face->nextFace) freeFaceNodes(state, face, false);
    // Copies can share their master's texture set, so only a design that is its own source
    // releases it.
    if (design->textures && design->sourceDesign == design)
      fold::releaseTextureSet(fold::displayServicesOf(scene), design->textures, true);
  }
  // The display nodes wait for a second pass, after the face textures and texture sets of all
  // designs have been released.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (design->displayNode) fold::releaseDesignDisplayNode(workspace, design->displayNode, false);
  // Only the textures of the models' parts are released here; this function does not ask for the
  // rest of the models' display data to go.
  for (fold::SolidModel* list : {scene->models, scene->hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel)
      freeSolidTextures(state, model->partBuffers, model->partBufferCount);
  fold::freeSceneShadow(workspace);
}

// The steps overlap: a model on the scene's lists is released by the first call and again by the
// last, and possibly in between through its design. Releasing a model's display data must
// therefore stay repeatable.
void freeAllSceneDisplayData(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  freeSceneDisplayData(state, *scene);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (fold::SolidModel* model = fold::getDesignModel(design)) freeModelDisplayList(state, model);
  freeDesignsDisplayData(state, workspace, true);
}

void freeSceneGLData(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  freeAxisBuffers(state, *scene);
  freeRulerBuffers(state, workspace);
  freeHardwareAnalysisBuffers(state, workspace, 0);
  freeDesignsDisplayData(state, workspace, true);
}

void freeDimensionBuffers(RenderState& state, fold::Dimension3D* dimension) {
  // A pair without vertexData counts as empty and is passed over. The buffers record itself stays
  // with the dimension.
  if (!dimension || !dimension->buffers || !dimension->buffers->pair.vertexData) return;
  freeVertexBufferPair(state, &dimension->buffers->pair);
}

void freeAllDimensionBuffers(RenderState& state, engine::EngineContext* workspace) {
  if (fold::Scene3D* scene = sceneOfWorkspace(workspace))
    for (fold::Dimension3D* dimension = scene->dimensions; dimension; dimension = dimension->next)
      freeDimensionBuffers(state, dimension);
}

void freeFoldHighlightBuffers(engine::EngineContext* workspace) {
  if (fold::Scene3D* scene = sceneOfWorkspace(workspace)) freeFoldHighlights(*getRenderState(), *scene);
}

void freeRulerBuffers(RenderState& state, engine::EngineContext* workspace) {
  if (fold::Scene3D* scene = sceneOfWorkspace(workspace)) freePairsAndRecord(state, &scene->rulerBuffers);
}

// Releases a chosen group of pairs and keeps the record, so that single groups can be rebuilt;
// freeSceneBufferRecords deletes it.
void freeHardwareAnalysisBuffers(RenderState& state, engine::EngineContext* workspace, int kind) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene || !scene->hardwareAnalysisBuffers) return;
  // Pair numbers from 1, in the order they are released.
  static constexpr int kAll[] = {1, 7, 8, 6, 2, 3, 4, 5};
  static constexpr int kSides[] = {2, 3, 4, 5};
  static constexpr int kArea[] = {6};
  static constexpr int kAllButArea[] = {1, 7, 8, 2, 3, 4, 5};
  static constexpr int kPreview[] = {6, 2, 3, 4, 5};
  auto release = [&](const auto& numbers) {
    // The numbers start at 1 and the array at 0: kind 1 names pairs 2 to 5 and so releases
    // pairs[1] to pairs[4].
    for (int n : numbers) freeVertexBufferPair(state, &scene->hardwareAnalysisBuffers->pairs[n - 1]);
  };
  switch (kind) {
    case 0:
      release(kAll);
      break;
    case 1:
      release(kSides);
      break;
    case 2:
      release(kArea);
      break;
    case 3:
      release(kAllButArea);
      break;
    // Any kind other than 0 to 3 lands here and leaves pairs 1, 7 and 8 alone.
    default:
      release(kPreview);
      break;
  }
}

// Only the pairs are released; the record stays in the scene until freeSceneBufferRecords.
void freeToolBuffers(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene || !scene->toolBuffers) return;
  for (VertexBufferPair& pair : scene->toolBuffers->pairs) freeVertexBufferPair(state, &pair);
}

void freeHoleSelectionBuffers(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (scene && scene->holeSelectionBuffers) freeVertexBufferPair(state, &scene->holeSelectionBuffers->pair);
}

void freeBendSelectionDisplay(RenderState& state, engine::EngineContext* workspace,
                              const fold::SceneDesign* design) {
  if (fold::Scene3D* scene = sceneOfWorkspace(workspace)) freeBendSelectionDisplay(state, *scene, design);
}

void releaseSharedDisplayNodeBuffers(fold::DesignDisplayNode* node) {
  if (node) fold::releaseDesignDisplayNode(nullptr, node, false);
}

void clearEdgeDisplayValues(engine::EngineContext* workspace) {
  if (fold::Scene3D* scene = sceneOfWorkspace(workspace))
    for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
      design->edgeDisplayValue = 0;
}

// Goes further than the single release functions for tools, hole selection and hardware analysis:
// the records are deleted as well and their pointers cleared.
void freeSceneBufferRecords(RenderState& state, fold::Scene3D& scene) {
  freeAxisBuffers(state, scene);
  freePairsAndRecord(state, &scene.rulerBuffers);
  freeFoldHighlights(state, scene);
  freePairsAndRecord(state, &scene.toolBuffers);
  // This record has a single pair instead of an array, so freePairsAndRecord does not fit it.
  if (scene.holeSelectionBuffers) {
    freeVertexBufferPair(state, &scene.holeSelectionBuffers->pair);
    delete scene.holeSelectionBuffers;
    scene.holeSelectionBuffers = nullptr;
  }
  freePairsAndRecord(state, &scene.hardwareAnalysisBuffers);
  freeBendSelectionDisplay(state, scene, nullptr);
}

void releaseContextOf(RenderState& state) {
  if (!state.contextWorkspace) return;
  // Comes before the context is released, while the scene's GL objects can still be deleted in it,
  // and also runs when glContext is already null. The workspace pointer is cleared last because
  // both calls need it.
  freeSceneGLData(state, state.contextWorkspace);
  if (state.glContext) releaseRenderContext(state, state.contextWorkspace);
  state.contextWorkspace = nullptr;
}

void releaseContextIfOwner(RenderState& state, engine::EngineContext* workspace) {
  if (workspace && workspace == state.contextWorkspace) releaseContextOf(state);
}

void holdContextWorkspace(RenderState& state, engine::EngineContext* workspace) {
  // The listener captures nothing and fetches the render state when it is called. It may fire for
  // a workspace that no longer holds the context, which is why releaseContextIfOwner compares the
  // two first.
  engine::addWorkspaceReleaseListener(
      [](engine::EngineContext* released) { releaseContextIfOwner(*getRenderState(), released); });
  state.contextWorkspace = workspace;
}

// Unlike releaseContextOf, this calls releaseRenderContext even without a GL context, so the
// background pixels and offscreen targets are still dealt with.
void dropRenderContext(RenderState& state) {
  if (!state.contextWorkspace) return;
  releaseRenderContext(state, state.contextWorkspace);
  state.contextWorkspace = nullptr;
}

void freeSceneTextures(RenderState& state, fold::Scene3D& scene) {
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      // A list names its textures: it goes with them and is compiled again.
      releaseFaceDisplayList(state, face->displayNode);
      // The print pictures are freed through the master only; a copy's pointers are not touched.
      if (fold::isOwnMaster(design)) {
        freePicture(&face->printImage);
        freePicture(&face->backPrintImage);
      }
    }
    // A carton's vertices carry its texture coordinates: made again with them.
    if (design->displayNode) freeCartonBuffers(state, &design->displayNode->buffers);
    // The texture coordinates go along with the master's textures. The edge coordinates are a raw
    // array, so the pointer is cleared to keep a later pass from deleting it again.
    if (design->textures && fold::isOwnMaster(design)) {
      freeDesignTextures(state, design, 2);
      design->textures->outsideTextureCoordinates.clear();
      design->textures->insideTextureCoordinates.clear();
      delete[] design->textures->edgeTextureCoordinates;
      design->textures->edgeTextureCoordinates = nullptr;
    }
    // The corrugation picture is freed for each design, copy or master, whereas the registration
    // picture below is freed for masters only.
    freePicture(&design->corrugationImage);
    if (fold::isOwnMaster(design)) freePicture(&design->regImage);
  }
  for (fold::SolidModel* list : {scene.models, scene.hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel)
      freeSolidTextures(state, model->partBuffers, model->partBufferCount);
}

void freeSceneDisplayData(RenderState& state, fold::Scene3D& scene) {
  // Face lists go in a pass of their own, before any carton data or texture set they may draw from
  // is freed.
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign)
    for (fold::Face* face = design->faces; face; face = face->nextFace) releaseFaceDisplayList(state, face->displayNode);
  // Copies let go of the shared texture sets before their masters free them.
  for (bool masters : {false, true})
    for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign)
      if (fold::isOwnMaster(design) == masters) freeCartonData(state, design);
  for (fold::SolidModel* list : {scene.models, scene.hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel) freeSolidDisplayData(state, model);
}

void releaseRenderContext(RenderState& state, engine::EngineContext* owner) {
  // Deleting GL objects needs a current context, so one is made current before anything is freed.
  // All the releases down to the background texture depend on it and must stay ahead of the block
  // that frees the context.
  if (!renderContextIsCurrent()) makeRenderContextCurrent(state);
  freeBackgroundPixels(state);
  freeSceneGLData(state, owner);
  deleteGLFramebuffer(state);
  deleteGLPbuffer(state);
  freeTexture(state, &state.backgroundTexture);
  // The context is unbound before it is freed, so that it is not current when it goes. Clearing
  // the pointer then lets a second call skip this block.
  if (state.glContext) {
    (void)pal::setContext(nullptr, nullptr);
    (void)pal::freeContext(state.glContext);
    state.glContext = nullptr;
    state.contextWindow = nullptr;
  }
  // A picture context's hidden device context goes with it.
  if (state.windowDC && state.windowDC == state.invisibleDC) {
    (void)destroyInvisibleWindow(state);
    // Cleared only when it was the hidden window's device context; that of a visible window is
    // kept.
    state.windowDC = nullptr;
  }
}

}  // namespace render
