/*
 * Makes a design's registration picture for one side by rendering the board section over the
 * extent of the faces. The side's mask item and texture value give the wanted resolution and
 * decide whether an existing picture is still wide enough. The board pictures are taken out,
 * tiled, rendered and put back in that order, and a turned mask moves the board picture only for
 * that time. The print picture passed in merely decides whether anything is made; its pixels are
 * not used.
 */
#include "render/pictures/side_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/design_plot/view_images.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/board/board_pattern.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_utilities.h"
#include "render/pictures/face_pictures.h"
#include "render/pictures/side_pictures.h"
#include "render/state/render_state.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_makers.h"

namespace render {

namespace {

constexpr std::int16_t kOutsideMask = 30000;
constexpr std::int16_t kInsideMask = 29999;
constexpr float kTurnedMask = 0.00001f;
constexpr float kKeptWidthShare = 0.85f;
constexpr float kBoardPixelShare = 0.9f;
constexpr int kPlainSide = 512;
constexpr int kPictureMode = 5;

fold::SceneDesign* masterOf(fold::SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

void addPoint(engine::BoundingBox* box, engine::Point2D p) {
  box->xmin = std::min(box->xmin, p.x);
  box->xmax = std::max(box->xmax, p.x);
  box->ymin = std::min(box->ymin, p.y);
  box->ymax = std::max(box->ymax, p.y);
}

engine::BoundingBox emptyBox() {
  return engine::BoundingBox{};
}

// The board picture carried into the mask frame, its box's lower left
// corner at the origin; its own placement comes back when it goes.
class TurnedPicture {
 public:
  // A null picture makes the whole object do nothing, which is how an unturned mask is handled.
  // Otherwise the picture must outlive this object, because the destructor writes the saved
  // placement back into it.
  TurnedPicture(engine::ImageItem* picture, const engine::Transform2D& frame) : picture_(picture) {
    if (!picture_) return;
    corners_ = picture_->corners;
    placement_ = picture_->placement;
    switch_ = picture_->cornerSwitch;
    engine::BoundingBox box = emptyBox();
    for (engine::Point2D& c : picture_->corners) {
      engine::transformPoint(c, frame, c);
      addPoint(&box, c);
    }
    // The shift needs a second pass, since the lower left corner is known only when all four
    // corners have been carried over.
    for (engine::Point2D& c : picture_->corners) c = {c.x - box.xmin, c.y - box.ymin};
    picture_->cornerSwitch = 1;
    engine::placementFromCorners(*picture_);
  }
  // A copy would restore the same picture a second time, so copying is ruled out.
  TurnedPicture(const TurnedPicture&) = delete;
  TurnedPicture& operator=(const TurnedPicture&) = delete;
  ~TurnedPicture() {
    if (!picture_) return;
    picture_->corners = corners_;
    picture_->placement = placement_;
    picture_->cornerSwitch = switch_;
  }

 private:
  engine::ImageItem* picture_;
  std::array<engine::Point2D, 4> corners_{};
  engine::Transform2D placement_{};
  std::int16_t switch_ = 0;
};

}  // namespace

RegImageSize regImageSize(float maskWidth, float maskHeight, float pixelSize) {
  // With a mask of 100 x 50 and a pixel size of 0.5, 201 columns result as long as both sides stay
  // within the limit. A mask too high coarsens the pixel first, and the width is then counted with
  // that pixel. If the width is still over the limit the pixel only grows further, so the height
  // keeps fitting. The pixel size must be above zero.
  float g = pixelSize;
  if (maskHeight / g + 1.0f > float(kMostRegImageSide)) g = maskHeight / float(kMostRegImageSide);
  int n = static_cast<int>(maskWidth / g + 1.0f);
  if (n > kMostRegImageSide) {
    n = kMostRegImageSide;
    g = maskWidth / float(kMostRegImageSide);
  }
  return {n, g};
}

void makeRegImage(engine::EngineContext* workspace, fold::SceneDesign* design,
                  const engine::ImageItem* picture, int side, bool force) {
  if (!design || !picture || side < 0 || side > 1 || !isFoundLinkedFile(*picture) || !design->section) return;
  const engine::MaskItem* mask =
      engine::asMask(engine::findItem(design->section, side == 0 ? kOutsideMask : kInsideMask));
  if (!mask) return;
  const float pixelSize = side == 0 ? design->outsideTextureValue : design->insideTextureValue;
  // Written as a negation so that a value that is not a number is turned away together with zero
  // and negative ones.
  if (!(pixelSize > 0.0f)) return;
  // The mask keeps its height before its width.
  const float maskHeight = mask->width, maskWidth = mask->length;
  const RegImageSize size = regImageSize(maskWidth, maskHeight, pixelSize);
  if (design->regImage) {
    // For a wanted width of 1000 columns an existing picture of 900 is kept and one of 800 is made
    // again; force replaces it in either case.
    const bool wide = design->regImage->pixels && design->regImage->pixels->width >= kKeptWidthShare * size.n;
    if (wide && !force) return;
    engine::freeImageItemAndData(design->regImage);
    design->regImage = nullptr;
  }

  // The mask frame: its direction turned onto the axes about its centre.
  const float a = mask->direction.x, b = mask->direction.y;
  // A mask direction of (-1, 0) gives no turn at all, and (0, 1) gives a quarter turn.
  engine::Transform2D frame{0, 0, -a, b, -b, -a};
  // The offset is the turned centre with its sign changed, so the mask's position lands on the
  // origin. It uses the turn set just above and has to follow it.
  frame.ox = -(frame.a * mask->position.x + frame.b * mask->position.y);
  frame.oy = -(frame.c * mask->position.x + frame.d * mask->position.y);
  const bool turned = std::fabs(b) > kTurnedMask;

  fold::SceneDesign* master = masterOf(design);
  engine::BoundingBox extent = emptyBox();
  if (turned) {
    for (const fold::Face* face = master->faces; face; face = face->nextFace) {
      if (!face->outline) continue;
      engine::BoundingBox box;
      engine::itemListBox(face->outline, &box);
      // All four corners of each face's box are carried over, because after a turn any of them can
      // be the outermost.
      for (engine::Point2D c : {engine::Point2D{box.xmin, box.ymin}, engine::Point2D{box.xmax, box.ymin},
                                engine::Point2D{box.xmin, box.ymax}, engine::Point2D{box.xmax, box.ymax}}) {
        engine::Point2D back;
        engine::untransformPoint(c, frame, back);
        addPoint(&extent, back);
      }
    }
  } else {
    fold::designFacesBox(design, &extent);
  }
  // An extent without width or height has nothing to render, and the sizes below are derived from
  // both.
  if (!(extent.xmax > extent.xmin) || !(extent.ymax > extent.ymin)) return;
  // The outside is seen mirrored in x, so the bounds change sign and places: 10 to 60 becomes -60
  // to -10, with the width still 50.
  if (side == 0) extent = {-extent.xmax, -extent.xmin, extent.ymin, extent.ymax};

  // The side's board picture, out of the "BOARD" section while the board
  // is tiled and rendered.
  if (getBoardImageState(master, side + 1) == 2) (void)findBoardImage(workspace, master, side + 1);
  BoardPictures board;
  takeBoardImages(workspace, design, &board);
  engine::ImageItem* boardPicture = board.slots[size_t(side)];
  engine::ImageItem* picture2 = nullptr;
  {
    // The inner block ends before the board pictures are put back, so the board picture has its
    // own placement again by then.
    TurnedPicture turnedPicture(turned ? boardPicture : nullptr, frame);
    const bool tiled =
        board.taken && fold::tileBoardPattern(workspace, master->section, master, side, kPrintArtwork, extent,
                                              boardPicture, false);
    const float w = extent.xmax - extent.xmin, h = extent.ymax - extent.ymin;
    int rows = kPlainSide, columns = kPlainSide;
    if (boardPicture) {
      // The board is rendered with pixels a tenth finer than the mask's: an extent of 90 x 45 at
      // pixel size 1 gives 101 columns and 51 rows when the limit allows it.
      const float g = kBoardPixelShare * size.pixelSize;
      rows = std::min(static_cast<int>(h / g + 1.0f), kMostRegImageSide);
      columns = static_cast<int>(w / g + 1.0f);
      if (columns > kMostRegImageSide) {
        columns = kMostRegImageSide;
        // When the columns are capped the rows are counted again with the coarser pixel, so that
        // height and width keep the same scale.
        rows = static_cast<int>(h / (w / float(kMostRegImageSide)) + 1.0f);
      }
    }
    // A design without board pictures renders a board section of nothing
    // but the side's colour.
    engine::ItemTreeNode* plain = board.section ? nullptr : engine::newNamedSectionNode("BOARD");
    {
      engine::ViewImageRequest request;
      request.document.workspace = workspace;
      request.document.section = board.section ? board.section : plain;
      const engine::Transform2D identity = engine::identityTransform();
      request.transform = &identity;
      request.box = extent;
      request.mode = kPictureMode;
      request.width = columns;
      request.height = rows;
      request.background = side == 0 ? design->outsideMaterial.baseColour : design->insideMaterial.baseColour;
      picture2 = renderSectionPicture(request);
    }
    if (plain) engine::freeItemTree(&plain);
    // The tiles are cleared while the board section is still at hand, before it is put back, so
    // that they do not stay in the design.
    if (tiled) fold::clearBoardPattern(board.section);
  }
  // Nothing returns between taking the board pictures out and this call, so they go back even when
  // rendering gave no picture. A new early return above would have to do the same.
  putBackBoardImages(workspace, &board);
  if (picture2) {
    const float w = extent.xmax - extent.xmin, h = extent.ymax - extent.ymin;
    // The picture is placed with its lower left corner at the origin, whatever the extent's own
    // position; the placement is derived from the corners, so they are set first.
    picture2->corners = {engine::Point2D{0, 0}, engine::Point2D{w, 0}, engine::Point2D{0, h},
                         engine::Point2D{w, h}};
    picture2->cornerSwitch = 1;
    engine::placementFromCorners(*picture2);
    design->regImage = picture2;
  } else {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeRegImage", __LINE__);
  }
  design->sideImageStates[size_t(side)] = kSideImagePrepared;
}

void ensureSideImage(engine::EngineContext* workspace, fold::SceneDesign* design, int side) {
  // A design holds one such picture for both sides, so once it is there a call for either side
  // does nothing. Designs that lean on another master are passed over.
  if (!design || !fold::isOwnMaster(design) || design->regImage) return;
  engine::ImageItem* picture = nullptr;
  if (findSidePrintPicture(workspace, design, side, &picture) && picture)
    makeRegImage(workspace, design, picture, side, false);
}

}  // namespace render
