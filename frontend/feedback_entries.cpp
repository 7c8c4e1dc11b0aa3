/*
 * Turns items into simpler geometry for a drawer. The functions that build lists first clear the
 * out slot, then test the item's kind through a cast such as asLine, and fill the slot with newly
 * made items. Image extents and file windows share one helper for four-sided outlines, while the
 * remaining functions answer with plain numbers or points. No state is kept between calls, and the
 * source items are only read: where a helper changes or takes over an item, it gets a copy.
 */
#include "frontend/feedback_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/context/device_area.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segment_parts.h"

namespace engine {

namespace {

// One side of a line or arc at the signed distance (left positive); null
// when the offset vanishes (an arc offset through its centre).
Item* offsetSide(const LineItem& line, float distance) {
  // Any link the copy carries is cut, so that the offset works on this one item and not on its
  // neighbours in the list. offsetPath gets the address of the pointer, so after the call side is
  // whatever head it left there.
  Item* side = copyItem(&line);
  side->next = nullptr;
  if (offsetPath(distance, true, &side)) {
    freeItemList(&side);
    return nullptr;
  }
  return side;
}

// The corners must run round the shape in order, or the sides would cross. The modulo closes it:
// the fourth line goes from corner 3 back to corner 0. Lines are added to the list, so the caller
// clears the slot first.
void closedOutline(const Point2D* corners, Item** out) {
  for (int i = 0; i < 4; ++i) appendLineItem(14, corners[i], corners[(i + 1) % 4], out);
}

}  // namespace

void engineOutlineItems(float distance, const Item* items, Item** out) {
  *out = nullptr;
  for (const Item* item = items; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    Item* left = offsetSide(*line, distance);
    Item* right = offsetSide(*line, -distance);
    const LineItem* l = asLine(left);
    const LineItem* r = asLine(right);
    // Round ends need one start and one end on each side, so both offsets must still be single
    // LINE items. A side that vanished or came back in several pieces is added without caps. At a
    // distance of 2 the two start points lie 4 apart, which gives a cap of radius 2.
    if (l && r && l == left && r == right && !left->next && !right->next) {
      // Round ends: half circles about the item's own end points.
      appendItem(out, makeHalfCircle(l->geometry.start, r->geometry.start));
      appendItemChain(left, out);
      // l is read after left has joined the list, so this relies on appendItemChain keeping that
      // very item alive.
      appendItem(out, makeHalfCircle(r->geometry.end, l->geometry.end));
      appendItemChain(right, out);
    } else {
      appendItemChain(left, out);
      appendItemChain(right, out);
    }
  }
}

bool engineItemToParts(EngineContext* workspace, EngineView* view, const Item* item, Item** out, int) {
  *out = nullptr;
  if (!item || (item->kind != ItemKind::Text && !isDimensionKind(item->kind))) return false;
  Item* copy = copyItem(item);
  copy->next = nullptr;
  // The copy passes to explodeItem and is not freed here on either path; the caller's item stays
  // whole.
  if (explodeItem(workspace, view, false, copy, out) != 0) {
    // Not broken up (a dimension without its exploder): nothing to draw.
    freeItemList(out);
    return false;
  }
  return true;
}

bool engineImageToItems(EngineContext*, EngineView*, const Item* item, Item** out, int) {
  *out = nullptr;
  const ImageItem* image = asImage(item);
  if (!image) return false;
  Point2D corners[4];
  if (image->cornerSwitch != 0) {
    std::copy(image->corners.begin(), image->corners.end(), corners);
  } else {
    // Without stored corners, the rectangle of columns by rows goes through the placement. With
    // 200 by 100, a = d = 0.5, b = c = 0 and origin (10, 20), the corners are (10, 20), (110, 20),
    // (110, 70) and (10, 70).
    const Transform2D& t = image->placement;
    const float w = static_cast<float>(image->columns), h = static_cast<float>(image->rows);
    const Point2D unit[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i)
      corners[i] = {t.ox + t.a * unit[i].x + t.c * unit[i].y, t.oy + t.b * unit[i].x + t.d * unit[i].y};
  }
  closedOutline(corners, out);
  return true;
}

bool engineFileWindowToItems(EngineContext*, EngineView*, const Item* item, Item** out, int) {
  *out = nullptr;
  const FileWinItem* window = asFileWin(item);
  if (!window) return false;
  // Only two opposite corners are stored; the others mix their coordinates. Start (1, 2) and end
  // (5, 4) add (5, 2) and (1, 4).
  const Point2D corners[4] = {window->start, {window->end.x, window->start.y}, window->end, {window->start.x, window->end.y}};
  closedOutline(corners, out);
  return true;
}

bool engineExplodeLine(const Item* item, Item** out) {
  *out = nullptr;
  const LineItem* line = asLine(item);
  if (!line) return false;
  // The return value tells only that the kind fits; the outcome of the split is not checked.
  explodeLineBridgesPlain(*line, line->bridgeMode, out);
  return true;
}

int engineBezierSegments(float tolerance, const Item* item) {
  const BezierItem* curve = asBezier(item);
  // Written as a negated comparison so that a NaN tolerance also ends here.
  if (!curve || !(tolerance > 0.0f)) return 1;
  // The chords of n equal parameter steps stay within |B''|max / (8 n^2) of
  // the curve, and |B''| is at most 6 times the larger second difference.
  const auto secondDifference = [](Point2D a, Point2D b, Point2D c) {
    // Computed in double because the terms nearly cancel at large coordinates, where float would
    // lose the small remainder.
    return std::hypot(double(a.x) - 2.0 * b.x + c.x, double(a.y) - 2.0 * b.y + c.y);
  };
  const double d = std::max(secondDifference(curve->start, curve->control1, curve->control2),
                            secondDifference(curve->control1, curve->control2, curve->end));
  // 0.75 is the 6 / 8 of the bound above. With d = 12 and a tolerance of 0.25 the root of 36 gives
  // 6 segments. Evenly spaced control points on a line give 0, which the clamp raises to 1; its
  // upper limit also keeps the conversion to int in range, at the price of the tolerance for
  // extreme curves.
  const double n = std::ceil(std::sqrt(0.75 * d / tolerance));
  return static_cast<int>(std::clamp(n, 1.0, 10000.0));
}

// The item is dereferenced without a test, so it must not be null. The curve form is built anew
// for each point.
Point2D engineBezierPoint(const Item* item, float t) {
  CurveForm form;
  itemToCurve(*item, form);
  Point2D point;
  evalCurvePoint(form, t, point);
  return point;
}

// On false, start and end keep the values they had.
bool engineItemEndPoints(const Item* item, Point2D& start, Point2D& end) {
  if (const LineItem* line = asLine(item)) {
    start = line->geometry.start, end = line->geometry.end;
  } else if (const BezierItem* curve = asBezier(item)) {
    start = curve->start, end = curve->end;
  } else if (const ArrowItem* arrow = asArrow(item)) {
    start = arrow->start, end = arrow->end;
  } else if (const DimensionItem* dimension = asDimension(item)) {
    start = dimension->points[0], end = dimension->points[1];
  } else {
    return false;
  }
  return true;
}

bool engineArrowArc(const Item* item, Point2D& centre, float& radius) {
  const ArrowItem* arrow = asArrow(item);
  if (!arrow || arrow->sweep == 0.0f) return false;
  // An arrow stores only its ends and sweep, so the arc is derived on each call. A negative radius
  // counts as no arc, and the outputs are then left untouched.
  const SegmentGeom arc = segmentWithSweep(arrow->start, arrow->end, arrow->sweep);
  if (arc.radius < 0.0f) return false;
  centre = arc.centre;
  radius = arc.radius;
  return true;
}

bool engineTextPartBox(const DeviceArea& area, const Item* item, TextPartBox& out) {
  const TextItem* text = asText(item);
  if (!text || !text->text) return false;
  out.text = stringToStd(text->text);
  if (out.text.empty()) return false;
  const TextPlacement& p = text->placement;
  const float height = p.height > 0.0f ? p.height : p.size;
  // Unmeasured texts are taken as 0.6 of the size per character.
  const float width = p.width > 0.0f ? p.width : p.size * 0.6f * static_cast<float>(out.text.size());
  const auto toPlot = [&area](double x, double y) {
    return Point2D{static_cast<float>(area.m11 * x + area.m12 * y + area.tx),
                   static_cast<float>(area.m21 * x + area.m22 * y + area.ty)};
  };
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  const double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  // The first corner replaces these extremes, as long as plot coordinates stay within 1e30.
  out.x1 = out.y1 = 1e30f;
  out.x2 = out.y2 = -1e30f;
  for (const auto& corner : corners) {
    // Each corner is turned by the text angle first and mapped to the plot second, so the box
    // encloses the turned text. A 30 by 10 text at the origin, turned a quarter circle under an
    // identity mapping, spans x -10..0 and y 0..30.
    const Point2D q = toPlot(p.position.x + c * corner[0] - s * corner[1], p.position.y + s * corner[0] + c * corner[1]);
    out.x1 = std::min(out.x1, q.x), out.x2 = std::max(out.x2, q.x);
    out.y1 = std::min(out.y1, q.y), out.y2 = std::max(out.y2, q.y);
  }
  out.anchor = toPlot(p.position.x, p.position.y);
  // The direction comes from mapping a second point one unit along the baseline, so that rotation,
  // mirroring or uneven scaling in the area is included.
  const Point2D tip = toPlot(p.position.x + c, p.position.y + s);
  out.angle = std::atan2(tip.y - out.anchor.y, tip.x - out.anchor.x);
  // The scale is the length of the mapped x unit: m11 = 3 and m21 = 4 turn a size of 2 into 10.
  out.height = p.size * static_cast<float>(std::hypot(area.m11, area.m21));
  return true;
}

}  // namespace engine
