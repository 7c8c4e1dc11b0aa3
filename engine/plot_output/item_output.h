#pragma once
// Drawing one item of any kind onto a plot context: lines through the line
// output, annotations (texts, arrows, dimensions) exploded into plain pieces
// with their stroke and fill brackets, Bezier curves, construction items and
// images; and putting a colour of the workspace's colour table on the device.
//
// Pen numbers: hundreds = pen style, pen modulo 100 = the physical pen.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/segment_geom.h"
#include "engine/plot_output/plot_output.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct PlotContext;
struct ConItem;
struct SectionCursor;

// Draws the item with the pen and frees it (every kind it knows). Answers 0
// after drawing, or the item's kind for a kind outside 0..13 (not freed).
// clipFlag cuts lines and annotation pieces to the plot context's clip box.
int64_t drawItemByKind(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, Item* item, int32_t pen, const SectionCursor* cursor);

// A construction item as a segment: a line reaching across the box (beyond
// it on both sides), a circle as its full circle.
SegmentGeom constructionSegment(const ConItem& con, const BoundingBox& box);

// Sets penColourLocked and, with a plot context, puts colour number colour
// modulo 1000 of the workspace's colour table on the device. Answers colour
// modulo 1000 (0 without a plot context).
int16_t setItemColour(EngineContext* workspace, PlotContext* plot, int32_t colour);

// The text anchor of a text piece on the device: its position plus size times
// (k1 cos a - k2 sin a, k1 sin a + k2 cos a), with k1 0.4 and k2 0.38 on the
// screen surface, 0.5 and 0.45 elsewhere.
Point2D textAnchor(const PlotContext* plot, Point2D position, float size, float angle);

}  // namespace engine
