/*
 * Builds lines, arcs, Beziers and outlines for tests as engine items, and checks outlines. The
 * single-item builders set the type code and the geometry; their overloads with LineFields pass
 * the new item through withFields for the rest. Polygons, paths, squares and rectangles all come
 * down to joined, which asks a callable for each piece and appends it to one list. outlineProblem
 * walks such a list and describes the first problem it meets.
 */
#include "testkit/geometry_kit.h"

#include <cmath>
#include <sstream>
#include <type_traits>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"

namespace testkit {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

namespace {

// The item with the fields beside its type (bridges only on lines and arcs).
template <typename T>
T* withFields(T* item, const LineFields& fields) {
  // The type code is not set here: callers give fields.type to the builder that makes the item.
  item->number = fields.number;
  item->pointage = fields.pointage;
  item->pen = fields.pen;
  item->subtype = fields.subtype;
  item->marker = fields.marker;
  // Decided at compile time, so for a BezierItem the bridges pointer is ignored.
  if constexpr (std::is_same_v<T, LineItem>) {
    if (fields.bridges != nullptr) engine::setLineBridges(fields.bridges, item);
  }
  return item;
}

}  // namespace

LineItem* line(Point2D p, Point2D q, int16_t type) {
  LineItem* item = engine::makeLine(p, q);
  item->typeCode = type;
  return item;
}

LineItem* line(Point2D p, Point2D q, const LineFields& fields) {
  return withFields(line(p, q, fields.type), fields);
}

Item* lines(const std::vector<Segment>& segments, const LineFields& fields) {
  Item* list = nullptr;
  for (const Segment& s : segments) engine::appendItem(&list, line(s.a, s.b, fields));
  return list;
}

Item* listOf(std::initializer_list<Item*> items) {
  Item* list = nullptr;
  // Null entries are skipped. The vector overload relies on this, as its first round passes a list
  // that is still null; later rounds put the list built so far first, which keeps the order.
  for (Item* item : items)
    if (item != nullptr) engine::appendItemChain(item, &list);
  return list;
}

engine::SegmentGeom arcGeometry(Point2D c, float r, float a0, float sweep) {
  engine::SegmentGeom g;
  g.centre = c;
  g.radius = r;
  // The sum a0 + sweep is single precision too. About (0, 0) with r = 10, a0 = 0 and sweep = pi/2,
  // the start is (10, 0), the end about (0, 10) and the length about 15.7.
  g.start = {c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
  g.end = {c.x + r * std::cos(a0 + sweep), c.y + r * std::sin(a0 + sweep)};
  g.sweep = sweep;
  g.length = std::fabs(sweep) * r;
  return g;
}

engine::SegmentGeom polarArcGeometry(Point2D c, float r, float a0, float sweep) {
  engine::SegmentGeom g = arcGeometry(c, r, a0, sweep);
  // Only the ends are replaced; centre, radius, sweep and length stay as arcGeometry gave them.
  engine::polarPoint(c, r, a0, g.start);
  engine::polarPoint(c, r, a0 + sweep, g.end);
  return g;
}

LineItem* arc(Point2D c, float r, float a0, float sweep, int16_t type) {
  LineItem* item = engine::newItemOf<LineItem>();
  item->typeCode = type;
  item->geometry = arcGeometry(c, r, a0, sweep);
  return item;
}

LineItem* arc(Point2D c, float r, float a0, float sweep, const LineFields& fields) {
  return withFields(arc(c, r, a0, sweep, fields.type), fields);
}

LineItem* arcWithEnds(Point2D c, float r, Point2D start, Point2D end, float sweep, int16_t type) {
  LineItem* item = engine::newItemOf<LineItem>();
  item->typeCode = type;
  // The values go in by position: length, radius, start, end, centre, sweep. The ends are not
  // checked against c and r, so a caller can store ends that differ slightly from the computed
  // ones.
  item->geometry = {std::fabs(sweep) * r, r, start, end, c, sweep};
  return item;
}

LineItem* arcBetween(Point2D p, Point2D q, float sweep, int16_t type) {
  LineItem* item = line(p, q, type);
  // Replaces the straight chord's geometry that line() stored; the type and number set there stay.
  engine::segmentFromSweep(p, q, sweep, &item->geometry);
  return item;
}

LineItem* arcBetween(Point2D p, Point2D q, float sweep, const LineFields& fields) {
  LineItem* item = line(p, q, fields);
  engine::segmentFromSweep(p, q, sweep, &item->geometry);
  return item;
}

LineItem* preciseArc(Point2D c, float r, double a0, double sweep, int16_t type) {
  LineItem* item = engine::newItemOf<LineItem>();
  item->typeCode = type;
  engine::SegmentGeom& g = item->geometry;
  g.centre = c;
  g.radius = r;
  // The double angle makes the whole sum double, so the cast to float is the one rounding.
  g.start = {float(c.x + r * std::cos(a0)), float(c.y + r * std::sin(a0))};
  g.end = {float(c.x + r * std::cos(a0 + sweep)), float(c.y + r * std::sin(a0 + sweep))};
  g.sweep = float(sweep);
  g.length = float(std::fabs(sweep) * r);
  return item;
}

engine::BezierItem* bezier(Point2D p0, Point2D c1, Point2D c2, Point2D p3, int16_t type) {
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->typeCode = type;
  curve->start = p0;
  curve->control1 = c1;
  curve->control2 = c2;
  curve->end = p3;
  return curve;
}

engine::BezierItem* bezier(Point2D p0, Point2D c1, Point2D c2, Point2D p3, const LineFields& fields) {
  return withFields(bezier(p0, c1, c2, p3, fields.type), fields);
}

namespace {

// The lines from point i to point i + 1 (the last back to the first when
// closed), each made by piece(i, from, to).
template <typename MakePiece>
Item* joined(const std::vector<Point2D>& points, bool closed, MakePiece piece) {
  Item* list = nullptr;
  const size_t n = points.size();
  // Four points give four pieces when closed and three when open. The test for n > 0 keeps the
  // unsigned n - 1 from wrapping round to a huge count when there are no points.
  const size_t pieces = closed ? n : (n > 0 ? n - 1 : 0);
  for (size_t i = 0; i < pieces; ++i) engine::appendItem(&list, piece(i, points[i], points[(i + 1) % n]));
  return list;
}

// This overload is chosen only for an exact int16_t; a plain int would match the template better
// and fail to compile there, since an int cannot be called.
Item* joined(const std::vector<Point2D>& points, bool closed, int16_t type) {
  return joined(points, closed, [type](size_t, Point2D p, Point2D q) { return line(p, q, type); });
}

Item* joined(const std::vector<Point2D>& points, bool closed, const LineFields& fields) {
  return joined(points, closed, [&fields](size_t, Point2D p, Point2D q) { return line(p, q, fields); });
}

Item* joined(const std::vector<Point2D>& points, bool closed, const std::vector<int16_t>& types) {
  return joined(points, closed, [&types](size_t i, Point2D p, Point2D q) {
    return line(p, q, i < types.size() ? types[i] : int16_t(1));
  });
}

std::vector<Point2D> squareCorners(float x, float y, float side, bool clockwise) {
  std::vector<Point2D> p = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  // Keeps the first corner and reverses the rest: side 10 at (0, 0) runs (0, 0), (0, 10), (10,
  // 10), (10, 0).
  if (clockwise) p = {p[0], p[3], p[2], p[1]};
  return p;
}

}  // namespace

Item* polygon(const std::vector<Point2D>& points, int16_t type) {
  return joined(points, true, type);
}

Item* polygon(const std::vector<Point2D>& points, const LineFields& fields) {
  return joined(points, true, fields);
}

Item* path(const std::vector<Point2D>& points, int16_t type) {
  return joined(points, false, type);
}

Item* path(const std::vector<Point2D>& points, const LineFields& fields) {
  return joined(points, false, fields);
}

Item* polygonOfTypes(const std::vector<Point2D>& points, const std::vector<int16_t>& types) {
  return joined(points, true, types);
}

Item* pathOfTypes(const std::vector<Point2D>& points, const std::vector<int16_t>& types) {
  return joined(points, false, types);
}

Item* square(float x, float y, float side, bool clockwise, int16_t type) {
  return polygon(squareCorners(x, y, side, clockwise), type);
}

Item* square(float x, float y, float side, bool clockwise, const LineFields& fields) {
  return polygon(squareCorners(x, y, side, clockwise), fields);
}

Item* rectangle(float x0, float y0, float x1, float y1, int16_t type) {
  return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, type);
}

Item* rectangle(float x0, float y0, float x1, float y1, const LineFields& fields) {
  return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fields);
}

std::string outlineProblem(const Item* list, float tolerance) {
  if (list == nullptr) return "the outline is empty";
  std::ostringstream out;
  const LineItem* first = nullptr;
  const LineItem* previous = nullptr;
  int index = 0;
  // Compares each axis apart, so it is a little looser than a distance: with tolerance 0.01, an
  // offset of 0.009 on both axes passes although the points are about 0.0127 apart.
  auto near = [tolerance](Point2D a, Point2D b) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
  };
  for (const Item* item = list; item != nullptr; item = item->next, ++index) {
    if (item->kind != engine::ItemKind::Line) {
      out << "item " << index << " is not a line or an arc";
      return out.str();
    }
    const auto* l = static_cast<const LineItem*>(item);
    const engine::SegmentGeom& g = l->geometry;
    // Ends that nearly meet are allowed for an arc turning more than one radian, so a full circle
    // passes. A straight line has no positive radius and is always held to the tolerance.
    if (engine::pointDistance(g.start, g.end) < tolerance &&
        !(g.radius > 0.0f && std::fabs(g.sweep) > 1.0f)) {
      out << "item " << index << " is shorter than the tolerance";
      return out.str();
    }
    if (g.radius > 0.0f && (std::fabs(engine::pointDistance(g.centre, g.start) - g.radius) >= tolerance ||
                            std::fabs(engine::pointDistance(g.centre, g.end) - g.radius) >= tolerance)) {
      out << "item " << index << " is an arc whose ends are off its radius";
      return out.str();
    }
    if (previous != nullptr && !near(previous->geometry.end, g.start)) {
      out << "item " << index << " starts at (" << g.start.x << ", " << g.start.y << ") but item "
          << index - 1 << " ends at (" << previous->geometry.end.x << ", " << previous->geometry.end.y << ")";
      return out.str();
    }
    if (first == nullptr) first = l;
    previous = l;
  }
  // Both pointers are set here, because the list is not empty and each item that passed the checks
  // was stored. For a single item they are the same, so a lone full circle counts as closed.
  if (!near(previous->geometry.end, first->geometry.start)) return "the outline is not closed";
  return "";
}

}  // namespace testkit
