// The background picture, the drag picture, the scene's part figures and
// the cached board pictures.
#include "render/drawing/render_services.h"

#include <algorithm>
#include <new>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_drawing.h"
#include "render/drawing/scene_drawing.h"
#include "render/offscreen/off_screen.h"
#include "render/pictures/face_pictures.h"
#include "render/pictures/side_pictures.h"
#include "render/release/display_data_release.h"
#include "render/release/display_releases.h"
#include "render/solids/texture_parts.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_sizes.h"

namespace render {

std::size_t dragPictureBytes(std::int32_t width, std::int32_t height) {
  // The size limits are left to pictureBufferBytes, so both sides are known to be positive before
  // they are cast to size_t below.
  if (pictureBufferBytes(width, height) == 0) return 0;
  // Rows are rounded up to whole groups of four pixels, 12 bytes each. A picture of 5 x 2 takes 2
  // groups a row, 24 bytes where the packed row needs 15, and 48 bytes in all.
  return static_cast<std::size_t>(height) * ((static_cast<std::size_t>(width) + 3u) / 4u) * 12u;
}

void get3DScreenshot(RenderState& state, const WndData& window) {
  const std::size_t bytes = dragPictureBytes(window.width, window.height);
  if (bytes == 0) return;
  // The buffer starts zeroed, since the result of the read below is not checked: pixels that were
  // not read are black instead of random memory.
  auto* pixels = new (std::nothrow) std::uint8_t[bytes]();
  if (!pixels) return;
  // The front buffer is read from the current context, so this must come before the read.
  makeRenderContextCurrent(state);
  (void)pal::getFrontBufferPixels(pixels, static_cast<std::uint32_t>(window.width),
                                  static_cast<std::uint32_t>(window.height));
  // The old picture goes only once the new one is in hand. The pointer and both sizes change
  // together, because a reader needs them to agree.
  delete[] state.dragBitmap;
  state.dragBitmap = pixels;
  state.dragBitmapWidth = window.width;
  state.dragBitmapHeight = window.height;
}

float pictureMegabytes(const engine::ImageItem* picture) {
  if (!picture || !picture->pixels) return 0.0f;
  // The sides are multiplied as floats, which keeps large pictures from overflowing 32-bit
  // integers. 1024 x 1024 gives 3.0.
  const float pixels = static_cast<float>(picture->pixels->width) * static_cast<float>(picture->pixels->height);
  return pixels * 3.0f / 1048576.0f;
}

int getScenePartInfo(engine::EngineContext* workspace, std::int32_t n, ScenePartInfo* info) {
  if (!info) return 0;
  *info = ScenePartInfo{};
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return 0;
  // One countdown runs through both lists. With two designs that are their own source, n = 3
  // leaves 1 after the designs, and the first solid model brings it to 0. Copies do not count
  // down, because the source test comes before the decrement.
  std::int32_t at = std::max<std::int32_t>(n, 1);
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (design->sourceDesign == design && --at == 0) {
      getDesignPartInfo(workspace, design, info);
      return 1;
    }
  for (fold::SolidModel* model = scene->models; model; model = model->nextModel)
    if (--at == 0) {
      getModelPartInfo(workspace, model, info);
      return 1;
    }
  return 0;
}

// Vertices, edges and texture memory are added to what info already holds, so the caller must pass
// a cleared record, as getScenePartInfo does. A design that is its own source counts itself among
// the copies.
void getDesignPartInfo(engine::EngineContext* workspace, fold::SceneDesign* design, ScenePartInfo* info) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!design || !info) return;
  info->solid = 0;
  info->ghosted = design->ghosted;
  info->name = design->designText ? design->designText : "";
  info->copies = 0;
  if (scene)
    for (const fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) info->copies += d->sourceDesign == design;
  // Brings the design's fold and face counts up to date before they are read.
  fold::countFoldsAndFaces(design);
  info->faceCount = design->faceCount;
  info->foldCount = design->foldCount;
  // The side pictures: the outside and the inside picture of the texture
  // set; a side without one counts its faces' own print pictures.
  const fold::TextureSet* set = design->textures;
  // The second picture of the set belongs to the outside and the first to the inside. Swapping
  // them would pair the wrong print pictures with a missing side in the loop below.
  const engine::ImageItem* outside = set ? set->secondImage : nullptr;
  const engine::ImageItem* inside = set ? set->firstImage : nullptr;
  info->textureMemory += pictureMegabytes(outside) + pictureMegabytes(inside);
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    if (const fold::FaceDisplayNode* node = face->displayNode) {
      info->vertexCount += fold::nodeVertexCount(*node);
      if (node->tessellation) info->edgeCount += node->tessellation->outlineCount;
    }
    if (!outside) info->textureMemory += pictureMegabytes(face->printImage);
    if (!inside) info->textureMemory += pictureMegabytes(face->backPrintImage);
  }
  // Configurations are looked up by the source design, so a copy lists the names kept for its
  // source.
  if (scene)
    for (const fold::DesignConfigurations& entry : scene->configurations)
      if (entry.design == design->sourceDesign)
        for (const fold::NamedConfiguration& configuration : entry.configurations)
          info->configurationNames.push_back(configuration.name);
}

// Faces, vertices, edges and texture memory are added up here too, so info must come in cleared.
// The part name is preferred, then the file name, then an empty name.
void getModelPartInfo(engine::EngineContext* workspace, fold::SolidModel* model, ScenePartInfo* info) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!model || !info) return;
  info->solid = 1;
  info->hasParts = model->parts != nullptr;
  info->copies = 0;
  if (scene)
    for (const fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) info->copies += fold::getDesignModel(d) == model;
  info->name = model->partName && *model->partName ? model->partName : (model->fileName ? model->fileName : "");
  // Meshes can share a picture; the list holds those already added, so that a shared one is
  // counted once.
  std::vector<const engine::ImageItem*> counted;
  for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    ++info->faceCount;
    info->vertexCount += mesh->vertexCount;
    info->edgeCount += mesh->polygonCount;
  }
  for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (!mesh->image || std::find(counted.begin(), counted.end(), mesh->image) != counted.end()) continue;
    counted.push_back(mesh->image);
    bool throughBack = false;
    // All meshes are searched again, as the first mesh with the picture need not be the one that
    // shows it through its back. A 512 x 512 picture counts 0.75 megabytes, or 1.5 if one of its
    // users has a back level of 50.
    for (const fold::Mesh* user = model->meshes; user; user = user->nextMesh)
      throughBack |= user->image == mesh->image && user->backTextureLevel >= 0.5f && user->backTextureLevel < 99.5f;
    info->textureMemory += pictureMegabytes(mesh->image) * (throughBack ? 2.0f : 1.0f);
  }
}

int setTextureQuality(RenderState& state, engine::EngineContext* workspace, const engine::EngineView* view,
                      int level) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return 0;
  const int previous = scene->textureQuality;
  // The new level is stored before any of the returns below, so it holds even when nothing is made
  // again.
  scene->textureQuality = static_cast<std::int16_t>(level);
  if (level == previous) return previous;
  // This path only frees and clears the flag; it returns before the remaking below, so no pictures
  // are made in this call.
  if (level < previous && scene->renderOutOfMemory) {
    freeSceneTextures(state, *scene);
    freeSceneDisplayData(state, *scene);
    scene->renderOutOfMemory = 0;
    return previous;
  }
  // The old textures are freed before the new pictures are made, so that the two sets need not be
  // in memory together.
  freeSceneTextures(state, *scene);
  remakeAllSideImages(workspace, level);
  remakeSolidPartImages(state, workspace);
  // Designs drawn as cartons get their pictures and coordinates again.
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    // Copies are passed over, as are designs without a texture set. The pictures are made only
    // where one of the two sides is missing, but the coordinates are made again for every design
    // that gets this far.
    if (!fold::isOwnMaster(design) || !design->textures) continue;
    if (!design->textures->secondImage || !design->textures->firstImage)
      makeFaceImage(workspace, view, design, nullptr, kOnScreenView, level, true);
    makeureftextcoords(workspace, design);
  }
  return previous;
}

const fold::DisplayReleaseServices& foldDisplayServices() {
  // Built once, on the first call, and shared from then on. The table starts as the release
  // entries and gets its image detail entry here; that entry asks for the render state at each
  // call instead of keeping a reference, and passes no view.
  static const fold::DisplayReleaseServices kServices = [] {
    fold::DisplayReleaseServices services = displayReleaseEntries();
    services.setImageDetail = [](engine::EngineContext* workspace, int detail) {
      return setTextureQuality(*getRenderState(), workspace, nullptr, detail);
    };
    return services;
  }();
  return kServices;
}

}  // namespace render
