#include "engine/design_plot/line_marks.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plotting/plot_output.h"
#include "engine/scan/view_marks.h"

namespace engine {

namespace {

constexpr int16_t kBorderSegmentType = 215;
constexpr int32_t kPointMarkSymbol = 2;
constexpr int32_t kArrowSymbol = 1;
constexpr float kShortestMarked = 0.005f;

bool onScreen(const PlotContext* plot) { return plot->mode == kDeviceModeScreen; }

void pointMark(EngineView* view, PlotContext* plot, Point2D p, float size) {
  drawPlotSymbol(view, plot, kPointMarkSymbol, p, 0.0f, identityTransform(), size);
}

void directionArrow(EngineView* view, PlotContext* plot, Point2D at, float angle, float size) {
  drawPlotSymbol(view, plot, kArrowSymbol, at, angle, identityTransform(), size);
}

Point2D middleOf(const Item& item) {
  if (const BezierItem* b = asBezier(&item)) {
    const Point2D p = bezierPoint({b->start, b->control1, b->control2, b->end}, 0.5);
    return p;
  }
  const SegmentGeom& s = asLine(&item)->geometry;
  Point2D middle;
  pointAtDistanceOnSegment(s, s.length / 2, middle);
  return middle;
}

void label(EngineView* view, PlotContext* plot, const Item& item, const std::string& text, float size, int32_t pen) {
  char number[24];
  std::snprintf(number, sizeof number, "%g", item.number / 100.0);
  const std::string written = text.empty() ? std::string(number) : text + "," + number;
  PlotTextStyle style;
  style.size = size;
  drawPlotText(view, plot, written, middleOf(item), style, pen);
}

void lineMarks(EngineView* view, PlotContext* plot, const DisplaySettings& s, const SegmentGeom& g, float size) {
  const bool arc = g.radius > 0.0f;
  if (onScreen(plot) && s.showCentrePoints && arc) pointMark(view, plot, g.centre, size);
  if (s.showArcCentres && arc && std::fabs(g.sweep) > kArcCentreSweep)
    drawPlotSymbol(view, plot, kPointMarkSymbol, g.centre, 0.0f, identityTransform(), size);
  Point2D middle;
  pointAtDistanceOnSegment(g, g.length / 2, middle);
  if (onScreen(plot) && s.showMidPoints && g.length > kShortestMarked) pointMark(view, plot, middle, size);
  if (s.showDirection) {
    Point2D tangent;
    segmentTangentAt(g, middle, tangent);
    directionArrow(view, plot, middle, std::atan2(tangent.y, tangent.x), size);
  }
}

void bezierArrow(EngineView* view, PlotContext* plot, const BezierItem& b, float size) {
  if (pointDistance(b.start, b.end) <= 0.3f * size) return;
  const float polygon = pointDistance(b.start, b.control1) + pointDistance(b.control1, b.control2) +
                        pointDistance(b.control2, b.end);
  float step = polygon > kShortestMarked ? 0.3f / polygon : 0.1f;
  if (step > 0.1f) step = 0.1f;
  const std::array<Point2D, 4> controls{b.start, b.control1, b.control2, b.end};
  const Point2D a = bezierPoint(controls, 0.6 - step);
  const Point2D c = bezierPoint(controls, 0.6 + step);
  directionArrow(view, plot, Point2D{(a.x + c.x) / 2, (a.y + c.y) / 2}, std::atan2(c.y - a.y, c.x - a.x), size);
}

}  // namespace

void drawLineMarks(EngineView* view, PlotContext* plot, const DisplaySettings& s, const Item& item,
                   const std::string& labelText, int labelDepth, int32_t pen) {
  const LineItem* line = asLine(&item);
  const BezierItem* bezier = asBezier(&item);
  if (!plot || (!line && !bezier)) return;
  if (item.typeCode == kUnmarkedLineType || item.typeCode == kBorderSegmentType) return;
  const float size = plotSymbolSize(*plot);
  if (s.showLabels && labelDepth >= 0) label(view, plot, item, labelText, size, pen);
  if (onScreen(plot) && (s.showEndPoints || s.showDirection)) {
    pointMark(view, plot, line ? line->geometry.end : bezier->end, size);
    pointMark(view, plot, line ? line->geometry.start : bezier->start, size);
  }
  if (line) {
    lineMarks(view, plot, s, line->geometry, size);
  } else if (s.showDirection) {
    bezierArrow(view, plot, *bezier, size);
  }
}

}  // namespace engine
