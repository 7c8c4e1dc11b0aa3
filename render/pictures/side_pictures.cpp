/*
 * Sets the pixel size of a design side from its print and, where a print picture is found, asks
 * for the side's registration picture. It also draws torn board edges into a finished face
 * picture. For that, a temporary section is built and rendered on white and on black, and the
 * pixels on which the two renders agree are copied across mirrored. The section and both renders
 * are gone when the overlay returns, so only the face picture is left changed.
 */
#include "render/pictures/side_pictures.h"

#include "engine/base/item.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/board/reboard_section.h"
#include "fold/faces/face_artwork.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "fold/scene/fold_utilities.h"
#include "render/pictures/face_pictures.h"
#include "render/pictures/section_transforms.h"
#include "render/pictures/side_images.h"
#include "render/solids/solid_drawing.h"
#include "render/solids/texture_parts.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_makers.h"
#include "render/textures/texture_sizes.h"
#include "render/textures/textures.h"

namespace render {

namespace {

void freePicture(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

}  // namespace

fold::Face* findSidePrintPicture(engine::EngineContext* workspace, fold::SceneDesign* design, int side,
                                 engine::ImageItem** picture) {
  return fold::findPrintFace(workspace, design, side, 1, picture, nullptr);
}

void remakeSideImage(engine::EngineContext* workspace, int quality, fold::SceneDesign* design, int side) {
  if (!design || side < 0 || side > 1) return;
  engine::ImageItem* picture = nullptr;
  if (!findSidePrintPicture(workspace, design, side, &picture)) return;
  engine::BoundingBox box;
  fold::designFacesBox(design, &box);
  bool own = false;
  const float size = printPixelSize(picture, box, quality, &own);
  // The negated test turns away NaN as well as zero and negative sizes; the side then keeps its
  // earlier size and byte.
  if (!(size > 0.0f)) return;
  (side == 0 ? design->outsideTextureValue : design->insideTextureValue) = size;
  design->ownResolution[static_cast<size_t>(side)] = own ? 1 : 0;
  // The size is stored before this call because makeRegImage is handed only the side, not the
  // size. A print face can come without a picture; the new size and byte still count then, but no
  // registration picture is asked for.
  if (picture) makeRegImage(workspace, design, picture, side, false);
}

void remakeAllSideImages(engine::EngineContext* workspace, int quality) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!design->faces || !fold::isOwnMaster(design)) continue;
    remakeSideImage(workspace, quality, design, 0);
    remakeSideImage(workspace, quality, design, 1);
  }
}

void copyOpaquePixelsMirrored(const engine::ImageItem& onWhite, const engine::ImageItem& onBlack,
                              engine::ImageItem* picture) {
  if (!picture || !picture->pixels || !onWhite.pixels || !onBlack.pixels) return;
  engine::ImagePixels& out = *picture->pixels;
  const engine::ImagePixels& w = *onWhite.pixels;
  const engine::ImagePixels& b = *onBlack.pixels;
  // One row and column pair indexes all three pictures, so their sizes must match exactly. Their
  // row strides may differ, which is why each offset below uses its own bytesPerRow.
  if (w.width != out.width || w.height != out.height || b.width != out.width || b.height != out.height) return;
  if (out.bitsPerPixel != 24 || w.bitsPerPixel != 24 || b.bitsPerPixel != 24) return;
  for (std::int32_t r = 0; r < out.height; ++r)
    for (std::int32_t c = 0; c < out.width; ++c) {
      const std::uint8_t* pw = &w.pixels[size_t(r) * size_t(w.bytesPerRow) + 3 * size_t(c)];
      const std::uint8_t* pb = &b.pixels[size_t(r) * size_t(b.bytesPerRow) + 3 * size_t(c)];
      // Bare background reads 255 on white and 0 on black. A half covered edge pixel differs too,
      // so it is skipped and the picture keeps what it had there.
      if (pw[0] != pb[0] || pw[1] != pb[1] || pw[2] != pb[2]) continue;
      // In a picture 4 pixels wide, column 0 lands in column 3 and column 1 in column 2.
      std::uint8_t* po = &out.pixels[size_t(r) * size_t(out.bytesPerRow) + 3 * size_t(out.width - 1 - c)];
      po[0] = pw[0];
      po[1] = pw[1];
      po[2] = pw[2];
    }
}

bool overlayReboardEdges(engine::EngineContext* workspace, engine::ItemTreeNode* edges, engine::ImageItem* picture,
                         const engine::BoundingBox& box) {
  if (!edges || !picture || !picture->pixels) return false;
  engine::ImageItem* renders[2] = {nullptr, nullptr};
  const std::uint32_t backgrounds[2] = {0xFFFFFF, 0x000000};
  for (int i = 0; i < 2; ++i) {
    engine::ViewImageRequest request;
    request.document.workspace = workspace;
    request.document.section = edges;
    // The request takes the transform by address, so it has to be a named local that lives until
    // the render below returns.
    const engine::Transform2D identity = engine::identityTransform();
    request.transform = &identity;
    request.box = box;
    request.mode = 5;
    request.width = picture->pixels->width;
    request.height = picture->pixels->height;
    request.background = backgrounds[i];
    renders[i] = renderSectionPicture(request);
  }
  const bool drawn = renders[0] && renders[1];
  if (drawn) copyOpaquePixelsMirrored(*renders[0], *renders[1], picture);
  // One render may exist although the other failed, so both slots are released on either outcome;
  // freePicture accepts an empty one.
  for (engine::ImageItem*& render : renders) freePicture(&render);
  return drawn;
}

namespace {
constexpr std::int16_t kReboardNumber = 10;
}  // namespace

engine::ItemTreeNode* buildReboardSection(engine::EngineContext* workspace, fold::SceneDesign* design,
                                          const engine::BoundingBox& box, int side) {
  if (!design || !fold::hasTornEdgeFold(workspace, design, nullptr, side, &box)) return nullptr;
  engine::ItemTreeNode* edges = fold::makeReboardSection(workspace, design, side, box);
  if (!edges) return nullptr;
  engine::ItemTreeNode* g = engine::newNamedSectionNode("G");
  engine::defineSection(edges, "REBOARD", kReboardNumber, g);
  if (side == 1) {
    // Maps x to xmin + xmax - x, which leaves the box in place: in a box from 2 to 10, x = 3 goes
    // to 9. The mirrored copy later brings it back to 3, so the inside's edges end up unmirrored
    // and the outside's mirrored.
    const engine::Transform2D mirror{box.xmin + box.xmax, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
    transformSectionItems(workspace, mirror, edges);
  }
  return g;
}

bool overlayReboardEdges(engine::EngineContext* workspace, fold::SceneDesign* design, engine::ImageItem* picture,
                         const engine::BoundingBox& box, int side) {
  engine::ItemTreeNode* g = buildReboardSection(workspace, design, box, side);
  if (!g) return false;
  const bool drawn = overlayReboardEdges(workspace, g, picture, box);
  engine::freeItemTree(&g);
  return drawn;
}

}  // namespace render
