// The renderer's side of the fold library's display releases
// (fold/model/display_services.h): the OpenGL objects and records that hang
// from face display nodes, design display nodes, texture sets, solid models,
// hardware entries and highlight entries, and those of a whole scene,
// released on the program's one render state.
#include "render/release/display_releases.h"

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/images/raster_image.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/designs/hardware_bend_buffers.h"
#include "render/designs/highlight_buffers.h"
#include "render/lines/dimensions_3d.h"
#include "render/meshes/face_edge_data.h"
#include "render/meshes/mesh_normals.h"
#include "render/release/display_data_release.h"
#include "render/solids/solid_drawing.h"
#include "render/solids/texture_parts.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "render/textures/textures.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/picking/mesh_bounds.h"
#include "view3d/tools/tool_picks.h"

namespace render {

namespace {

void releaseFaceNodeRecords(fold::FaceDisplayNode* node) {
  RenderState& state = *getRenderState();
  for (Texture*& texture : node->textures) freeTexture(state, &texture);
  if (node->displayList) {
    makeRenderContextCurrent(state);
    if (renderContextIsCurrent()) pal::deleteList(node->displayList);
    node->displayList = 0;
  }
  freeFaceEdgeData(state, &node->edgeData);
}

void releaseDesignNodeBuffers(fold::DesignDisplayNode* node) {
  freeCartonBuffers(*getRenderState(), &node->buffers);
}

void releaseTextureObjects(fold::TextureSet* set) {
  RenderState& state = *getRenderState();
  for (fold::TextureSlot& slot : set->slots) freeTexture(state, &slot.texture);
  freeCartonBuffers(state, &set->indexBuffers);
}

void freeModelDisplayList(engine::EngineContext* /*workspace*/, fold::SceneDesign* design) {
  if (fold::SolidModel* model = fold::getDesignModel(design)) freeSolidDisplayData(*getRenderState(), model);
}

void releaseHardwareBuffers(fold::HardwareItem* item) {
  freeHardwareBuffers(*getRenderState(), &item->buffers);
}

void releaseBendBuffers(fold::BendSelectionEntry* entry) {
  freeBendBuffers(*getRenderState(), &entry->buffers);
}

// The hardware entries' buffers and the solid models' display data of the
// scene.
void freeSceneObjects(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  RenderState& state = *getRenderState();
  for (fold::HardwareItem* item = scene->hardwareItems; item; item = item->next)
    freeHardwareBuffers(state, &item->buffers);
  for (fold::SolidModel* list : {scene->models, scene->hardwareModels})
    for (fold::SolidModel* model = list; model; model = model->nextModel) freeSolidDisplayData(state, model);
}

void releaseHighlightBuffers(render::HighlightBuffers** mesh) {
  freeHighlightBuffers(*getRenderState(), mesh);
}

void releaseDimensionBuffers(fold::Dimension3D* dimension) {
  freeVertexBufferPair(*getRenderState(), &dimension->buffers->pair);
  delete dimension->buffers;
  dimension->buffers = nullptr;
}

// Before a scene's lists go: the renderer's buffers hung on the scene and,
// when the scene going is that of the workspace whose data the render
// context holds (its slot is already empty), the context.
void releaseSceneBuffers(fold::Scene3D* scene) {
  RenderState& state = *getRenderState();
  freeSceneBufferRecords(state, *scene);
  freeScenePickRecord(scene);
  if (state.contextWorkspace && !state.contextWorkspace->scene3d)
    releaseContextIfOwner(state, state.contextWorkspace);
}

}  // namespace

fold::DisplayReleaseServices displayReleaseEntries() {
  fold::DisplayReleaseServices services;
  services.releaseFaceNodeRecords = &releaseFaceNodeRecords;
  services.releaseDesignNodeBuffers = &releaseDesignNodeBuffers;
  services.releaseTextureObjects = &releaseTextureObjects;
  services.freeModelDisplayList = &freeModelDisplayList;
  services.releaseHardwareBuffers = &releaseHardwareBuffers;
  services.releaseBendBuffers = &releaseBendBuffers;
  services.freeSceneObjects = &freeSceneObjects;
  // Called by the bend-region switch, outside a drawing pass: on the render
  // context, and left for later without one.
  services.makeBendVertexBuffer = [](engine::EngineContext* workspace, fold::HardwareItem* item) {
    makeRenderContextCurrent(*getRenderState());
    if (renderContextIsCurrent()) makeBendVertexBuffer(workspace, item);
  };
  services.releaseHighlightBuffers = &releaseHighlightBuffers;
  services.releaseDimensionBuffers = &releaseDimensionBuffers;
  services.releaseSceneBuffers = &releaseSceneBuffers;
  services.calcModelBounds = [](fold::SolidModel* model) { (void)calcModelBounds(model); };
  services.fitPictureCamera = [](engine::EngineContext* workspace, engine::Camera* camera, int width,
                                 int height) {
    adjustCameraAspect(camera, width, height);
    camera->pictureWidth = width;
    camera->pictureHeight = height;
    zoomCameraToFit(workspace, camera, width, height, kFitDesigns, kStandardFitMargin);
  };
  services.foldViewExtents = [](engine::EngineContext* workspace, const engine::Camera& camera, float* width,
                                float* height) {
    // A shown background picture gives the picture its shape.
    if (const engine::ImageItem* background = getShownBackgroundImage(workspace)) {
      *width = static_cast<float>(background->pixels->width);
      *height = static_cast<float>(background->pixels->height);
      return *width > 0.0f && *height > 0.0f;
    }
    const SceneFitBox box = fitCameraDistance(workspace, camera, kFitDesigns);
    if (box.empty) return false;
    *width = box.right - box.left;
    *height = box.top - box.bottom;
    return *width > 0.0f && *height > 0.0f;
  };
  services.layOutDimensions = &layOutSceneDimensions;
  services.endBitmapDrag = [] {
    RenderState& state = *getRenderState();
    freeDragBitmap(state);
    if (state.dragMode == kDragRunning) state.dragMode = kDragNone;
  };
  // A solid lofted from a design gets its normals, its place and its
  // labels' pictures here.
  services.calcModelNormals = [](fold::SolidModel* model) {
    if (RenderState* state = getRenderState()) calcModelNormals(*state, model);
  };
  services.centreAndFitScene = &centreSceneForView;
  services.makeLabelImage = &makeSolidLabelImage;
  return services;
}

}  // namespace render
