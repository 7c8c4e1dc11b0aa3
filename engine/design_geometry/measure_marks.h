#pragma once
// Measurements shown as plain items: lines with arrow heads drawn as short
// lines and a centred value text, appended to a list the caller owns. The
// workspace and layout commands show extents and measured boxes with them.
// Sizes are in workspace units; the arrow size x is the caller's text size:
// a head is 0.6 f long and 0.36 f wide for f = 3.1 x.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct ItemListEntry;

// A segment and whether it is drawn with end arrows.
struct MarkedSegment {
  int16_t arrows = 0;
  SegmentGeom segment;
};

// Without arrows one straight line from the segment's start to its end.
// With arrows, at each end (the start first) a line of length f running out
// from the end away from the other end and a head whose tip is the end,
// pointing inward; the segment itself is not drawn.
void appendEndArrows(const MarkedSegment& marked, float size, Item** list);
// The box's width measured across its middle (vertical: its height, at 0.6
// of the way from xmin to xmax): two lines from the ends to the text, an
// arrow head at each end and the value text centred on the measure, in the
// current font at 0.7 f; the value with two decimals, or in inches with
// three when the workspace's unit factor exceeds 10.
void appendMeasureAnnotation(EngineContext* workspace, const BoundingBox& box, float size, bool vertical,
                             Item** list);
// Copies of the item list's elements, checked for overlaps with one another
// (tolerance 0.01), moved by (dx, dy) and appended.
void appendOffsetCopies(const ItemListEntry* items, float dx, float dy, Item** list);

}  // namespace engine
