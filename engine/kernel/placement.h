#pragma once
// Placing things: a box inside another at one of nine positions, the scale
// that fits a turned box into another, points beside a path at a side offset
// (texts and symbols along lines), the centre of a text's first character
// cell, an item's anchor moved, where a vertical meets an item, and a free
// spot and direction for a label inside a section's outline. The vertical
// clearance between two sections' outlines is sectionClearance
// (engine/design_geometry/section_clearance.h).
//
// Placement codes 1..9 run down the columns: with k = code - 1 the
// horizontal share is (k / 3) / 2 (0 left, 1/2 centre, 1 right) and the
// vertical share (k mod 3) / 2 measured from the top.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct ItemTreeNode;

// A distance along a path and an offset to its left.
struct PathOffset {
  float along = 0.0f;
  float side = 0.0f;
};

// The translation that puts Q, turned by the scaled rotation (k, angle,
// mirror), into P shrunk by the margin at the placement code.
Point2D boxGridPoint(const BoundingBox& p, const BoundingBox& q, float angle, float margin, float k, bool mirror,
                     int code);
// The largest scale at which Q turned by the angle fits P shrunk by the
// margin (Q's sizes taken as at least 0.005).
float fitScaleIntoBox(const BoundingBox& p, const BoundingBox& q, float angle, float margin);
// The point d + along the offset's distance along the segment, moved by the
// offset's side along the left normal there.
Point2D pointBesidePath(const PathOffset& offset, float d, const SegmentGeom& segment);
// As pointBesidePath, but at the segment's end (within 0.005) the side
// runs along the left normal of the next item's start, when one is given.
Point2D pointBesidePathAtJoint(const PathOffset& offset, float d, const SegmentGeom& segment, const Item* next);
// The centre of the first character cell of a text placed at its anchor:
// half a size along the baseline and 0.45 size up (compact: 0.4 and 0.38).
Point2D textCellCentre(const TextPlacement& placement, bool compact);
// Adds the vector to the point itemStartPoint reads of an item other than a
// line or arc (an arrow's start, a construction's point, a dimension's
// first defining point, a text's or mask's position, a file window's lower
// left corner, a Bezier's start); lines, arcs and other kinds stay.
void moveItemAnchor(Point2D vector, Item& item);
// Whether the vertical line at x (across the item's box and 1 beyond) meets
// the line or arc; the unit tangent of the item at the first meeting.
bool verticalHitOnItem(const LineItem& item, float x, Point2D* tangent);
// A place for a label of size a inside the section's outline: beside the
// middle of one of its lines and arcs longer than 0.7 a, as deep into the
// outline as the free space allows. Writes the label's centre and returns
// its angle; an interior point of the outline with angle 0 when no line
// leaves room.
float findLabelPlace(ItemTreeNode* section, float size, Point2D* centre);

}  // namespace engine
