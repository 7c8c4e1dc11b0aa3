/*
 * Draws sections into pictures placed over a given box, and keeps the meshes of solid models
 * pointing at the pictures of their texture parts. linkMeshTextureParts turns the part numbers
 * stored in meshes into pointers, and remakeSolidPartImages relies on those pointers when it
 * replaces pictures. A part's picture is referred to by its section, the part and the linked
 * meshes, so a replacement has to reach all of them. Part and label pictures both come from
 * renderSectionOverBox.
 */
#include "render/solids/texture_parts.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/item.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/texture_sizes.h"

namespace render {

namespace {

constexpr int kLargestSide = 4096;
constexpr int kPictureMode = 5;  // the picture is handed back

// The first part with the number wins; null when the list holds none.
fold::TexturePart* partNumbered(fold::SolidModel* model, int number) {
  for (fold::TexturePart* part = model->textureParts; part; part = part->next)
    if (part->number == number) return part;
  return nullptr;
}

// Goes by the pointers set in linkMeshTextureParts, so unlinked meshes keep their image. A null
// picture is passed on too, which clears pointers to one that was just freed.
void showPartPicture(fold::SolidModel* model, const fold::TexturePart* part) {
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
    if (mesh->texturePart == part) mesh->image = part->picture;
}

// Renders the part's picture again; the outline is out of the section
// while the picture is made.
void remakePartPicture(engine::EngineContext* workspace, fold::TexturePart* part, int quality) {
  engine::ItemTreeNode* section = part->section;
  // Nothing is removed until all three entries are known to be there.
  if (!section || !engine::asImage(engine::findItem(section, kTexturePartPicture)) ||
      !engine::hasEntry(section, kTexturePartArtwork) || !engine::hasEntry(section, kTexturePartOutline))
    return;
  // The box has to be read before the outline is detached below.
  const engine::BoundingBox box = engine::entryBox(engine::findEntry(section, kTexturePartOutline));
  engine::ImageItem* old = engine::asImage(engine::detachItem(section, kTexturePartPicture));
  engine::freeImageItemAndData(old);
  // The old picture is freed by now; a failed render must not leave the part pointing at it.
  part->picture = nullptr;
  engine::ItemTreeNode* outline = engine::detachEntry(section, kTexturePartOutline);
  engine::ImageItem* picture = renderTexturePartImage(workspace, *part, box, quality);
  if (picture) {
    picture->number = kTexturePartPicture;
    engine::insertItemInSection(workspace, picture, section, nullptr);
    part->picture = picture;
  } else {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "remakeSolidPartImages", __LINE__);
  }
  if (outline) engine::insertItemNode(outline, section);
}

}  // namespace

engine::ImageItem* renderSectionOverBox(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                        const engine::BoundingBox& box, int quality) {
  const float w = box.xmax - box.xmin;
  const float h = box.ymax - box.ymin;
  // Written as !(w > 0) so that a NaN extent is turned away along with empty and inverted boxes.
  if (!section || !(w > 0.0f) || !(h > 0.0f)) return nullptr;
  const float pixel = defaultTexelSizeForBox(box, quality);
  if (!(pixel > 0.0f)) return nullptr;
  engine::ViewImageRequest request;
  request.document.workspace = workspace;
  request.document.section = section;
  const engine::Transform2D identity = engine::identityTransform();
  // The request holds only an address, so identity must outlive the renderSectionPicture call.
  request.transform = &identity;
  request.box = box;
  request.mode = kPictureMode;
  // One pixel is added to the truncated quotient, so a partial pixel at the edge is covered and no
  // side is 0: a box of 100 by 50 at pixel size 0.25 gives 401 by 201. Each side is capped on its
  // own.
  request.width = std::min(static_cast<int>(w / pixel) + 1, kLargestSide);
  request.height = std::min(static_cast<int>(h / pixel) + 1, kLargestSide);
  engine::ImageItem* picture = renderSectionPicture(request);
  if (!picture) return nullptr;
  picture->corners = {engine::Point2D{box.xmin, box.ymin}, engine::Point2D{box.xmax, box.ymin},
                      engine::Point2D{box.xmin, box.ymax}, engine::Point2D{box.xmax, box.ymax}};
  picture->cornerSwitch = 1;
  engine::placementFromCorners(*picture);
  return picture;
}

engine::ImageItem* renderTexturePartImage(engine::EngineContext* workspace, const fold::TexturePart& part,
                                          const engine::BoundingBox& box, int quality) {
  return renderSectionOverBox(workspace, part.section, box, quality);
}

engine::ImageItem* makeSolidLabelImage(engine::EngineContext* sceneWorkspace, fold::SceneDesign*,
                                       fold::SolidLabel* label, const engine::Item* outline, int) {
  fold::Scene3D* scene = sceneWorkspace ? fold::sceneOf(sceneWorkspace) : nullptr;
  if (!scene || !label || !outline) return nullptr;
  // The outline supplies only the box; a missing label section is caught in renderSectionOverBox.
  return renderSectionOverBox(sceneWorkspace, label->section, engine::pathListBox(outline),
                              scene->textureQuality);
}

void linkMeshTextureParts(engine::EngineContext* workspace) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return;
  for (fold::SolidModel* model = scene->models; model; model = model->nextModel)
    for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
      // Stays null for a number of 0 or below and for a number no part has. Such a mesh loses its
      // link but keeps its image.
      fold::TexturePart* part = nullptr;
      if (mesh->vertexCount > 0 && mesh->vertices && mesh->texturePartNumber > 0)
        part = partNumbered(model, mesh->texturePartNumber);
      mesh->texturePart = part;
      if (part) mesh->image = part->picture;
    }
}

void remakeSolidPartImages(RenderState& state, engine::EngineContext* workspace) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return;
  std::set<fold::SolidModel*> done;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    fold::SolidModel* model = design->solidModel;
    // Designs can share a model, and its pictures are remade once.
    if (!model || done.count(model) || !design->section) continue;
    if (!engine::lookupSection(workspace, design->section, "G1")) continue;
    // Marked only after the "G1" test, so a design without that section does not keep another
    // design from handling the same model.
    done.insert(model);
    for (fold::TexturePart* part = model->textureParts; part; part = part->next) {
      remakePartPicture(workspace, part, scene->textureQuality);
      // Follows each remake at once, because the meshes still hold the address of the freed
      // picture.
      showPartPicture(model, part);
    }
    freeSolidDisplayData(state, model);
  }
}

}  // namespace render
