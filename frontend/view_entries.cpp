/*
 * Measures the design a view shows and writes device area transforms that bring a box into a
 * window. viewDesignExtents unites the boxes of several sources, and engineZoomToExtents widens
 * the result by a margin and hands it to fitViewToBox. fitViewToBox, fitViewSquare and
 * fitTransformToBox share one pattern: prepare the 2x2 part with a zero offset, see where the
 * box's centre lands, then set the offset that moves it to the wanted place. Only
 * engineGetViewExtents and engineZoomToExtents take the engine lock here.
 */
#include "frontend/view_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_lock.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/drawing/line_type_patterns.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/fit_scale.h"
#include "engine/geometry/transform.h"
#include "engine/layers/part_boxes.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

// A box of zero width or height passes, so a single point such as 5..5 by 5..5 is usable and later
// code must cope with a missing extent. An edge of exactly 1e9 is refused.
bool usableViewBox(const BoundingBox& box) {
  return std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) && std::isfinite(box.ymax) &&
         box.xmax >= box.xmin && box.ymax >= box.ymin && std::fabs(box.xmin) < 1e9f && std::fabs(box.xmax) < 1e9f &&
         std::fabs(box.ymin) < 1e9f && std::fabs(box.ymax) < 1e9f;
}

namespace {

// Void boxes are handled before the minimum and maximum are taken, so their edges never mix with
// real ones.
void unite(BoundingBox& box, const BoundingBox& more) {
  if (boxIsVoid(more)) return;
  if (boxIsVoid(box)) {
    box = more;
    return;
  }
  // BoundingBox takes both x edges before both y edges; the same order holds for every box built
  // below.
  box = BoundingBox{std::min(box.xmin, more.xmin), std::max(box.xmax, more.xmax), std::min(box.ymin, more.ymin),
                    std::max(box.ymax, more.ymax)};
}

// Line types whose lines are cut beside their drawn place by an allowance
// for the board's calliper (bevel and V-notch rules).
constexpr int16_t kFirstAllowanceType = 267;
constexpr int16_t kLastAllowanceType = 270;

BoundingBox grownBox(const BoundingBox& box, float by) {
  return BoundingBox{box.xmin - by, box.xmax + by, box.ymin - by, box.ymax + by};
}

// Sections of the design (classes 0..2) and plain groups (1000 and up) are
// entered; tooling and other classes and external sections are not.
bool entersSection(const ItemTreeNode* node) {
  // This test comes before the record is read, so an external section is refused whether or not it
  // has a record.
  if (node->kind == kExternalNode) return false;
  if (!node->record) return true;
  const int16_t sectionClass = node->record->sectionClass;
  // Class 2 is entered, 3 and 999 are not, 1000 is.
  return sectionClass <= 2 || sectionClass >= 1000;
}

// Unites into the box each allowance line's box grown by its sideways offset
// for the calliper.
void addBoardAllowances(EngineContext* workspace, const ItemTreeNode* section, float caliper, BoundingBox& found) {
  // A refused section ends the descent here, so nothing nested below it is measured either.
  if (!section || !entersSection(section)) return;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) return addBoardAllowances(workspace, entry.section, caliper, found);
    const Item* item = entry.item;
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) return;
    if (item->typeCode < kFirstAllowanceType || item->typeCode > kLastAllowanceType) return;
    // The sign of the offset is dropped and the box grows on all four sides, whichever side the
    // cut lies on. With an offset of 0.5, a line's box 0..10 by 0..0 becomes -0.5..10.5 by
    // -0.5..0.5.
    const float offset = std::fabs(lineTypeOffset(workspace, caliper, item));
    if (offset > 0.0f && std::isfinite(offset)) unite(found, grownBox(entryBox(entry), offset));
  });
}

}  // namespace

// The box is input as well as output: allowances are added to what it already holds.
void viewBoardAllowances(EngineContext* workspace, EngineView* /*view*/, BoundingBox* box) {
  if (!workspace || !box || !workspace->currentSection.section) return;
  addBoardAllowances(workspace, workspace->currentSection.section, boardCaliper(workspace, 0), *box);
}

int32_t viewDesignExtents(EngineContext* workspace, EngineView* view, BoundingBox* box) {
  if (!workspace || !view || !box || !workspace->currentSection.section) return 0;
  // Collected in a local box so that the caller's box stays untouched when the result is refused
  // at the end.
  BoundingBox found{};
  plotExtentsBox(workspace->currentSection, &view->filter, true, identityTransform(), &found);
  if (workspace->root) {
    if (const ItemTreeNode* dimensions = lookupSection(workspace, workspace->root, "TEMPDIMS"))
      unite(found, dimensions->box);
  }
  // Parts are numbered from 1, and the count is capped at kMaxParts before the loop.
  const int parts = std::min(workspace->partCount, kMaxParts);
  for (int part = 1; part <= parts; ++part) unite(found, partBox(workspace, part));
  viewBoardAllowances(workspace, view, &found);
  if (!usableViewBox(found)) return 0;
  *box = found;
  return 1;
}

bool engineGetViewExtents(EngineContext* workspace, EngineView* view, BoundingBox* box) {
  EngineLockGuard lock(engineLock());
  return viewDesignExtents(workspace, view, box) == 1;
}

namespace {

// The fitting scale's bounds.
constexpr float kSmallestFitScale = 1e-6f;
constexpr float kLargestFitScale = 1e4f;
// Plot units kept free on each side of a fitted box.
constexpr float kFitMargin = 1.0f;
// Pixels a canvas's part labels need beside the design.
constexpr int32_t kPartLabelWidth = 7;
constexpr int32_t kPartLabelHeight = 22;

// The clamp bounds the scale at both ends, so a tiny box cannot magnify the view without limit.
float clampedFitScale(float width, float height, const BoundingBox& box) {
  return std::clamp(fitScale(width, height, box, kFitMargin), kSmallestFitScale, kLargestFitScale);
}

// The engine's current transform scaled by the factor, with no offset.
Transform2D scaledCurrentTransform(float scale) {
  Transform2D t = engineCurrentTransform();
  scaleTransform(scale, t);
  // The offset is cleared because fitViewToBox derives its own from where the scaled centre lands,
  // and an old offset would be counted in that position.
  t.ox = 0.0f;
  t.oy = 0.0f;
  return t;
}

}  // namespace

void fitViewToBox(EngineContext* workspace, DeviceArea* area, float xmin, float xmax, float ymin, float ymax) {
  if (!area) return;
  const BoundingBox box{xmin, xmax, ymin, ymax};
  if (!usableViewBox(box)) return;
  // A canvas's part labels need room: the fit works on a smaller area.
  const bool canvas = workspace && workspace->partCount > 0;
  const int32_t width = area->width - (canvas ? kPartLabelWidth : 0);
  const int32_t height = area->height - (canvas ? kPartLabelHeight : 0);
  // At 0.29 plot units per pixel, an area 808 pixels wide offers 800 x 0.29 = 232 plot units, or
  // 793 x 0.29 = 229.97 when there are parts.
  const float scale = clampedFitScale(static_cast<float>(width - 8) * kPlotUnitsPerPixel,
                                      static_cast<float>(height - 8) * kPlotUnitsPerPixel, box);
  Transform2D t = scaledCurrentTransform(scale);
  Point2D centre;
  transformPoint(Point2D{(xmin + xmax) / 2, (ymin + ymax) / 2}, t, centre);
  // With no offset yet in t, the wanted position less the centre's position is the offset itself.
  // For a width of 802 the target is 116; a centre landing at 100 gives an offset of 16.
  t.ox = static_cast<float>(width - 2) * kPlotUnitsPerPixel / 2 - centre.x;
  t.oy = static_cast<float>(height) * kPlotUnitsPerPixel / 2 - centre.y;
  setDeviceAreaTransform(t, area);
}

void fillViewWithBox(DeviceArea* area, const BoundingBox& box) {
  constexpr float kNoExtent = kPointTolerance;
  if (!area || !usableViewBox(box)) return;
  const float bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
  // A box flat on one axis only, such as a horizontal line, still goes on; the other axis then
  // sets the scale.
  if (!(bw > kNoExtent) && !(bh > kNoExtent)) return;
  const float plotWidth = static_cast<float>(std::max(area->width, 1)) * kPlotUnitsPerPixel;
  const float plotHeight = static_cast<float>(std::max(area->height, 1)) * kPlotUnitsPerPixel;
  // The smaller ratio wins so that both axes fit: 290 by 145 plot units for a 100 by 100 box give
  // min(2.9, 1.45) = 1.45. The tolerance replaces a flat extent as divisor.
  const float scale = std::min(plotWidth / std::max(bw, kNoExtent), plotHeight / std::max(bh, kNoExtent));
  // The matrix is written afresh, so a turn or mirroring the area had before is dropped.
  area->m11 = scale;
  area->m12 = 0.0f;
  area->m21 = 0.0f;
  area->m22 = scale;
  area->tx = plotWidth / 2 - scale * (box.xmin + box.xmax) / 2;
  area->ty = plotHeight / 2 - scale * (box.ymin + box.ymax) / 2;
}

bool engineZoomToExtents(EngineContext* workspace, EngineView* view, DeviceArea* area, float marginPercent) {
  if (!area) return false;
  EngineLockGuard lock(engineLock());
  // Declared after the lock, so it is destroyed first and the context is put back while the lock
  // is still held.
  CurrentContextScope scope(workspace, view);
  BoundingBox box{};
  // Calls viewDesignExtents rather than engineGetViewExtents because the lock is already held
  // here.
  if (viewDesignExtents(workspace, view, &box) != 1) return false;
  if (marginPercent > 0.0f) {
    // margin percent of the box's width and height on each side
    const float dx = (box.xmax - box.xmin) * marginPercent / 100.0f;
    // The margin applies to each side: 10 percent of a height of 200 adds 20 below and 20 above,
    // 240 in all.
    const float dy = (box.ymax - box.ymin) * marginPercent / 100.0f;
    box = BoundingBox{box.xmin - dx, box.xmax + dx, box.ymin - dy, box.ymax + dy};
  }
  fitViewToBox(workspace, area, box.xmin, box.xmax, box.ymin, box.ymax);
  return true;
}

void fitScaleForView(DeviceArea* area) {
  if (!area) return;
  // A fixed box stands in for the missing extents. An area of 1000 by 1000 pixels is 290 plot
  // units a side, which with the margins gives a scale of 288 / 500 = 0.576.
  const BoundingBox fixed{0.0f, 500.0f, 0.0f, 500.0f};
  Transform2D t = scaledCurrentTransform(clampedFitScale(static_cast<float>(area->width) * kPlotUnitsPerPixel,
                                                         static_cast<float>(area->height) * kPlotUnitsPerPixel, fixed));
  t.ox = 10 * kPlotUnitsPerPixel;  // ten pixels in from the corner
  t.oy = 10 * kPlotUnitsPerPixel;
  setDeviceAreaTransform(t, area);
}

void fitViewSquare(EngineView* view, DeviceArea* area, const BoundingBox& box) {
  if (!view || !area || !usableViewBox(box)) return;
  const float side = std::min(static_cast<float>(area->width), static_cast<float>(area->height)) * kPlotUnitsPerPixel;
  Transform2D t = deviceAreaTransform(*area);
  const float current = transformScale(t);
  if (!(current > 0.0f)) return;  // a degenerate transform has no aspect to keep
  // scaleTransform multiplies what is there, so the wanted scale is divided by the present one:
  // from 1.5 to 3 the factor is 2.
  scaleTransform(clampedFitScale(side, side, box) / current, t);
  t.ox = 0.0f;
  t.oy = 0.0f;
  Point2D centre;
  transformPoint(Point2D{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, t, centre);
  t.ox = static_cast<float>(area->width) * kPlotUnitsPerPixel / 2 - centre.x;
  t.oy = static_cast<float>(area->height) * kPlotUnitsPerPixel / 2 - centre.y;
  setDeviceAreaTransform(t, area);
}

// Works in two passes: the transform is first reduced to scale 1 to measure the turned box, then
// scaled by the fit for that measured box.
void fitTransformToBox(DeviceArea* area, const BoundingBox& box) {
  if (!area || !usableViewBox(box)) return;
  Transform2D t = deviceAreaTransform(*area);
  const float current = transformScale(t);
  if (!(current > 0.0f)) return;  // a degenerate transform has no turn to keep
  // The turn and mirroring alone (scale 1), and the box as they turn it.
  scaleTransform(1.0f / current, t);
  t.ox = 0.0f;
  t.oy = 0.0f;
  BoundingBox turned{};
  bool first = true;
  // All four corners are needed because a turn can make any of them an extreme: a 100 by 50 box
  // under a quarter turn measures 50 by 100.
  for (const Point2D corner : {Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin}, Point2D{box.xmin, box.ymax},
                               Point2D{box.xmax, box.ymax}}) {
    Point2D p;
    transformPoint(corner, t, p);
    // The first corner seeds the box; starting from zeros would wrongly include the origin.
    if (first) turned = BoundingBox{p.x, p.x, p.y, p.y};
    turned = BoundingBox{std::min(turned.xmin, p.x), std::max(turned.xmax, p.x), std::min(turned.ymin, p.y),
                         std::max(turned.ymax, p.y)};
    first = false;
  }
  // t has scale 1 at this point, so the fitted scale applies directly, without the division
  // fitViewSquare needs.
  scaleTransform(clampedFitScale(static_cast<float>(area->width - 8) * kPlotUnitsPerPixel,
                                 static_cast<float>(area->height - 8) * kPlotUnitsPerPixel, turned),
                 t);
  Point2D centre;
  // The matrix is linear, so the centre of the original box lands on the centre of the turned one.
  transformPoint(Point2D{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, t, centre);
  t.ox = static_cast<float>(area->width) * kPlotUnitsPerPixel / 2 - centre.x;
  t.oy = static_cast<float>(area->height) * kPlotUnitsPerPixel / 2 - centre.y;
  setDeviceAreaTransform(t, area);
}

}  // namespace engine
