/*
 * Replaces the picture shown on each face with a new one cut from the design's print picture. The
 * entry point walks the scene's designs and their faces and hands each side's picture to the
 * per-face refresh, which finds the picture sub-section, remembers the old item's settings, and
 * copies, shrinks and crops the print picture. The sub-section's box decides both which
 * sub-section belongs to the face and where the picture is cut. The print picture itself is only
 * read, so one picture serves all faces of its design.
 */
#include "fold/faces/face_print_refresh.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/images/image_placement.h"
#include "engine/images/raster_image.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_resample.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "platform/status_word.h"

namespace fold {
namespace {

// The class and item number must stay equal to those clipImageToFaces files a picture with (992
// and 200); otherwise the lookups here find nothing to refresh.
constexpr int16_t kImageSectionClass = 992;
constexpr int16_t kFacePictureNumber = 200;
constexpr int64_t kLargeSide = 2500;
constexpr double kShownSide = 1600.0;
constexpr int64_t kMostRows = 8000;

// The axis-parallel box around the four corners, so a turned picture gets a box larger than
// itself.
engine::BoundingBox pictureBox(const engine::ImageItem& picture) {
  engine::BoundingBox box;
  for (const engine::Point2D& p : picture.corners) {
    box.xmin = std::fmin(box.xmin, p.x);
    box.xmax = std::fmax(box.xmax, p.x);
    box.ymin = std::fmin(box.ymin, p.y);
    box.ymax = std::fmax(box.ymax, p.y);
  }
  return box;
}

// Each side may fall short by the point tolerance, so a face box equal to the section's up to
// rounding still counts as held.
bool holds(const engine::BoundingBox& outer, const engine::BoundingBox& inner) {
  const float e = engine::kPointTolerance;
  return outer.xmin <= inner.xmin + e && outer.xmax >= inner.xmax - e && outer.ymin <= inner.ymin + e &&
         outer.ymax >= inner.ymax - e;
}

// The face's picture sub-section of the side: the first class-992
// sub-section whose box holds the face's box.
engine::ItemTreeNode* pictureSection(engine::ItemTreeNode* section, const engine::BoundingBox& faceBox) {
  engine::ItemTreeNode* found = nullptr;
  // Returning true goes on to the next entry and false ends the walk, which makes the first match
  // win.
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    engine::ItemTreeNode* sub = entry.section;
    if (!sub || !sub->record || sub->record->sectionClass != kImageSectionClass) return true;
    if (!holds(sub->box, faceBox)) return true;
    found = sub;
    return false;
  });
  return found;
}

// Whether the picture holds all its rows (a picture kept only as compressed
// bytes that did not decode holds none).
bool hasPixels(const engine::ImageItem* image) {
  const engine::ImagePixels* p = image ? image->pixels.get() : nullptr;
  if (!p) return false;
  const int64_t full = engine::fullPixelBytes(*p);
  return full > 0 && static_cast<int64_t>(p->pixels.size()) >= full;
}

}  // namespace

// Both sides are divided by the same s, which keeps the proportions and brings the area to about
// 1600 x 1600. For 4000 x 3000, s is 3464.1 / 1600 = 2.165 and the result 1847 x 1385. A side of
// exactly 2500 is still left alone.
PrintPictureSize facePrintPictureSize(int64_t columns, int64_t rows) {
  PrintPictureSize size{columns, rows, false};
  if (columns <= kLargeSide && rows <= kLargeSide) return size;
  double s = std::sqrt(static_cast<double>(columns) * static_cast<double>(rows)) / kShownSide;
  // A tall picture is held to the row limit instead: 100 x 40000 gives s = 1.25 and 32000 rows, so
  // s becomes 5 and the result is 20 x 8000.
  if (static_cast<int64_t>(static_cast<double>(rows) / s) > kMostRows) s = static_cast<double>(rows) / kMostRows;
  // Truncation could give 0 for a very narrow picture, so at least one pixel is kept each way.
  size.columns = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(columns) / s));
  size.rows = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(rows) / s));
  size.resampled = true;
  return size;
}

// The checks come before the old item is detached, so a false from them leaves the face as it was;
// a false after that leaves it without a picture. Any side other than kInsidePrintSide is taken as
// the outside.
bool refreshFacePrintImage(const engine::ImageItem* printImage, Face* face, int side) {
  if (!printImage || !face) return false;
  engine::ItemTreeNode* section = side == kInsidePrintSide ? face->backPrintSection : face->printSection;
  if (!section || !face->outlineSection) return false;
  engine::ItemTreeNode* holder = pictureSection(section, face->outlineSection->box);
  if (!holder) return false;
  if (!engine::asImage(engine::findItem(holder, kFacePictureNumber))) return false;

  // What the face's picture keeps; the old item goes.
  const engine::ItemPtr old(engine::detachItem(holder, kFacePictureNumber));
  const engine::ImageItem* oldImage = engine::asImage(old.get());
  // A copy of its own, because the old item is freed on return while the new picture keeps this
  // name.
  engine::ChainedString name = engine::copyString(oldImage->name);
  const int16_t mode = oldImage->mode;
  const float scale = oldImage->scaleValue;
  const float tone = oldImage->toneFactor;
  const engine::Transform2D placement = oldImage->placement;
  const auto corners = oldImage->corners;
  const int16_t cornerSwitch = oldImage->cornerSwitch;

  // The print picture at the size faces show it, with its pixels.
  engine::ItemPtrOf<engine::ImageItem> made(static_cast<engine::ImageItem*>(engine::copyItem(printImage)));
  platform::StatusWord status;
  engine::loadImagePixels(*made, status);
  const PrintPictureSize size = facePrintPictureSize(made->columns, made->rows);
  // The resampled picture is built from the copy before reset frees that copy.
  if (size.resampled)
    made.reset(
        engine::resampleRasterImage(*made, static_cast<int32_t>(size.columns), static_cast<int32_t>(size.rows)));
  // Cut to the picture sub-section's box; nothing when the picture does not
  // reach it or has no pixels to cut.
  engine::ImageItem* shown =
      hasPixels(made.get()) ? engine::cropImageToBox(pictureBox(*made), holder->box, *made, true) : nullptr;
  made.reset();
  if (!shown) {
    engine::freeString(&name);
    return false;
  }
  // The name that came with the print picture is freed first; the saved one then belongs to the
  // new item, so only the failure path above frees it.
  engine::freeString(&shown->name);
  shown->name = name;
  shown->mode = mode;
  // With the same number as before, the next refresh finds this picture again.
  shown->number = kFacePictureNumber;
  shown->next = nullptr;
  engine::addItemToSection(shown, holder, nullptr);
  shown->scaleValue = scale;
  shown->toneFactor = tone;
  shown->placement = placement;
  shown->corners = corners;
  shown->cornerSwitch = cornerSwitch;
  return true;
}

// Each side's picture is asked for once per design and must stay valid until that design's faces
// are done. A face that cannot be refreshed does not stop the walk.
void refreshFacePrintImages(engine::EngineContext* workspace, DesignPrintImage printImageOf, void* context) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene || !printImageOf) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    const engine::ImageItem* outside = printImageOf(design, kOutsidePrintSide, context);
    const engine::ImageItem* inside = printImageOf(design, kInsidePrintSide, context);
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (outside) (void)refreshFacePrintImage(outside, face, kOutsidePrintSide);
      if (inside) (void)refreshFacePrintImage(inside, face, kInsidePrintSide);
    }
  }
}

}  // namespace fold
