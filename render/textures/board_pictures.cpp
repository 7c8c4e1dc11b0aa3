#include "render/textures/board_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/images/image_placement.h"
#include "engine/images/raster_image.h"
#include "fold/model/scene_design.h"

namespace render {

namespace {

constexpr float kTolerance = 0.005f;
constexpr float kQuarterTurn = 1.5707964f;

// Picture height over width when its first edge runs mostly along x, else
// width over height; 1 for a picture without pixels.
float aspectOf(const engine::ImageItem& picture) {
  const engine::ImagePixels* p = picture.pixels.get();
  const float w = static_cast<float>(p && p->width > 0 ? p->width : picture.columns);
  const float h = static_cast<float>(p && p->height > 0 ? p->height : picture.rows);
  if (!(w > 0.0f) || !(h > 0.0f)) return 1.0f;
  const float dx = picture.corners[1].x - picture.corners[0].x;
  const float dy = picture.corners[1].y - picture.corners[0].y;
  const float length = std::hypot(dx, dy);
  const bool alongX = length > 0.0f && std::fabs(dx / length) > 0.5f;
  return alongX ? h / w : w / h;
}

}  // namespace

void setBoardImageFlag(fold::SceneDesign* design, int slot, bool present) {
  if (!design || slot < kOutsideBoardPicture || slot > kEdgeBoardPicture) return;
  fold::SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  std::uint32_t& flags = master->imageSideFlags;
  const int shift = slot - 1;
  if (present) {
    flags |= 0x11u << shift;
  } else {
    flags = (flags | (0x10u << shift)) & ~(1u << shift);
    flags &= 0xFFu;
  }
}

float placeBoardImage(const BoardPictureMeasures& board, int slot, engine::ImageItem* picture) {
  if (!picture || slot < kOutsideBoardPicture || slot > kEdgeBoardPicture) return 0.0f;
  const float a = aspectOf(*picture);
  float c = 0.0f;
  float d = 0.0f;
  if (slot == kEdgeBoardPicture) {
    c = board.caliper > kTolerance ? board.caliper : 1.0f;
    d = static_cast<float>(board.edgeLayers) * board.basePitch;
  } else {
    const bool outside = slot == kOutsideBoardPicture;
    float pitch = outside ? board.outsidePitch : board.insidePitch;
    if (!(pitch > 0.0f) && !board.layerPitches.empty())
      pitch = outside ? board.layerPitches.front() : board.layerPitches.back();
    if (!(pitch > 0.0f)) pitch = board.basePitch;
    d = static_cast<float>(outside ? board.outsideFlutes : board.insideFlutes) * pitch;
    c = outside ? board.outsideLength : board.insideLength;
    if (c < 5.0f) c = c < 1.0f && d > kTolerance ? d * a : 5.0f;
  }
  if (d <= kTolerance) d = c / a;

  picture->corners = {engine::Point2D{0.0f, 0.0f}, engine::Point2D{d, 0.0f}, engine::Point2D{0.0f, c},
                      engine::Point2D{d, c}};
  picture->cornerSwitch = 1;
  const bool turn = board.fluteDirection == 2 && slot != kEdgeBoardPicture;
  const float cosA = std::cos(kQuarterTurn);
  const float sinA = std::sin(kQuarterTurn);
  for (engine::Point2D& p : picture->corners) {
    if (turn) p = engine::Point2D{p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA};
    if (slot == kOutsideBoardPicture) p.x = -p.x;
    if (slot == kEdgeBoardPicture) p.y = -p.y;
  }
  float xmin = picture->corners[0].x;
  float ymin = picture->corners[0].y;
  for (const engine::Point2D& p : picture->corners) {
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
  }
  for (engine::Point2D& p : picture->corners) p = engine::Point2D{p.x - xmin, p.y - ymin};
  engine::placementFromCorners(*picture);
  return d;
}

}  // namespace render
