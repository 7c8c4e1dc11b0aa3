/*
 * Decides how the graphics on one side of a design are to be drawn and, where it pays, lays the
 * pieces out side by side in one atlas. desgraphicsoption classifies every face of the master
 * design, adds up the counts and picks the option from them. It then hands the entries it
 * collected to layoutAtlas, which either gives each entry its region or empties the list. An empty
 * list leaves the chosen option as it is.
 */
#include "render/pictures/design_graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "render/pictures/print_graphics.h"
#include "render/pictures/side_pictures.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"

namespace render {

namespace {

constexpr float kSmallestLaidOutArea = 0.01f;
constexpr float kMostLaidOutShare = 0.6f;
constexpr float kFillFaceArea = 4.0f;
constexpr float kFillBandHeight = 6.0f;
constexpr float kWideGap = 0.2f;
constexpr float kGapDivisor = 1024.0f;
constexpr float kMarginShare = 0.8f;
constexpr float kFillColumnGaps = 45.0f;

float widthOf(const engine::BoundingBox& b) { return b.xmax - b.xmin; }
float heightOf(const engine::BoundingBox& b) { return b.ymax - b.ymin; }

void addToBox(engine::BoundingBox* box, const engine::BoundingBox& b) {
  box->xmin = std::min(box->xmin, b.xmin);
  box->xmax = std::max(box->xmax, b.xmax);
  box->ymin = std::min(box->ymin, b.ymin);
  box->ymax = std::max(box->ymax, b.ymax);
}

}  // namespace

// Works in two passes: the first measures whether an atlas is worth it, the second places the
// entries. The boxes of copied pieces are widened in place, so a layout must go through only once.
bool layoutAtlas(AtlasLayout* layout) {
  if (!layout) return false;
  float copied = 0.0f;
  float total = 0.0f;
  float W = 0.0f;
  float H = 0.0f;
  std::int32_t K = 0;
  for (const AtlasEntry& e : layout->entries) {
    total += e.area;
    if (e.kind == kCopyPieceEntry) {
      copied += e.area;
      W += widthOf(e.faceBox);
      H = std::max(H, heightOf(e.faceBox));
    } else if (e.kind > kEngineColourFill) {
      // A fill costs a flat 4 whatever the size of its face, and takes one band of the fill
      // column. Kinds up to kEngineColourFill add only to the total.
      copied += kFillFaceArea;
      ++K;
    }
  }
  const float most = kMostLaidOutShare * total;
  // Refused when the copied area is next to nothing or reaches 60 percent of the total, or when
  // the pieces in a row need more than that. With a total of 1000, pieces of area 300 in a row 40
  // wide and 20 high are refused, since 800 is above 600.
  if (!(copied > kSmallestLaidOutArea && copied < most) || most < W * H) {
    layout->entries.clear();
    return false;
  }
  float g = kWideGap;
  float atlasHeight = kFillBandHeight * static_cast<float>(K);
  // Two fills ask for a height of 12. Pieces up to 12 high fit and get the wide gap of 0.2; with
  // pieces 20 high and 40 wide in all, the height becomes 20 and the gap 40 / 1024, about 0.039.
  if (!(H <= atlasHeight)) {
    g = std::max(W, H) / kGapDivisor;
    atlasHeight = H;
  }
  float at = 0.0f;
  engine::BoundingBox box;
  for (AtlasEntry& e : layout->entries) {
    if (e.kind != kCopyPieceEntry) continue;
    // Only the width gets a margin. With a gap of 0.2 a piece 10 wide becomes 10.32, and the next
    // one starts at 10.72, which leaves clear space between neighbours.
    e.faceBox.xmin -= kMarginShare * g;
    e.faceBox.xmax += kMarginShare * g;
    const float w = widthOf(e.faceBox);
    e.region = {at, at + w, 0.0f, heightOf(e.faceBox)};
    at += w + 2.0f * g;
    addToBox(&box, e.faceBox);
  }
  // With no copied piece the box was never extended, so a plain 10 by 10 one takes its place.
  if (engine::boxIsVoid(box) || box.xmax < box.xmin) box = {0.0f, 10.0f, 0.0f, 10.0f};
  at += g;
  const float atlasWidth = at + kFillColumnGaps * g;
  // One band more than there are fills: the first, from 0 up, is shared by all the kinds that are
  // not stacked. With two fills and a height of 12 the bands are 4 high, and the fills take 4 to 8
  // and 8 to 12.
  const float band = atlasHeight / static_cast<float>(K + 1);
  std::int32_t stacked = 0;
  for (AtlasEntry& e : layout->entries) {
    if (e.kind == kCopyPieceEntry) continue;
    if (e.kind > kEngineColourFill) {
      ++stacked;
      e.region = {at, atlasWidth, band * static_cast<float>(stacked), band * static_cast<float>(stacked + 1)};
    } else {
      e.region = {at, atlasWidth, 0.0f, band};
    }
  }
  layout->box = box;
  layout->width = atlasWidth;
  layout->height = atlasHeight;
  return true;
}

int desgraphicsoption(engine::EngineContext* workspace, fold::SceneDesign* design, int side, AtlasLayout* layout,
                      bool force) {
  if (layout) *layout = AtlasLayout{};
  if (!design || side < 0 || side > 1) return kGraphicsNone;
  // The faces and the print come from the master, while the own image, the layout mark and the
  // switches are read from the design itself.
  fold::SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  const bool own = getDesignImageCached(workspace, design, side + 1) != nullptr;
  if (!findSidePrintPicture(workspace, master, side, nullptr)) return own ? kGraphicsOwnImage : kGraphicsNone;

  std::int64_t inner = 0, covering = 0, fixed = 0, scaled = 0;
  float smallest = kNoImagePixelSize;
  std::vector<AtlasEntry> entries;
  for (const fold::Face* face = master->faces; face; face = face->nextFace) {
    FaceGraphicsRegion region;
    region.outline = face->outline;
    region.sections[0] = face->printSection;
    region.sections[1] = face->backPrintSection;
    FaceGraphicsClass found;
    std::int32_t n[4] = {0, 0, 0, 0};
    classifyFaceGraphics(&found, region, &n[0], &n[1], &n[2], &n[3], &smallest, side);
    inner += n[0];
    covering += n[1];
    fixed += n[2];
    scaled += n[3];
    AtlasEntry entry;
    entry.face = face;
    entry.kind = found.kind;
    entry.area = static_cast<float>(std::fabs(found.area));
    entry.faceBox = found.box;
    entries.push_back(entry);
  }
  const bool anything = inner + covering + fixed + scaled > 0;
  int option = own ? kGraphicsOwnImage : kGraphicsNone;
  // The order matters: one fixed count outweighs all the others, and the smallest pixel size is
  // passed on only when scaled counts stand alone.
  if (fixed > 0) {
    option = kGraphicsStoredImages;
  } else if (inner + covering > 0) {
    option = kGraphicsRender;
  } else if (scaled > 0) {
    option = kGraphicsRender;
    if (layout) layout->smallestPixelSize = smallest;
  }
  if (!anything) return option;
  const bool allowed = !own && !force && design->layoutMark == 0;
  // With an own image, force or a layout mark, stored images are answered before the side's switch
  // is looked at. Otherwise a switch of 1 turns any option into stored images and leaves the
  // layout empty.
  if (!allowed && option == kGraphicsStoredImages) return option;
  if (design->graphicsSwitch[static_cast<size_t>(side)] == 1) return kGraphicsStoredImages;
  if (allowed && layout) {
    layout->entries = std::move(entries);
    layoutAtlas(layout);
  }
  return option;
}

}  // namespace render
