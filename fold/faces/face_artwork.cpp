/*
 * Grades the artwork on one side of a face and picks the face that carries a side's print. Both
 * searches measure the face's box, walk its numbered artwork sections and sort each picture by its
 * area relative to that box. Where the walk finds nothing, they turn to the design's board
 * picture, and torn edge folds can still change the answer.
 */
#include "fold/faces/face_artwork.h"

#include <cstdio>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/board/reboard_section.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr int16_t kPictureNumber = 200;  // 2.00
constexpr float kFitLow = 0.99f;
constexpr float kFitHigh = 1.16f;
constexpr float kPartialShare = 0.25f;
constexpr int kBoardPictureStep = 100;

float boxArea(const engine::BoundingBox& box) {
  if (engine::isBoxEmpty(box)) return 0.0f;
  return (box.xmax - box.xmin) * (box.ymax - box.ymin);
}

engine::BoundingBox faceExtent(const Face* face, const engine::ItemTreeNode* faceSection) {
  engine::BoundingBox box;
  engine::resetBox(&box);
  if (face && face->outlineSection)
    box = face->outlineSection->box;
  else if (face && face->outline)
    engine::itemListBox(face->outline, &box);
  else if (faceSection)
    box = faceSection->box;
  return box;
}

// The side's artwork section of number n below the face section, or null.
engine::ItemTreeNode* artworkSection(engine::EngineContext* workspace, engine::ItemTreeNode* faceSection,
                                     int side, int n) {
  // The longer prefix has 11 characters and an int at most 11 more, so 32 bytes hold every path.
  char path[32];
  std::snprintf(path, sizeof path, side == kPrintArtworkSide ? "PRINT:F%d" : "BACKPRINT:F%d", n);
  return engine::lookupSection(workspace, faceSection, path);
}

// The picture of a picture section, or null for other artwork.
engine::ImageItem* sectionPicture(engine::ItemTreeNode* section) {
  if (!section->record || section->record->sectionClass != engine::kClassImageFrame) return nullptr;
  return engine::asImage(engine::findItem(section, kPictureNumber));
}

// The box is upright, so a turned picture measures larger than it is: a square turned by 45
// degrees counts double.
float pictureArea(const engine::ImageItem& picture) {
  engine::BoundingBox box;
  engine::resetBox(&box);
  for (const engine::Point2D& p : picture.corners) engine::addPointToBox(p, &box);
  return boxArea(box);
}

// What the walk over one face side's artwork sections met.
struct SideArtwork {
  bool anySection = false;
  bool partial = false;
  bool other = false;
  engine::ImageItem* fitting = nullptr;  // the last fitting picture
  engine::ImageItem* first = nullptr;    // the first picture met
  engine::ImageItem* shown() const { return fitting ? fitting : first; }
};

// For a face area of 100, a picture of 105 fits, while 50 and 120 are both partial and 25 is other
// artwork. With a face area of 0 nothing can fit, and a picture with any area counts as partial.
SideArtwork walkSideArtwork(engine::EngineContext* workspace, engine::ItemTreeNode* faceSection, int side,
                            float faceArea) {
  SideArtwork seen;
  for (int n = 1;; ++n) {
    engine::ItemTreeNode* section = artworkSection(workspace, faceSection, side, n);
    if (!section) break;
    seen.anySection = true;
    engine::ImageItem* picture = sectionPicture(section);
    if (!picture) {
      seen.other = true;
      continue;
    }
    if (!seen.first) seen.first = picture;
    const float area = pictureArea(*picture);
    if (area > kFitLow * faceArea && area < kFitHigh * faceArea)
      seen.fitting = picture;
    else if (area > kPartialShare * faceArea)
      seen.partial = true;
    else
      seen.other = true;
  }
  return seen;
}

bool isReadFromItsFile(const engine::ImageItem& picture) {
  return picture.origin == 1 && picture.name != nullptr;
}

}  // namespace

// A copy of a design answers with its master's picture. The slot check also keeps the entry number
// between 100 and 300, well inside int16_t.
engine::ImageItem* designSideImage(engine::EngineContext* workspace, const SceneDesign* design, int slot) {
  if (!design || slot < 1 || slot > 3) return nullptr;
  const SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  engine::ItemTreeNode* board =
      master->section ? engine::lookupSection(workspace, master->section, "BOARD") : nullptr;
  if (!board) return nullptr;
  return engine::asImage(engine::findItem(board, static_cast<int16_t>(slot * kBoardPictureStep)));
}

int32_t findFaceArtwork(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                        int16_t checkLinked, int side, engine::ItemTreeNode* faceSection,
                        engine::ImageItem** image) {
  if (image) *image = nullptr;
  if (!faceSection) return kArtworkNone;
  const engine::BoundingBox box = faceExtent(face, faceSection);
  const SideArtwork seen = walkSideArtwork(workspace, faceSection, side, boxArea(box));
  // The picture is handed out before grading, so the caller gets it even when the answer is to
  // render or other artwork.
  if (image) *image = seen.shown();
  if (seen.partial) return kArtworkToRender;
  int32_t result = kArtworkNone;
  if (seen.other) {
    result = kArtworkOther;
  } else if (seen.fitting) {
    // Returning here keeps a fitting picture out of the torn edge test below, which would
    // otherwise turn the answer into one to render.
    return checkLinked && isReadFromItsFile(*seen.fitting) ? kArtworkToRender : kArtworkPicture;
  } else if (designSideImage(workspace, design, side + 1)) {
    // Sides count from 0 and board slots from 1, so print reads slot 1 and back print slot 2.
    result = kArtworkDesignImage;
  }
  if (hasTornEdgeFold(workspace, design, face, side, &box)) result = kArtworkToRender;
  return result;
}

Face* findPrintFace(engine::EngineContext* workspace, SceneDesign* design, int side, int preferOwn,
                    engine::ImageItem** picture, int32_t* designPrint) {
  if (picture) *picture = nullptr;
  if (designPrint) *designPrint = 0;
  if (!design) return nullptr;
  Face* chosen = nullptr;
  float chosenArea = 0.0f;
  // Binding is tried at most once per call; faces still without a section afterwards are skipped.
  bool bound = false;
  for (Face* face = design->faces; face; face = face->nextFace) {
    // Faces are bound to their sections when the design has its tree; a
    // design made without one (never loaded into a workspace) has none.
    if (!bound && (!face->faceSection || !face->faceSection->record) && getDesignSection(design)) {
      bindFaceSections(workspace, design);
      bound = true;
    }
    if (!face->faceSection) continue;
    const engine::BoundingBox box = faceExtent(face, face->faceSection);
    const float area = boxArea(box);
    // Only a face larger than the chosen one is searched, and one with an empty box never is. With
    // areas 50, 80 and 60, all with artwork, 80 replaces 50 and 60 is passed over; if 80 is not
    // taken, 60 is still measured against 50 and wins.
    if (!(area > chosenArea)) continue;
    const SideArtwork seen = walkSideArtwork(workspace, face->faceSection, side, area);
    bool take = seen.partial || seen.other || seen.fitting;
    if (!take) {
      // This stays set even if the blank face is not taken or a larger face with artwork is chosen
      // later.
      if (designSideImage(workspace, design, side + 1) && designPrint) *designPrint = 1;
      // The torn edge test runs only when preferOwn is set, and it gets no face, just the box.
      take = preferOwn == 0 || hasTornEdgeFold(workspace, design, nullptr, side, &box);
    }
    if (!take) continue;
    chosen = face;
    chosenArea = area;
    // A larger blank face taken here resets the picture to null, so the picture always belongs to
    // the chosen face.
    if (picture) *picture = seen.shown();
  }
  return chosen;
}

}  // namespace fold
