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
// the section path and depth of its label, pen the item's physical pen.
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

// The curve's points at t − u and t + u, u = 0.3 ÷ the control polygon's
// length, at most 0.1 (0.1 when the polygon is 0.005 or shorter).
void bezierPointPair(float t, const std::array<Point2D, 4>& curve, Point2D& before, Point2D& after);

// The label of a line or Bezier: the text (the section path) and the item's
// number, written at the middle of the item in the plot symbol size.
void drawItemLabel(EngineView* view, PlotContext* plot, const Item* item, std::string_view text, int32_t depth);

}  // namespace engine
