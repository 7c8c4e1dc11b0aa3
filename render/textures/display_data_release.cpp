// The release of the renderer's display data.
#include "render/textures/display_data_release.h"

#include "engine/context/workspace.h"
#include "fold/mesh/display_release.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "fold/scene/model_release.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_state.h"
#include "render/meshes/face_edge_data.h"
#include "render/offscreen/off_screen.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/side_pictures.h"
#include "render/textures/textures.h"

namespace render {

namespace {

fold::Scene3D* sceneOfWorkspace(engine::EngineContext* workspace) {
  return workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
}

// The current node is freed first and skipped in the list, so it is handled once whether or not
// the list contains it. A face without a current node is fine, as the release ignores null.
void freeFaceNodes(RenderState& state, fold::Face* face, bool keepTextures) {
  freeDisplayNodeGL(state, face->displayNode, keepTextures);
  for (fold::FaceDisplayNode* node = face->displayNodes; node; node = node->next)
    if (node != face->displayNode) freeDisplayNodeGL(state, node, keepTextures);
}

void freeSceneModels(RenderState& state, fold::Scene3D& scene) {
  for (fold::SolidModel* list : {scene.models, scene.hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel) freeModelDisplayList(state, model);
}

}  // namespace

// Frees what a node holds in the render context and leaves the node itself in place. The context
// is made current first, since OpenGL names mean something only in the context that made them.
void freeDisplayNodeGL(RenderState& state, fold::FaceDisplayNode* node, bool keepTextures) {
  if (!node) return;
  makeRenderContextCurrent(state);
  // Each slot is taken by reference, so freeTexture gets the address of the node's own pointer and
  // not that of a copy.
  if (!keepTextures)
    for (Texture*& texture : node->textures) freeTexture(state, &texture);
  if (node->displayList) {
    // The list is deleted only if the context really became current; otherwise the call would act
    // on no context or on a foreign one. The name is zeroed either way, so that it is not used
    // again.
    if (renderContextIsCurrent()) pal::deleteList(node->displayList);
    node->displayList = 0;
    return;
  }
  freeFaceEdgeData(state, &node->edgeData);
}

void freeModelDisplayList(RenderState& state, fold::SolidModel* model) {
  if (model) freeSolidDisplayData(state, model);
}

// A design with a solid model has only the model's display data freed, and its faces are left
// alone. For other designs just the current node of each face is cleared, with its textures kept.
void invalidateDesignFaces(RenderState& state, fold::SceneDesign* design) {
  if (!design) return;
  if (fold::SolidModel* model = fold::getDesignModel(design)) {
    freeModelDisplayList(state, model);
    return;
  }
  for (fold::Face* face = design->faces; face; face = face->nextFace) freeDisplayNodeGL(state, face->displayNode, true);
}

void freeDesignsDisplayData(RenderState& state, engine::EngineContext* workspace, bool all) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    // The nodes' OpenGL data goes while the nodes can still be reached, before the design's
    // display data is released below. Note the inversion: all means textures are not kept.
    for (fold::Face* face = design->faces; face; face = face->nextFace) freeFaceNodes(state, face, !all);
    if (all)
      fold::freeDesignDisplayData(workspace, design, true);
    else if (design->displayNode)
      fold::releaseDesignDisplayNode(workspace, design->displayNode, false);
    if (design->textures) fold::releaseTextureSet(design->textures, all);
  }
  // From here on the release does not depend on all: the models' data, the selection texture and
  // the shadow texture go in both cases.
  freeSceneModels(state, *scene);
  freeTexture(state, &state.selectTexture);
  fold::releaseShadowTexture(workspace);
}

void freeAllSceneTextures(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    for (fold::Face* face = design->faces; face; face = face->nextFace) freeFaceNodes(state, face, false);
    // Only a design that is its own source releases its set; a design drawn from another source
    // leaves the textures to that one.
    if (design->textures && design->sourceDesign == design) fold::releaseTextureSet(design->textures, true);
  }
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (design->displayNode) fold::releaseDesignDisplayNode(workspace, design->displayNode, false);
  // Solid models give up the textures of their part buffers here, not their whole display data as
  // in freeSceneModels.
  for (fold::SolidModel* list : {scene->models, scene->hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel)
      freeSolidTextures(state, model->partBuffers, model->partBufferCount);
  fold::freeSceneShadow(workspace);
}

void freeAllSceneDisplayData(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = sceneOfWorkspace(workspace);
  if (!scene) return;
  makeRenderContextCurrent(state);
  freeSceneDisplayData(state, *scene);
  // A design's model that is also in the scene's lists passes through freeModelDisplayList again
  // in the call below, so that release has to stand being repeated.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (fold::SolidModel* model = fold::getDesignModel(design)) freeModelDisplayList(state, model);
  freeDesignsDisplayData(state, workspace, true);
}

void freeSceneGLData(RenderState& state, engine::EngineContext* workspace) {
  if (!sceneOfWorkspace(workspace)) return;
  freeDesignsDisplayData(state, workspace, true);
}

// The order matters: the scene's data is freed while its context still exists, then the context is
// released, and the owner is forgotten last because both steps need it. Without an owner there is
// nothing to do, so a second call is harmless.
void releaseContextOf(RenderState& state) {
  if (!state.contextWorkspace) return;
  freeSceneGLData(state, state.contextWorkspace);
  if (state.glContext) releaseRenderContext(state, state.contextWorkspace);
  state.contextWorkspace = nullptr;
}

void releaseContextIfOwner(RenderState& state, engine::EngineContext* workspace) {
  // A workspace that does not own the context must leave it alone, as it still serves another
  // workspace's scene.
  if (workspace && workspace == state.contextWorkspace) releaseContextOf(state);
}

// Gives up the context without first freeing the scene's data through freeSceneGLData, which is
// the difference from releaseContextOf. Clearing the owner makes later calls of either function
// return at once.
void dropRenderContext(RenderState& state) {
  if (!state.contextWorkspace) return;
  releaseRenderContext(state, state.contextWorkspace);
  state.contextWorkspace = nullptr;
}

}  // namespace render
