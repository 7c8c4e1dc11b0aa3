/*
 * Rasterises the print artwork of a face, or of a whole design when no face is given, into one
 * picture a side, and the board's edge into a corrugation picture. makeFaceImage first finds what
 * each side shows, then picks a pixel size, a picture size and a section to render, and stores the
 * result in the face or the texture set. Rendering works on the master design's own section tree,
 * so board pictures, section classes and the root's box are changed for the time of a render and
 * must be put back before the function returns. Pictures already present are reused where
 * possible, and work done for a side ends up in the design's fields for later calls.
 */
#include "render/pictures/face_pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/board/board_pattern.h"
#include "fold/board/board_profile.h"
#include "fold/board/flute_profile.h"
#include "fold/faces/face_artwork.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "fold/scene/fold_utilities.h"
#include "pal/gl/gl_capabilities.h"
#include "render/pictures/design_graphics.h"
#include "render/pictures/section_transforms.h"
#include "render/pictures/side_images.h"
#include "render/pictures/side_pictures.h"
#include "render/state/render_state.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_makers.h"
#include "render/textures/texture_sizes.h"

namespace render {

namespace {

constexpr std::int16_t kLeftOutClass = 99;
constexpr int kPictureMode = 5;
// Applied after the quality's limit, so a board picture gets 256 pixels a side even where the
// limit is lower.
constexpr std::int32_t kLeastBoardSide = 256;
// Serves both as the number of the inner section "B" and as the number of the item placed in it.
constexpr std::int16_t kSidePictureNumber = 100;
// The linked-picture pixel budget while a face is rendered at quality 2 or
// above.
constexpr std::int32_t kRenderPixelBudget = 100000000;

// A design without a master counts as its own master, so callers never have to test for null.
fold::SceneDesign* masterOf(fold::SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

// The side's prepared picture (side_images.h), once prepared for the side.
const engine::ImageItem* sidePictureOf(const fold::SceneDesign* master, int side) {
  // Both sides share the one regImage; the state of the asked side decides whether it may be used
  // for that side.
  return master->regImage && master->sideImageStates[size_t(side)] == kSideImagePrepared ? master->regImage
                                                                                          : nullptr;
}

engine::ItemTreeNode* sideSection(const fold::Face* face, int side) {
  return side == 0 ? face->printSection : face->backPrintSection;
}

// The outline's item list wins over the outline section's stored box. With neither, the box stays
// as constructed, and facePictureSize gives no size unless it has a positive width and height.
engine::BoundingBox faceBox(const fold::Face* face) {
  engine::BoundingBox box;
  if (face->outline) engine::itemListBox(face->outline, &box);
  else if (face->outlineSection) box = face->outlineSection->box;
  return box;
}

// The print sections of the other side of every face of the design, left
// out of rendering (class 99) or shown again (class 0).
void setOtherSideClass(fold::SceneDesign* design, int side, std::int16_t sectionClass) {
  // Calls come in pairs around a render: the earlier class is not saved, the second call simply
  // writes 0. Without that second call the other side's sections would stay left out of later
  // renders.
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    engine::ItemTreeNode* other = sideSection(face, 1 - side);
    if (other && other->record) other->record->sectionClass = sectionClass;
  }
}

// Answers a reference, so a size stored through it stays in the design, and a size written by the
// remake functions is seen without reading the field again.
float& sidePixelSize(fold::SceneDesign* design, int side) {
  return side == 0 ? design->outsideTextureValue : design->insideTextureValue;
}

std::uint32_t sideColour(const fold::SceneDesign* design, int side) {
  return side == 0 ? design->outsideMaterial.baseColour : design->insideMaterial.baseColour;
}

// Renders the section over the box at columns x rows; null when nothing
// came back.
engine::ImageItem* renderSide(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                              const engine::BoundingBox& box, const FacePictureSize& size, int side,
                              std::uint32_t background) {
  engine::ViewImageRequest request;
  request.document.workspace = workspace;
  request.document.section = section;
  // The request keeps only a pointer to the transform, so this local must live until the render
  // call has returned.
  const engine::Transform2D identity = engine::identityTransform();
  request.transform = &identity;
  request.box = box;
  request.mode = kPictureMode;
  request.width = size.columns;
  request.height = size.rows;
  request.mirror = side == 0 ? 1 : 0;
  request.background = background;
  return renderSectionPicture(request);
}

}  // namespace

bool isFoundLinkedFile(const engine::ImageItem& picture) {
  if (picture.origin != 1) return false;
  const std::string name = engine::stringToStd(picture.name);
  // The error_code form makes a path that cannot be examined count as not found instead of
  // throwing.
  std::error_code error;
  return !name.empty() && std::filesystem::exists(name, error);
}

int getFacePrintStatus(engine::EngineContext* workspace, fold::SceneDesign* design, const fold::Face* face, int side,
                       engine::ImageItem** picture) {
  // Cleared before the checks, so the caller's pointer is defined on the early return too.
  if (picture) *picture = nullptr;
  if (!design || !face) return kPrintNothing;
  engine::ImageItem* related = nullptr;
  const int status = fold::findFaceArtwork(workspace, design, face, 0, side, face->faceSection, &related);
  if (picture) *picture = related;
  return status;
}

// Fills the slots in both cases, but only a true result means the pictures were detached and must
// be put back. With false they are merely looked up and still belong to the section.
bool takeBoardImages(engine::EngineContext* workspace, fold::SceneDesign* design, BoardPictures* out) {
  *out = BoardPictures{};
  if (!design) return false;
  fold::SceneDesign* master = masterOf(design);
  out->section = boardSection(workspace, master);
  if (!out->section) return false;
  const bool own = design->section == master->section;
  for (int slot = 1; slot <= 3; ++slot) {
    const std::int16_t number = boardPictureNumber(slot);
    out->slots[slot - 1] =
        engine::asImage(own ? engine::detachItem(out->section, number) : engine::findItem(out->section, number));
  }
  out->taken = own;
  return own;
}

// Does nothing for pictures that were only looked up, which would otherwise be inserted a second
// time. Clearing the slots and the mark makes a repeated call harmless.
void putBackBoardImages(engine::EngineContext* workspace, BoardPictures* pictures) {
  if (!pictures->taken || !pictures->section) return;
  for (engine::ImageItem*& picture : pictures->slots) {
    if (!picture) continue;
    // Each picture goes back as a single item, without a link to a former neighbour.
    picture->next = nullptr;
    engine::insertItemInSection(workspace, picture, pictures->section, nullptr);
    picture = nullptr;
  }
  pictures->taken = false;
}

// Example with a limit of at least 512: a box 10 wide and 6 high at pixel size 0.02 needs 500 and
// 300 pixels, both rounded up to 512. A texel is then 10 / 512 wide but only 6 / 512 high, so the
// box grows about its centre to a height of 10 and texels become square.
FacePictureSize facePictureSize(const engine::BoundingBox& box, float pixelSize, int quality, int drawTarget,
                                bool boardOnly) {
  FacePictureSize size;
  size.box = box;
  const float w = box.xmax - box.xmin;
  const float h = box.ymax - box.ymin;
  // Written as negated comparisons so that NaN is turned away as well. Rows and columns stay 0,
  // which makeFaceImage takes as a sign to skip the side.
  if (!(pixelSize > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) return size;
  const std::int32_t limit = textureSideLimit(quality, drawTarget, pal::getMaxTexture());
  const auto side = [&](float extent) {
    std::int32_t n = std::min(roundUpToPowerOfTwo(std::trunc(extent / pixelSize + 0.5f)), limit);
    return boardOnly ? std::max(n, kLeastBoardSide) : n;
  };
  size.rows = side(h);
  size.columns = side(w);
  const float texelHeight = h / static_cast<float>(size.rows);
  const float texelWidth = w / static_cast<float>(size.columns);
  // The coarser of the two texel sizes is used for both directions, so the box can only grow and
  // no artwork is cut off.
  if (texelWidth > texelHeight) {
    const float centre = (box.ymin + box.ymax) / 2.0f;
    const float half = static_cast<float>(size.rows) * texelWidth / 2.0f;
    size.box.ymin = centre - half;
    size.box.ymax = centre + half;
  } else if (texelHeight > texelWidth) {
    const float centre = (box.xmin + box.xmax) / 2.0f;
    const float half = static_cast<float>(size.columns) * texelHeight / 2.0f;
    size.box.xmin = centre - half;
    size.box.xmax = centre + half;
  }
  return size;
}

namespace {

// The atlas side's picture: its texture size from the atlas's extent at the
// pixel size (into the layout), and the part that is rendered, the layout's
// box at the same texel sizes, its top and its far edge (the right for the
// mirrored outside, the left for the inside) kept where they are.
FacePictureSize atlasPictureSize(AtlasLayout* layout, float pixelSize, int quality, int sizeClass, int side) {
  // Example: an atlas 100 wide on 1024 columns has texels of 0.09765625. A layout box 40 wide
  // covers 409.6 of them, rounded to 410 columns, and the box becomes 410 texels or about 40.04
  // wide, so that pixels of the render match texels of the atlas.
  FacePictureSize size;
  const FacePictureSize texture =
      facePictureSize({0.0f, layout->width, 0.0f, layout->height}, pixelSize, quality, sizeClass, false);
  if (texture.rows <= 0 || texture.columns <= 0) return size;
  // Only rows and columns are taken from the texture size, not its widened box, so atlas texels
  // need not be square. The layout carries the size on to mapSparseTextureCoords.
  layout->pixelWidth = texture.columns;
  layout->pixelHeight = texture.rows;
  const float texelWidth = layout->width / static_cast<float>(texture.columns);
  const float texelHeight = layout->height / static_cast<float>(texture.rows);
  engine::BoundingBox box = layout->box;
  // At least one pixel, since a very thin box could otherwise round to 0 and the side would be
  // skipped.
  size.columns = std::max(1, static_cast<std::int32_t>(std::trunc((box.xmax - box.xmin) / texelWidth + 0.5f)));
  size.rows = std::max(1, static_cast<std::int32_t>(std::trunc((box.ymax - box.ymin) / texelHeight + 0.5f)));
  const float w = static_cast<float>(size.columns) * texelWidth;
  if (side == 0) box.xmin = box.xmax - w;
  else box.xmax = box.xmin + w;
  box.ymin = box.ymax - static_cast<float>(size.rows) * texelHeight;
  size.box = box;
  return size;
}

}  // namespace

// Answers the outside picture only; the inside one is left in its slot. Both belong to the face or
// the texture set, so the caller must not free the result.
engine::ImageItem* makeFaceImage(engine::EngineContext* workspace, const engine::EngineView* /*view*/,
                                 fold::SceneDesign* design, fold::Face* face, int drawTarget, int quality,
                                 bool boardPictureAllowed) {
  if (!design) return nullptr;
  fold::TextureSet* set = design->textures;
  if (!face && !set) return nullptr;
  // The pictures of the two sides: the face's, or the design's carton
  // pictures in its texture set (outside: the second picture).
  engine::ImageItem** slots[2] = {face ? &face->printImage : &set->secondImage,
                                  face ? &face->backPrintImage : &set->firstImage};
  engine::ImageItem* related[2] = {nullptr, nullptr};
  int status[2] = {kPrintNothing, kPrintNothing};
  AtlasLayout atlas[2];
  for (int side = 0; side < 2; ++side) {
    if (face) {
      // At quality 1 or less a side with a picture is not even examined: its status stays
      // kPrintNothing, and the rendering loop passes it over.
      if (!(*slots[side] && quality <= 1))
        status[side] = getFacePrintStatus(workspace, design, face, side, &related[side]);
    } else {
      // The option's numbers are read as print statuses: 0 is nothing, 2 artwork and 4 the board
      // only, while 1 is turned into kPrintArtwork in the rendering loop.
      status[side] = desgraphicsoption(workspace, design, side, &atlas[side], false);
    }
  }
  // A side whose registration picture is to be made again gets it first.
  if (status[1] != kPrintNothing && design->sideImageStates[1] == kSideImageStale)
    ensureSideImage(workspace, design, 1);
  // Leaves before anything in the design is touched when the inside has nothing to show and the
  // outside has nothing either, or is a carton picture of artwork that exists already.
  if (status[1] == kPrintNothing) {
    if (status[0] == kPrintNothing) return *slots[0];
    if (!face && status[0] == kPrintArtwork && *slots[0]) return *slots[0];
  }
  if (status[0] != kPrintNothing && design->sideImageStates[0] == kSideImageStale)
    ensureSideImage(workspace, design, 0);

  fold::SceneDesign* master = masterOf(design);
  engine::ItemTreeNode* root = master->section;
  if (!root) return *slots[0];
  BoardPictures board;
  // From here to putBackBoardImages the board pictures may be out of the design. The loop below
  // leaves a side only with continue; a return in between would lose them from the section.
  takeBoardImages(workspace, design, &board);
  // Kept so that the root's box can be written back at the end, whatever the inserting and tiling
  // in between does to it.
  const engine::BoundingBox rootBox = root->box;
  engine::BoundingBox outline;
  if (face) outline = faceBox(face);
  else fold::designFacesBox(master, &outline);
  // Carton pictures may take twice the quality's side from level 2.
  const int sizeClass = face ? drawTarget : kOnScreenView;
  // The budget holds until this object goes out of scope at the end of the function, so it covers
  // both sides.
  const engine::LinkedPictureBudgetScope pictureBudget(quality >= 2 ? kRenderPixelBudget : 0);

  for (int side = 0; side < 2; ++side) {
    if (status[side] == kPrintNothing || (!face && *slots[side])) continue;
    float& pixelSize = sidePixelSize(design, side);
    // Three attempts at a pixel size, each made only while the one before left none: remake all
    // side images, remake this side's, then derive a default from the box of the design's faces.
    // The default is stored in the design through the reference.
    if (!(pixelSize > 0.0f)) {
      remakeAllSideImages(workspace, quality);
      if (!(pixelSize > 0.0f)) remakeSideImage(workspace, quality, design, side);
      if (!(pixelSize > 0.0f)) {
        engine::BoundingBox designBox;
        fold::designFacesBox(master, &designBox);
        pixelSize = defaultTexelSizeForBox(designBox, quality);
      }
    }
    float pixel = pixelSize;
    const engine::ImageItem* sidePicture = sidePictureOf(master, side);
    const engine::ImageItem* boardPicture = board.slots[side];
    // With the board pictures taken out, an empty slot means there is none. Only when they were
    // not taken is a further search made, with slot numbers counting from 1.
    if (!boardPicture && !board.taken) boardPicture = findBoardImage(workspace, design, side + 1);
    int kind = status[side] == kPrintOnePicture ? kPrintArtwork : status[side];
    engine::BoundingBox box = outline;
    // A board picture brings its own box. When it is missing or not allowed, the side is treated
    // as artwork and rendered over the outline instead.
    if (kind == kPrintBoardOnly) {
      if (boardPictureAllowed && boardPicture) box = pictureBox(*boardPicture);
      else kind = kPrintArtwork;
    }
    // A stored picture sets a floor under the pixel size, as finer texels would add no detail.
    // Example: 5 units wide with 100 pixels gives 0.05, which replaces a side pixel size of 0.01.
    // A linked file still on disk sets no floor.
    if (face && !sidePicture && related[side] && related[side]->pixels && related[side]->pixels->width > 0 &&
        !isFoundLinkedFile(*related[side])) {
      const engine::BoundingBox pb = pictureBox(*related[side]);
      pixel = std::max(pixel, (pb.xmax - pb.xmin) / static_cast<float>(related[side]->pixels->width));
    }
    // Entries remain only when desgraphicsoption made a layout, which it is asked for only without
    // a face.
    const bool laidOut = !face && !atlas[side].entries.empty();
    if (laidOut && atlas[side].smallestPixelSize < kNoImagePixelSize)
      pixel = std::max(pixel, atlas[side].smallestPixelSize);
    const FacePictureSize size = laidOut ? atlasPictureSize(&atlas[side], pixel, quality, sizeClass, side)
                                         : facePictureSize(box, pixel, quality, sizeClass, kind == kPrintBoardOnly);
    if (size.rows <= 0 || size.columns <= 0) continue;
    engine::ImageItem*& slot = *slots[side];
    // Only the pixel dimensions are compared, so a face's picture of the right size is kept
    // whatever it shows. To have changed artwork rendered at the same size, the slot must be
    // emptied first.
    if (slot && slot->pixels && slot->pixels->height == size.rows && slot->pixels->width == size.columns) continue;

    // What is rendered: the design's section; for the side's prepared
    // picture a section "A" holding a section "B" with a copy of it at 1.00;
    // for a board picture a section of its own holding a copy of it.
    engine::ItemTreeNode* temporary = nullptr;
    engine::ItemTreeNode* rendered = root;
    // A board-only side does not use the prepared picture even when there is one.
    if (sidePicture && kind != kPrintBoardOnly) {
      temporary = engine::newNamedSectionNode("A");
      engine::ItemTreeNode* inner =
          engine::defineSection(engine::newNamedSectionNode("B"), "B", kSidePictureNumber, temporary);
      // A copy goes into the temporary tree, because that tree is freed after the render while the
      // original stays with the design.
      engine::Item* copy = engine::copyItem(sidePicture);
      copy->next = nullptr;
      copy->number = kSidePictureNumber;
      engine::insertItemInSection(workspace, copy, inner, nullptr);
      rendered = temporary;
    } else if (kind == kPrintBoardOnly) {
      temporary = engine::newNamedSectionNode("A");
      engine::Item* copy = engine::copyItem(boardPicture);
      copy->next = nullptr;
      copy->number = 100;
      engine::insertItemInSection(workspace, copy, temporary, nullptr);
      rendered = temporary;
    }
    // Artwork on a board picture, pictures or other artwork: the board
    // tiled under it.
    const bool tiled = !sidePicture && (kind == kPrintArtwork || kind == kPrintOtherArtwork) && board.taken &&
                       fold::tileBoardPattern(workspace, root, master, side, kind, size.box, boardPicture, true);
    // The classes are restored straight after the render and before its result is examined, so a
    // failed render leaves none of these sections hidden.
    setOtherSideClass(master, side, kLeftOutClass);
    engine::ImageItem* picture =
        renderSide(workspace, rendered, size.box, size, side, sideColour(design, side));
    setOtherSideClass(master, side, 0);
    if (tiled) fold::clearBoardPattern(board.section);
    if (temporary) engine::freeItemTree(&temporary);
    // A failure is reported but does not end the loop: the old picture is still freed, the slot
    // becomes null and the other side gets its turn.
    if (!picture) {
      reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeFaceImage", __LINE__);
    } else {
      picture->pixels->pinned = 1;
      const engine::BoundingBox& b = size.box;
      // Corner order is lower left, lower right, upper left, upper right in design units. The
      // corners are not swapped for the outside, although its pixels are mirrored.
      picture->corners = {engine::Point2D{b.xmin, b.ymin}, engine::Point2D{b.xmax, b.ymin},
                          engine::Point2D{b.xmin, b.ymax}, engine::Point2D{b.xmax, b.ymax}};
      picture->cornerSwitch = 1;
      engine::placementFromCorners(*picture);
      // Must come before the atlas step, since the edges are placed by the rendered box and the
      // atlas step moves the faces' pieces elsewhere.
      if (kind == kPrintArtwork && !sidePicture) overlayReboardEdges(workspace, master, picture, size.box, side);
      // The faces' pieces and colours gathered into the atlas picture.
      if (laidOut) {
        // The texture set cannot be null here: a layout exists only without a face, and that case
        // returned early when there was no set.
        mapSparseTextureCoords(workspace, &atlas[side], side == 1, picture, *master,
                               side == 0 ? &set->outsideTextureCoordinates : &set->insideTextureCoordinates);
        // Marked again because the picture has meanwhile become the atlas picture.
        picture->pixels->pinned = 1;
      }
    }
    if (slot) engine::freeImageItemAndData(slot);
    slot = picture;
  }
  putBackBoardImages(workspace, &board);
  root->box = rootBox;
  return *slots[0];
}

// The ordinary picture belongs to the design and is shared by later calls. For
// kUncachedCorrugation the result is either new and the caller's own, or the design's edge board
// picture, which must not be freed.
engine::ImageItem* makeCorrugationImage(engine::EngineContext* workspace, fold::Scene3D* scene, int drawTarget,
                                        fold::SceneDesign* design) {
  if (!design) return nullptr;
  const bool uncached = drawTarget == kUncachedCorrugation;
  if (!uncached && design->corrugationImage) return design->corrugationImage;
  if (!(design->basePitch > 0.0f)) fold::computeFlutePitches(design);
  engine::ImageItem* edgePicture = findBoardImage(workspace, design, kEdgeBoardPicture);
  // Past this line an uncached request has no edge picture, so its drawing comes from
  // buildFluteProfile.
  if (uncached && edgePicture) return edgePicture;

  // The drawing, in a section of its own: the edge picture, else the
  // board's cross-section as filled regions.
  engine::ItemTreeNode* temp = nullptr;
  if (edgePicture) {
    engine::Item* drawing = engine::copyItem(edgePicture);
    drawing->next = nullptr;
    drawing->number = 100;
    temp = engine::newNamedSectionNode("TEMP");
    engine::insertItemInSection(workspace, drawing, temp, nullptr);
  } else {
    temp = fold::buildFluteProfile(workspace, design);
  }
  if (!temp) return nullptr;
  const engine::BoundingBox box = temp->box;
  const float W = box.xmax - box.xmin;
  const float H = box.ymax - box.ymin;
  engine::ImageItem* picture = nullptr;
  if (W > 0.0f && H > 0.0f) {
    // The board's mediums: its flute layers, or those its build-up was
    // given when it had none.
    const int layers = static_cast<int>(
        std::max(design->fluteLayers.size(), edgePicture ? size_t{0} : design->buildUp.mediums.size()));
    // Example: two layers and a drawing 20 by 4 give K 128 and 128 x 20 / 4 = 640, rounded up to
    // 1024 columns if the limit allows. The rows are 0.8 x 1024 x 4 / 20 = 163, rounded up to 256.
    const float K = layers < 2 ? 64.0f : 64.0f * static_cast<float>(layers);
    const int quality = scene ? scene->textureQuality : 1;
    const std::int32_t limit = textureSideLimit(quality, 0, pal::getMaxTexture());
    const std::int32_t columns = std::min(roundUpToPowerOfTwo(std::trunc(K * W / H)), limit);
    const std::int32_t rows =
        std::max<std::int32_t>(roundUpToPowerOfTwo(std::trunc(0.8f * static_cast<float>(columns) * H / W)), 128);
    // Stretched to the picture's shape, then grown by one pixel's worth
    // about a corner so that the drawing's edges fall inside the picture.
    const float k = static_cast<float>(rows) * W / (static_cast<float>(columns) * H);
    const float g = static_cast<float>(columns + 1) / static_cast<float>(columns);
    // The negative factor turns the drawing upside down for an uncached picture.
    engine::Transform2D t{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, uncached ? -k : k};
    const engine::Point2D corner = uncached ? engine::Point2D{box.xmax, box.ymin * t.d}
                                            : engine::Point2D{box.xmin, box.ymax * t.d};
    // An offset of corner x (1 - g) with the scale g leaves the corner itself where it is and
    // moves everything else away from it.
    engine::Transform2D grow{corner.x * (1.0f - g), corner.y * (1.0f - g), g, 0.0f, 0.0f, g};
    if (uncached) {
      grow.ox /= 2.0f;
      grow.oy = -grow.oy / 2.0f;
    }
    // The stretch has to go first, because the corner used for the growth is given in stretched
    // coordinates.
    transformSectionItems(workspace, t, temp);
    transformSectionItems(workspace, grow, temp);
    // Worked out from the box copied before the transforms, so it contains the stretch but not the
    // growth. The minimum and maximum are needed because a negative factor swaps lower and upper
    // edge.
    engine::BoundingBox shown{box.xmin, box.xmax, std::min(box.ymin * t.d, box.ymax * t.d),
                              std::max(box.ymin * t.d, box.ymax * t.d)};
    engine::ViewImageRequest request;
    request.document.workspace = workspace;
    request.document.section = temp;
    const engine::Transform2D identity = engine::identityTransform();
    request.transform = &identity;
    request.box = shown;
    request.mode = kPictureMode;
    request.width = columns;
    request.height = rows;
    request.background = 0xFFFFFF;
    picture = renderSectionPicture(request);
    if (picture) {
      const float c = static_cast<float>(columns);
      const float r = static_cast<float>(rows);
      picture->corners = {engine::Point2D{0, 0}, engine::Point2D{c, 0}, engine::Point2D{0, r},
                          engine::Point2D{c, r}};
      picture->cornerSwitch = 1;
      engine::placementFromCorners(*picture);
    }
  }
  engine::freeItemTree(&temp);
  if (!picture) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeCorrugationImage", __LINE__);
    // Nothing is stored in the design on failure, so the next call tries again.
    return nullptr;
  }
  if (uncached) {
    picture->typeCode = kCorrugationPictureType;
    return picture;
  }
  // Kept from now on with the size of this first call; a later scene with another texture quality
  // gets the same picture.
  design->corrugationImage = picture;
  return picture;
}

}  // namespace render
