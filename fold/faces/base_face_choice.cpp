/*
 * Decides which face each design of a list rests on, or that it rests on none. A positive frame
 * count settles the matter early; otherwise section boxes stand in for the sizes of faces and
 * designs, and outline distances tell whether a single-face design lies along a bigger one. The
 * decisions are written straight into baseFace, and a design that meets none of the conditions
 * keeps the one it had.
 */
#include "fold/faces/base_face_choice.h"

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kCoveredShare = 0.9f;
constexpr float kLargerDesign = 3.0f;

float boxArea(const BoundingBox& box) {
  if (engine::isBoxEmpty(box)) return 0.0f;
  return (box.xmax - box.xmin) * (box.ymax - box.ymin);
}

float sectionArea(const engine::ItemTreeNode* section) { return section ? boxArea(section->box) : 0.0f; }

bool holdsMarkings(const Face* face) {
  bool found = false;
  if (face->faceSection)
    engine::forEachItemBelow(face->faceSection, [&](const Item* item) {
      if (item->kind == engine::ItemKind::Arrow || item->kind == engine::ItemKind::Con) found = true;
    });
  return found;
}

void chooseLargestFace(SceneDesign* design) {
  Face* largest = nullptr;
  // Starting below 0 lets a face without a section, whose area counts as 0, still be chosen; of
  // equal areas the first face wins.
  float best = -1.0f;
  for (Face* face = design->faces; face; face = face->nextFace) {
    const float area = sectionArea(face->faceSection);
    if (area > best) {
      best = area;
      largest = face;
    }
  }
  // Markings on the largest face itself do not matter; on another face they leave baseFace as it
  // was.
  for (const Face* face = design->faces; face; face = face->nextFace)
    if (face != largest && holdsMarkings(face)) return;
  design->baseFace = largest;
}

bool onDesignLines(Point2D p, const SceneDesign& other) {
  for (const Face* face = other.faces; face; face = face->nextFace)
    if (face->outline && engine::distanceToList(p, face->outline) <= kTolerance) return true;
  return false;
}

// The length of the face's outline items whose ends and midpoint lie on
// the other design's face outlines.
float lengthOnDesign(const Face& face, const SceneDesign& other) {
  float covered = 0.0f;
  for (const Item* item = face.outline; item; item = item->next) {
    // An item counts with its full length or not at all: one that is off the other outlines at its
    // midpoint or at either end adds nothing.
    Point2D mid;
    engine::itemMidpoint(*item, mid);
    if (onDesignLines(engine::curveItemStart(*item), other) && onDesignLines(mid, other) &&
        onDesignLines(engine::curveItemEnd(*item), other))
      covered += engine::itemLength(item);
  }
  return covered;
}

bool liesAlongLargerDesign(const SceneDesign* design, SceneDesign* designs) {
  const Face* face = design->faces;
  if (!face->outline || !design->section) return false;
  const float length = engine::itemListLength(face->outline);
  const float area = sectionArea(design->section);
  for (const SceneDesign* other = designs; other; other = other->nextDesign) {
    if (other == design || !other->section || !engine::boxesOverlap(design->section->box, other->section->box))
      continue;
    if (sectionArea(other->section) <= kLargerDesign * area) continue;
    const float covered = lengthOnDesign(*face, *other);
    // For a length of 100, 51 covered is enough because 51 > 49, though the first test would ask
    // for 90.005.
    if (covered >= kCoveredShare * length + kTolerance || covered > length - covered) return true;
  }
  return false;
}

}  // namespace

SceneDesign* chooseBaseFaces(int frameCount, SceneDesign* designs) {
  if (frameCount > 0) {
    for (SceneDesign* d = designs; d; d = d->nextDesign)
      if (d->baseFrameState == 0) d->baseFace = nullptr;
    return designs;
  }
  for (SceneDesign* d = designs; d; d = d->nextDesign) {
    // The single-face test reads the first face unchecked, so designs without faces must be
    // skipped here.
    if (!d->faces) continue;
    if (d->faces->nextFace)
      chooseLargestFace(d);
    else if (liesAlongLargerDesign(d, designs))
      d->baseFace = nullptr;
  }
  return designs;
}

}  // namespace fold
