/*
 * Finds a spot for an item's number beside the item and draws it there. labelItemNumber gets the
 * anchor from itemLabelPlace and the string from itemLabelText. Straight lines are labelled from
 * their own chord, Bezier curves from a short chord around their middle, and arcs from the middle
 * of the arc. The anchor is the lower left corner of the text, which is taken as one symbol size
 * high and one wide for each character.
 */
#include "engine/design_plot/item_labels.h"

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/view_marks.h"
#include "engine/session/number_format.h"

namespace engine {

namespace {

constexpr float kLabelOffset = 0.3f;  // symbol sizes between a label and its item
constexpr int32_t kLabelPen = 10;

std::array<Point2D, 4> controlsOf(const BezierItem& b) { return {b.start, b.control1, b.control2, b.end}; }

float curveStep(const std::array<Point2D, 4>& c) {
  const float h = length(c[3] - c[0]) + length(c[1] - c[0]) + length(c[3] - c[2]);
  if (h <= kPointTolerance) return 0.1f;
  // With h = 30 the step is 0.01, so a long curve still gives a short chord.
  return std::min(0.1f, 0.3f / h);
}

void placeBesideArc(const SegmentGeom& g, ItemLabelPlace& label) {
  const float s = label.size;
  // Turning the start radius by half the sweep gives the arc's middle relative to its centre.
  const float half = g.sweep / 2.0f;
  const Point2D r = g.start - g.centre;
  const float mx = r.x * std::cos(half) - r.y * std::sin(half);
  const float my = r.x * std::sin(half) + r.y * std::cos(half);
  // Text runs to the right, so beside an arc whose middle lies clearly left of the centre it goes
  // inside, where it does not cross the arc. A radius below half a symbol leaves no room and keeps
  // it outside.
  label.side = (mx > -std::fabs(my) / 10.0f || s / 2.0f > g.radius) ? 1 : -1;
  // Radius 10, size 2 and side 1 give w = 10.6 / 10 = 1.06, a label 0.6 outside the arc. A radius
  // near 0 gives 1 and avoids the division.
  const float w = g.radius > kPointTolerance ? (label.side * kLabelOffset * s + g.radius) / g.radius : 1.0f;
  label.position = g.centre + Point2D{mx * w, my * w};
  const float dy = (w - 1.0f) * my;
  if (dy < 0.0f) label.position.y += dy / kLabelOffset;
}

}  // namespace

void placeLabelBesideChord(Point2D first, Point2D second, float chordLength, ItemLabelPlace& label) {
  const float s = label.size;
  // The side does not depend on the drawing direction: from (0, 0) to (10, 0) with size 2 it is
  // -1, k is -0.06 and the label starts at (5, 0.6); the reversed chord gives the same place.
  label.side = (second.y - first.y) * 10.0f > (second.x - first.x) ? 1 : -1;
  if (chordLength < kPointTolerance) {
    label.position = Point2D{first.x + kLabelOffset * s, first.y};
    return;
  }
  const float k = s * static_cast<float>(label.side) * kLabelOffset / chordLength;
  const float dy = (first.x - second.x) * k;
  label.position.x = (first.x + second.x) / 2.0f + (second.y - first.y) * k;
  label.position.y = (first.y + second.y) / 2.0f + dy;
  if (dy < 0.0f) label.position.y += dy / kLabelOffset;
}

bool itemLabelPlace(const Item* item, float size, ItemLabelPlace& label) {
  label.size = size;
  if (!item) return false;
  if (item->kind == ItemKind::Line) {
    const SegmentGeom& g = static_cast<const LineItem*>(item)->geometry;
    if (g.length < kPointTolerance || g.radius < 0.0f)
      placeLabelBesideChord(g.start, g.end, g.length, label);
    else
      placeBesideArc(g, label);
    return true;
  }
  if (item->kind == ItemKind::Bezier) {
    const auto curve = controlsOf(*static_cast<const BezierItem*>(item));
    Point2D before;
    Point2D after;
    curvePointsAround(0.5f, curve, before, after);
    placeLabelBesideChord(before, after, length(after - before), label);
    return true;
  }
  return false;
}

std::string itemLabelText(const Item* item, std::string_view prefix) {
  std::string text(prefix);
  if (!prefix.empty()) text += ',';
  // The number is held in hundredths: 150 with the prefix A gives A,1.5.
  text += formattedNumber(item->number / 100.0, 'D', 0, 2);
  return text;
}

void labelItemNumber(EngineView* view, PlotContext* plot, const Item* item, std::string_view prefix) {
  if (!plot || !item) return;
  ItemLabelPlace label;
  if (!itemLabelPlace(item, plotSymbolSize(*plot), label)) return;
  const std::string text = itemLabelText(item, prefix);
  EngineStatus& status = engineStatus();
  if (status.statusCode.isBlank()) {
    const float s = label.size;
    const Point2D at = label.position;
    const BoundingBox& clip = plot->clipBox;
    const bool inside = at.x >= clip.xmin && at.x + static_cast<float>(text.size()) * s <= clip.xmax &&
                        at.y >= clip.ymin && at.y + s <= clip.ymax;
    if (!plot->windowWalk || inside) drawPlotText(view, plot, text, at, PlotTextStyle{s, 0.0f, 0.0f}, kLabelPen);
  }
  // Runs even when nothing was drawn, so a status set before the call is deferred too.
  deferStatus(status);
}

void curvePointsAround(float t, const std::array<Point2D, 4>& curve, Point2D& before, Point2D& after) {
  const float u = curveStep(curve);
  before = bezierPoint(curve, t - u);
  after = bezierPoint(curve, t + u);
}

}  // namespace engine
