/*
 * Loads, sizes, stores and finds the surface pictures of a board. Installing takes the item from a
 * file, replaces the one in the slot, sizes it from the board's measures, inserts it into the
 * master's section and then records the flags. Looking up goes the other way, from the recorded
 * state to the section, and corrects the record where it is unknown or its picture has gone.
 * Storage and flags go through the master design, so a copy and its master see the same pictures.
 */
#include "render/textures/board_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/layers/picture_paste.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/board/board_profile.h"
#include "fold/designs/face_sections.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/fold_utilities.h"

namespace render {

namespace {

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kQuarterTurn = 1.5707964f;

// Picture height over width when its first edge runs mostly along x, else
// width over height; 1 for a picture without pixels.
float aspectOf(const engine::ImageItem& picture) {
  // The item's own columns and rows stand in when the pixel data is missing or has no size, so the
  // answer is 1 only when those are not positive either.
  const engine::ImagePixels* p = picture.pixels.get();
  const float w = static_cast<float>(p && p->width > 0 ? p->width : picture.columns);
  const float h = static_cast<float>(p && p->height > 0 ? p->height : picture.rows);
  if (!(w > 0.0f) || !(h > 0.0f)) return 1.0f;
  const float dx = picture.corners[1].x - picture.corners[0].x;
  const float dy = picture.corners[1].y - picture.corners[0].y;
  const float length = std::hypot(dx, dy);
  // The length test also guards the division. A 200 x 100 picture gives 0.5 with its first edge
  // along x and 2 with it along y.
  const bool alongX = length > 0.0f && std::fabs(dx / length) > 0.5f;
  return alongX ? h / w : w / h;
}

// A design without a master is its own master, so callers need no separate case for it.
fold::SceneDesign* masterOf(fold::SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}
const fold::SceneDesign* masterOf(const fold::SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

bool validSlot(int slot) { return slot >= kOutsideBoardPicture && slot <= kEdgeBoardPicture; }

fold::SceneDesign* sceneDesigns(engine::EngineContext* workspace) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  return scene ? scene->designs : nullptr;
}

// Takes an item out of the section and frees it; the picture data it
// showed stay with whoever else shows them.
void dropBoardItem(engine::ItemTreeNode* section, std::int16_t number) {
  engine::Item* item = engine::detachItem(section, number);
  if (item) engine::releaseImageItems(&item);
}

}  // namespace

void setBoardImageFlag(fold::SceneDesign* design, int slot, bool present) {
  if (!design || slot < kOutsideBoardPicture || slot > kEdgeBoardPicture) return;
  fold::SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  std::uint32_t& flags = master->imageSideFlags;
  const int shift = slot - 1;
  if (present) {
    // Slot 2 sets 0x22: bit 1 for present and bit 5 for known.
    flags |= 0x11u << shift;
  } else {
    // Slot 2 going absent turns 0x22 into 0x20: it stays known, its presence bit goes, and the
    // bits of slots 1 and 3 are kept.
    flags = (flags | (0x10u << shift)) & ~(1u << shift);
    flags &= 0xFFu;
  }
}

float placeBoardImage(const BoardPictureMeasures& board, int slot, engine::ImageItem* picture) {
  if (!picture || slot < kOutsideBoardPicture || slot > kEdgeBoardPicture) return 0.0f;
  // Read before the corners are overwritten below, because the ratio depends on the direction of
  // the picture's present first edge.
  const float a = aspectOf(*picture);
  float c = 0.0f;
  float d = 0.0f;
  if (slot == kEdgeBoardPicture) {
    // A board without a usable caliper gets an edge picture 1 unit long in c, which also keeps the
    // division by the ratio below from giving zero.
    c = board.caliper > kTolerance ? board.caliper : 1.0f;
    d = static_cast<float>(board.edgeLayers) * board.basePitch;
  } else {
    const bool outside = slot == kOutsideBoardPicture;
    float pitch = outside ? board.outsidePitch : board.insidePitch;
    // The pitch is taken from the first source that has one: the value fitted to the side, the
    // layer nearest that side (first for outside, last for inside), then the base pitch.
    if (!(pitch > 0.0f) && !board.layerPitches.empty())
      pitch = outside ? board.layerPitches.front() : board.layerPitches.back();
    if (!(pitch > 0.0f)) pitch = board.basePitch;
    d = static_cast<float>(outside ? board.outsideFlutes : board.insideFlutes) * pitch;
    c = outside ? board.outsideLength : board.insideLength;
    // Lengths under 5 are replaced. A length of 3 becomes 5; a length of 0.4 with d = 20 and a =
    // 0.5 becomes 10, following the picture's proportions; a length of 0.4 with d = 0 becomes 5.
    if (c < 5.0f) c = c < 1.0f && d > kTolerance ? d * a : 5.0f;
  }
  // Without flutes or a pitch there is no extent yet, so it follows from the length and the
  // proportions. The ratio is positive here, as aspectOf answers 1 for sizes it cannot use.
  if (d <= kTolerance) d = c / a;

  picture->corners = {engine::Point2D{0.0f, 0.0f}, engine::Point2D{d, 0.0f}, engine::Point2D{0.0f, c},
                      engine::Point2D{d, c}};
  picture->cornerSwitch = 1;
  const bool turn = board.fluteDirection == 2 && slot != kEdgeBoardPicture;
  const float cosA = std::cos(kQuarterTurn);
  const float sinA = std::sin(kQuarterTurn);
  // The turn comes before the mirror; swapping them would give another orientation. For an outside
  // picture with d = 20 and c = 10, a turned corner (20, 0) ends at (0, 20), and (0, 10) goes to
  // (-10, 0) and is mirrored to (10, 0).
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
  // Shifting every corner by the same amount keeps turn and mirror, which live in the corner
  // order. An unturned outside picture with d = 20 has its first corner at (20, 0) and its second
  // at (0, 0) afterwards.
  for (engine::Point2D& p : picture->corners) p = engine::Point2D{p.x - xmin, p.y - ymin};
  engine::placementFromCorners(*picture);
  return d;
}

BoardPictureMeasures boardPictureMeasures(fold::SceneDesign* design, int slot) {
  BoardPictureMeasures board;
  if (!design) return board;
  // Must run before the layers are read below, since their periods are the fallback for a missing
  // fitted pitch.
  if (slot == kOutsideBoardPicture || slot == kInsideBoardPicture) fold::ensureFluteLayers(design);
  board.caliper = design->caliper;
  board.basePitch = design->basePitch;
  board.outsidePitch = design->outsidePitch;
  board.insidePitch = design->insidePitch;
  for (const fold::FluteLayer& layer : design->fluteLayers) board.layerPitches.push_back(layer.period);
  board.outsideLength = design->printImages.oimhValue;
  board.outsideFlutes = design->printImages.onpValue;
  board.insideLength = design->printImages.iimhValue;
  board.insideFlutes = design->printImages.inpValue;
  board.edgeLayers = design->printImages.enpValue;
  board.fluteDirection = design->fluteDirection;
  return board;
}

float placeBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot,
                      engine::ImageItem* picture) {
  if (!design || !picture || !validSlot(slot)) return 0.0f;
  const float d = placeBoardImage(boardPictureMeasures(design, slot), slot, picture);
  if (slot == kEdgeBoardPicture) {
    // The design is written directly as well, so it gets the height even without a workspace or
    // when it is not in the scene's list.
    design->edgePictureHeight = d;
    const fold::SceneDesign* master = masterOf(design);
    for (fold::SceneDesign* other = sceneDesigns(workspace); other; other = other->nextDesign)
      if (masterOf(other) == master) other->edgePictureHeight = d;
  }
  return d;
}

engine::ItemTreeNode* boardSection(engine::EngineContext* workspace, const fold::SceneDesign* design) {
  if (!design) return nullptr;
  engine::ItemTreeNode* root = masterOf(design)->section;
  return root ? engine::lookupSection(workspace, root, "BOARD") : nullptr;
}

int setBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot, const std::string& path) {
  if (!workspace || !design || !validSlot(slot)) return 0;
  engine::ImageItem* picture = nullptr;
  // With an empty path the picture stays null, which the steps below take as the request to clear.
  // The file is loaded before the old item is touched, so a failed import leaves the slot as it
  // was.
  if (!path.empty()) {
    const int result = engine::takeImageItemFromFile(workspace, path, &picture);
    if (result != 1) return result;
  }
  fold::SceneDesign* master = masterOf(design);
  engine::ItemTreeNode* board = boardSection(workspace, master);
  // Only an actual picture makes the section; clearing a slot that never had one creates nothing.
  if (!board && picture && master->section) {
    board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", kBoardSectionNumber, master->section);
    fold::rebindCopiesFaceSections(workspace, sceneDesigns(workspace), master);
    fold::rebindFaceSections(workspace, master);
    if (design != master) fold::rebindFaceSections(workspace, design);
  }
  if (!board && picture) {  // a design without a section has nowhere to keep it
    engine::Item* item = picture;
    engine::releaseImageItems(&item);
    return 0;
  }
  const std::int16_t number = boardPictureNumber(slot);
  if (board) {
    const engine::ImageItem* shown = engine::asImage(engine::findItem(board, number));
    // Compares the pixel data by identity, not by content. The new item is then surplus and is
    // freed, while the flag is set again in case the record did not say present.
    if (picture && shown && shown->pixels && shown->pixels == picture->pixels) {
      engine::Item* item = picture;
      engine::releaseImageItems(&item);
      setBoardImageFlag(master, slot, true);
      return 1;
    }
    dropBoardItem(board, number);
  }
  if (!picture) {
    setBoardImageFlag(master, slot, false);
    return 0;
  }
  // The pitches are worked out before placing, because the measures copy them from the design.
  fold::computeFlutePitches(master);
  placeBoardImage(workspace, master, slot, picture);
  // The number is what findBoardImage later searches by, so it is set before the item goes into
  // the section. Until that insertion this function owns the item, which is why the earlier exits
  // free it.
  picture->number = number;
  engine::insertItemInSection(workspace, picture, board, nullptr);
  setBoardImageFlag(master, slot, true);
  return 1;
}

engine::ImageItem* findBoardImage(engine::EngineContext* workspace, fold::SceneDesign* design, int slot) {
  if (!design || !validSlot(slot)) return nullptr;
  fold::SceneDesign* master = masterOf(design);
  engine::ItemTreeNode* board = boardSection(workspace, master);
  engine::ImageItem* picture = board ? engine::asImage(engine::findItem(board, boardPictureNumber(slot))) : nullptr;
  const int state = getBoardImageState(master, slot);
  // Writes only where the record is unknown or says present for a picture that is gone. A slot
  // recorded absent keeps that record even if a picture is found and answered.
  if (state == 2 || (state == 1 && !picture)) setBoardImageFlag(master, slot, picture != nullptr);
  return picture;
}

int getBoardImageState(const fold::SceneDesign* design, int slot) {
  if (!design || !validSlot(slot)) return 0;
  const std::uint32_t flags = masterOf(design)->imageSideFlags;
  // The known bit decides first, so a presence bit alone still counts as unknown. For slot 2,
  // flags of 0x22 give 1, 0x20 give 0 and 0x02 give 2.
  if (!(flags & (0x10u << (slot - 1)))) return 2;
  return (flags & (1u << (slot - 1))) ? 1 : 0;
}

engine::ImageItem* getDesignImageCached(engine::EngineContext* workspace, fold::SceneDesign* design, int n) {
  if (!design) return nullptr;
  fold::SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  // Only recorded absence ends here; state 2 goes on to findBoardImage, which records what it
  // finds, so the next call can be answered from the flags.
  if (getDesignImageState(source, n) == 0) return nullptr;
  return findBoardImage(workspace, source, n);
}

int getDesignImageState(const fold::SceneDesign* design, int n) {
  if (!design) return 0;
  const fold::SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  return getBoardImageState(source, n);
}

}  // namespace render
