#pragma once
// Boxes of items, item lists and transformed boxes. The box of an item is
// computed from its fields on demand; only SECTION items store one.
#include "engine/geometry/segment_geom.h"
#include "engine/store/bounding_box.h"
#include "engine/store/item.h"

namespace engine {

struct EngineContext;

void resetBox(BoundingBox* box);
// xmin > xmax or ymin > ymax.
bool isBoxEmpty(const BoundingBox& box);
void addPointToBox(Point2D p, BoundingBox* box);
void boxFromPoints(Point2D p, Point2D q, BoundingBox* out);
// Grows box to include other.
void unionBox(const BoundingBox& other, BoundingBox* box);
bool boxesIdentical(const BoundingBox& a, const BoundingBox& b);
// Box of a straight segment or an arc (with the quadrant extremes it passes).
void segmentBox(const SegmentGeom& s, BoundingBox* out);
void bezierBox(const BezierItem& curve, BoundingBox* out);
// The four corners of a text block at its anchor by justification 0..8.
void textBlockCorners(const TextPlacement& block, int16_t justification, Point2D corners[4]);
// Box of the corners; without the full flag shrunk by 0.42 x size per side.
void textItemBox(const TextPlacement& block, int16_t justification, bool full, BoundingBox* out);
void imageBox(const ImageItem& image, BoundingBox* out);
// Box by kind; kinds outside 0..13 leave out unwritten. The workspace (may be
// null) is for text measurement.
void itemBoxOf(EngineContext* workspace, const Item* item, bool full, BoundingBox* out);
void itemBox(const Item* item, BoundingBox* out);
void itemListBox(const Item* list, BoundingBox* out);
// Box of the four transformed corners; a box whose xmin is at least 1e10 is
// copied unchanged.
void transformBox(const Transform2D& t, const BoundingBox& box, BoundingBox* out);

}  // namespace engine
