#pragma once
// Anchor points of item frames. Commands that place one thing against
// another name a point of an item's frame by a code on the 3 by 3 grid of
// text justification: 0 top left, 1 top centre, 2 top right, 3 middle left,
// 4 centre, 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
//
// A frame is four corners, bottom-left, top-left, bottom-right, top-right;
// for turned texts and masks "bottom" and "left" are taken in the item's own
// orientation. The anchor of a section's frame, which walks the section, is
// sectionAnchorPoint (engine/scan/section_queries.h).
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct FrameCorners {
  Point2D bottomLeft;
  Point2D topLeft;
  Point2D bottomRight;
  Point2D topRight;
};

// The frame of a laid-out text: its centre, the unit direction of its
// baseline and its width (along) and height (across).
struct TextFrame {
  Point2D centre;
  Point2D direction;
  float width = 0.0f;
  float height = 0.0f;
};

// The frame of the item by kind: a SECTION's box; a TEXT's laid-out
// extent; a dimension's value text (as if centred, justification 4); a
// MASK's rectangle; an IMAGE's corners in their stored order (first,
// fourth, second, third); a FILEWIN's window from its lower left to its
// upper right corner. Other kinds leave the frame as it was; the result
// tells whether it was written.
bool itemFrameCorners(const Item& item, FrameCorners* frame);
// The rectangle about the centre, `across` wide across the unit direction
// and `along` long along it.
FrameCorners rectangleCorners(Point2D centre, Point2D direction, float across, float along);
// The text's frame from its anchor and justification j (row j / 3 from the
// top, column j mod 3 from the left).
TextFrame textFrame(const TextPlacement& placement, int justification);
// The point of the frame the code names; codes outside 0..8 name the top
// left corner.
Point2D pickAnchor(const FrameCorners& frame, int code);
// pickAnchor of the item's frame; (0, 0) for a kind without a frame.
Point2D itemAnchorPoint(const Item& item, int code);
// The box's point for the codes 1..9 (one more than the item codes: column
// (k - 1) mod 3 from xmin, row (k - 1) / 3 from ymax); other codes are taken
// as 1. An empty box gives (0, 0).
Point2D boxAnchorPoint(const BoundingBox& box, int code);
// The point of the segment's circle at the angle k quarter turns.
Point2D arcQuadrantPoint(const SegmentGeom& segment, int k);
// p in the frame of the unit direction u at o: x across (positive to the
// right of u), y along.
Point2D toLocalFrame(Point2D p, Point2D u, Point2D o);

}  // namespace engine
