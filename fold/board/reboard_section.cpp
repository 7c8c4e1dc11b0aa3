/*
 * Covers the bands along torn folds with tiles of the torn liner picture. hasTornEdgeFold looks
 * for such a fold and, on finding one, loads the picture into the design; makeReboardSection only
 * reads that picture and returns null without it, so the picture has to be there first. A band is
 * a convex polygon clipped to the given box and then to one grid cell at a time; the area left in
 * a cell decides between a plain copy, a clipped group and nothing. The section is made with its
 * first piece, so a caller does not receive an empty one.
 */
#include "fold/board/reboard_section.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_placement.h"
#include "engine/images/raster_image.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "platform/search_path.h"

namespace fold {

namespace {

using engine::Point2D;
using Polygon = std::vector<Point2D>;

constexpr std::int16_t kTornLinerType = 108;
constexpr float kQuarterTurn = 1.5707964f;
constexpr double kWholeTileShare = 0.9998;
constexpr double kLeastPieceArea = 1e-9;
constexpr std::int16_t kClipEntry = 100;
constexpr std::int16_t kPictureEntry = 200;

// Shoelace sum, taken without sign so the corner order does not matter. Fewer than three corners
// give 0.
double polygonArea(const Polygon& p) {
  double twice = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point2D& a = p[i];
    const Point2D& b = p[(i + 1) % p.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) / 2.0;
}

// The part of the polygon where nx * x + ny * y <= c.
Polygon clipHalfPlane(const Polygon& in, float nx, float ny, float c) {
  // Walks the edges once. A corner on the line is kept, and a crossing is added only between
  // corners strictly on opposite sides, so a corner on the line is not doubled and dp - dq is not
  // zero. With dp = -1 and dq = 3 the crossing lies at t = 0.25.
  Polygon out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Point2D& p = in[i];
    const Point2D& q = in[(i + 1) % in.size()];
    const float dp = nx * p.x + ny * p.y - c;
    const float dq = nx * q.x + ny * q.y - c;
    if (dp <= 0.0f) out.push_back(p);
    if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) {
      const float t = dp / (dp - dq);
      out.push_back(Point2D{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
  }
  return out;
}

Polygon clipToBox(Polygon p, const engine::BoundingBox& b) {
  // The lower limits are passed negated, since x >= xmin is the same as -x <= -xmin. Clipping
  // stops once nothing is left.
  p = clipHalfPlane(p, -1.0f, 0.0f, -b.xmin);
  if (!p.empty()) p = clipHalfPlane(p, 1.0f, 0.0f, b.xmax);
  if (!p.empty()) p = clipHalfPlane(p, 0.0f, -1.0f, -b.ymin);
  if (!p.empty()) p = clipHalfPlane(p, 0.0f, 1.0f, b.ymax);
  return p;
}

engine::BoundingBox boxOf(const Polygon& p) {
  // Relies on a new BoundingBox starting inside out, so that the first corner sets its four sides.
  engine::BoundingBox b;
  for (const Point2D& q : p) {
    b.xmin = std::min(b.xmin, q.x);
    b.xmax = std::max(b.xmax, q.x);
    b.ymin = std::min(b.ymin, q.y);
    b.ymax = std::max(b.ymax, q.y);
  }
  return b;
}

// The band along the fold line, clipped to the box; empty when it misses.
Polygon foldBand(const Fold& fold, float halfWidth, const engine::BoundingBox& box) {
  const float dx = fold.end.x - fold.start.x;
  const float dy = fold.end.y - fold.start.y;
  const float length = std::hypot(dx, dy);
  // Written as negated comparisons so that a NaN is refused together with a zero length or a width
  // that is not positive.
  if (!(length > 0.0f) || !(halfWidth > 0.0f)) return {};
  const float ux = dx / length;
  const float uy = dy / length;
  const float reach = fold.nearFace && fold.farFace ? 2.0f * halfWidth : 0.0f;
  const Point2D a{fold.start.x - reach * ux, fold.start.y - reach * uy};
  const Point2D b{fold.end.x + reach * ux, fold.end.y + reach * uy};
  const float nx = -uy * halfWidth;
  const float ny = ux * halfWidth;
  return clipToBox({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, box);
}

// The first whole step at or below the value, counted from 0.
float gridStart(float from, float step) {
  // Truncation rounds a negative value up, which the loop corrects: from -30 with step 24 it gives
  // -24, then -48. The step must be positive or the loop would not end.
  float start = std::trunc(from / step) * step;
  while (start > from) start -= step;
  return start;
}

engine::ImageItem* tileCopy(const engine::ImageItem& tile, float dx, float dy, std::int16_t number) {
  engine::Item* copy = engine::copyItem(&tile);
  // The copy must not keep the tile's link to a following item, as it goes into another list.
  copy->next = nullptr;
  auto* image = static_cast<engine::ImageItem*>(copy);
  for (Point2D& corner : image->corners) corner = {corner.x + dx, corner.y + dy};
  // The placement is worked out anew from the moved corners, so this has to follow the move.
  engine::placementFromCorners(*image);
  image->number = number;
  return image;
}

// A group "C<n>" holding the copy (2.00) clipped by the piece (1.00).
void addClippedTile(engine::EngineContext* workspace, engine::ItemTreeNode* section, engine::ImageItem* copy,
                    const Polygon& piece, std::int16_t number) {
  const std::string name = "C" + std::to_string(number);
  engine::ItemTreeNode* group = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(), number, section);
  if (group->record) group->record->sectionClass = kReboardClipGroupClass;
  engine::ItemTreeNode* clip = engine::defineSection(engine::newNamedSectionNode("CLIP"), "CLIP", kClipEntry, group);
  if (clip->record) clip->record->sectionClass = kReboardClipClass;
  // The edges run from corner to corner and the last returns to the first, so the clip outline is
  // closed.
  std::int16_t edge = 1;
  for (size_t i = 0; i < piece.size(); ++i) {
    engine::Item* line = engine::makeLine(piece[i], piece[(i + 1) % piece.size()]);
    line->typeCode = kReboardClipLineType;
    line->number = edge++;
    engine::insertItemInSection(workspace, line, clip, nullptr);
  }
  // Replaces the piece number set by tileCopy; inside a group that number belongs to the group
  // itself.
  copy->number = kPictureEntry;
  engine::insertItemInSection(workspace, copy, group, nullptr);
}

bool isFile(const std::filesystem::path& path) {
  // With an error code the test answers false for a path that cannot be examined instead of
  // throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The torn liner picture's file: as named, beside the workspace's document,
// beside the design's file, then along the search path; empty when none.
std::string findTornLinerFile(const engine::EngineContext* workspace, const SceneDesign* design) {
  const std::filesystem::path name(kTornLinerPictureFile);
  if (isFile(name)) return name.string();
  for (const std::string* beside : {workspace ? &workspace->filePath : nullptr, design ? &design->fileName : nullptr}) {
    // A document or design that has no file name yet has no folder to look in.
    if (!beside || beside->empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(*beside).parent_path() / name;
    if (isFile(candidate)) return candidate.string();
  }
  std::string found;
  if (platform::findFileAlongSearchPath(kTornLinerPictureFile, platform::kSearchText, found) && isFile(found))
    return found;
  return {};
}

constexpr float kBoxTolerance = engine::kPointTolerance;

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  // Boxes that only touch, or lie apart by no more than the tolerance, still count as meeting.
  return a.xmin <= b.xmax + kBoxTolerance && b.xmin <= a.xmax + kBoxTolerance && a.ymin <= b.ymax + kBoxTolerance &&
         b.ymin <= a.ymax + kBoxTolerance;
}

}  // namespace

engine::ImageItem* loadTornTopImage(engine::EngineContext* workspace, SceneDesign* design) {
  const std::string file = findTornLinerFile(workspace, design);
  if (file.empty()) return nullptr;
  engine::ImageItem* picture = engine::readImageFile(file);
  if (!picture) return nullptr;
  engine::BoundingBox box;
  for (const Point2D& c : picture->corners) {
    box.xmin = std::min(box.xmin, c.x);
    box.xmax = std::max(box.xmax, c.x);
    box.ymin = std::min(box.ymin, c.y);
    box.ymax = std::max(box.ymax, c.y);
  }
  const float width = box.xmax - box.xmin;
  // A picture without width cannot be scaled and is handed back as it was read.
  if (!(width > 0.0f)) return picture;
  const float k = kTornLinerPictureWidth / width;
  // One factor serves both directions and keeps the proportions: 480 by 120 becomes 24 by 6.
  for (Point2D& c : picture->corners) c = {(c.x - box.xmin) * k, (c.y - box.ymin) * k};
  engine::placementFromCorners(*picture);
  return picture;
}

engine::ItemTreeNode* makeReboardSection(engine::EngineContext* workspace, SceneDesign* design, int side,
                                         const engine::BoundingBox& box) {
  if (!design || !design->tornEdgeImage || side < 0 || side > 1) return nullptr;
  const engine::ImageItem& tile = *design->tornEdgeImage;
  engine::BoundingBox tileBox;
  for (const Point2D& c : tile.corners) {
    tileBox.xmin = std::min(tileBox.xmin, c.x);
    tileBox.xmax = std::max(tileBox.xmax, c.x);
    tileBox.ymin = std::min(tileBox.ymin, c.y);
    tileBox.ymax = std::max(tileBox.ymax, c.y);
  }
  // The upper right corner serves as the tile's width and height, which holds because
  // loadTornTopImage puts the lower left at the origin.
  const float t = tileBox.xmax;
  const float h = tileBox.ymax;
  if (!(t > 0.0f) || !(h > 0.0f)) return nullptr;
  // Side 0 gives 108 and side 1 gives 109; with a positive boardSide they change places.
  const auto torn = static_cast<std::int16_t>(kTornLinerType + (side ^ (design->boardSide > 0 ? 1 : 0)));
  engine::ItemTreeNode* section = nullptr;
  std::int32_t pieces = 0;
  for (const Fold* fold = design->folds; fold && pieces < kMostReboardPieces; fold = fold->nextFold) {
    // Only the first item of the crease decides its line type.
    if (!fold->lineItems || fold->lineItems->typeCode != torn) continue;
    // Caliper 2 and bend ratio 0.5 give 2 x 1.5708 / 0.5 = 6.28 to either side.
    const float halfWidth = design->caliper * kQuarterTurn / (1.0f - fold->bendRatio);
    const Polygon band = foldBand(*fold, halfWidth, box);
    if (band.size() < 3 || polygonArea(band) < kLeastPieceArea) continue;
    const engine::BoundingBox b = boxOf(band);
    const float x0 = gridStart(b.xmin, t);
    const float y0 = gridStart(b.ymin, h);
    // A band from x = 30 to 100 with tiles 24 wide starts at 24 and takes 4 columns. A band ending
    // exactly on a tile border gets one column too many, which the area test below drops.
    const auto columns = static_cast<std::int64_t>(std::trunc((b.xmax - x0) / t)) + 1;
    const auto rows = static_cast<std::int64_t>(std::trunc((b.ymax - y0) / h)) + 1;
    // The piece limit is tested in the loops over folds, rows and columns, because the count
    // becomes a 16-bit item number.
    for (std::int64_t r = 0; r < rows && pieces < kMostReboardPieces; ++r)
      for (std::int64_t c = 0; c < columns && pieces < kMostReboardPieces; ++c) {
        const float dx = x0 + static_cast<float>(c) * t;
        const float dy = y0 + static_cast<float>(r) * h;
        const engine::BoundingBox cell{tileBox.xmin + dx, tileBox.xmax + dx, tileBox.ymin + dy, tileBox.ymax + dy};
        const Polygon piece = clipToBox(band, cell);
        const double area = piece.size() < 3 ? 0.0 : polygonArea(piece);
        if (area < kLeastPieceArea) continue;
        if (!section) section = engine::newNamedSectionNode("REBOARD");
        const auto number = static_cast<std::int16_t>(++pieces);
        engine::ImageItem* copy = tileCopy(tile, dx, dy, number);
        const double whole = static_cast<double>(cell.xmax - cell.xmin) * (cell.ymax - cell.ymin);
        // The small allowance below the full area absorbs float rounding; a 24 by 6 tile counts as
        // whole from 143.97 of its 144.
        if (area >= kWholeTileShare * whole) engine::insertItemInSection(workspace, copy, section, nullptr);
        else addClippedTile(workspace, section, copy, piece, number);
      }
  }
  return section;
}

bool hasTornEdgeFold(engine::EngineContext* workspace, SceneDesign* design, const Face* face, int32_t side,
                     const engine::BoundingBox* box, TornEdgeImageLoader load) {
  if (!design || !box || side < 0 || side > 1) return false;
  // The side was limited to 0 or 1 above, so the shift picks one of the two lowest flag bits.
  if (!(design->imageSideFlags & (1u << side)) || !design->facesPlaced) return false;
  const int16_t torn = static_cast<int16_t>(kTornLinerType + (side ^ (design->boardSide > 0 ? 1 : 0)));
  bool found = false;
  for (const Fold* fold = design->folds; fold && !found; fold = fold->nextFold) {
    if (face && fold->face1 != face && fold->face2 != face) continue;
    if (!fold->lineItems || fold->lineItems->typeCode != torn) continue;
    engine::BoundingBox lineBox;
    // The crease's own box is compared here, not the wider band that the tiles would cover.
    engine::itemListBox(fold->lineItems, &lineBox);
    found = boxesMeet(lineBox, *box);
  }
  if (!found) return false;
  // The picture is read only after a fold has matched, and is then kept in the design for later
  // calls. After a failed load the next call that finds a fold tries again.
  if (!design->tornEdgeImage && load) design->tornEdgeImage = load(workspace, design);
  return design->tornEdgeImage != nullptr;
}

}  // namespace fold
