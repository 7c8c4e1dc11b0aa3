/*
 * Builds line and circle items and bare segments, converts segments to constructions and back, and
 * answers questions about end points, directions and matching point values. The functions share
 * one convention: a negative radius marks a straight segment, while an arc has a centre, a radius
 * and a sweep whose sign gives the way it turns, positive being counterclockwise with y upwards.
 * Length is stored rather than worked out on demand, so code that changes the ends has to set it
 * again or call normaliseSegment. The tangent and normal functions divide by the stored length or
 * radius and so rely on it.
 */
#include "engine/geometry/line_items.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"

namespace engine {

// The new item is not in a list yet. Equal points are accepted and give a line of length 0.
LineItem* makeLine(Point2D p, Point2D q) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = 14;
  line->pointage = 0;
  line->geometry.start = p;
  line->geometry.end = q;
  line->geometry.radius = -1.0f;
  line->geometry.length = pointDistance(p, q);
  line->geometry.sweep = 0.0f;
  return line;
}

LineItem* makeLineXY(float x1, float y1, float x2, float y2) { return makeLine({x1, y1}, {x2, y2}); }

float makeLineTyped(Point2D p, Point2D q, int typeFlags, int16_t pointage, LineItem** out) {
  LineItem* line = makeLine(p, q);
  line->number = 0;
  line->pointage = pointage;
  // Bit 0x8000 overrides the rest of the value: 0x800E gives line type 0, while 0x000E gives 14.
  line->typeCode = (typeFlags & 0x8000) ? int16_t(0) : int16_t(typeFlags);
  *out = line;
  return normaliseSegment(line->geometry);
}

// The circle starts and ends at its point of smallest y. A diameter of 10 gives radius 5, a start
// 5 below the centre and a length of about 31.4.
LineItem* makeCircle(Point2D centre, float diameter, int16_t lineType) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->pointage = 0;
  SegmentGeom& g = line->geometry;
  g.centre = centre;
  g.radius = diameter / 2.0f;
  g.sweep = kFullTurn;
  g.length = g.radius * kFullTurn;
  g.start = g.end = Point2D{centre.x, centre.y - g.radius};
  return line;
}

int appendChordLine(Item** list, Point2D p, Point2D q) {
  LineItem* line = makeLine(p, q);
  if (!line) return 0;
  // Replaces the type 14 and pointage 0 that makeLine sets.
  line->typeCode = 0;
  line->pointage = 1;
  line->number = 0;
  float angle = 0.0f;
  polarBetween(p, q, line->geometry.length, angle);
  appendItem(list, line);
  return 1;
}

// The whole segment is reset first, so no centre or sweep of an earlier arc stays behind in a
// reused one.
float segmentFromPoints(Point2D p, Point2D q, SegmentGeom* out) {
  *out = SegmentGeom{};
  out->start = p;
  out->end = q;
  out->radius = -1.0f;
  out->length = pointDistance(p, q);
  return out->length;
}

float segmentFromCoords(float x1, float y1, float x2, float y2, SegmentGeom* out) {
  return segmentFromPoints({x1, y1}, {x2, y2}, out);
}

void pointSegment(Point2D p, SegmentGeom* out) {
  *out = SegmentGeom{};
  out->start = out->end = out->centre = p;
}

// Unlike makeCircle, this starts at the point of greatest x. The length is not set here but left
// to normaliseSegment.
void circleSegment(SegmentGeom* out, Point2D centre, float radius) {
  out->centre = centre;
  out->radius = radius;
  out->sweep = kFullTurn;
  out->start = out->end = Point2D{centre.x + radius, centre.y};
  normaliseSegment(*out);
}

float segmentFromSweep(Point2D start, Point2D end, float sweep, SegmentGeom* out) {
  out->start = start;
  out->end = end;
  out->sweep = sweep;
  Point2D u;
  float l = 0.0f;
  unitVectorBetween(start, end, u, l);
  // For so small a sweep the sine below is almost 0 and the centre would run off towards infinity,
  // so the segment is made straight.
  if (std::fabs(sweep) < 1e-5f) {
    out->length = l;
    out->radius = -1.0f;
    out->centre = Point2D{};
    return out->length;
  }
  // h is the signed distance from the chord's middle to the centre, positive to the left of start
  // to end. From (0, 0) to (2, 0) with a quarter turn, h is 1, the centre (1, 1) and the radius
  // about 1.414. Beyond a half turn the cosine changes sign and the centre moves to the other
  // side.
  double h = (double(l) / 2) * std::cos(double(sweep) / 2) / std::sin(double(sweep) / 2);
  Point2D mid = midPoint(start, end);
  out->centre = Point2D{float(mid.x + h * -u.y), float(mid.y + h * u.x)};
  out->radius = pointDistance(out->centre, start);
  out->length = std::fabs(sweep) * out->radius;
  return out->length;
}

float conToSegment(const ConItem& con, SegmentGeom* out) {
  if (con.form == 0) {
    out->radius = -1.0f;
    // The fixed length is true only for a unit vector, which is what segmentToConstruction stores
    // for a line. Point (1, 2) with vector (1, 0) ends at (101, 2).
    out->length = 100.0f;
    out->start = con.point;
    out->end = Point2D{con.point.x + con.vector.x * 100.0f, con.point.y + con.vector.y * 100.0f};
    out->centre = Point2D{};
    out->sweep = 0.0f;
    return out->length;
  }
  out->centre = con.point;
  out->start = out->end = con.point + con.vector;
  out->radius = float(std::sqrt(double(con.vector.x) * con.vector.x + double(con.vector.y) * con.vector.y));
  // Any form other than 0 and 1 gives a clockwise circle.
  out->sweep = con.form == 1 ? kFullTurn : -kFullTurn;
  out->length = out->radius * kFullTurn;
  return out->length;
}

int16_t segmentToConstruction(const SegmentGeom& s, ConItem* out) {
  if (s.radius < 0.0f) {
    out->form = 0;
    out->point = s.start;
    out->vector = s.length > 0.0f ? Point2D{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length}
                                  : Point2D{};
    return out->form;
  }
  // An arc becomes its whole circle: its end and the size of its sweep are lost, only the
  // direction is kept. The vector runs from the centre to the start, so conToSegment gets back
  // both the radius and the starting point.
  out->form = s.sweep >= 0.0f ? 1 : 2;
  out->point = s.centre;
  out->vector = s.start - s.centre;
  return out->form;
}

// Kinds not listed give a default Point2D, which a caller cannot tell from a real position. For a
// circle construction the result is its centre, not a point on the circle.
void itemStartPoint(const Item* item, Point2D* out) {
  Point2D p;
  if (const LineItem* line = asLine(item)) {
    p = line->geometry.start;
  } else if (const BezierItem* curve = asBezier(item)) {
    p = curve->start;
  } else if (const ArrowItem* arrow = asArrow(item)) {
    p = arrow->start;
  } else if (const ConItem* con = asCon(item)) {
    p = con->point;
  } else if (const DimensionItem* dimension = asDimension(item)) {
    p = dimension->points[0];
  } else if (const TextItem* text = asText(item)) {
    p = text->placement.position;
  } else if (const MaskItem* mask = asMask(item)) {
    p = mask->position;
  } else if (const FileWinItem* window = asFileWin(item)) {
    p = window->start;
  }
  *out = p;
}

Point2D itemStartPointValue(const Item* item) {
  Point2D p;
  itemStartPoint(item, &p);
  return p;
}

// Fewer kinds have an end than a start: a dimension, for instance, gives its first point above but
// only the default point here.
void lineEndPoint(const Item* item, Point2D* out) {
  Point2D p;
  if (const LineItem* line = asLine(item)) {
    p = line->geometry.end;
  } else if (const BezierItem* curve = asBezier(item)) {
    p = curve->end;
  } else if (const ArrowItem* arrow = asArrow(item)) {
    p = arrow->end;
  }
  *out = p;
}

Point2D lineEndPointValue(const Item* item) {
  Point2D p;
  lineEndPoint(item, &p);
  return p;
}

namespace {

// Angle of travel along an arc at a point: the radius turned a quarter turn,
// half a turn more for a clockwise sweep.
float arcTravelAngle(const SegmentGeom& s, Point2D p) {
  // The swapped arguments are the radius turned by a quarter: a point straight to the right of the
  // centre gives atan2(r, 0), a quarter turn, which is upwards. Adding a half turn can leave the
  // usual range, hence normalizeAngle.
  double a = std::atan2(double(p.x) - s.centre.x, double(s.centre.y) - p.y);
  if (s.sweep < 0.0f) a += double(kHalfTurn);
  return normalizeAngle(a);
}

}  // namespace

float segmentStartTangentAngle(const SegmentGeom& s) {
  if (s.radius < 0.0f) return normalizeAngle(std::atan2(double(s.end.y) - s.start.y, double(s.end.x) - s.start.x));
  return arcTravelAngle(s, s.start);
}

float segmentEndTangentAngle(const SegmentGeom& s) {
  if (s.radius < 0.0f) return normalizeAngle(std::atan2(double(s.end.y) - s.start.y, double(s.end.x) - s.start.x));
  return arcTravelAngle(s, s.end);
}

// On an arc, p has to lie on the circle for the result to have length 1, as the division uses the
// stored radius and not the distance of p. A line ignores p, and one without length gives a zero
// vector.
void segmentTangentAt(const SegmentGeom& s, Point2D p, Point2D& out) {
  if (s.radius < 0.0f) {
    out = s.length > 0.0f ? Point2D{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length}
                          : Point2D{};
    return;
  }
  out = Point2D{(s.centre.y - p.y) / s.radius, (p.x - s.centre.x) / s.radius};
  if (s.sweep < 0.0f) out = Point2D{-out.x, -out.y};
}

// The normal points to the right of the direction of travel: a line along positive x gives (0,
// -1). On a counterclockwise arc that is away from the centre, on a clockwise one towards it.
void segmentNormalAt(const SegmentGeom& s, Point2D p, Point2D& out) {
  if (s.radius < 0.0f) {
    out = s.length > 0.0f ? Point2D{(s.end.y - s.start.y) / s.length, (s.start.x - s.end.x) / s.length}
                          : Point2D{};
    return;
  }
  out = Point2D{(p.x - s.centre.x) / s.radius, (p.y - s.centre.y) / s.radius};
  if (!(s.sweep > 0.0f)) out = Point2D{-out.x, -out.y};
}

// Ends that coincide are taken as a straight segment of almost no length, so a closed arc does not
// stay a full circle.
float normaliseSegmentOpen(SegmentGeom& s) {
  if (!pointsCoincide(s.start, s.end)) return normaliseSegment(s);
  s.radius = -1.0f;
  s.sweep = 0.0f;
  s.length = pointDistance(s.start, s.end);
  return s.length;
}

float normaliseLineSegment(LineItem& line) { return normaliseSegment(line.geometry); }

namespace {

bool valuesMatch(const PointValues& a, const PointValues& b) {
  for (size_t i = 0; i < a.values.size(); ++i) {
    // Written as a negated "less than" so that a NaN on either side counts as a mismatch.
    if (!(std::fabs(double(a.values[i]) - b.values[i]) < 1e-5)) return false;
  }
  return true;
}

}  // namespace

bool pointValuesMatch(const PointValues& a, const PointValues& b) {
  return pointsCoincide(a.point, b.point) && valuesMatch(a, b);
}

// The distance loosens only the test of the points; the values still have to agree within 1e-5.
bool pointValuesMatchWithin(const PointValues& a, const PointValues& b, float distance) {
  return pointsWithin(a.point, b.point, distance) && valuesMatch(a, b);
}

}  // namespace engine
