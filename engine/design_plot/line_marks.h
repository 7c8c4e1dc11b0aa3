#pragma once
// The marks of lines and Bezier curves that a view's display options ask
// for, drawn after the items: labels, end-point and centre marks, a cross at
// the centre of nearly full circles, mid-point marks and direction arrows.
// Point marks are screen marks (device mode 0 only); labels, crosses and
// arrows are drawn on every device.
//
// The item is only read: the caller keeps it.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineView;
struct Item;
struct PlotContext;
struct StyleSet;
struct ViewDisplayOptions;

// Sweeps beyond three quarters of a turn (either way) get the centre cross.
inline constexpr float kNearlyFullSweep = 4.712378978729248f;

// Draws the marks of one LINE or BEZIER item; labelText and labelDepth are
// the section path and depth of its label (the path prefixes the number
// label, item_labels.h), pen the item's physical pen.
void drawLineMarks(EngineView* view, PlotContext* plot, const ViewDisplayOptions& settings, const Item* item,
                   std::string_view labelText, int32_t labelDepth, int32_t pen);

// A filled 5-pixel square at a plot point of the view's surface, in the
// colour slot of the item's output style when an item is given (else the
// colour in force); a pixel right of or below the view is skipped.
void drawPointMarkPlain(EngineView* view, const Item* item, StyleSet* styles, Point2D point);

// The direction arrow on a line or arc: a head of length 1.2 × the plot
// symbol size with its tip 60% along the segment; a segment no longer than a
// quarter of the head gets none unless forced.
void drawDirectionArrow(EngineView* view, PlotContext* plot, const SegmentGeom& segment, bool force, int32_t pen);

}  // namespace engine
