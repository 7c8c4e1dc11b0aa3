/*
 * Reduces a mesh to flat lines in its x-z view and works on such line lists. The feature edges
 * come out as a loose, unordered list; the tracer then walks along a list by probing with circles
 * and returns a connected outline, ending in a specially typed line where it had to be closed. The
 * check against a box recognises that closing line by its type code. Other functions copy part of
 * a ring of lines or follow two facing sides of a strip. Lists returned are new and belong to the
 * caller, while the strip search also writes its mark into the list it is given.
 */
#include "fold/hardware/hardware_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::Point3D;
using engine::SegmentGeom;

constexpr float kPi = 3.14159265358979f;

Point3D meshPoint(const Mesh& mesh, int32_t index) {
  return {mesh.vertices[3 * index], mesh.vertices[3 * index + 1], mesh.vertices[3 * index + 2]};
}

// The view is along y: the mesh's z becomes the second flat coordinate.
Point2D sideView(const Point3D& p) { return {p.x, p.z}; }

void appendSideLine(const Mesh& mesh, int32_t i, int32_t j, float minimum, Item** list, Item** tail) {
  const Point2D p = sideView(meshPoint(mesh, i));
  const Point2D q = sideView(meshPoint(mesh, j));
  // An edge running along y shrinks to a point in this view and is dropped here.
  if (engine::length(q - p) <= minimum) return;
  engine::appendWithTail(engine::makeLine(p, q), list, tail);
}

Point2D endTangent(const SegmentGeom& s) {
  Point2D t;
  engine::segmentEndTangent(s, t);
  return t;
}

// The angle, counterclockwise in [0, 2 pi), from the vector a to the vector b.
float turnFrom(Point2D a, Point2D b) {
  // atan2 gives negative angles for clockwise turns, and these are wrapped. From (1, 0) to (0, -1)
  // it gives -pi/2, which becomes 3 pi/2.
  float angle = std::atan2(engine::cross(a, b), engine::dot(a, b));
  if (angle < 0.0f) angle += 2.0f * kPi;
  return angle;
}

// The crossings of the circle with a straight segment, bounded to the piece.
int circleLineCrossings(Point2D centre, float radius, const SegmentGeom& s, std::array<Point2D, 2>* hits) {
  // Solves |start + t d - centre| = radius for t, where 0 is the start of the piece and 1 its end.
  // For a piece from (-10, 0) to (10, 0) and a circle of radius 5 about the origin, a = 400, b =
  // -400 and c = 75, so t is 0.25 and 0.75 and the hits lie at x = -5 and 5.
  const Point2D d = s.end - s.start;
  const float a = engine::dot(d, d);
  if (a <= 0.0f) return 0;
  const Point2D f = s.start - centre;
  const float b = 2.0f * engine::dot(f, d);
  const float c = engine::dot(f, f) - radius * radius;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return 0;
  const float root = std::sqrt(disc);
  // The tolerance is a length, so it is divided by the piece's length to be comparable with t.
  const float slack = engine::kPointTolerance / std::sqrt(a);
  int count = 0;
  for (float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)}) {
    if (t < -slack || t > 1.0f + slack) continue;
    // A line touching the circle gives two equal roots, which count as one hit.
    if (count == 1 && engine::length((*hits)[0] - (s.start + t * d)) < 1e-6f) continue;
    (*hits)[size_t(count++)] = s.start + t * d;
  }
  return count;
}

// The item is borrowed from the probed list, not owned.
struct Crossing {
  const Item* item = nullptr;
  float along = 0.0f;  // distance along the circle from its start
  Point2D point;
};

}  // namespace

// Returns null for null and for items that are not lines, so callers can use it as a filter on
// mixed lists.
const SegmentGeom* lineGeometry(const Item* item) {
  if (!item || item->kind != engine::ItemKind::Line) return nullptr;
  return &static_cast<const LineItem*>(item)->geometry;
}

engine::BoundingBox listBoxOf(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

Point2D startDirection(const SegmentGeom& s) {
  Point2D t;
  engine::segmentTangentAt(s, s.start, t);
  return t;
}

// Draws the edges where the surface turns away from the view along y. Both polygons of an edge are
// examined and the test is symmetric, so a line appears once from each side and the list can hold
// duplicates.
Item* meshFeatureEdges(const Mesh* mesh) {
  if (!mesh || mesh->polygonCount <= 0 || !mesh->vertices || !mesh->indices || !mesh->polygonStarts) return nullptr;
  const int32_t count = mesh->polygonCount;
  // A polygon with fewer than three corners keeps this default normal. Its y is 0, so it counts as
  // seen edge-on.
  std::vector<Point3D> normals(size_t(count), Point3D{0.0f, 0.0f, 1.0f});
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> edgePolygons;
  for (int32_t p = 0; p < count; ++p) {
    const int32_t first = mesh->polygonStarts[p];
    const int32_t size = mesh->polygonStarts[p + 1] - first;
    if (size >= 3)
      triangleNormal(meshPoint(*mesh, mesh->indices[first]), meshPoint(*mesh, mesh->indices[first + 1]),
                     meshPoint(*mesh, mesh->indices[first + 2]), &normals[size_t(p)]);
    for (int32_t k = 0; k < size; ++k) {
      int32_t i = mesh->indices[first + k];
      int32_t j = mesh->indices[first + (k + 1) % size];
      if (i == j) continue;
      // Neighbouring polygons may run along their common edge in opposite directions; ordering the
      // pair gives both the same key.
      if (i > j) std::swap(i, j);
      std::vector<int32_t>& owners = edgePolygons[{i, j}];
      // Polygons are handled in rising order, so comparing with the last owner is enough to keep
      // one from being entered twice.
      if (owners.empty() || owners.back() != p) owners.push_back(p);
    }
  }
  auto corners = [&](int32_t p) {
    return std::vector<int32_t>(mesh->indices + mesh->polygonStarts[p], mesh->indices + mesh->polygonStarts[p + 1]);
  };
  Item* list = nullptr;
  Item* tail = nullptr;
  for (int32_t p = 0; p < count; ++p) {
    const std::vector<int32_t> own = corners(p);
    const Point3D n = normals[size_t(p)];
    // Near 0 the polygon is seen edge-on, near 1 it faces the view, given a unit normal.
    const float g = std::fabs(n.y);
    // The polygons sharing an edge with this one, in polygon order.
    std::vector<int32_t> neighbours;
    for (size_t k = 0; k < own.size(); ++k) {
      int32_t i = own[k];
      int32_t j = own[(k + 1) % own.size()];
      if (i > j) std::swap(i, j);
      const auto found = edgePolygons.find({i, j});
      if (found == edgePolygons.end()) continue;
      for (int32_t q : found->second)
        if (q != p) neighbours.push_back(q);
    }
    std::sort(neighbours.begin(), neighbours.end());
    // A polygon sharing several edges with this one would otherwise be handled once for each of
    // them.
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    bool hasNeighbour = false;
    for (int32_t q : neighbours) {
      std::vector<int32_t> shared;
      for (int32_t v : corners(q))
        if (std::find(own.begin(), own.end(), v) != own.end() &&
            std::find(shared.begin(), shared.end(), v) == shared.end())
          shared.push_back(v);
      // Only a pair with exactly two common corners has a single shared edge to draw.
      if (shared.size() != 2) continue;
      hasNeighbour = true;
      const Point3D m = normals[size_t(q)];
      // A line is drawn if either polygon is nearly edge-on or the two face opposite ways in y. A
      // top with n.y = 1 beside a wall with n.y = 0 gives its rim, while the diagonal between two
      // top triangles gives nothing.
      if (g < 0.06f || std::fabs(m.y) < 0.06f || (n.y > 0.0f) != (m.y > 0.0f))
        appendSideLine(*mesh, shared[0], shared[1], engine::kPointTolerance, &list, &tail);
    }
    // An edge-on polygon without a usable neighbour would leave no trace, so its first three sides
    // are drawn, apart from those no longer than 0.05 in this view.
    if (!hasNeighbour && g < 0.08f && own.size() >= 3)
      for (size_t k = 0; k < 3; ++k) appendSideLine(*mesh, own[k], own[(k + 1) % 3], 0.05f, &list, &tail);
  }
  return list;
}

// Goes counterclockwise round a circle about the point, starting in the given direction, and
// returns the first item met. The outputs are written only on success. The item belongs to the
// list.
const Item* probeNearestCrossing(const Item* list, Point2D point, float radius, Point2D direction, bool* reversed,
                                 Point2D* crossing) {
  if (radius <= 0.0f) return nullptr;
  const Point2D start = engine::normalizedOr(direction, 1e-9f, Point2D{1.0f, 0.0f});
  SegmentGeom circle;
  circle.radius = radius;
  circle.centre = point;
  circle.start = point + radius * start;
  circle.end = circle.start;
  circle.sweep = 2.0f * kPi;
  circle.length = 2.0f * kPi * radius;
  std::vector<Crossing> crossings;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom* s = lineGeometry(item);
    if (!s) continue;
    std::array<Point2D, 2> hits{};
    int found = 0;
    // Straight pieces have their own solver; other geometry goes through the engine's intersection
    // with a full circle.
    if (engine::isStraight(*s)) {
      found = circleLineCrossings(point, radius, *s, &hits);
    } else {
      found = engine::intersectSegments(circle, *s, hits[0], hits[1]);
    }
    for (int h = 0; h < found; ++h)
      crossings.push_back({item, radius * turnFrom(start, hits[size_t(h)] - point), hits[size_t(h)]});
  }
  if (crossings.empty()) return nullptr;
  // The stable sort leaves crossings at equal distance in list order, so the result does not vary.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
  const Crossing& nearest = crossings.front();
  const SegmentGeom& s = *lineGeometry(nearest.item);
  for (size_t k = 1; k < crossings.size(); ++k) {
    if (crossings[k].along - nearest.along >= 0.01f) break;
    if (crossings[k].item == nearest.item) continue;
    Point2D t1;
    Point2D t2;
    engine::segmentTangentAt(s, nearest.point, t1);
    engine::segmentTangentAt(*lineGeometry(crossings[k].item), crossings[k].point, t2);
    // Another item crossing within 0.01 of the first is accepted only if it runs nearly parallel,
    // within about 16 degrees. Otherwise the choice would be arbitrary, so the probe fails and the
    // tracer tries another radius.
    if (std::fabs(engine::dot(t1, t2)) < 0.96f) return nullptr;
  }
  // The outline is to be followed away from the point, so an item whose start is the farther end
  // has to be walked backwards.
  const bool farStart = engine::length(s.start - point) > engine::length(s.end - point);
  if (reversed) *reversed = farStart;
  if (crossing) *crossing = nearest.point;
  return nearest.item;
}

// Walks the outline counterclockwise from the end point with the greatest x, heading towards
// positive y, where the outside lies on the right. Each step probes around the current point and
// takes the whole crossed item, not just the part up to the hit. The input list is not changed;
// null is returned if it has no lines or the radius is not positive.
Item* traceOutlineWithCircle(const Item* list, float radius, bool tight) {
  static constexpr std::array<float, 11> kMultipliers = {1.1f, 1.25f, 1.5f, 1.75f, 2.0f, 0.2f,
                                                         0.4f, 2.25f, 2.5f, 3.6f, 5.0f};
  const float k = tight ? 0.85f : 0.7f;
  const float limit = tight ? -0.9f : -0.8f;
  bool any = false;
  Point2D p0;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom* s = lineGeometry(item);
    if (!s) continue;
    for (Point2D p : {s->start, s->end})
      if (!any || p.x > p0.x) {
        p0 = p;
        any = true;
      }
  }
  if (!any || radius <= 0.0f) return nullptr;
  Item* result = nullptr;
  Item* tail = nullptr;
  Point2D c = p0;
  Point2D d{0.0f, 1.0f};
  // The step count is bounded so that a walk caught in an inner loop still ends.
  for (int steps = 1; steps <= 1001; ++steps) {
    // The probe begins to the right of the heading and somewhat behind it: for d = (0, 1) and k =
    // 0.7 it is (1, -0.7) before scaling. Turning counterclockwise from there meets the rightmost
    // branch first, which keeps the walk on the outside.
    const Point2D probe =
        engine::normalizedOr(Point2D{d.y - k * d.x, -d.x - k * d.y}, 1e-9f, Point2D{1.0f, 0.0f});
    const Item* crossed = nullptr;
    bool reversed = false;
    Point2D hit;
    // The plain radius is tried first, then the multiples in table order, until one gives a clear
    // crossing.
    for (size_t j = 0; j <= kMultipliers.size(); ++j) {
      const float r = j == 0 ? radius : kMultipliers[j - 1] * radius;
      crossed = probeNearestCrossing(list, c, r, probe, &reversed, &hit);
      // A hit almost straight behind is the item just walked. Taking it would send the trace back,
      // so it is refused and the next radius tried.
      if (crossed && engine::dot(engine::normalizedOr(hit - c, 1e-9f, Point2D{}), d) > limit) break;
      crossed = nullptr;
    }
    if (!crossed) break;
    // Near the starting point the outline counts as closed. The first four steps are exempt, since
    // they may still be close to it.
    if (steps > 4 && engine::length(hit - p0) < 1.1f * radius) break;
    Item* copy = engine::copyItem(crossed);
    LineItem* line = static_cast<LineItem*>(copy);
    if (reversed) engine::reverseSegment(line->geometry);
    // Items need not touch: a gap between the current point and the next item is bridged with a
    // straight line.
    if (engine::length(line->geometry.start - c) > engine::kPointTolerance)
      engine::appendWithTail(engine::makeLine(c, line->geometry.start), &result, &tail);
    engine::appendWithTail(copy, &result, &tail);
    c = line->geometry.end;
    d = endTangent(line->geometry);
  }
  // A trace that ends away from its start is closed with a typed line, from which
  // listFallsShortOfBox can tell how much was missing.
  if (result && engine::length(c - p0) > engine::kPointTolerance) {
    LineItem* closing = engine::makeLine(c, p0);
    closing->typeCode = kTraceClosingLineType;
    engine::appendWithTail(closing, &result, &tail);
  }
  return result;
}

// The result is a whole number from 1 to 10. With 100 pixels and a width of 500 it is 2540 / 500,
// cut down to 5. A width below 1 is cut to 0 and returns 10 before the division.
int outlineImageScale(int32_t pixelWidth, float x0, float x1) {
  const long pixels = long(std::floor(double(pixelWidth) * 25.4));
  const long width = long(std::floor(double(x1) - double(x0)));
  if (width <= 0) return 10;
  return int(std::clamp(pixels / width, 1L, 10L));
}

void placeOutlineImage(engine::ImageItem* image, const engine::Box3D& box) {
  if (!image) return;
  const float x0 = box.min.x;
  const float x1 = box.max.x;
  const float z0 = box.min.z;
  const float z1 = box.max.z;
  // The corners go row by row, not around the box: both at the lower z first, then both at the
  // upper z.
  image->corners = {Point2D{x0, z0}, Point2D{x1, z0}, Point2D{x0, z1}, Point2D{x1, z1}};
  const int scale = outlineImageScale(image->columns, x0, x1);
  image->resolutionX = scale;
  image->resolutionY = scale;
  image->placement = engine::identityTransform();
  image->placement.ox = x0;
  image->placement.oy = z0;
}

// Tells whether a trace missed part of the shape: it is empty, needed a closing line longer than
// 2, or stays more than 0.2 inside the box on some side. With a box edge at 100, a list reaching
// 99.7 falls short and one reaching 99.9 does not. Reaching beyond the box does not count.
bool listFallsShortOfBox(const engine::BoundingBox& box, const Item* list) {
  const Item* last = engine::lastItemOf(const_cast<Item*>(list));
  if (!last) return true;
  const SegmentGeom* s = lineGeometry(last);
  if (s && last->typeCode == kTraceClosingLineType && s->length > 2.0f) return true;
  engine::BoundingBox own;
  engine::itemListBox(list, &own);
  return own.xmin > box.xmin + 0.2f || own.xmax < box.xmax - 0.2f || own.ymin > box.ymin + 0.2f ||
         own.ymax < box.ymax - 0.2f;
}

// Treats the list as a ring and copies the items strictly between the two, then closes them with a
// line. In A, B, C, D, from A to D gives B, C and a line from D's start to A's end; from D to B
// wraps round and gives A. Neighbours with nothing between them give null. `from` must be in the
// list, since the stop after one round relies on meeting it again.
Item* copyListSpan(const Item* list, const Item* from, const Item* to) {
  if (!list || !from || !to) return nullptr;
  auto after = [list](const Item* item) { return item->next ? item->next : list; };
  if (after(from) == to) return nullptr;
  Item* result = nullptr;
  Item* tail = nullptr;
  const Item* lastCopied = nullptr;
  for (const Item* item = after(from); item != to; item = after(item)) {
    engine::appendWithTail(engine::copyItem(item), &result, &tail);
    lastCopied = item;
    if (item == from) break;  // `to` is not in the list: one round at most
  }
  const SegmentGeom* toGeometry = lineGeometry(to);
  const SegmentGeom* fromGeometry = lineGeometry(from);
  if (toGeometry && fromGeometry) {
    LineItem* closing = engine::makeLine(toGeometry->start, fromGeometry->end);
    if (lastCopied) {
      closing->typeCode = lastCopied->typeCode;
      closing->pen = lastCopied->pen;
    }
    engine::appendWithTail(closing, &result, &tail);
  }
  return result;
}

// Two sides of a strip run in opposite directions, so b's end is compared with a's start and b's
// start with a's end. The mean is written for any two lines, even when the answer is false.
bool facingAtDistance(const Item* a, const Item* b, float distance, float tolerance, float* mean) {
  const SegmentGeom* sa = lineGeometry(a);
  const SegmentGeom* sb = lineGeometry(b);
  if (!sa || !sb) return false;
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  engine::projectPointOnSegment(sb->end, *sa, foot, along, offset);
  float e = std::fabs(offset);
  // If b reaches past a's start, the gap is measured from a's start to b instead, so only the
  // overlapping stretch counts. For a from (0, 0) to (10, 0) and b from (12, 2) to (-3, 2) both
  // ends are measured this way and give 2.
  if (along < 0.0f) {
    engine::projectPointOnSegment(sa->start, *sb, foot, along, offset);
    e = std::fabs(offset);
  }
  engine::projectPointOnSegment(sb->start, *sa, foot, along, offset);
  float f = std::fabs(offset);
  if (along > sa->length) {
    engine::projectPointOnSegment(sa->end, *sb, foot, along, offset);
    f = std::fabs(offset);
  }
  if (mean) *mean = (e + f) / 2.0f;
  // Without a positive distance any gap will do, as long as it is equal at both ends within the
  // tolerance.
  if (distance > 0.0f) {
    if (std::fabs(e - distance) > tolerance || std::fabs(f - distance) > tolerance) return false;
  } else if (std::fabs(e - f) > tolerance) {
    return false;
  }
  return engine::dot(startDirection(*sa), startDirection(*sb)) < -0.9f;
}

// Extends a facing pair in both directions along the ring for as long as the sides keep facing
// each other. Both a and b must be line items; if either is not in the list, nothing is marked and
// both sides stay null. The marks remain in the list afterwards, so a later call with the same
// mark stops at these items.
void growStripPair(Item* list, int16_t mark, Item* a, Item* b, float distance, float tolerance, Item** sideA,
                   Item** sideB) {
  if (sideA) *sideA = nullptr;
  if (sideB) *sideB = nullptr;
  if (!list || !a || !b) return;
  std::vector<Item*> items;
  for (Item* item = list; item; item = item->next) items.push_back(item);
  const auto indexOf = [&items](const Item* item) {
    return int(std::find(items.begin(), items.end(), item) - items.begin());
  };
  const int n = int(items.size());
  const int ia = indexOf(a);
  const int ib = indexOf(b);
  if (ia >= n || ib >= n) return;
  a->typeCode = mark;
  b->typeCode = mark;
  // The remainder of a negative number is negative in C++, hence the second step: for n = 5, -1
  // becomes 4.
  const auto wrap = [n](int i) { return ((i % n) + n) % n; };
  // A runs with the list and B against it; forwards first, then backwards.
  int aFirst = ia;
  int aLast = ia;
  int bFirst = ib;
  int bLast = ib;
  for (int way : {1, -1}) {
    int ca = ia;
    int cb = ib;
    for (int guard = 0; guard < 2 * n; ++guard) {
      const SegmentGeom& ga = *lineGeometry(items[size_t(ca)]);
      const SegmentGeom& gb = *lineGeometry(items[size_t(cb)]);
      Point2D foot;
      float along = 0.0f;
      float offset = 0.0f;
      engine::projectPointOnSegment(way > 0 ? gb.start : gb.end, ga, foot, along, offset);
      // The side that ends first moves on. Going forwards, if b's start projects to 12 on an A
      // item of length 10, A takes its next item; at 7, B steps to its previous one.
      const bool moveA = way > 0 ? along > ga.length : along < 0.0f;
      const int na = moveA ? wrap(ca + way) : ca;
      const int nb = moveA ? cb : wrap(cb - way);
      Item* next = items[size_t(moveA ? na : nb)];
      // An item already marked ends the growth, which also keeps the two sides from running into
      // each other round the ring.
      if (next->typeCode == mark || !lineGeometry(next)) break;
      if (!facingAtDistance(items[size_t(na)], items[size_t(nb)], distance, tolerance, nullptr)) break;
      next->typeCode = mark;
      ca = na;
      cb = nb;
    }
    // B grows against the list, so going forwards extends A's last item but B's first. From A at 2
    // and B at 8, one A step and two B steps give the runs 2 to 3 and 6 to 8.
    if (way > 0) {
      aLast = ca;
      bFirst = cb;
    } else {
      aFirst = ca;
      bLast = cb;
    }
  }
  const auto copyRun = [&](int first, int last) {
    Item* run = nullptr;
    Item* tail = nullptr;
    // Both ends are included and the run may pass the end of the list: with six items, 5 to 1
    // copies 5, 0 and 1.
    for (int i = first;; i = wrap(i + 1)) {
      engine::appendWithTail(engine::copyItem(items[size_t(i)]), &run, &tail);
      if (i == last) break;
    }
    return run;
  };
  if (sideA) *sideA = copyRun(aFirst, aLast);
  if (sideB) *sideB = copyRun(bFirst, bLast);
}

}  // namespace fold
