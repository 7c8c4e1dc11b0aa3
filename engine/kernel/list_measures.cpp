/*
 * Finds points, tangents and a centre along item lists by walking the items and using up their
 * lengths until the wanted distance falls inside one. Lines and arcs are measured directly. A
 * Bezier is first turned into a temporary list of arcs, which is walked by the list function, and
 * the point found there is projected back onto the curve. The list and item functions thus call
 * each other, and the arcs end that chain because they are measured directly.
 */
#include "engine/kernel/list_measures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kArcTolerance = 0.0254f;    // the arcs a Bezier is followed along
constexpr float kCurveTolerance = 0.02f;    // the point taken back onto the curve
constexpr double kCircularShare = 0.998;

BoundingBox boxOfList(const Item* list) {
  BoundingBox box;
  itemListBox(list, &box);
  return box;
}

Point2D boxMiddle(const BoundingBox& box) { return {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f}; }

}  // namespace

const Item* pointAtDistanceOnList(const Item* list, float d, Point2D* out) {
  if (!list) return nullptr;
  double run = 0.0;
  const Item* last = list;
  for (const Item* item = list; item; item = item->next) {
    const float length = itemLength(item);
    // With lengths 2 and 3, d = 4 passes the first item and lands 2 along the second. A distance
    // exactly on a joint, such as 2, belongs to the end of the earlier item.
    if (double(d) <= run + length) {
      CurveFrame frame;
      pointAndTangentOnItem(nullptr, *item, float(double(d) - run), &frame);
      *out = frame.point;
      return item;
    }
    run += length;
    last = item;
  }
  lineEndPoint(last, out);
  return last;
}

void pointAndTangentOnItem(EngineContext* workspace, const Item& item, float d, CurveFrame* frame) {
  if (const LineItem* line = asLine(&item)) {
    pointAtDistanceOnSegment(line->geometry, d, frame->point);
    segmentTangentAt(line->geometry, frame->point, frame->tangent);
    return;
  }
  const BezierItem* curve = asBezier(&item);
  if (!curve) {
    itemStartPoint(&item, &frame->point);
    frame->tangent = Point2D{};
    return;
  }
  Item* arcs = nullptr;
  bezierToArcs(workspace, kArcTolerance, false, 0, 0, 0, curve->start, curve->control1, curve->control2, curve->end,
               &arcs);
  // Without arcs the point stays at the curve's start, so the projection below still has a valid
  // input.
  Point2D along = curve->start;
  if (arcs) pointAtDistanceOnList(arcs, d, &along);
  freeItemList(&arcs);
  const Point2D control[4] = {curve->start, curve->control1, curve->control2, curve->end};
  float t = 0.0f;
  Point2D onCurve;
  nearestPointOnBezier(along, kCurveTolerance, control, &t, &onCurve);
  CurveForm form;
  itemToCurve(item, form);
  evalCurveFrame(form, t, *frame);
}

Point2D pointAndTangentOnList(EngineContext* workspace, const Item* list, float d, Point2D* tangent) {
  if (!list) {
    *tangent = Point2D{1.0f, 0.0f};
    return Point2D{};
  }
  const Item* item = list;
  float length = itemLength(item);
  while (d > length && item->next) {
    d -= length;
    item = item->next;
    length = itemLength(item);
  }
  CurveFrame frame;
  // The loop stops at the last item even if d is still larger, so the minimum holds the point at
  // the list's end.
  pointAndTangentOnItem(workspace, *item, std::min(d, length), &frame);
  *tangent = frame.tangent;
  return frame.point;
}

bool isCircularList(const Item* list) {
  const double perimeter = itemListLength(list);
  const double radius = perimeter / double(kFullTurn);
  // The radius is that of a circle with this perimeter. A unit square has perimeter 4 and radius
  // about 0.637, so the circle's area is about 1.27 and the square's area of 1 fails. The absolute
  // value accepts either direction of travel.
  return std::fabs(itemListSignedArea(list)) >= radius * radius * double(kHalfTurn) * kCircularShare;
}

bool listCentrePoint(const Item* list, Point2D* out) {
  if (!out) return false;
  if (!list) {
    *out = Point2D{};
    return false;
  }
  // Gaps are tested first, because the list's outer ends say nothing about breaks between its
  // items.
  if (chainHasGap(list)) {
    BoundingBox box;
    itemBox(list, &box);
    *out = boxMiddle(box);
    return true;
  }
  Point2D start, end;
  itemListEndPoints(list, &start, &end);
  if (pointsCoincide(start, end)) {
    if (!interiorPointOfList(list, out)) *out = boxMiddle(boxOfList(list));
    return true;
  }
  pointAtDistanceOnList(list, itemListLength(list) / 2.0f, out);
  return true;
}

}  // namespace engine
