#include "engine/dimensions/dimension_layout.h"

#include <cmath>

#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

bool cornerJustification(int code) { return code == 0 || code == 2 || code == 6 || code == 8; }

LineItem* newLine(Point2D a, Point2D b, int16_t lineType) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->geometry = straightSegment(a, b);
  return line;
}

}  // namespace

float dimensionArrowUnit(const DimensionItem& dim) {
  return textWidthFactor(dim.placement.size, dimensionHeadSizeClass(dim));
}

float dimensionArrowLength(const DimensionItem& dim) { return 2.2f * dimensionArrowUnit(dim); }

bool isTextOffLine(const DimensionItem& dim) {
  if (dim.kind != ItemKind::Distance) return false;
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(dim.placement.position, straightSegment(dim.points[0], dim.points[1]), foot, along,
                        offset);
  return pointDistance(foot, dim.placement.position) > 0.5f * dim.placement.height;
}

float halfTextAlongLine(const DimensionItem& dim) {
  if (cornerJustification(textReadDirection(dim))) return 0.0f;
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(dim.points[0], dim.points[1], d, length);
  return 0.5f * textScaleForDirection(d, dim.placement);
}

Point2D leaderTextPosition(const DimensionItem& dim, Point2D anchor, float c) {
  const Point2D p1 = dim.points[0];
  const Point2D p2 = dim.points[1];
  bool firstIsStart = p1.x < p2.x;
  if (std::fabs(p1.x - p2.x) <= 0.005f) firstIsStart = p1.y < p2.y;
  const Point2D s = firstIsStart ? p1 : p2;
  const Point2D e = firstIsStart ? p2 : p1;
  const Point2D m = midPoint(s, e);
  const int16_t placement = dimensionTextPlacement(dim);
  Point2D se;
  float length = 0.0f;
  unitVectorBetween(s, e, se, length);
  if (dim.offsets[0] >= 0.0f && dim.offsets[1] >= 0.0f) {
    if (placement != 0) return m;
    return addPoints(m, scaleVector(c, se));
  }
  const float theta = std::atan2(e.y - s.y, e.x - s.x);
  float side = 1.0f;
  if (!pointsCoincide(dim.points[2], p1)) {
    Point2D v;
    float l = 0.0f;
    unitVectorBetween(dim.points[2], p1, v, l);
    if (std::fabs(v.y) > 0.005f) side = v.y > 0.0f ? 1.0f : -1.0f;
    else if (std::fabs(v.x) > 0.005f) side = -1.0f;
  }
  const bool beyond = std::fabs(anchor.x - m.x) <= 0.005f ? anchor.y >= m.y : anchor.x >= m.x;
  const float arrow = dimensionArrowLength(dim);
  const float knee = theta + side * (beyond ? 0.7853982f : 2.3561945f);
  const Point2D k{m.x + 2.0f * arrow * std::cos(knee), m.y + 2.0f * arrow * std::sin(knee)};
  const Point2D shoulder{(beyond ? arrow : -arrow) * std::cos(theta), (beyond ? arrow : -arrow) * std::sin(theta)};
  const Point2D a = addPoints(k, shoulder);
  if (placement == 1) return midPoint(k, a);
  if (placement == 2) return a;
  Point2D ka;
  float l = 0.0f;
  unitVectorBetween(k, a, ka, l);
  return addPoints(a, scaleVector(c, ka));
}

Item* distanceLeaderItems(const DimensionItem& dim) {
  if (!isTextOffLine(dim)) return nullptr;
  const int16_t lineType = dim.typeCode > 40 ? int16_t(20) : dim.typeCode;
  const Point2D p1 = dim.points[0];
  const Point2D p2 = dim.points[1];
  const Point2D t = dim.placement.position;
  const Point2D m = midPoint(p1, p2);
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(p1, p2, d, length);
  // The foot of the middle on the line through the text parallel to the
  // dimension line: the leader ends short of the text on that side.
  const Point2D foot = addPoints(t, scaleVector(dotProduct(d, {m.x - t.x, m.y - t.y}), d));
  Point2D u;
  float l = 0.0f;
  unitVectorBetween(t, foot, u, l);
  const float arrow = dimensionArrowLength(dim);
  const float reach = dimensionTextPlacement(dim) == 1 ? 0.5f * arrow : halfTextAlongLine(dim) + arrow;
  const Point2D end = addPoints(t, scaleVector(reach, u));
  Item* list = nullptr;
  appendItem(&list, newLine(p1, p2, lineType));
  appendItem(&list, newLine(m, end, lineType));
  appendItem(&list, newLine(end, addPoints(end, scaleVector(-arrow, u)), lineType));
  return list;
}

void enforceMinimumOffset(Point2D base, Point2D direction, float length, Point2D& point) {
  const float offset = dotProduct({point.x - base.x, point.y - base.y}, direction);
  if (std::fabs(offset) >= length) return;
  point = addPoints(base, scaleVector(offset < 0.0f ? -length : length, direction));
}

}  // namespace engine
