/*
 * Draws the aids that explain a line, arc or Bezier: its number, end, middle and centre points,
 * and an arrow for its direction. drawLineMarks filters the items and passes each to the helpers
 * for its kind. The small squares are painted in pixels directly on the view's own surface and are
 * therefore requested only in screen mode, while arrows and symbols go through the plot context
 * and can appear on other outputs as well.
 */
#include "engine/design_plot/line_marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_plot/item_labels.h"
#include "engine/context/view.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot_output/view_marks.h"

namespace engine {

namespace {

constexpr float kNoAngle = 1.0e10f;

std::array<Point2D, 4> controlsOf(const BezierItem& b) { return {b.start, b.control1, b.control2, b.end}; }

// The tip of the arrow (60% along) and the unit direction there.
void arrowTip(const SegmentGeom& s, Point2D& tip, Point2D& direction) {
  // A radius of zero or less marks a straight segment. One without length gets the direction (1,
  // 0), which avoids a division by zero.
  if (s.radius <= 0.0f) {
    const float len = hypotLength(s.end - s.start);
    tip = Point2D{s.start.x + 0.6f * (s.end.x - s.start.x), s.start.y + 0.6f * (s.end.y - s.start.y)};
    direction = len > 0.0f ? Point2D{(s.end.x - s.start.x) / len, (s.end.y - s.start.y) / len} : Point2D{1.0f, 0.0f};
    return;
  }
  // For a quarter circle starting at angle 0 the tip lies at 54 degrees. A negative sweep puts it
  // at -54 degrees, and the tangent is reversed to follow the travel.
  const double a = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x) + 0.6 * s.sweep;
  tip = Point2D{static_cast<float>(s.centre.x + s.radius * std::cos(a)),
                static_cast<float>(s.centre.y + s.radius * std::sin(a))};
  const float turn = s.sweep < 0.0f ? -1.0f : 1.0f;  // counterclockwise for a positive sweep
  direction = Point2D{static_cast<float>(-std::sin(a)) * turn, static_cast<float>(std::cos(a)) * turn};
}

void drawPointMarks(EngineView* view, const PlotContext* plot, const ViewDisplayOptions& settings, const Item* item,
                    Point2D start, Point2D end) {
  // The direction setting alone also brings out both end points.
  if (!settings.showEndPoints && !settings.showDirection) return;
  StyleSet* styles = plot->plainMarks ? nullptr : settings.plotStyles;
  drawPointMarkPlain(view, item, styles, end);
  drawPointMarkPlain(view, item, styles, start);
}

void drawSegmentMarks(EngineView* view, PlotContext* plot, const ViewDisplayOptions& settings, const LineItem& line,
                      int32_t pen) {
  const SegmentGeom& g = line.geometry;
  const bool screen = plot->mode == kDeviceModeScreen;
  StyleSet* styles = plot->plainMarks ? nullptr : settings.plotStyles;
  if (screen && settings.showCentrePoints && g.radius > 0.0f) drawPointMarkPlain(view, &line, styles, g.centre);
  // Only arcs that sweep almost a full turn, in either direction, get this symbol, and it is not
  // limited to the screen.
  if (settings.showArcCentres && g.radius > 0.0f && std::fabs(g.sweep) > kNearlyFullSweep)
    drawPlotSymbol(view, plot, 2, g.centre, kNoAngle, identityTransform(), plotSymbolSize(*plot));
  // On a segment this short the middle would fall on its ends.
  if (screen && settings.showMidPoints && g.length > kPointTolerance) {
    Point2D middle;
    pointAtDistanceOnSegment(g, g.length * 0.5f, middle);
    drawPointMarkPlain(view, &line, styles, middle);
  }
  if (settings.showDirection) drawDirectionArrow(view, plot, g, false, pen);
}

void drawBezierArrow(EngineView* view, PlotContext* plot, const BezierItem& b, int32_t pen) {
  // The test uses the distance between the ends, not the curve's length, so a long curve that
  // returns to its start gets no arrow.
  if (hypotLength(b.end - b.start) <= 0.3f * plotSymbolSize(*plot)) return;  // a closed curve
  Point2D before;
  Point2D after;
  // 0.6 is a curve parameter here, so the arrow need not lie at 60% of the length.
  curvePointsAround(0.6f, controlsOf(b), before, after);
  // The chord only carries the direction: it is always far shorter than the
  // head, so the arrow is forced.
  drawDirectionArrow(view, plot, straightSegment(before, after), true, pen);
}

}  // namespace

void drawPointMarkPlain(EngineView* view, const Item* item, StyleSet* styles, Point2D point) {
  if (!view || !view->plot || !view->plot->surface) return;
  const pal::POINT p = mapPlotPoint(view, point);
  if (p.x > view->displayWidth || p.y > view->displayHeight) return;
  CScreenPlot& surface = *view->plot->surface;
  // The last two digits of the pen choose the slot, so pen 103 uses slot 3. Without an item the
  // surface keeps its present colour. Neither colour nor dash pattern is put back afterwards.
  if (item) surface.SetColourSlot(itemOutputStyle(item, nullptr, styles).pen % 100);
  surface.SetDashPattern(0);
  surface.FillSquare(p.x, p.y, 2);
}

void drawDirectionArrow(EngineView* view, PlotContext* plot, const SegmentGeom& segment, bool force, int32_t pen) {
  const float d = 1.2f * plotSymbolSize(*plot);
  const float length = segment.radius > 0.0f ? std::fabs(segment.sweep) * segment.radius
                                             : hypotLength(segment.end - segment.start);
  // With a symbol size of 2.5 the head is 3 long, and segments up to 0.75 get no arrow unless it
  // is forced.
  if (length <= 0.25f * d && !force) return;
  Point2D tip;
  Point2D dir;
  arrowTip(segment, tip, dir);
  const Point2D base{tip.x - d * dir.x, tip.y - d * dir.y};
  // The barbs stand 0.3 d to each side of the base, so a head 3 long is 1.8 wide.
  const Point2D side{-dir.y * 0.3f * d, dir.x * 0.3f * d};
  drawLineBetween(view, plot, pen, base + side, tip);
  drawLineBetween(view, plot, pen, tip, base - side);
}

void drawLineMarks(EngineView* view, PlotContext* plot, const ViewDisplayOptions& settings, const Item* item,
                   std::string_view labelText, int32_t /*labelDepth*/, int32_t pen) {
  if (!plot || !item) return;
  const LineItem* line = asLine(item);
  const bool bezier = item->kind == ItemKind::Bezier;
  if (!line && !bezier) return;
  // This stands before the label, so items of these two types get no number either.
  if (item->typeCode == 99 || item->typeCode == 215) return;
  if (settings.showLabels) labelItemNumber(view, plot, item, labelText);
  // Other kinds have already returned, so whenever line is null curve is set; the code below
  // relies on that.
  const auto* curve = bezier ? static_cast<const BezierItem*>(item) : nullptr;
  if (plot->mode == kDeviceModeScreen) {
    drawPointMarks(view, plot, settings, item, line ? line->geometry.start : curve->start,
                   line ? line->geometry.end : curve->end);
  }
  if (line) {
    drawSegmentMarks(view, plot, settings, *line, pen);
  } else if (settings.showDirection) {
    drawBezierArrow(view, plot, *curve, pen);
  }
}

}  // namespace engine
