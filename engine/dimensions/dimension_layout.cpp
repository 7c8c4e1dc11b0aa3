#include "engine/dimensions/dimension_layout.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool cornerJustification(int code) { return code == 0 || code == 2 || code == 6 || code == 8; }

constexpr platform::StatusCode kArrowsTooSmall{"UICZER"};
constexpr platform::StatusCode kTooCloseToCentre{"UIRCEN"};
constexpr platform::StatusCode kRadiusTooSmall{"UIRSML"};

bool statusBlank() { return engineStatus().statusCode.isBlank(); }

// Half the text block's extent along v; 0 for corner justifications.
float halfTextAlong(const DimensionItem& dim, Point2D v) {
  if (cornerJustification(textReadDirection(dim))) return 0.0f;
  return 0.5f * textScaleForDirection(v, dim.placement);
}

Point2D unitFrom(Point2D p, Point2D q, float& distance) {
  Point2D u;
  unitVectorBetween(p, q, u, distance);
  distance = pointDistance(p, q);
  return u;
}

bool rebuilding(const EngineContext* workspace) { return workspace && workspace->rebuilding; }

void layoutDistance(EngineContext* workspace, DimensionItem& dim, int mode, bool centreText) {
  Point2D& p1 = dim.points[0];
  Point2D& p2 = dim.points[1];
  float length = 0.0f;
  Point2D d = unitFrom(p1, p2, length);
  clearStatus(engineStatus());
  const Point2D anchor = dim.placement.position;
  if (centreText && mode != kLayoutRefresh)
    dim.placement.position = dimensionTextPlacement(dim) == 2 ? p2 : midPoint(p1, p2);
  // A new dimension whose text stands off its line fits as it is.
  bool failed = false;
  if (!(mode == kLayoutNew && isTextOffLine(dim))) {
    placeTextItem(workspace, dim, kLayoutNew, {}, -1.0f, 0.0f, 0.0f);
    failed = !statusBlank();
  }
  if (!failed) return;
  clearStatus(engineStatus());
  const float arrow = dimensionArrowLength(dim);
  const float c = halfTextAlongLine(dim);
  if (length < kPointTolerance) d = {1.0f, 0.0f};
  const float along = dotProduct({anchor.x - p1.x, anchor.y - p1.y}, d);
  if (along < 0.5f * length + 0.005f)
    dim.placement.position = addPoints(p1, scaleVector(-(c + arrow), d));
  else
    dim.placement.position = addPoints(p2, scaleVector(c + arrow, d));
  dim.offsets = {-arrow, -arrow};
}

void fitExtensionEnds(EngineContext* workspace, DimensionItem& dim, bool firstPlain, bool secondPlain) {
  fitExtensionLines(workspace, dim, extensionGap(workspace, dim.placement.size), 0, firstPlain, secondPlain);
}

bool layoutAngle(EngineContext* workspace, DimensionItem& dim, int mode, bool centreText, bool firstPlain,
                 bool secondPlain) {
  const float size = dim.placement.size;
  const float arrow = dimensionArrowLength(dim);
  const float margin = 1.6f * dimensionArrowUnit(dim);
  const float extensionLength = workspace ? workspace->extensionLength : 0.0f;
  int extensionMode = mode == kLayoutNew ? 1 : 2;
  if (extensionLength == 0.0f) extensionMode = 0;
  Point2D vertex;
  lineLineIntersection(dim.points.data(), vertex);
  float r = 0.0f;
  float r1 = 0.0f;
  const Point2D u1 = unitFrom(vertex, dim.points[0], r1);
  const Point2D u2 = unitFrom(vertex, dim.points[1], r);
  const float t1 = std::atan2(u1.y, u1.x);
  const float t2 = std::atan2(u2.y, u2.x);
  // A stub of an extension line collapses onto its arc end.
  for (int i = 0; i < 2; ++i)
    if (pointDistance(dim.points[i], dim.points[i + 2]) < 0.5f * size + 0.005f) dim.points[i + 2] = dim.points[i];
  if (r < margin) {
    if (!rebuilding(workspace) && mode != kLayoutRefresh) {
      engineStatus().statusCode.set(kTooCloseToCentre);
      return false;
    }
    r = margin;
  }
  dim.points[0] = addPoints(vertex, scaleVector(r, u1));
  dim.points[1] = addPoints(vertex, scaleVector(r, u2));
  for (int i = 0; i < 2; ++i)
    enforceMinimumOffset(dim.points[i], i == 0 ? u1 : u2, 0.5f * size, dim.points[i + 2]);
  const Point2D anchor = dim.placement.position;
  if (centreText) {
    Point2D bisector{u1.x + u2.x, u1.y + u2.y};
    float l = 0.0f;
    Point2D unit;
    if (unitVectorBetween({0, 0}, bisector, unit, l) == 0.0f && l < kPointTolerance) unit = {-u1.y, u1.x};
    dim.placement.position = addPoints(vertex, scaleVector(r, unit));
  }
  placeTextItem(workspace, dim, kLayoutNew, vertex, r, t1, t2);
  if (!statusBlank()) {
    clearStatus(engineStatus());
    float h = arrow / r;
    if (normalizeAngle(double(t2) - t1) < 0.0f) h = -h;
    const bool nearFirst = pointDistance(anchor, dim.points[0]) < pointDistance(anchor, dim.points[1]) + 0.005f;
    if (nearFirst) h = -h;
    const float at = (nearFirst ? t1 : t2) + h;
    Point2D position;
    polarPoint(vertex, r, at, position);
    const Point2D tangent{-std::sin(at), std::cos(at)};
    const float shift = halfTextAlong(dim, tangent);
    dim.placement.position = addPoints(position, scaleVector(h < 0.0f ? -shift : shift, tangent));
    dim.offsets = {-arrow, -arrow};
  }
  for (int i = 0; i < 2; ++i) {
    const Point2D u = i == 0 ? u1 : u2;
    const bool plain = i == 0 ? firstPlain : secondPlain;
    if (plain) {
      dim.points[i] = addPoints(vertex, scaleVector(pointDistance(vertex, dim.placement.position), u));
      dim.points[i + 2] = addPoints(dim.points[i], scaleVector(-arrow, u));
      continue;
    }
    if ((extensionMode == 1 || extensionMode == 2) && std::fabs(extensionLength) > 0.005f) {
      float lineLength = 0.0f;
      const Point2D along = unitFrom(dim.points[i], dim.points[i + 2], lineLength);
      if (extensionMode == 2 || extensionLength < lineLength)
        dim.points[i + 2] = addPoints(dim.points[i], scaleVector(extensionLength, along));
    }
  }
  if (extensionMode == 2 && workspace) fitExtensionEnds(workspace, dim, firstPlain, secondPlain);
  return statusBlank();
}

bool layoutRadius(EngineContext* workspace, DimensionItem& dim) {
  const float arrow = dimensionArrowLength(dim);
  const float margin = 1.6f * dimensionArrowUnit(dim);
  const Point2D centre = dim.points[3];
  Point2D& tip = dim.points[1];
  float r = 0.0f;
  const Point2D d = unitFrom(centre, tip, r);
  bool fromCentre = pointsWithin(dim.points[2], centre, 0.005f);
  if (fromCentre && arrow > r && pointDistance(dim.placement.position, centre) < r) {
    if (!rebuilding(workspace)) {
      engineStatus().statusCode.set(kRadiusTooSmall);
      return false;
    }
    fromCentre = false;
  }
  if (fromCentre) {
    layoutRadiusFromCentre(dim, d, r);
    if (dim.offsets[0] < margin || dim.offsets[1] < margin) {
      dim.offsets = {0.0f, -arrow};
      dim.placement.position = addPoints(tip, scaleVector(arrow, d));
    }
    return true;
  }
  float e = 0.0f;
  const Point2D c = unitFrom(dim.points[2], dim.points[0], e);
  float k = pointDistance(centre, dim.points[2]);
  if (dotProduct({dim.points[2].x - centre.x, dim.points[2].y - centre.y}, d) < 0.0f) k = -k;
  if (std::fabs(k - r) < margin || k < 0.1f) {
    if (k > r) {
      k = r + arrow;
    } else if (k > 0.0f) {
      k = std::fabs(r - arrow) < 0.1f ? r - margin : r - arrow;
    } else if (k > r - arrow) {
      k = r - arrow;
    }
    dim.points[2] = addPoints(centre, scaleVector(k, d));
  }
  dim.points[0] = addPoints(dim.points[2], scaleVector(e, c));
  const float half = dimensionTextPlacement(dim) == 1 ? 0.0f : halfTextAlong(dim, c);
  dim.placement.position = addPoints(dim.points[0], scaleVector(half, c));
  dim.offsets = {e, k - r};
  return true;
}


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

float extensionGap(const EngineContext* workspace, float textSize) {
  const float gap = workspace ? workspace->extensionGap : 0.0f;
  return gap < 0.005f ? 0.5f * textSize : gap;
}

void layoutRadiusFromCentre(DimensionItem& dim, Point2D d, float r) {
  const Point2D tip = dim.points[1];
  const float t = dotProduct({dim.placement.position.x - tip.x, dim.placement.position.y - tip.y}, d);
  dim.placement.position = addPoints(tip, scaleVector(t, d));
  const float half = dimensionTextPlacement(dim) == 1 ? 0.0f : halfTextAlong(dim, d);
  const float w = dim.kind == ItemKind::Diameter ? 2.0f * r : r - 0.5f * dim.placement.size;
  dim.points[0] = addPoints(tip, scaleVector(-w, d));
  dim.offsets = {w + t - half, -t - half};
}

bool layoutDimension(EngineContext* workspace, DimensionItem& dim, int mode, bool extensionUpdate,
                     bool firstEndPlain, bool secondEndPlain) {
  (void)extensionUpdate;  // a refresh without options keeps the extension lengths either way
  if (dim.kind != ItemKind::Distance && dimensionTextPlacement(dim) == 2) dim.settings[2] = 1;
  const bool centreText = true;
  if (dimensionArrowLength(dim) < 0.1f && mode != kLayoutRefresh) {
    engineStatus().statusCode.set(kArrowsTooSmall);
    return false;
  }
  if (mode == kLayoutNew) {
    char letter = 'U';
    int16_t decimals = 99;
    resolveDimensionFormat(workspace, letter, decimals, dim);
  }
  if (!measureDimensionText(workspace, dim)) return false;
  switch (dim.kind) {
    case ItemKind::Distance:
      layoutDistance(workspace, dim, mode, centreText);
      break;
    case ItemKind::Angle:
      if (!layoutAngle(workspace, dim, mode, centreText, firstEndPlain, secondEndPlain)) return false;
      break;
    case ItemKind::Radius:
    case ItemKind::Diameter:
      if (!layoutRadius(workspace, dim)) return false;
      break;
    default:
      return statusBlank();
  }
  if (statusBlank() && mode == kLayoutNew && workspace &&
      (dim.kind == ItemKind::Distance || dim.kind == ItemKind::Angle))
    fitExtensionEnds(workspace, dim, firstEndPlain, secondEndPlain);
  return statusBlank();
}

}  // namespace engine
