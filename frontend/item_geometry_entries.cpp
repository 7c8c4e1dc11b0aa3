#include "frontend/item_geometry_entries.h"

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "frontend/entry_forms.h"

namespace engine {

void engineCopyItem(const Item* item, Item** out) {
  if (out) *out = item ? copyItem(item) : nullptr;
}

Item* engineAppendItemChain(Item* chain, Item** list) { return appendItemChain(chain, list); }

void engineFreeItemTree(ItemTreeNode** tree) { freeItemTree(tree); }

void engineReleaseItemList(ItemListEntry** entries) { releaseItemList(entries); }

namespace {

int endPoint(const Item* item, Point2D* point, bool start) {
  Point2D first;
  Point2D last;
  if (!item || !itemEndPoints(item, &first, &last)) return 0;
  if (point) *point = start ? first : last;
  return 1;
}

}  // namespace

int engineItemStartPoint(const Item* item, Point2D* point) { return endPoint(item, point, true); }
int engineItemEndPoint(const Item* item, Point2D* point) { return endPoint(item, point, false); }

int engineItemMidpoint(const Item* item, Point2D* point) {
  if (!item) return 0;
  Point2D middle;
  itemMidpoint(*item, middle);
  if (point) *point = middle;
  return 1;
}

int engineItemPointAt(const Item* item, float t, Point2D* point) {
  if (!item) return 0;
  CurveForm form;
  itemToCurve(*item, form);
  Point2D at;
  evalCurvePoint(form, t, at);
  if (point) *point = at;
  return 1;
}

Point2D engineCurveTangentAt(const CurveForm& curve, float t) {
  CurveFrame frame;
  evalCurveFrame(curve, t, frame);
  return frame.tangent;
}

int engineArcEndAngles(const SegmentGeom& segment, float* start, float* end) {
  if (segment.radius <= 0.0f) {
    if (start) *start = 0.0f;
    if (end) *end = 0.0f;
    return 0;
  }
  const float a = angleAboutCentre(segment.centre, segment.start);
  const float b = angleAboutCentre(segment.centre, segment.end);
  if (start) *start = a;
  if (end) *end = b;
  return 1;
}

LineItem* engineMakeLineBetween(Point2D p, Point2D q, Item** list) {
  LineItem* line = makeLine(p, q);
  if (line && list) (void)appendItemChain(line, list);
  return line;
}

void engineCurveFramePoints(const Item* item, const std::vector<float>& parameters, std::vector<CurveFrame>* frames) {
  if (!frames) return;
  frames->clear();
  if (!item) return;
  CurveForm form;
  itemToCurve(*item, form);
  for (const float t : parameters) {
    CurveFrame frame;
    evalCurveFrame(form, t, frame);
    frames->push_back(frame);
  }
}

void engineVectorToPolar(double x, double y, float* length, float* angle) {
  float r = 0.0f;
  float a = 0.0f;
  vectorToPolar(x, y, r, a);
  if (length) *length = r;
  if (angle) *angle = a;
}

float engineSubtractPoints(Point2D p, Point2D q, Point2D* out) {
  return callLockedEntry(nullptr, [&] {
    Point2D difference;
    const float x = subtractPoints(p, q, difference);
    if (out) *out = difference;
    return x;
  });
}

void engineTransformItem(const Transform2D& transform, Item* item) {
  if (item) transformItem(transform, item);
}

}  // namespace engine
