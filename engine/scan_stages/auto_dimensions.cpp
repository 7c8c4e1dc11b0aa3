/*
 * Collects the lines and arcs that pass a scan stage and turns them into radius, angle and
 * distance dimensions. startAutoDim hangs the working state on the stage's scanLink, autoDimItem
 * adds segments to it, and the End of the outermost section, or finishAutoDim for segments left
 * over, runs place. There the segments become positions on the x and y axes, arcs and sloped
 * lines, from which radius dimensions are placed first, then a chain along x and one along y. Each
 * new dimension is tested against those already grouped, and the groups finally go to the stage's
 * item list.
 */
#include "engine/scan_stages/auto_dimensions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_placement.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {

constexpr float kSame = kPointTolerance;
// Written over a position's coveredLength to flag it as a chain start. The tests compare with
// 1e10, well below this value and far above a real length, so float rounding cannot blur the flag.
constexpr float kChainStart = 1e11f;
constexpr float kPi = 3.1415927f;

bool near(float a, float b) { return std::fabs(a - b) < kSame; }

struct Mark {
  float at = 0.0f;
  bool covered = false;  // a line runs from this mark to the next
};

// A coordinate on one axis with its marks along the other.
struct Position {
  float coordinate = 0.0f;
  std::vector<Mark> marks;
  // Sum of the covered runs between the marks. placeChain overwrites it with kChainStart, but only
  // in its own copies of the positions.
  float coveredLength = 0.0f;
};

using PositionList = std::vector<Position>;

struct ArcRecord {
  // 5 when the centre is marked on both axes; 1 and 2 when both ends lie at whole degrees, 1 for a
  // sweep below one degree; 3 and 4 when the centre is marked on the x or the y axis only. Only
  // kind 5 blocks in collides, and only kind 2 can lead to arcStartAngle.
  int kind = 0;
  Point2D centre;
  float radius = 0.0f;
  float start = 0.0f;  // angle of the start point about the centre
  // In radians and signed: a negative sweep runs clockwise, which reverses the tangent.
  float sweep = 0.0f;
  Point2D startPoint;
  float box[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
};

// A sloped line: kind 0 steeper than 45 degrees, 1 flatter, 2 at an angle
// that is no multiple of half a degree (angle 0); the angle in degrees from
// the nearer axis.
struct SlopedLine {
  int kind = 0;
  Point2D start, end;
  float angle = 0.0f;
};

struct Box {
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
  // 5 leaves room for one beginning at 5.
  bool overlaps(const Box& o) const { return xmin < o.xmax && o.xmin < xmax && ymin < o.ymax && o.ymin < ymax; }
  void add(const Box& o) {
    xmin = std::min(xmin, o.xmin);
    xmax = std::max(xmax, o.xmax);
    ymin = std::min(ymin, o.ymin);
    ymax = std::max(ymax, o.ymax);
  }
  float area() const { return (xmax - xmin) * (ymax - ymin); }
};

// The group owns the item until place appends it to the stage. Neither struct frees it on
// destruction, so whoever drops a group must first hand on or free its members.
struct Placed {
  DimensionItem* item = nullptr;
  Box box;
};

// The box is the union of the members' boxes, which lets collides pass over a whole group with one
// test.
struct Group {
  Box box;
  std::vector<Placed> members;
};

struct Segment {
  SegmentGeom geometry;
  // Set on arrival against the segment stored before. classifySegments reads the same flag of the
  // following segment to learn whether a segment is continued at its end.
  bool continuesPrevious = false;
};

struct AutoDimState {
  EngineContext* workspace = nullptr;
  PositionList xPositions, yPositions;
  std::vector<ArcRecord> arcs;
  std::vector<SlopedLine> slopedLines;
  std::vector<Group> groups;
  std::vector<Segment> segments;  // the lines of the outermost section, in order
  int depth = 0;
  // Unit of the spacings and scores, 2.2 text heights: 2.5 gives the 5.5 set here.
  float step = 5.5f;
  float textHeight = 2.5f;
  float unitScale = 1.0f;
  bool windowGiven = false;
  Box window;
  bool fixedGiven = false;
  Point2D fixedPoint;
  int horizontalLines = 0, verticalLines = 0;
  bool arcsFirst = false;
};

// The cast is unchecked, so scanLink must be null or hold an AutoDimState made by startAutoDim.
AutoDimState* stateOf(ScanFilterNode* stage) { return static_cast<AutoDimState*>(stage->scanLink); }

// A negative radius marks a straight segment. Zero counts as an arc, which is why tangentAt
// replaces it by 1 before dividing.
bool isStraightSegment(const SegmentGeom& s) { return s.radius < 0.0f; }

// The unit tangent at the start or end of a segment.
Point2D tangentAt(const SegmentGeom& s, bool atEnd) {
  if (isStraightSegment(s)) {
    Point2D unit;
    float length = 0.0f;
    unitVectorBetween(s.start, s.end, unit, length);
    return unit;
  }
  const Point2D p = atEnd ? s.end : s.start;
  const float r = s.radius > 0.0f ? s.radius : 1.0f;
  // The radius vector turned a quarter counterclockwise: with centre (0,0) and radius 2 the point
  // (2,0) gives (0,1), and a negative sweep makes that (0,-1).
  Point2D t{-(p.y - s.centre.y) / r, (p.x - s.centre.x) / r};
  if (s.sweep < 0.0f) t = {-t.x, -t.y};
  return t;
}

// Tests for a smooth joint: the ends must meet and the tangents be parallel, with a cross product
// below 5e-4, about 0.03 degrees. The dot product rules out a segment that doubles back on the
// previous one, where the cross product is zero as well.
bool continues(const SegmentGeom& previous, const SegmentGeom& next) {
  if (pointDistance(previous.end, next.start) >= kSame) return false;
  const Point2D a = tangentAt(previous, true), b = tangentAt(next, false);
  return std::fabs(cross(a, b)) < 5e-4f && dot(a, b) > 0.0f;
}

// A mark on the position at the coordinate (positions and marks within
// 0.005 merge); a new mark takes the covered flag of the mark before it.
size_t addMark(PositionList& list, float coordinate, float at, bool useWindow, const Box& window, bool xAxis) {
  if (useWindow) {
    const float x = xAxis ? coordinate : at, y = xAxis ? at : coordinate;
    if (x < window.xmin - kSame || x > window.xmax + kSame || y < window.ymin - kSame || y > window.ymax + kSame)
      return SIZE_MAX;
  }
  // Looks first for a position to merge with, then for the first one beyond the coordinate.
  // Inserting there keeps the list ascending, which placeChain relies on when it takes the front
  // as the lowest and the last as the highest position.
  auto pos = std::find_if(list.begin(), list.end(), [&](const Position& p) { return near(p.coordinate, coordinate); });
  if (pos == list.end()) {
    pos = std::find_if(list.begin(), list.end(), [&](const Position& p) { return p.coordinate > coordinate; });
    Position fresh;
    fresh.coordinate = coordinate;
    pos = list.insert(pos, fresh);
  }
  auto& marks = pos->marks;
  auto m = std::find_if(marks.begin(), marks.end(), [&](const Mark& k) { return near(k.at, at); });
  if (m != marks.end()) return static_cast<size_t>(m - marks.begin());
  m = std::find_if(marks.begin(), marks.end(), [&](const Mark& k) { return k.at > at; });
  Mark mark;
  mark.at = at;
  // A mark put inside a covered run must not open a gap in it: a run from 0 to 100 split at 40
  // stays covered from 0 to 40 and from 40 to 100. A mark before all the others has no run to
  // inherit.
  mark.covered = m != marks.begin() && std::prev(m)->covered;
  m = marks.insert(m, mark);
  return static_cast<size_t>(m - marks.begin());
}

// Adds up the distances from each covered mark to the next. Marks 0, 40 and 100 with the first two
// covered give 100; the last mark has no successor, so its flag does not count.
void recountCovered(Position& p) {
  p.coveredLength = 0.0f;
  for (size_t i = 0; i + 1 < p.marks.size(); ++i)
    if (p.marks[i].covered) p.coveredLength += p.marks[i + 1].at - p.marks[i].at;
}

// Two marks at the coordinate with the run between them covered.
void addCoveredRun(AutoDimState& s, PositionList& list, float coordinate, float from, float to, bool xAxis) {
  if (from > to) std::swap(from, to);
  // Clips the run itself to the window, so addMark is called below without its own window test.
  // With a window from x = 0 to 50 a horizontal line from 20 to 80 keeps 20 to 50, whereas testing
  // its ends singly would lose the mark at 80.
  if (s.windowGiven) {
    const Box& w = s.window;
    const float lo = xAxis ? w.ymin : w.xmin, hi = xAxis ? w.ymax : w.xmax;
    const float c0 = xAxis ? w.xmin : w.ymin, c1 = xAxis ? w.xmax : w.ymax;
    if (coordinate < c0 - kSame || coordinate > c1 + kSame) return;
    from = std::max(from, lo);
    to = std::min(to, hi);
    if (to - from < kSame) return;
  }
  addMark(list, coordinate, from, false, s.window, xAxis);
  addMark(list, coordinate, to, false, s.window, xAxis);
  // Searched again because addMark may have inserted into the vector and returns only the index of
  // the mark. The position exists by now, since both calls ran without a window.
  auto pos = std::find_if(list.begin(), list.end(), [&](const Position& p) { return near(p.coordinate, coordinate); });
  // Flags the marks from the start up to but not including the end, as a flag covers what follows
  // its mark. With marks 0, 40 and 100 a run from 0 to 100 flags 0 and 40.
  for (Mark& m : pos->marks)
    if (m.at >= from - kSame && m.at < to - kSame) m.covered = true;
  recountCovered(*pos);
}

void addPoint(AutoDimState& s, Point2D p) {
  addMark(s.xPositions, p.x, p.y, s.windowGiven, s.window, true);
  addMark(s.yPositions, p.y, p.x, s.windowGiven, s.window, false);
}

// A straight line, once it is known whether its neighbours continue it.
void classifyLine(AutoDimState& s, const SegmentGeom& g, bool previousContinues, bool nextContinues) {
  const float dx = g.end.x - g.start.x, dy = g.end.y - g.start.y;
  if (std::fabs(dy) < kSame) {
    ++s.horizontalLines;
    addCoveredRun(s, s.yPositions, g.start.y, g.start.x, g.end.x, false);
    // The line's own coordinate is recorded in any case, its ends only where the outline does not
    // run on smoothly. A tangent joint into a rounding therefore adds no x position here.
    if (!previousContinues) addMark(s.xPositions, g.start.x, g.start.y, s.windowGiven, s.window, true);
    if (!nextContinues) addMark(s.xPositions, g.end.x, g.end.y, s.windowGiven, s.window, true);
  } else if (std::fabs(dx) < kSame) {
    ++s.verticalLines;
    addCoveredRun(s, s.xPositions, g.start.x, g.start.y, g.end.y, true);
    if (!previousContinues) addMark(s.yPositions, g.start.y, g.start.x, s.windowGiven, s.window, false);
    if (!nextContinues) addMark(s.yPositions, g.end.y, g.end.x, s.windowGiven, s.window, false);
  } else {
    addPoint(s, g.start);
    addPoint(s, g.end);
    SlopedLine line;
    line.start = g.start;
    line.end = g.end;
    // Measured from the x axis in degrees, then reduced to at most 45 from the nearer axis. A rise
    // of 86.6 over 50 is 60 degrees and gives kind 0 with 30; a rise of 50 over 86.6 gives kind 1
    // with 30.
    const float fromX = std::atan2(std::fabs(dy), std::fabs(dx)) / 0.01745329f;
    line.kind = fromX > 45.0f ? 0 : 1;
    line.angle = fromX > 45.0f ? 90.0f - fromX : fromX;
    // Twice the angle must be whole: 22.5 doubles to 45 and stays, 22.3 doubles to 44.6 and
    // becomes kind 2. placeChain looks for kinds 0 and 1 only, so a kind 2 line gets no angle
    // dimension, but its ends are still marked.
    if (std::fabs(2.0f * line.angle - std::round(2.0f * line.angle)) > 0.000573f) {
      line.kind = 2;
      line.angle = 0.0f;
    }
    s.slopedLines.push_back(line);
  }
}

// An arc: a circle, a large arc or one standing alone gives its centre on
// both axes; a short arc that continues its neighbours is taken into them;
// other arcs give their ends, and their centre on the axis whose distances
// from it read better.
void classifyArc(AutoDimState& s, const SegmentGeom& g, bool previousContinues, bool nextContinues) {
  ArcRecord arc;
  arc.centre = g.centre;
  arc.radius = g.radius;
  arc.sweep = g.sweep;
  arc.start = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  arc.startPoint = g.start;
  BoundingBox box;
  segmentBox(g, &box);
  arc.box[0] = box.xmin;
  arc.box[1] = box.xmax;
  arc.box[2] = box.ymin;
  arc.box[3] = box.ymax;
  const bool smooth = previousContinues || nextContinues;
  // More than a half turn, or no smooth neighbour at either end. Only the centre is marked then,
  // not the ends.
  if (std::fabs(g.sweep) > kPi || !smooth) {
    arc.kind = 5;
    addPoint(s, g.centre);
  } else if (std::fabs(g.sweep) * g.radius < 5.0f * s.step && previousContinues && nextContinues) {
    // Leaving here also keeps the arc out of s.arcs, so it gets no radius dimension and adds no
    // positions. The limit is an arc length of 5 steps, 27.5 at a step of 5.5.
    return;  // a small rounding between its neighbours
  } else {
    const float degrees0 = arc.start / 0.01745329f, degrees1 = (arc.start + g.sweep) / 0.01745329f;
    if (near(degrees0, std::round(degrees0)) && std::fabs(degrees1 - std::round(degrees1)) < 0.001f) {
      arc.kind = std::fabs(g.sweep) < 0.01745329f ? 1 : 2;
    } else {
      // Rates how well the distances of both ends from the centre read along x, and below along y,
      // and marks the centre on the better axis only. A tie goes to x.
      const float xScore = static_cast<float>(niceValueScore(std::fabs(g.end.x - g.centre.x), s.unitScale) +
                                              niceValueScore(std::fabs(g.start.x - g.centre.x), s.unitScale));
      const float yScore = static_cast<float>(niceValueScore(std::fabs(g.end.y - g.centre.y), s.unitScale) +
                                              niceValueScore(std::fabs(g.start.y - g.centre.y), s.unitScale));
      arc.kind = xScore >= yScore ? 3 : 4;
      if (arc.kind == 3) addMark(s.xPositions, g.centre.x, g.centre.y, s.windowGiven, s.window, true);
      else addMark(s.yPositions, g.centre.y, g.centre.x, s.windowGiven, s.window, false);
    }
    addPoint(s, g.start);
    addPoint(s, g.end);
  }
  s.arcs.push_back(arc);
}

void classifySegments(AutoDimState& s) {
  const size_t n = s.segments.size();
  for (size_t i = 0; i < n; ++i) {
    const bool previous = s.segments[i].continuesPrevious;
    const bool next = i + 1 < n && s.segments[i + 1].continuesPrevious;
    const SegmentGeom& g = s.segments[i].geometry;
    // Very short segments add no positions or arcs, but they stay in the list, so their
    // continuation flags still serve the segments beside them.
    if (g.length <= 0.1f) continue;
    if (isStraightSegment(g)) classifyLine(s, g, previous, next);
    else classifyArc(s, g, previous, next);
  }
}

// ---- dimension records ----

// A new dimension of the kind with the workspace's dimension settings.
DimensionItem* newDimension(AutoDimState& s, ItemKind kind) {
  DimensionItem* dim = newDimensionItem(kind);
  dim->dimensionKind = static_cast<int32_t>(kind);
  dim->number = 0;
  dim->placement.size = s.textHeight;
  // Without a workspace only the kind, number and text size are set here. A positive font takes
  // precedence over the text type.
  if (s.workspace != nullptr) {
    const TextDefaults& d = s.workspace->textDefaults;
    dim->typeCode = d.font > 0 ? d.font : d.textType;
    dim->placement.slant = d.slant;
    char letter = d.formatLetter;
    int16_t decimals = d.numberFormat;
    resolveDimensionFormat(s.workspace, letter, decimals, *dim);
  }
  return dim;
}

// The box of a dimension: its line widened along by 0.4 text heights, and
// its text.
Box dimensionBox(const DimensionItem& dim, float textHeight) {
  const Point2D a = dim.points[0], b = dim.points[1];
  Point2D along;
  float length = 0.0f;
  unitVectorBetween(a, b, along, length);
  const float w = 0.4f * textHeight;
  Box box{std::min(a.x - along.x * w, b.x + along.x * w), std::max(a.x - along.x * w, b.x + along.x * w),
          std::min(a.y - along.y * w, b.y + along.y * w), std::max(a.y - along.y * w, b.y + along.y * w)};
  const Point2D t = dim.placement.position;
  // The longer of width and height is taken as the text's length, laid along the line if that is
  // upright or level. For a text 10 by 2.5 at height 2.5 the half sizes are 5.25 and 1.5, swapped
  // between x and y when the line is steeper than 45 degrees.
  const float hw = std::max(dim.placement.width, dim.placement.height) / 2.0f + 0.1f * textHeight;
  const float hh = std::min(dim.placement.width, dim.placement.height) / 2.0f + 0.1f * textHeight;
  const bool vertical = std::fabs(along.y) > std::fabs(along.x);
  const Box text{t.x - (vertical ? hh : hw), t.x + (vertical ? hh : hw), t.y - (vertical ? hw : hh),
                 t.y + (vertical ? hw : hh)};
  box.add(text);
  return box;
}

// Whether the line box (thin across) or the text box of a dimension meets a
// covered run, an arc or a placed dimension.
bool collides(const AutoDimState& s, const Box& line, const Box& text) {
  // Treats each covered run as a strip of twice kSame across. Arcs block only when of kind 5, and
  // then with the square round the whole circle, its inside included.
  auto meetsRuns = [&](const Box& b) {
    for (const Position& p : s.xPositions)
      for (size_t i = 0; i + 1 < p.marks.size(); ++i)
        if (p.marks[i].covered && b.overlaps(Box{p.coordinate - kSame, p.coordinate + kSame, p.marks[i].at,
                                                 p.marks[i + 1].at}))
          return true;
    for (const Position& p : s.yPositions)
      for (size_t i = 0; i + 1 < p.marks.size(); ++i)
        if (p.marks[i].covered && b.overlaps(Box{p.marks[i].at, p.marks[i + 1].at, p.coordinate - kSame,
                                                 p.coordinate + kSame}))
          return true;
    for (const ArcRecord& a : s.arcs) {
      const Box arcBox{a.centre.x - a.radius, a.centre.x + a.radius, a.centre.y - a.radius, a.centre.y + a.radius};
      if (b.overlaps(arcBox) && a.kind == 5) return true;
    }
    return false;
  };
  if (meetsRuns(line) || meetsRuns(text)) return true;
  for (const Group& g : s.groups) {
    // The group's box contains those of its members, so a miss here rules out all of them.
    if (!g.box.overlaps(line) && !g.box.overlaps(text)) continue;
    for (const Placed& p : g.members)
      if (p.box.overlaps(line) || p.box.overlaps(text)) return true;
  }
  return false;
}

// Takes over the dimension, which must not be null, into the first group whose box grows little
// enough, or into a new group.
void addToGroups(AutoDimState& s, DimensionItem* dim) {
  Placed placed{dim, dimensionBox(*dim, s.textHeight)};
  for (Group& g : s.groups) {
    Box grown = g.box;
    grown.add(placed.box);
    // The area a group may gain shrinks as it fills: at text height 2.5 a group of one may grow by
    // less than 33.3 squared, about 1111, one of eight by less than 100.
    const float limit = 40.0f * s.textHeight / static_cast<float>(g.members.size() + 2);
    if (grown.area() - g.box.area() < limit * limit) {
      g.box = grown;
      g.members.push_back(placed);
      return;
    }
  }
  Group fresh;
  fresh.box = placed.box;
  fresh.members.push_back(placed);
  s.groups.push_back(fresh);
}

// ---- angle dimensions ----

// The unit direction along the axis nearer to the direction d, on its side.
Point2D nearerAxis(Point2D d) {
  // A direction of exactly 45 degrees goes to x. (0.6, -0.8) gives (0, -1), so the sign of the
  // larger part is kept.
  if (std::fabs(d.x) >= std::fabs(d.y)) return {d.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
  return {0.0f, d.y >= 0.0f ? 1.0f : -1.0f};
}

// An ANGLE dimension at the vertex between the direction towards the line
// (unit u) and the nearer axis, reading the angle in degrees. Its arc is
// tried at 3, 4, 5 and 6 steps from the vertex, the next while the last
// collided; the text sits on the bisector at the arc when there is room
// for it there, else beyond the arc's end on the axis.
DimensionItem* placeAngleDimension(AutoDimState& s, Point2D vertex, Point2D u, float degrees) {
  const Point2D axis = nearerAxis(u);
  Point2D bisector;
  float length = 0.0f;
  if (unitVectorBetween({0, 0}, addPoints(u, axis), bisector, length) == 0.0f && length < kSame)
    bisector = {-u.y, u.x};
  Point2D away;
  unitVectorBetween(u, axis, away, length);  // along the arc at its axis end, away from the line
  const float sine = std::fabs(crossProduct(u, axis));
  DimensionItem* dim = nullptr;
  for (float k = 3.0f; k <= 6.0f; k += 1.0f) {
    // Frees the attempt that collided before the next one is built on a wider arc, so one
    // dimension at most is held at a time.
    Item* old = dim;
    freeItem(&old);
    const float r = k * s.step;
    dim = newDimension(s, ItemKind::Angle);
    dim->value = degrees;
    dim->points[0] = addPoints(vertex, scaleVector(r, u));
    dim->points[1] = addPoints(vertex, scaleVector(r, axis));
    dim->points[2] = vertex;
    dim->points[3] = vertex;
    // sine * r is the distance of the arc's end from the axis. At 30 degrees and 3 steps it is 1.5
    // steps, above 1.2, so the text goes on the bisector; at 10 degrees it is 1.04 steps even at 6
    // steps, so the text goes outside.
    dim->placement.position = sine * r > 1.2f * s.step
                                  ? addPoints(vertex, scaleVector(r, bisector))
                                  : addPoints(dim->points[1], scaleVector(s.step, away));
    remeasureDimension(s.workspace, *dim, *dim);
    const Point2D a = dim->points[0], b = dim->points[1];
    const Point2D m = addPoints(vertex, scaleVector(r, bisector));
    Box arc{std::min({a.x, b.x, m.x}), std::max({a.x, b.x, m.x}), std::min({a.y, b.y, m.y}),
            std::max({a.y, b.y, m.y})};
    // The arc's ends lie on the sloped line's direction and on the axis. Drawing the box in by a
    // tenth of a step keeps mere contact there from counting as a collision.
    const float inset = 0.1f * s.step;
    arc.xmin += inset;
    arc.xmax -= inset;
    arc.ymin += inset;
    arc.ymax -= inset;
    const Point2D t = dim->placement.position;
    const Box text{t.x - s.textHeight, t.x + s.textHeight, t.y - s.textHeight / 2.0f, t.y + s.textHeight / 2.0f};
    // The attempt at 6 steps is kept even if it collides, so the caller gets a dimension in any
    // case.
    if (!collides(s, arc, text) || k > 5.5f) break;
  }
  return dim;
}

// The bonus of a position when arcs come first: the arc lengths of the
// circles and large arcs centred there, and one step.
float arcsFirstBonus(const AutoDimState& s, const Position& p, bool xAxis) {
  if (!s.arcsFirst) return 0.0f;
  float bonus = 0.0f;
  for (const ArcRecord& a : s.arcs)
    if (a.kind == 5 && near(xAxis ? a.centre.x : a.centre.y, p.coordinate)) bonus += std::fabs(a.sweep) * a.radius;
  return bonus > 0.0f ? bonus + s.step : 0.0f;
}

// ---- chains ----

// (u, v): u along the chain's axis, v along the marks.
Point2D toDesign(bool xAxis, float u, float v) { return xAxis ? Point2D{u, v} : Point2D{v, u}; }

// Length along the marks where both positions are covered, summed over the pairs of covered runs:
// 0 to 50 against 30 to 80 shares 20.
float sharedCover(const Position& a, const Position& b) {
  float shared = 0.0f;
  for (size_t i = 0; i + 1 < a.marks.size(); ++i) {
    if (!a.marks[i].covered) continue;
    for (size_t j = 0; j + 1 < b.marks.size(); ++j) {
      if (!b.marks[j].covered) continue;
      const float lo = std::max(a.marks[i].at, b.marks[j].at);
      const float hi = std::min(a.marks[i + 1].at, b.marks[j + 1].at);
      if (hi > lo) shared += hi - lo;
    }
  }
  return shared;
}

// Distance between the closest marks of the two positions; 0 when two lie level, 1e10 when either
// has none.
float smallestGap(const Position& a, const Position& b) {
  float gap = 1e10f;
  for (const Mark& m : a.marks)
    for (const Mark& k : b.marks) gap = std::min(gap, std::fabs(m.at - k.at));
  return gap;
}

// Rates a dimension between two positions: readable value, cover of the target and shared cover
// count for it, length and marks lying far apart against it. Only the target's cover enters, so
// swapping the two can change the score.
float pairScore(const AutoDimState& s, const Position& from, const Position& to) {
  const float b = std::fabs(to.coordinate - from.coordinate);
  const float a = s.step;
  // Both branches give 3 steps when the distance equals the step, so the penalty has no jump;
  // beyond that it rises more slowly. At step 5.5 a distance of 20 costs (16.5 + 20) * 0.75, about
  // 27.4, against 25 for reading as a multiple of 10.
  const float penalty = a < b ? (3.0f * a + b) * 0.75f : 3.0f * b;
  const float shared = sharedCover(from, to);
  const float gap = smallestGap(from, to);
  // Counts the cover twice up to 2 steps, once beyond, and stops at 6 steps: at step 5.5 a cover
  // of 3 gives 6, 20 gives 31, and 30 gives the limit of 33. A chain start, with its flag for a
  // length, gets that limit too.
  const float cover = std::min(std::min(2.0f * a, to.coveredLength) + to.coveredLength, 6.0f * a);
  return static_cast<float>(niceValueScore(b, s.unitScale)) + cover * 0.5f + shared - std::max(0.0f, gap - 2.0f * a) -
         penalty;
}

// A value on a mark is not inside, even where the marks only split one run: with 0, 40 and 100
// covered throughout, 40 gives false.
bool insideCoveredRun(const Position& p, float v) {
  for (size_t i = 0; i + 1 < p.marks.size(); ++i)
    if (p.marks[i].covered && v > p.marks[i].at + kSame && v < p.marks[i + 1].at - kSame) return true;
  return false;
}

float nearestMark(const Position& p, float v) {
  float best = 1e10f;
  for (const Mark& m : p.marks) best = std::min(best, std::fabs(m.at - v));
  return best;
}

// A DISTANCE dimension between two positions with its line at v; the
// extension lines start half a text height from the nearest mark.
DimensionItem* distanceAt(AutoDimState& s, bool xAxis, const Position& p, const Position& q, float v) {
  DimensionItem* dim = newDimension(s, ItemKind::Distance);
  const Position* ends[2] = {&p, &q};
  for (int i = 0; i < 2; ++i) {
    const Position& e = *ends[i];
    float nearest = v;
    float best = 1e10f;
    for (const Mark& m : e.marks)
      if (std::fabs(m.at - v) < best) {
        best = std::fabs(m.at - v);
        nearest = m.at;
      }
    const float half = s.textHeight / 2.0f;
    // Moves from the mark towards the line: a mark at 0, a line at 10 and text height 2.5 give
    // 1.25. If the mark is within that half height the start falls on the line, leaving the
    // extension no length.
    const float start = best <= half ? v : (v > nearest ? nearest + half : nearest - half);
    dim->points[static_cast<size_t>(i)] = toDesign(xAxis, e.coordinate, v);
    dim->points[static_cast<size_t>(i) + 2] = toDesign(xAxis, e.coordinate, start);
  }
  const float middle = (p.coordinate + q.coordinate) / 2.0f;
  dim->placement.position = toDesign(xAxis, middle, v);
  dim->placement.angle = parallelTextAngle(*dim);
  remeasureDimension(s.workspace, *dim, *dim);
  return dim;
}

// The best dimension line for the pair, by the scores of the candidates:
// inside the covered runs, and the marks' offsets of 1.8 to 5.4 steps.
DimensionItem* placeDistance(AutoDimState& s, bool xAxis, const Position& p, const Position& q, bool firstPass) {
  std::vector<float> candidates;
  // Drops a value within 0.8 steps of one already kept, so the order of the sources matters:
  // middles of covered runs come before the offsets from marks.
  auto keep = [&](float v) {
    for (float c : candidates)
      if (std::fabs(c - v) < 0.8f * s.step) return;
    candidates.push_back(v);
  };
  for (const Position* e : {&p, &q})
    for (size_t i = 0; i + 1 < e->marks.size(); ++i)
      if (e->marks[i].covered) keep((e->marks[i].at + e->marks[i + 1].at) / 2.0f);
  for (const Position* e : {&p, &q})
    for (const Mark& m : e->marks)
      for (float k = 1.8f; k < 5.4f; k += 0.25f) {
        // The offsets run from 1.8 to 5.3 steps in quarters on both sides. For a mark with nothing
        // else near, keep thins them to 1.8, 2.8, 3.8 and 4.8.
        keep(m.at - k * s.step);
        keep(m.at + k * s.step);
      }
  const float fixedV = xAxis ? s.fixedPoint.y : s.fixedPoint.x;
  if (s.fixedGiven && firstPass) keep(fixedV);
  DimensionItem* best = nullptr;
  float bestScore = -1e30f;
  for (float v : candidates) {
    // Each candidate is built as a real dimension, because the test needs its measured text. The
    // loser of each comparison is freed below, so only the returned one survives, and it belongs
    // to the caller.
    DimensionItem* dim = distanceAt(s, xAxis, p, q, v);
    const Box all = dimensionBox(*dim, s.textHeight);
    Box line{std::min(dim->points[0].x, dim->points[1].x), std::max(dim->points[0].x, dim->points[1].x),
             std::min(dim->points[0].y, dim->points[1].y), std::max(dim->points[0].y, dim->points[1].y)};
    const float w = 0.4f * s.textHeight;
    if (xAxis) {
      line.xmin -= w;
      line.xmax += w;
    } else {
      line.ymin -= w;
      line.ymax += w;
    }
    float score = 0.0f;
    if (collides(s, line, all)) {
      // A heavy charge rather than an exclusion: when all candidates collide, the first is still
      // returned.
      score = -1000.0f;
    } else {
      for (const Position* e : {&p, &q}) {
        const float a = nearestMark(*e, v);
        if (a < s.step) {
          // Close to a mark the line costs most: at step 5.5 a distance of 0 scores -22, one of 5
          // scores -7. If it also runs inside a covered run, the loop ends and a second position
          // is not rated.
          score += 3.0f * a - 4.0f * s.step;
          if (insideCoveredRun(*e, v)) break;
        } else if (insideCoveredRun(*e, v)) {
          // Inside a covered run the score improves slightly with the distance from the marks;
          // outside, in the last case below, it falls with it, which favours lines near the
          // outline.
          score += 0.01f * a - 1.01f * s.step;
        } else if (a < 1.5f * s.step) {
          score -= 0.95f * s.step;
        } else {
          score -= 0.95f * s.step + 0.02f * a;
        }
      }
      const float lo = std::min(p.coordinate, q.coordinate), hi = std::max(p.coordinate, q.coordinate);
      // Each position between the two ends whose covered run the line would cross costs a tenth of
      // a step.
      for (const Position& c : xAxis ? s.xPositions : s.yPositions)
        if (c.coordinate > lo + kSame && c.coordinate < hi - kSame && insideCoveredRun(c, v)) score -= 0.1f * s.step;
      if (s.fixedGiven && firstPass && near(v, fixedV)) score += 2.0f * s.step;
    }
    // The strict comparison lets the earlier candidate win a tie.
    if (score > bestScore) {
      Item* old = best;
      freeItem(&old);
      best = dim;
      bestScore = score;
    } else {
      Item* item = dim;
      freeItem(&item);
    }
  }
  return best;
}

struct ChainEntry {
  Position position;
};

// Moves to the chain the remaining positions that lie at distance d from a chain start or, with
// starts false, from a chain entry that is none. They get no dimension of their own, since the
// same distance is already accounted for.
void clearEqualDistances(float d, bool starts, std::vector<Position>& chain, std::vector<Position>& remaining) {
  // The size is read anew each time round, so entries added here are followed too when starts is
  // false: from a chain entry at 0 with d = 20, remaining 20, 40 and 60 all go.
  for (size_t c = 0; c < chain.size(); ++c) {
    const bool isStart = chain[c].coveredLength >= 1e10f;
    if (isStart != starts) continue;
    const float at = chain[c].coordinate;
    for (size_t r = 0; r < remaining.size();) {
      if (near(std::fabs(remaining[r].coordinate - at), d)) {
        chain.push_back(remaining[r]);
        remaining.erase(remaining.begin() + static_cast<long>(r));
      } else {
        ++r;
      }
    }
  }
}

void placeChain(AutoDimState& s, bool xAxis) {
  // Works on a copy, because collides and placeDistance still read the full position lists while
  // the chain takes positions away.
  std::vector<Position> remaining = xAxis ? s.xPositions : s.yPositions;
  if (remaining.size() < 2) return;
  std::vector<Position> chain;
  std::vector<std::pair<float, float>> placedPairs;
  remaining.front().coveredLength = kChainStart;
  chain.push_back(remaining.front());
  remaining.erase(remaining.begin());
  // First pass: from the lowest position upwards, each time to the partner
  // that scores best, until the highest is reached.
  Position current = chain.back();
  while (!remaining.empty()) {
    int best = -1;
    float bestScore = -1e30f;
    for (size_t i = 0; i < remaining.size(); ++i) {
      // Partners lie above the current position only, so the pass climbs; positions it jumps over
      // stay in remaining for the second pass.
      if (remaining[i].coordinate <= current.coordinate) continue;
      float score = pairScore(s, current, remaining[i]);
      // A position with less than a step of cover loses 4 steps. The bonus for the highest one is
      // in the else branch, so a thinly covered highest position does not get it.
      if (remaining[i].coveredLength < s.step) score -= 4.0f * s.step;
      else if (i + 1 == remaining.size()) score += s.step;
      score += arcsFirstBonus(s, remaining[i], xAxis);
      if (score > bestScore) {
        bestScore = score;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) break;
    Position partner = remaining[static_cast<size_t>(best)];
    // Worked out before the erase, which shifts the indexes.
    const bool highest = static_cast<size_t>(best) + 1 == remaining.size();
    remaining.erase(remaining.begin() + best);
    if (DimensionItem* dim = placeDistance(s, xAxis, current, partner, true)) addToGroups(s, dim);
    placedPairs.emplace_back(current.coordinate, partner.coordinate);
    // Changed before the partner is stored, so that the chain entry carries the flag. At step 5.5
    // a cover above 22 makes a start.
    if (partner.coveredLength > 4.0f * s.step) partner.coveredLength = kChainStart;
    chain.push_back(partner);
    current = partner;
    if (highest) break;
  }
  // A distance shown from a start also settles positions as far from other starts. With starts at
  // 0 and 100 and a first dimension from 0 to 20, a remaining position at 80 moves to the chain
  // undimensioned.
  for (size_t c = 0; c + 1 < chain.size(); ++c)
    if (chain[c].coveredLength >= 1e10f)
      clearEqualDistances(std::fabs(chain[c + 1].coordinate - chain[c].coordinate), true, chain, remaining);
  // Rule C depends on this order, as it looks only at the leading positions of equal cover. The
  // stable sort leaves equal ones in their earlier order.
  std::stable_sort(remaining.begin(), remaining.end(),
                   [](const Position& a, const Position& b) { return a.coveredLength > b.coveredLength; });
  // Second pass, an iteration per position left: its from and partner come
  // by mirroring (rule A), again after an angle (rule B) or from the leading
  // remaining positions (rule C).
  const std::vector<SlopedLine>& sloped = s.slopedLines;
  // Steep lines serve the x chain and flat ones the y chain, matching the kinds set in
  // classifyLine.
  const int slopeKind = xAxis ? 0 : 1;
  float lastAngle = 0.0f;
  bool previousAngle = false, mirror = false, previousWasB = false;
  bool previousHasPartner = false;
  Position previousFrom, previousPartner;
  auto chainPartner = [&](const Position& from, size_t& partner) {
    float bestScore = -1e30f;
    bool found = false;
    for (size_t c = 0; c < chain.size(); ++c) {
      const float score = pairScore(s, from, chain[c]) + arcsFirstBonus(s, chain[c], xAxis);
      if (score > bestScore) {
        bestScore = score;
        partner = c;
        found = true;
      }
    }
    return found;
  };
  auto inRemaining = [&](float at) {
    return std::find_if(remaining.begin(), remaining.end(), [&](const Position& p) { return near(p.coordinate, at); });
  };
  auto inChain = [&](float at) {
    return std::find_if(chain.begin(), chain.end(), [&](const Position& p) { return near(p.coordinate, at); });
  };
  for (int iteration = 0; !remaining.empty(); ++iteration) {
    const size_t before = remaining.size();
    Position from, partner;
    bool hasPartner = false, chosen = false, ruleB = false;
    if (iteration > 0 && !previousAngle) {
      // Rule A: a remaining position beside the previous pair, taken with
      // its mirror when one lies as far on the other side.
      const Position g = mirror ? previousPartner : previousFrom;
      int best = -1;
      float bestScore = -1e30f;
      for (size_t i = 0; i < remaining.size(); ++i) {
        // Only positions with a mark almost level with one of the previous pair's are considered.
        if (smallestGap(g, remaining[i]) >= 0.1f) continue;
        const float score = pairScore(s, g, remaining[i]);
        if (score > bestScore) {
          bestScore = score;
          best = static_cast<int>(i);
        }
      }
      mirror = false;
      if (best >= 0) {
        const Position& u = remaining[static_cast<size_t>(best)];
        // With g at 100 and u at 110 the mirror is sought at 120. At step 5.5 u must lie within
        // 16.5 of g.
        mirror = std::fabs(g.coordinate - u.coordinate) < 3.0f * s.step &&
                 inRemaining(2.0f * u.coordinate - g.coordinate) != remaining.end();
        if (mirror) {
          from = u;
          partner = g;
          hasPartner = chosen = true;
        }
      }
    } else if (iteration > 0 && mirror && !previousWasB && previousHasPartner) {
      // Gives the pair that has just ended as an angle one more round; previousWasB prevents a
      // further repeat.
      from = previousFrom;  // rule B
      partner = previousPartner;
      hasPartner = chosen = ruleB = true;
    }
    if (!chosen) {
      // Rule C: of the leading positions, the one with the fewest dimension
      // ends near it, to its best partner on the chain.
      size_t pick = 0;
      int fewest = 1 << 30;
      for (size_t i = 0; i < remaining.size(); ++i) {
        // remaining is sorted by cover, so the first shorter one ends the search. Among those
        // equal to the leader the fewest nearby ends win, the first in a tie.
        if (remaining[i].coveredLength < remaining.front().coveredLength - kSame) break;
        int ends = 0;
        for (const auto& [a, b] : placedPairs)
          ends += (std::fabs(a - remaining[i].coordinate) < s.step) + (std::fabs(b - remaining[i].coordinate) < s.step);
        if (ends < fewest) {
          fewest = ends;
          pick = i;
        }
      }
      from = remaining[pick];
      size_t c = 0;
      hasPartner = chainPartner(from, c);
      if (hasPartner) partner = chain[c];
    }
    float distance = hasPartner ? std::fabs(from.coordinate - partner.coordinate) : 0.0f;
    bool angle = false, skip = false;
    DimensionItem* angleDim = nullptr;
    if (hasPartner && niceValueScore(distance, s.unitScale) <= 1) {
      // A distance that reads badly: the angle of a sloped line, or the
      // extent of an arc, ending at from may say it better.
      const SlopedLine* line = nullptr;
      for (auto l = sloped.rbegin(); l != sloped.rend() && !line; ++l) {
        if (l->kind != slopeKind) continue;
        const float a = xAxis ? l->start.x : l->start.y, b = xAxis ? l->end.x : l->end.y;
        if (near(a, from.coordinate) || near(b, from.coordinate)) line = &*l;
      }
      // The same angle is not given twice in succession; a distance dimension placed in between
      // resets lastAngle.
      if (line && line->angle == lastAngle) line = nullptr;
      const ArcRecord* arc = nullptr;
      if (!line)
        for (auto a = s.arcs.rbegin(); a != s.arcs.rend() && !arc; ++a) {
          if (a->kind < 1 || a->kind > 4) continue;
          const float lo = xAxis ? a->box[0] : a->box[2], hi = xAxis ? a->box[1] : a->box[3];
          if (near(lo, from.coordinate) || near(hi, from.coordinate)) arc = &*a;
        }
      if (line || arc) {
        float far = 0.0f;
        Point2D vertex, other;
        if (line) {
          // The vertex is the line's other end, away from the position being dealt with, and far
          // is its coordinate on this axis.
          const bool endAtFrom = near(xAxis ? line->end.x : line->end.y, from.coordinate);
          vertex = endAtFrom ? line->start : line->end;
          other = endAtFrom ? line->end : line->start;
          far = xAxis ? vertex.x : vertex.y;
        } else {
          const float lo = xAxis ? arc->box[0] : arc->box[2], hi = xAxis ? arc->box[1] : arc->box[3];
          far = near(hi, from.coordinate) ? lo : hi;
        }
        // Reads line, so it may be called only where a sloped line was found, not in the arc case.
        auto makeAngle = [&]() {
          Point2D u;
          float length = 0.0f;
          unitVectorBetween(vertex, other, u, length);
          angleDim = placeAngleDimension(s, vertex, u, line->angle);
          lastAngle = line->angle;
        };
        const auto atChain = inChain(far);
        if (atChain != chain.end()) {
          partner = *atChain;
          distance = std::fabs(from.coordinate - far);
          angle = true;
          if (arc) {
            skip = true;
          } else {
            // If two chain entries are already this far apart, no angle is drawn: with 0 and 20 on
            // the chain, a distance of 20 is skipped.
            for (size_t i = 0; i < chain.size() && !skip; ++i)
              for (size_t j = i + 1; j < chain.size() && !skip; ++j)
                skip = near(std::fabs(chain[i].coordinate - chain[j].coordinate), distance);
            if (!skip) makeAngle();
            lastAngle = line->angle;
          }
        } else if (const auto atRemaining = inRemaining(far); atRemaining != remaining.end()) {
          size_t c = 0;
          if (chainPartner(*atRemaining, c)) {
            const float d = std::fabs(far - chain[c].coordinate);
            // Deals with the far end first when it is nearer to the chain. With the chain at 0,
            // from at 63.3 and far at 20, from becomes 20, and 63.3 stays in remaining for a later
            // round.
            if (d < distance) {
              from = *atRemaining;
              partner = chain[c];
              distance = d;
            }
          }
        } else if (line) {
          makeAngle();
          hasPartner = false;
          angle = true;
        }
      }
    }
    if (!skip) {
      if (hasPartner) {
        const float lo = std::min(from.coordinate, partner.coordinate);
        const float hi = std::max(from.coordinate, partner.coordinate);
        // Recorded for angles as well as distances, since rule C counts these ends to spread
        // dimensions out.
        placedPairs.emplace_back(lo, hi);
        if (!angle) {
          lastAngle = 0.0f;
          const Position& lower = from.coordinate < partner.coordinate ? from : partner;
          const Position& higher = from.coordinate < partner.coordinate ? partner : from;
          if (DimensionItem* dim = placeDistance(s, xAxis, lower, higher, false)) addToGroups(s, dim);
        }
      }
      if (angleDim) addToGroups(s, angleDim);
    } else if (angleDim) {
      Item* item = angleDim;
      freeItem(&item);
    }
    // Usually takes from itself along with others at the same distance, so the lookup below may
    // find it already gone.
    clearEqualDistances(distance, hasPartner && partner.coveredLength >= 1e10f, chain, remaining);
    // The position just dealt with is on the chain now in any case.
    const auto still = inRemaining(from.coordinate);
    if (still != remaining.end()) {
      chain.push_back(*still);
      remaining.erase(still);
    }
    // Without this the loop could run on for ever. A rule B round is exempt, because its position
    // may have left remaining in the round before.
    if (remaining.size() == before && !ruleB) break;  // no way on
    previousAngle = angle;
    previousWasB = ruleB;
    previousFrom = from;
    previousPartner = partner;
    previousHasPartner = hasPartner;
  }
}

// ---- radius dimensions ----

DimensionItem* radiusAt(AutoDimState& s, const ArcRecord& arc, float angle) {
  DimensionItem* dim = newDimension(s, ItemKind::Radius);
  const Point2D onArc{arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
  dim->points[0] = onArc;
  dim->points[1] = onArc;
  dim->points[2] = arc.centre;
  dim->points[3] = arc.centre;
  dim->settings[2] = 0;
  remeasureDimension(s.workspace, *dim, *dim);
  const float textLength = std::max(dim->placement.width, dim->placement.height);
  // The text fits inside when the radius exceeds its length plus 3.2 text heights. For length 10
  // and height 2.5 that is 18: radius 20 puts the text 10 from the centre, radius 15 puts it a
  // step outside, at 20.5.
  const float inside = arc.radius > 2.0f * (textLength / 2.0f + 1.6f * s.textHeight);
  const float reach = inside ? arc.radius / 2.0f : arc.radius + s.step;
  dim->placement.position = {arc.centre.x + reach * std::cos(angle), arc.centre.y + reach * std::sin(angle)};
  dim->placement.angle = 0.0f;
  return dim;
}

// The ANGLE dimension of an arc's tangent at its start against the nearer
// axis (none for a tangent along an axis); the start point joins the x list
// (tangent up to 45 degrees) or the y list.
void arcStartAngle(AutoDimState& s, const ArcRecord& arc) {
  const Point2D p = arc.startPoint;
  Point2D t{-(p.y - arc.centre.y) / arc.radius, (p.x - arc.centre.x) / arc.radius};
  if (arc.sweep < 0.0f) t = {-t.x, -t.y};
  const float fromX = std::atan2(std::fabs(t.y), std::fabs(t.x)) / 0.01745329f;
  const float degrees = fromX > 45.0f ? 90.0f - fromX : fromX;
  // Returns before a mark is added, so a start tangent within half a degree of an axis leaves the
  // positions as they were.
  if (degrees < 0.5f) return;
  if (fromX <= 45.0f) addMark(s.xPositions, p.x, p.y, s.windowGiven, s.window, true);
  else addMark(s.yPositions, p.y, p.x, s.windowGiven, s.window, false);
  addToGroups(s, placeAngleDimension(s, p, t, std::round(degrees * 1000.0f) / 1000.0f));
}

// Gives one radius dimension to each group of arcs with equal radius and similar sweep. The arcs
// of a group are tried in turn until a spot is free.
void placeArcDimensions(AutoDimState& s) {
  std::vector<bool> done(s.arcs.size(), false);
  for (size_t i = 0; i < s.arcs.size(); ++i) {
    if (done[i]) continue;
    std::vector<size_t> group;
    for (size_t j = i; j < s.arcs.size(); ++j) {
      if (done[j] || !near(s.arcs[j].radius, s.arcs[i].radius)) continue;
      // Sweeps are compared by size, ignoring direction, and may differ by just under 0.785, about
      // 45 degrees, from the group's first arc.
      if (std::fabs(std::fabs(s.arcs[j].sweep) - std::fabs(s.arcs[i].sweep)) >= 0.785f) continue;
      group.push_back(j);
      done[j] = true;
    }
    DimensionItem* last = nullptr;
    size_t lastOfKind2 = SIZE_MAX;
    for (size_t index : group)
      if (s.arcs[index].kind == 2) lastOfKind2 = index;
    for (size_t index : group) {
      const ArcRecord& arc = s.arcs[index];
      const float sweep = arc.kind == 5 ? 2.0f * kPi : arc.sweep;
      // About one try for each 4 steps of arc length, nine at most. At step 5.5 an arc of radius
      // 50 and sweep 1 gets 1 + 50 / 22, cut to 3; a full circle of that radius reaches the limit
      // of 9.
      const int tries = arc.radius <= 4.0f * s.step
                            ? 1
                            : std::min(9, 1 + static_cast<int>(std::fabs(sweep) * arc.radius / (4.0f * s.step)));
      bool placed = false;
      for (int t = 0; t < tries && !placed; ++t) {
        // Takes the middle of each equal part of the sweep: three tries over 90 degrees fall at
        // 15, 45 and 75 from the start. Kind 5 is treated as a full circle, turned on by 45
        // degrees.
        const float angle = arc.start + sweep * (static_cast<float>(t) + 0.5f) / static_cast<float>(tries) +
                            (arc.kind == 5 ? kPi / 4.0f : 0.0f);
        // last carries over from arc to arc, so the group ends with one dimension, the final
        // attempt if none was free.
        Item* old = last;
        freeItem(&old);
        last = radiusAt(s, arc, angle);
        const Box box = dimensionBox(*last, s.textHeight);
        const Box text{last->placement.position.x - s.textHeight, last->placement.position.x + s.textHeight,
                       last->placement.position.y - s.textHeight / 2.0f, last->placement.position.y + s.textHeight / 2.0f};
        placed = !collides(s, text, text) || box.area() < 0.0f;
      }
      // Must come before the break, or the arc that took the radius dimension would never get its
      // start angle. Arcs after it in the group are not visited.
      if (arc.kind == 2 && (!placed || index == lastOfKind2)) arcStartAngle(s, arc);
      if (placed) break;
    }
    if (last != nullptr) addToGroups(s, last);
  }
}

// The order matters: classifying fills the lists and counts, arc dimensions may add marks the
// chains then use, and whatever is placed earlier blocks what comes later.
void place(AutoDimState& s, ScanFilterNode* stage) {
  classifySegments(s);
  const int slopedCount = static_cast<int>(s.slopedLines.size());
  // With 3 sloped lines, 5 lines along the axes set this and 6 do not.
  s.arcsFirst = slopedCount >= 2 && s.horizontalLines + s.verticalLines < 2 * slopedCount;
  placeArcDimensions(s);
  placeChain(s, true);
  placeChain(s, false);
  for (auto g = s.groups.rbegin(); g != s.groups.rend(); ++g)
    for (Placed& p : g->members) appendItemToList(stage, p.item);
  // The items now belong to the stage's list, so the groups must forget them or freeAutoDim would
  // free them too. The other lists are emptied so that a following section starts afresh on the
  // same state.
  s.groups.clear();
  s.xPositions.clear();
  s.yPositions.clear();
  s.arcs.clear();
  s.slopedLines.clear();
  s.segments.clear();
  s.horizontalLines = s.verticalLines = 0;
}

}  // namespace

// Rates how well a length reads, higher being better. placeChain takes a score of 1 or less as
// reading badly and then looks for an angle or an arc instead.
int niceValueScore(float length, float unitScale) {
  const double v = std::fabs(static_cast<double>(length));
  auto multipleOf = [&](double unit) {
    const double q = v / unit;
    return std::fabs(q - std::round(q)) * unit < kPointToleranceD;
  };
  if (unitScale <= 10.0f) {
    // Tested from coarse to fine, the first match deciding: 120 scores 25, 35 scores 20, 7 scores
    // 15, 12.5 scores 8, 3.25 scores 6 and 3.3 nothing. Zero counts as a multiple of 10.
    if (multipleOf(10.0)) return 25;
    if (multipleOf(5.0)) return 20;
    if (multipleOf(1.0)) return 15;
    if (multipleOf(0.5)) return 8;
    if (multipleOf(0.25)) return 6;
    return 0;
  }
  double d = v * 64.0 / 25.4;
  // Lengths in 64ths of an inch. The lower limit keeps zero out, which could be halved for ever;
  // any other whole number ends at a fraction.
  if (std::fabs(d - std::round(d)) < kPointToleranceD && d > 0.1 && d < 32767.0) {
    d = std::round(d);
    int halvings = 0;
    while (true) {
      d /= 2.0;
      ++halvings;
      if (std::fabs(d - std::round(d)) >= kPointToleranceD) break;
    }
    // Coarser fractions halve more often: an eighth of an inch is 8 sixty-fourths, halved to 4, 2,
    // 1 and 0.5, which scores 16, while a full inch scores 28.
    return 4 * halvings;
  }
  const double thousandths = v / 25.4 * 1000.0;
  return std::fabs(thousandths - std::round(thousandths)) < 0.2 ? 1 : 0;
}

void startAutoDim(EngineContext* workspace, ScanFilterNode* stage) {
  // Drops the state of an earlier run first, so scanLink must already be null or valid here.
  freeAutoDim(stage);
  auto* s = new AutoDimState;
  s->workspace = workspace;
  if (workspace != nullptr) {
    s->textHeight = workspace->textDefaults.size > 0.0f ? workspace->textDefaults.size : 2.5f;
    s->unitScale = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  }
  s->step = 2.2f * s->textHeight;
  s->windowGiven = stage->windowGiven != 0;
  // The stage's window is in the order of Box's members: xmin, xmax, ymin, ymax.
  s->window = Box{stage->window[0], stage->window[1], stage->window[2], stage->window[3]};
  s->fixedGiven = stage->fixedGiven != 0;
  s->fixedPoint = stage->fixedPoint;
  stage->scanLink = s;
  stage->selector = 2;
}

void autoDimItem(EngineContext* /*workspace*/, ScanFilterNode* stage, const Item* item) {
  AutoDimState* s = stateOf(stage);
  if (s == nullptr || item == nullptr) return;
  switch (item->kind) {
    case ItemKind::Section:
      ++s->depth;
      return;
    case ItemKind::End:
      // Only the End that closes the outermost section places dimensions; inner ones just lower
      // the depth. An End without a Section also lands here, and the depth is set back to 0.
      if (--s->depth <= 0) {
        s->depth = 0;
        place(*s, stage);
      }
      return;
    case ItemKind::Line: {
      const SegmentGeom& g = static_cast<const LineItem*>(item)->geometry;
      if (g.length <= kSame) return;
      // The geometry is copied, so the item need not outlive the call. Degenerate lines were
      // dropped above, so the comparison is with the last segment of real length.
      Segment segment{g, !s->segments.empty() && continues(s->segments.back().geometry, g)};
      s->segments.push_back(segment);
      return;
    }
    default:
      return;  // every other item is taken and dropped
  }
}

// Places what was collected when no closing End came. True means that segments were processed, not
// that a dimension resulted.
bool finishAutoDim(ScanFilterNode* stage) {
  AutoDimState* s = stateOf(stage);
  if (s == nullptr || s->segments.empty()) return false;
  s->depth = 0;
  place(*s, stage);
  return true;
}

void freeAutoDim(ScanFilterNode* stage) {
  AutoDimState* s = stateOf(stage);
  if (s == nullptr) return;
  // Frees only dimensions still held in groups; those already passed to the stage's list are no
  // longer here. With scanLink cleared at the end, a second call returns at once.
  for (Group& g : s->groups)
    for (Placed& p : g.members) {
      Item* item = p.item;
      freeItem(&item);
    }
  delete s;
  stage->scanLink = nullptr;
}

}  // namespace engine
