/*
 * Cuts, clips and shifts single lines and arcs, naming every position by its distance from the
 * segment's start. Clipping collects the distances at which a segment meets the four edge lines of
 * a box, sorts them, tests the middle of each interval and turns the runs that lie inside into
 * copies of the item. Offsetting takes the caller's list apart, moves each line or arc, closes the
 * breaks between neighbours and hands back a rebuilt list.
 */
#include "engine/geometry/segment_parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Measures the radius from the start point, as pointAtDistanceOnSegment does, so distances and
// points agree; the stored radius serves only when the start sits on the centre.
float arcRadius(const SegmentGeom& s) {
  const float r = pointDistance(s.centre, s.start);
  return r > 0.0f ? r : s.radius;
}

// Distances along the segment where it meets the vertical line x = c
// (vertical) or the horizontal line y = c.
void crossings(const SegmentGeom& s, float c, bool vertical, std::vector<float>& out) {
  const float p0 = vertical ? s.start.x : s.start.y;
  if (isStraight(s)) {
    const float p1 = vertical ? s.end.x : s.end.y;
    if (std::fabs(p1 - p0) < 1e-12f) return;
    const float f = (c - p0) / (p1 - p0);
    // The ends are left out because segmentSpansInBox already puts 0 and the length in its list.
    if (f > 0.0f && f < 1.0f) out.push_back(f * s.length);
    return;
  }
  const float r = arcRadius(s);
  if (r <= 0.0f) return;
  const double q = (c - (vertical ? s.centre.x : s.centre.y)) / r;
  if (q <= -1.0 || q >= 1.0) return;
  const double a0 = angleAboutCentre(s.centre, s.start);
  const double base = vertical ? std::acos(q) : std::asin(q);
  // Cosine is equal at a and -a, sine at a and pi - a, so these are both points where the full
  // circle meets the line.
  const double roots[2] = {base, vertical ? -base : kPi - base};
  for (double a : roots) {
    double turn = s.sweep > 0.0f ? a - a0 : a0 - a;
    turn = std::fmod(turn, 2.0 * kPi);
    // fmod keeps the sign of its input. Counterclockwise from angle 3 to a root at 1 gives -2,
    // which becomes 4.283, or a distance of 42.83 at radius 10.
    if (turn < 0.0) turn += 2.0 * kPi;
    const double d = turn * r;
    if (d > 0.0 && d < s.length) out.push_back(float(d));
  }
}

bool insideBox(Point2D p, const BoundingBox& b) {
  return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax;
}

// Where two infinite lines through p (direction u) and q (direction v) meet.
bool lineCrossing(Point2D p, Point2D u, Point2D q, Point2D v, Point2D& out) {
  const float den = crossProduct(u, v);
  // For unit directions this is the sine of the angle between them; near zero the lines count as
  // parallel and out stays unwritten.
  if (std::fabs(den) < 1e-6f) return false;
  const float t = crossProduct(q - p, v) / den;
  out = p + u * t;
  return true;
}

void setStraight(SegmentGeom& g, Point2D a, Point2D b) { g = straightSegment(a, b); }

// The offset of one line or arc; false when an arc shrinks to nothing.
bool offsetSegment(SegmentGeom& g, float d) {
  if (isStraight(g)) {
    Point2D t;
    segmentStartTangent(g, t);
    const Point2D n = leftNormal(t);
    setStraight(g, g.start + n * d, g.end + n * d);
    return true;
  }
  const float r = arcRadius(g);
  // The left normal of a counterclockwise arc points at its centre. With radius 5 and distance 2
  // the result is 3 counterclockwise and 7 clockwise.
  const float nr = g.sweep > 0.0f ? r - d : r + d;
  if (nr <= kPointTolerance) return false;
  const float f = nr / r;
  // Scaling both ends about the centre keeps their angles, so the sweep stays valid and only
  // radius and length change.
  g.start = {g.centre.x + (g.start.x - g.centre.x) * f, g.centre.y + (g.start.y - g.centre.y) * f};
  g.end = {g.centre.x + (g.end.x - g.centre.x) * f, g.centre.y + (g.end.y - g.centre.y) * f};
  g.radius = nr;
  g.length = std::fabs(g.sweep) * nr;
  return true;
}

}  // namespace

SegmentGeom segmentPiece(const SegmentGeom& s, float from, float to) {
  SegmentGeom g = s;
  pointAtDistanceOnSegment(s, from, g.start);
  pointAtDistanceOnSegment(s, to, g.end);
  if (isStraight(s)) {
    g.length = pointDistance(g.start, g.end);
    g.sweep = 0.0f;
    return g;
  }
  const float r = arcRadius(s);
  g.radius = r;
  g.length = std::fabs(to - from);
  // Arc length over radius, with the sign of the source: a clockwise arc of radius 10 cut from 5
  // to 20 gets sweep -1.5 and length 15.
  g.sweep = r > 0.0f ? (s.sweep < 0.0f ? -1.0f : 1.0f) * (to - from) / r : 0.0f;
  return g;
}

void tangentAtDistance(const SegmentGeom& s, float d, Point2D& out) {
  if (isStraight(s)) {
    float len = 0.0f;
    unitVectorBetween(s.start, s.end, out, len);
    return;
  }
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  const float r = pointDistance(s.centre, p);
  if (r <= 0.0f) {
    out = {};
    return;
  }
  out = {-(p.y - s.centre.y) / r, (p.x - s.centre.x) / r};
  if (s.sweep < 0.0f) out = {-out.x, -out.y};
}

void segmentStartTangent(const SegmentGeom& s, Point2D& out) { tangentAtDistance(s, 0.0f, out); }

float mapPatternPoint(Point2D proto, float distance, const SegmentGeom& s, const Item* next, Point2D& out) {
  const float d = distance + proto.x;
  Point2D on, t;
  pointAtDistanceOnSegment(s, d, on);
  const LineItem* following = asLine(next);
  // At a joint this yields the same normal that the following segment gives at its own distance 0,
  // so a pattern running over the joint meets itself.
  if (following && std::fabs(d - s.length) < kPointTolerance)
    segmentStartTangent(following->geometry, t);
  else
    tangentAtDistance(s, d, t);
  out = on + leftNormal(t) * proto.y;
  return d;
}

LineItem* linePieceOf(const LineItem& source, const SegmentGeom& geometry) {
  LineItem* piece = static_cast<LineItem*>(copyItem(&source));
  releaseBridgeSet(piece->bridges);
  piece->bridges = nullptr;
  piece->bridgeMode = 0;
  piece->geometry = geometry;
  return piece;
}

std::vector<SegmentSpan> segmentSpansInBox(const SegmentGeom& s, const BoundingBox& box) {
  std::vector<float> cuts{0.0f, s.length};
  crossings(s, box.xmin, true, cuts);
  crossings(s, box.xmax, true, cuts);
  crossings(s, box.ymin, false, cuts);
  crossings(s, box.ymax, false, cuts);
  std::sort(cuts.begin(), cuts.end());
  // A path through a box corner crosses two edge lines at one distance; merging such cuts avoids
  // empty intervals. A segment of length zero is left with one cut and yields no span.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return b - a < 1e-6f; }), cuts.end());
  std::vector<SegmentSpan> spans;
  // Negative means that no run is open; cuts are never below 0.
  float runStart = -1.0f;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    Point2D mid;
    // No edge line is crossed between neighbouring cuts, so one point decides for the whole
    // interval.
    pointAtDistanceOnSegment(s, (cuts[i] + cuts[i + 1]) / 2.0f, mid);
    const bool in = insideBox(mid, box);
    if (in && runStart < 0.0f) runStart = cuts[i];
    // Adjoining inside intervals grow into one run, which ends at the first outside interval or at
    // the last cut. Cuts 0, 3, 8, 10 with only the middle interval inside give the span 3 to 8.
    const bool closes = runStart >= 0.0f && (!in || i + 2 == cuts.size());
    if (closes) {
      const float runEnd = in ? cuts[i + 1] : cuts[i];
      if (runEnd > runStart) spans.push_back({runStart, runEnd});
      runStart = -1.0f;
    }
  }
  return spans;
}

Item* clipLineToBox(const LineItem& item, const BoundingBox& box) {
  Item* out = nullptr;
  for (const SegmentSpan& span : segmentSpansInBox(item.geometry, box))
    appendItem(&out, linePieceOf(item, segmentPiece(item.geometry, span.from, span.to)));
  return out;
}

// Items move from the given list to the result, and dropped arcs are freed, so pointers to such
// arcs held elsewhere become invalid.
bool offsetPath(float distance, bool open, Item** list) {
  Item* result = nullptr;
  LineItem* previous = nullptr;
  Item* item = *list;
  *list = nullptr;
  while (item) {
    // Read before the item is unlinked or freed, as the link is gone afterwards.
    Item* next = item->next;
    item->next = nullptr;
    LineItem* line = asLine(item);
    if (line && !offsetSegment(line->geometry, distance)) {
      // previous is not advanced, so the next segment is joined to the one before the dropped arc.
      freeItem(&item);
      item = next;
      continue;
    }
    if (line && previous && !pointsCoincide(previous->geometry.end, line->geometry.start)) {
      Point2D u, v, meet;
      segmentEndTangent(previous->geometry, u);
      segmentStartTangent(line->geometry, v);
      if (isStraight(previous->geometry) && isStraight(line->geometry) &&
          lineCrossing(previous->geometry.end, u, line->geometry.start, v, meet)) {
        // previous is already in the result and is changed in place. Lines (0,0)-(10,0) and
        // (10,0)-(10,10) offset by 1 end at (10,1) and start at (9,0); both are moved to (9,1).
        setStraight(previous->geometry, previous->geometry.start, meet);
        setStraight(line->geometry, meet, line->geometry.end);
      } else {
        // The filler runs between ends that are already offset, so it must not be offset again. It
        // takes its other attributes from previous.
        appendItem(&result, linePieceOf(*previous, straightSegment(previous->geometry.end, line->geometry.start)));
      }
    }
    appendItem(&result, item);
    // Other items pass through without becoming previous, so a joint is still formed between the
    // lines on either side of them.
    if (line) previous = line;
    item = next;
  }
  (void)open;  // closed paths keep their last joint as it is
  *list = result;
  return result == nullptr;
}

}  // namespace engine
