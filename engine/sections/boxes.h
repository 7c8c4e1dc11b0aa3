#pragma once
// Boxes of items, item lists and transformed boxes. The box of an item is
// computed from its fields on demand; only SECTION items store one.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

void resetBox(BoundingBox* box);
// xmin > xmax or ymin > ymax.
bool isBoxEmpty(const BoundingBox& box);
// Width or height not above 0 (the empty box has no area).
bool boxHasNoArea(const BoundingBox& box);
// out = box widened by margin on every side (negative shrinks); out may be box.
void growBox(const BoundingBox& box, float margin, BoundingBox* out);
void addPointToBox(Point2D p, BoundingBox* box);
void boxFromPoints(Point2D p, Point2D q, BoundingBox* out);
// Grows box to include other.
void unionBox(const BoundingBox& other, BoundingBox* box);
bool boxesIdentical(const BoundingBox& a, const BoundingBox& b);
// Every value within 0.005; within the tolerance.
bool boxesEqual(const BoundingBox& a, const BoundingBox& b);
bool boxesEqualWithin(const BoundingBox& a, const BoundingBox& b, float tolerance);
// Strict overlap: boxes that only touch do not overlap.
bool boxesOverlap(const BoundingBox& a, const BoundingBox& b);
// Box of a straight segment or an arc (with the quadrant extremes it passes).
void segmentBox(const SegmentGeom& s, BoundingBox* out);
void bezierBox(const BezierItem& curve, BoundingBox* out);
// The curve's interior points of vertical or horizontal tangent in order of
// the curve parameter, leaving out points that coincide with an end or with
// the point before; returns how many (at most 4).
int bezierExtremePoints(const BezierItem& curve, Point2D out[4]);
// The four corners of a text block at its anchor by justification 0..8.
void textBlockCorners(const TextPlacement& block, int16_t justification, Point2D corners[4]);
// Box of the corners; without the full flag shrunk by 0.42 x size per side.
void textItemBox(const TextPlacement& block, int16_t justification, bool full, BoundingBox* out);
void imageBox(const ImageItem& image, BoundingBox* out);
// The head's barbs and the shaft (an arc for a curved arrow).
void arrowBox(const ArrowItem& arrow, BoundingBox* out);
// The value text with the defining points, extension ends, the arc of an
// angle dimension and the centre mark of a radius.
void dimensionBox(const DimensionItem& dimension, BoundingBox* out);
// Box by kind; kinds outside 0..13 leave out unwritten. With a workspace a
// TEXT item's box is that of the text measured again in the workspace's
// fonts (the engine's services' text measure; the item itself is not changed).
void itemBoxOf(EngineContext* workspace, const Item* item, bool full, BoundingBox* out);
void itemBox(const Item* item, BoundingBox* out);
void itemListBox(const Item* list, BoundingBox* out);
// Box of the four transformed corners; a box whose xmin is at least 1e10 is
// copied unchanged.
void transformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out);
// The same with the inverse transform.
void inverseTransformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out);
// Box of the list's items as transformed copies; the list is not changed.
void transformedListBox(const Item* list, const Transform2D& t, BoundingBox* out);
// untransformLine on every item in list order.
void untransformLines(const Transform2D& t, Item* list);
// Uniform scaling about the origin of every item.
void scaleItemList(float factor, Item* list);
// The node's box, widened by its section's margin when the section is not
// external and the last digit of its margin mode is above 0.
void sectionNodeBox(const ItemTreeNode* node, BoundingBox* out);

}  // namespace engine
