// The path tracer by steps (see path_tracer.h).
#include "engine/kernel/path_tracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/probe_crossings.h"
#include "engine/sections/boxes.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kStartReaches[3] = {kPointTolerance, 0.015f, 0.04f};
constexpr int kMostSteps = 20000;
constexpr int kStopAtEnd = 2;  // mode 2 follows until it comes back onto its first item
constexpr int kNoReverse = 3;  // mode 3 never runs back along an item

PathTracerState tracer;

// The items the trace has gone on with, exactly as they were made. The
// tracer makes the same item a second time only when it has come round to
// where it was before, and would then go round for ever: between two items
// it reaches through gap bridges, say, walking round connector circles that
// never meet the traced list the same way twice, so that no traced piece
// repeats.
class StartedItems {
 public:
  // False when the item was started before.
  bool add(const Item& item) {
    std::array<float, 7> key{};
    if (const LineItem* line = asLine(&item)) {
      const SegmentGeom& g = line->geometry;
      key = {float(line->typeCode), g.start.x, g.start.y, g.end.x, g.end.y, g.radius, g.sweep};
    } else if (const ConItem* con = asCon(&item)) {
      key = {-1.0f - float(con->form), con->point.x, con->point.y, con->vector.x, con->vector.y, 0.0f, 0.0f};
    } else {
      return true;
    }
    return seen_.insert(key).second;
  }

 private:
  std::set<std::array<float, 7>> seen_;
};

SegmentGeom segmentOf(const Item& item) {
  SegmentGeom g;
  if (const LineItem* line = asLine(&item)) return line->geometry;
  if (const ConItem* con = asCon(&item)) conToSegment(*con, &g);
  return g;
}

Point2D tangentOf(const SegmentGeom& g, float along) {
  Point2D t;
  tangentAtDistance(g, std::clamp(along, 0.0f, std::max(g.length, 0.0f)), t);
  return t;
}

float angleOf(Point2D v) { return std::atan2(v.y, v.x); }

bool isFullCircleSegment(const SegmentGeom& g, float gap) {
  return !isStraight(g) && g.length + gap > kTwoPi * g.radius;
}

bool isConnector(const Item& item) { return item.kind == ItemKind::Line && item.typeCode > kGapBridgeType - 1; }

void constructionLook(int16_t& lineType, int16_t& pen) {
  const EngineContext* ws = tracer.workspace;
  lineType = ws ? ws->textDefaults.lineType : int16_t(1);
  pen = ws ? ws->textDefaults.pointage : int16_t(2);
}

PathCandidate* takeCandidate() {
  PathCandidate* c = tracer.freeCandidates;
  if (c) {
    tracer.freeCandidates = c->link;
    *c = PathCandidate{};
  } else {
    c = new PathCandidate;
  }
  return c;
}

void releaseCandidates() {
  while (PathCandidate* c = tracer.candidates) {
    tracer.candidates = c->link;
    c->link = tracer.freeCandidates;
    tracer.freeCandidates = c;
  }
  tracer.bestDistance = 1e11f;
  tracer.candidateCount = 0;
}

// A new nearest crossing: the candidates at the old nearest go, those met
// inside a connector circle stay.
void dropNearestCandidates() {
  for (PathCandidate** link = &tracer.candidates; *link;) {
    PathCandidate* c = *link;
    if (c->insideConnector) {
      link = &c->link;
      continue;
    }
    *link = c->link;
    c->link = tracer.freeCandidates;
    tracer.freeCandidates = c;
    --tracer.candidateCount;
  }
}

// The direction the trace runs in, kept in the state and in the globals.
void setTraceDirection(Point2D direction) {
  tracer.currentDirection = direction;
  tracer.currentAngle = angleOf(direction);
  engineGlobals().followAngle = tracer.currentAngle;
}

void setTraceAngle(float angle) {
  tracer.currentAngle = angle;
  engineGlobals().followAngle = angle;
}

void appendTraced(Item* item) {
  if (item == tracer.straightened) tracer.straightened = nullptr;
  item->next = nullptr;
  appendWithTail(item, &tracer.traced, &tracer.tail);
}

// The current item ended at p, its bridges laid out for the piece.
void endItemAt(Item*& item, Point2D p) {
  if (item->kind == ItemKind::Con) conToLineItem(&item);
  LineItem* line = asLine(item);
  if (!line) return;
  const float old = line->geometry.length;
  if (pointsCoincide(line->geometry.end, p)) return;
  moveSegmentEnd(kMoveEnd, p, line->geometry);
  distributeBridges(4, old, *line);
}

// A new line or arc item like the source, with the geometry from the point
// on: reversed, the rest up to the point; forward, from it to the end; a full
// circle all the way round.
LineItem* pieceFrom(const LineItem& source, const SegmentGeom& geometry, Point2D p, float along, bool reversed,
                    float gap) {
  auto* line = static_cast<LineItem*>(copyItem(&source));
  line->next = nullptr;
  line->geometry = geometry;
  const float old = geometry.length;
  const bool full = isFullCircleSegment(geometry, gap);
  trimSegmentFromPoint(full, reversed, p, full ? 0.0f : std::clamp(along, 0.0f, old), *line);
  distributeBridges(reversed ? 5 : 4, old, *line);
  return line;
}

// A construction line anchored at p, its direction turned for reversed use.
ConItem* constructionFrom(const ConItem& source, Point2D p, bool reversed) {
  auto* con = static_cast<ConItem*>(copyItem(&source));
  con->next = nullptr;
  con->point = p;
  if (reversed) con->vector = Point2D{-con->vector.x, -con->vector.y};
  return con;
}

// The new item for the winner of a choice (or of the start), from p on.
Item* itemFrom(const Item& source, const SegmentGeom& geometry, Point2D p, float along, bool reversed, float gap) {
  if (const ConItem* con = asCon(&source)) {
    if (con->form == 0) return constructionFrom(*con, p, reversed);
    Item* copy = copyItem(con);
    copy->next = nullptr;
    conToLineItem(&copy);
    LineItem* circle = asLine(copy);
    LineItem* piece = pieceFrom(*circle, geometry, p, along, reversed, gap);
    freeItem(&copy);
    return piece;
  }
  const LineItem* line = asLine(&source);
  return line ? pieceFrom(*line, geometry, p, along, reversed, gap) : nullptr;
}

// The directions an item may be used in at a point a distance along it.
void allowedDirections(const SegmentGeom& g, bool construction, float along, float gap, bool& forward,
                       bool& reverse) {
  const bool free = construction || isFullCircleSegment(g, gap);
  forward = free || (along >= -kTol && along <= g.length - kTol);
  reverse = tracer.mode != kNoReverse && (free || (along > kTol && along <= g.length + kTol));
}

// The junctions along the current item, searched within r, collected into
// the state; the distance to the nearest, 1e11 without one.
float findJunctions(const Item& current, float r) {
  releaseCandidates();
  const BoundingBox box = loadPathCandidates(current, r);
  const ProbeCrossings crossings = rayPathCrossings(current, box, r);
  engineStatus().statusCode.clear();
  CandidateCollector collector;
  const SegmentGeom g = segmentOf(current);
  collector.current = g;
  collector.construction = current.kind == ItemKind::Con;
  collector.currentLength = g.length;
  collector.closesOnItself = current.kind == ItemKind::Line && isFullCircleSegment(g, kTol);
  collector.connector = current.kind == ItemKind::Line && current.typeCode == kConnectorArcType;
  collector.reach = r;
  for (const ProbeHit& hit : crossings.hits)
    collectCandidate(PathCrossing{hit.item, hit.alongProbe, hit.point, hit.itemPoint, hit.alongItem}, collector);
  const PathCandidate* junction = junctionCandidate();
  return junction ? junction->along : 1e11f;
}

// The connector circle round the current item's start, from where it first
// meets a traced item (the last first), turning clockwise for side 0 and
// counterclockwise for side 1. Null when it meets none.
LineItem* connectorCircle(const Item& current) {
  const SegmentGeom g = segmentOf(current);
  const float r = tracer.connectorRadius;
  SegmentGeom circle;
  circleSegment(&circle, g.start, r);
  std::vector<Item*> traced;
  for (Item* i = tracer.traced; i; i = i->next) traced.push_back(i);
  for (auto it = traced.rbegin(); it != traced.rend(); ++it) {
    const LineItem* line = asLine(*it);
    if (!line || line->geometry.length <= kTol) continue;
    Point2D hits[2];
    const int count = intersectSegmentsBounded(circle, line->geometry, kTol, hits);
    if (count <= 0) continue;
    // The crossing nearest the traced item's end: where the path came in.
    Point2D hit = hits[0];
    if (count > 1 && pointDistance(hits[1], line->geometry.end) < pointDistance(hit, line->geometry.end))
      hit = hits[1];
    LineItem* connector = makeLine(hit, hit);
    SegmentGeom& arc = connector->geometry;
    arc.start = arc.end = hit;
    arc.centre = g.start;
    arc.radius = r;
    arc.sweep = tracer.turnSide == 1 ? kTwoPi : -kTwoPi;
    arc.length = kTwoPi * r;
    connector->typeCode = kConnectorArcType;
    connector->pointage = line->pointage;
    tracer.connectorHit = *it;
    tracer.connectorHitPoint = hit;
    return connector;
  }
  return nullptr;
}

// Does the point lie on the traced item or on a later one?
bool onHitItemOrLater(Point2D p) {
  bool after = false;
  for (const Item* i = tracer.traced; i; i = i->next) {
    if (i == tracer.connectorHit) after = true;
    if (!after) continue;
    const LineItem* line = asLine(i);
    if (!line) continue;
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(p, line->geometry, foot, along, offset);
    if (std::fabs(offset) < kTol && along > -kTol && along < line->geometry.length + kTol) return true;
  }
  return false;
}

// The direction of a candidate at the junction, forward or reversed.
Point2D candidateDirection(const PathCandidate& c, bool reversed) {
  const Point2D t = tangentOf(c.segment, c.parameter);
  return reversed ? Point2D{-t.x, -t.y} : t;
}

// The turn score of a direction d from the reference direction: for sides 0
// and 1 the pseudo-angle measured from straight back (the sharpest turn to
// the side lowest), for side 2 that of the absolute turn.
float turnScore(Point2D reference, Point2D d) {
  const float t = dotProduct(reference, d);
  float u = crossProduct(reference, d);
  if (tracer.turnSide == 2) return pseudoAngle(t, std::fabs(u));
  if (tracer.turnSide == 0) u = -u;
  return pseudoAngle(-t, -u);
}

// The straight-back and beyond-a-full-turn scores wrap round.
float wrapScore(float score, const SegmentGeom& g) {
  const float tol = segmentTolerance(g);
  if (score <= tol) return score + 8.0f;
  if (score > 8.0f + tol) return score - 8.0f;
  return score;
}

bool directionLeadsInside(Point2D j, Point2D d, const SegmentGeom& connector) {
  const Point2D probe{j.x + d.x * 0.1f * connector.radius, j.y + d.y * 0.1f * connector.radius};
  return pointDistance(probe, connector.centre) < connector.radius - kTol;
}

// The point where a probe from p in the direction (0 right, 1 up, 2 left,
// 3 down) to the edge of the section's box first meets an item; false when
// it meets none.
bool probeFrom(Point2D& p, int direction, float tolerance) {
  const SectionCursor& cursor = tracer.cursor;
  if (!cursor.section || isBoxEmpty(cursor.section->box)) return false;
  BoundingBox box = cursor.section->box;
  if (cursor.hasTransform) transformBox(cursor.transform, cursor.section->box, &box);
  constexpr float kBeyond = 0.01f;
  Point2D to = p;
  switch (direction) {
    case 0: to.x = box.xmax + kBeyond; break;
    case 1: to.y = box.ymax + kBeyond; break;
    case 2: to.x = box.xmin - kBeyond; break;
    default: to.y = box.ymin - kBeyond; break;
  }
  if (pointDistance(p, to) <= kTol || (direction == 0 && p.x > to.x) || (direction == 1 && p.y > to.y) ||
      (direction == 2 && p.x < to.x) || (direction == 3 && p.y < to.y))
    return false;
  LineItem* probe = makeLine(p, to);
  const BoundingBox near = loadPathCandidates(*probe, tolerance);
  const ProbeCrossings crossings = rayPathCrossings(*probe, near, tolerance);
  Item* dropped = probe;
  freeItem(&dropped);
  engineStatus().statusCode.clear();
  if (crossings.hits.empty()) return false;
  p = crossings.nearest.point;
  return true;
}

// The end point lies on the item beyond its start; along gets its place.
// A line made from a nearly straight arc reaches the end point as the arc
// does: the arc can lie farther from its chord than the tolerance.
bool reachesEnd(const Item& item, Point2D end, float gap, float& along) {
  if (item.kind != ItemKind::Line) return false;
  const SegmentGeom& g = static_cast<const LineItem&>(item).geometry;
  Point2D foot;
  float offset = 0.0f;
  projectPointOnSegment(end, g, foot, along, offset);
  if (std::fabs(offset) >= kTol && &item == tracer.straightened) {
    float arcAlong = 0.0f;
    projectPointOnSegment(end, tracer.straightenedArc, foot, arcAlong, offset);
    if (arcAlong <= -kTol || arcAlong >= tracer.straightenedArc.length + kTol) offset = kTol;
  }
  if (std::fabs(offset) >= kTol || along >= g.length + kTol) return false;
  if (isFullCircleSegment(g, gap)) {
    if (along <= kTol) along = g.length;
    return true;
  }
  return along > kTol;
}

void resetTracer(const SectionCursor& cursor, const ItemFilter* filter, int turnSide, int mode, float gap,
                 PathItemWalk walk) {
  freeItemList(&tracer.traced);
  tracer.tail = nullptr;
  releaseCandidates();
  tracer.cursor = cursor;
  tracer.filter = filter;
  tracer.workspace = cursor.workspace;
  tracer.mode = mode;
  tracer.turnSide = turnSide;
  tracer.gap = gap;
  tracer.junctionDistance = 1.3f * gap;
  tracer.connectorRadius = 1.4f * gap;
  tracer.connectorHit = nullptr;
  tracer.startItemNumber = 0;
  tracer.straightened = nullptr;
  tracer.reached.clear();
  setPathCandidateSource(cursor, filter, walk);
}

// The items reached through gap bridges take their own line types back.
void restoreReachedTypes() {
  for (auto& [item, type] : tracer.reached)
    for (Item* i = tracer.traced; i; i = i->next)
      if (i == item && item->typeCode == kBridgedReachType) item->typeCode = type;
  tracer.reached.clear();
}

// Whether two segments lie on one line or one circle.
bool onSameCarrier(const SegmentGeom& a, const SegmentGeom& b) {
  if (isStraight(a) != isStraight(b)) return false;
  if (!isStraight(a)) return pointsCoincide(a.centre, b.centre) && std::fabs(a.radius - b.radius) < kTol;
  Point2D foot;
  float along = 0.0f, o1 = 0.0f, o2 = 0.0f;
  projectPointOnSegment(a.start, b, foot, along, o1);
  projectPointOnSegment(a.end, b, foot, along, o2);
  return std::fabs(o1) < kTol && std::fabs(o2) < kTol;
}

// Whether a cached item passes within d of the point.
bool anyItemWithin(Point2D p, float d) {
  for (const Item* item = pathCandidateCache().items; item; item = item->next) {
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Con) continue;
    const SegmentGeom g = segmentOf(*item);
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(p, g, foot, along, offset);
    float distance = std::fabs(offset);
    if (item->kind == ItemKind::Line && (along < 0.0f || along > g.length))
      distance = std::min(pointDistance(p, g.start), pointDistance(p, g.end));
    if (distance <= d) return true;
  }
  return false;
}

}  // namespace

PathTracerState& pathTracerState() { return tracer; }

void beginPathTrace(const SectionCursor& cursor, const ItemFilter* filter, int turnSide, int mode, float gap,
                    PathItemWalk walk) {
  resetTracer(cursor, filter, turnSide, mode, gap, walk);
}

void endPathTrace() {
  releaseCandidates();
  releasePathCandidates();
  freeItemList(&tracer.traced);
  tracer.tail = nullptr;
  tracer.reached.clear();
}

Item* pickStartItem(float searchDistance, float gap, Point2D point, float direction) {
  const Item* best = nullptr;
  SegmentGeom bestSegment;
  Point2D bestFoot;
  float bestAlong = 0.0f;
  bool bestReversed = false;
  float bestScore = 1e11f;
  for (const Item* item = pathCandidateCache().items; item; item = item->next) {
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Con) continue;
    const bool construction = item->kind == ItemKind::Con;
    const SegmentGeom g = segmentOf(*item);
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(point, g, foot, along, offset);
    if (std::fabs(offset) > searchDistance) continue;
    bool forward = false, reverse = false;
    allowedDirections(g, construction, along, gap, forward, reverse);
    const float tangent = angleOf(tangentOf(g, along));
    for (const bool reversed : {false, true}) {
      if (reversed ? !reverse : !forward) continue;
      const float score = std::fabs(normalizeAngle(double(tangent) + (reversed ? kPi : 0.0f) - direction));
      if (score < bestScore) {
        bestScore = score;
        best = item;
        bestSegment = g;
        bestFoot = foot;
        bestAlong = along;
        bestReversed = reversed;
      }
    }
  }
  if (!best) return nullptr;
  tracer.startItemNumber = best->number;
  return itemFrom(*best, bestSegment, bestFoot, bestAlong, bestReversed, gap);
}

Item* startPathAtPoint(Point2D& start, Point2D& current, float direction, float gap) {
  LineItem* probe = makeLine(start, start);
  float reach = kStartReaches[0];
  for (const float d : kStartReaches) {
    reach = d;
    (void)loadPathCandidates(*probe, d);
    if (anyItemWithin(start, d)) break;
  }
  Item* dropped = probe;
  freeItem(&dropped);
  engineStatus().statusCode.clear();
  Item* first = pickStartItem(4.0f * reach, gap, start, direction);
  if (!first) return nullptr;
  const Point2D foot = first->kind == ItemKind::Con ? asCon(first)->point : asLine(first)->geometry.start;
  const bool together = pointsCoincide(start, current);
  start = foot;
  if (together) current = foot;
  setTraceDirection(tangentOf(segmentOf(*first), 0.0f));
  return first;
}

void collectCandidate(const PathCrossing& crossing, CandidateCollector& collector) {
  if (pointDistance(crossing.point, crossing.itemPoint) > collector.reach) return;
  float a = crossing.along;
  if (a <= kTol) {
    if (!collector.closesOnItself) return;
    a += collector.currentLength;
  }
  // An item on the current item's own line or circle only continues it.
  if (!collector.construction && (a < collector.currentLength - kTol || collector.closesOnItself) &&
      onSameCarrier(segmentOf(*crossing.item), collector.current))
    return;
  const bool construction = crossing.item->kind == ItemKind::Con;
  const SegmentGeom itemSegment = segmentOf(*crossing.item);
  // Mode 3 never runs back along an item: one met at its very end leads
  // nowhere.
  if (tracer.mode == kNoReverse && !construction && !isFullCircleSegment(itemSegment, kTol) &&
      crossing.parameter >= itemSegment.length - kTol)
    return;
  // Round the connector circle back to the item it left: the last resort.
  if (collector.connector && tracer.connectorHit &&
      pointDistance(crossing.point, tracer.connectorHitPoint) <= tracer.junctionDistance &&
      onHitItemOrLater(crossing.point))
    a += collector.currentLength;
  // An item met inside the connector circle leads out of the knot of
  // junctions the connector walks round: it is kept whatever lies nearer.
  const bool inside = collector.connector && !isStraight(collector.current) &&
                      pointDistance(crossing.itemPoint, collector.current.centre) < collector.current.radius - kTol;
  if (!inside) {
    if (a < tracer.bestDistance - kTol) {
      dropNearestCandidates();
      tracer.bestDistance = a;
    } else if (a > tracer.bestDistance + kTol) {
      return;
    }
  }
  PathCandidate* c = takeCandidate();
  c->item = crossing.item;
  c->construction = construction ? 1 : 0;
  c->insideConnector = inside ? 1 : 0;
  c->segment = itemSegment;
  if (const LineItem* line = asLine(crossing.item)) {
    LineItem flat;
    flat.kind = ItemKind::Line;
    flat.geometry = line->geometry;
    if (flattenArcItem(&flat)) c->segment = flat.geometry;
    c->lineType = line->typeCode;
    c->pen = line->pointage;
    c->flag = line->subtype;
    c->secondFlag = line->marker;
    c->bridges = line->bridges;
  } else {
    constructionLook(c->lineType, c->pen);
    c->flag = 0;
    const EngineContext* ws = tracer.workspace;
    c->secondFlag = ws && ws->currentSection.hasTransform ? int16_t(32767) : int16_t(0);
  }
  c->along = a;
  c->point = crossing.point;
  c->itemPoint = crossing.itemPoint;
  c->parameter = crossing.parameter;
  PathCandidate** link = &tracer.candidates;
  while (*link) link = &(*link)->link;
  *link = c;
  ++tracer.candidateCount;
  if (crossing.item->number != tracer.startItemNumber || tracer.startItemNumber == 0) ++collector.count;
}

const PathCandidate* junctionCandidate() {
  for (const PathCandidate* c = tracer.candidates; c; c = c->link)
    if (!c->insideConnector) return c;
  return tracer.candidates;
}

void keepBestCandidate(int directionFlag, CandidateChoice& choice) {
  if (choice.score >= choice.bestScore) return;
  choice.bestScore = choice.score;
  choice.best = choice.candidate;
  choice.bestReversed = directionFlag != 0;
}

Item* chooseAtJunction(float gap, Item*& current, PathCandidate* candidates, Point2D junction,
                       float junctionDistance, Point2D target, bool afterConnector) {
  if (!candidates) return nullptr;
  const bool construction = current->kind == ItemKind::Con;
  const SegmentGeom cg = segmentOf(*current);
  Point2D reference = tangentOf(cg, junctionDistance);
  float e = 0.0f;
  if (!isStraight(cg)) e = curvatureKey(cg, tracer.turnSide);
  if (tracer.turnSide == 2) {
    if (tracer.mode == kStopAtEnd) {
      reference = tracer.currentDirection;
    } else {
      Point2D towards;
      float distance = 0.0f;
      unitVectorBetween(junction, target, towards, distance);
      if (distance > 0.0f) reference = towards;
    }
  }
  CandidateChoice choice;
  for (const PathCandidate* c = candidates; c; c = c->link) {
    bool forward = false, reverse = false;
    allowedDirections(c->segment, c->construction != 0, c->parameter, gap, forward, reverse);
    // Backwards along the current item's own line or circle is straight
    // back (the last resort), also where the candidate was stored
    // straightened and its direction differs from the item's a little.
    const bool ownCarrier = !construction && !c->construction && onSameCarrier(segmentOf(*c->item), cg);
    for (const bool reversed : {false, true}) {
      if (reversed ? !reverse : !forward) continue;
      const Point2D d = candidateDirection(*c, reversed);
      float score = 0.0f;
      if (afterConnector && directionLeadsInside(junction, d, cg)) {
        score = 9.0f;
      } else if (tracer.turnSide == 2) {
        score = turnScore(reference, d);
      } else {
        // The turn wraps before the tie-breaks are added, so that no bias
        // makes straight back the best choice.
        const float bias = isStraight(c->segment) ? 0.0f : curvatureKey(c->segment, tracer.turnSide);
        float turn = wrapScore(turnScore(reference, d), c->segment);
        if (reversed && ownCarrier && turn < 4.0f) turn += 8.0f;
        score = turn + e + (reversed ? -bias : bias);
      }
      choice.candidate = c;
      choice.score = score;
      keepBestCandidate(reversed ? 1 : 0, choice);
    }
  }
  // Straight on along the current item, where every candidate turns the
  // other way or (side 2) where going on is no worse.
  const float remaining = cg.length - junctionDistance;
  bool goOn = false;
  if (remaining > 0.006f || construction) {
    if (tracer.turnSide == 2) {
      if (construction || remaining > gap) goOn = !choice.best || turnScore(reference, reference) <= choice.bestScore;
    } else if (choice.best && choice.bestScore > 4.0f - 2.0f * std::fabs(e) - 0.00001f) {
      if (construction) goOn = choice.bestScore > 4.0f + e;
      else if (remaining >= kTol) goOn = choice.bestScore >= 4.0f + 2.0f * e;
    }
  }
  if (!goOn && !choice.best) return nullptr;
  Item* next = nullptr;
  if (goOn) {
    next = copyItem(current);
    next->next = nullptr;
    if (ConItem* con = asCon(next)) {
      con->point = junction;
    } else if (LineItem* line = asLine(next)) {
      const float old = line->geometry.length;
      moveSegmentEnd(kMoveStart, junction, line->geometry);
      distributeBridges(5, old, *line);
    }
    if (tracer.straightened == current) tracer.straightened = next;
  } else {
    const PathCandidate& win = *choice.best;
    next = itemFrom(*win.item, win.segment, win.itemPoint, win.parameter, choice.bestReversed, gap);
    tracer.straightened = nullptr;
    if (const LineItem* arc = asLine(win.item); arc && isStraight(win.segment) && !isStraight(arc->geometry)) {
      tracer.straightened = next;
      tracer.straightenedArc = arc->geometry;
    }
  }
  // The current item ends at the junction and joins the path.
  endItemAt(current, junction);
  appendTraced(current);
  current = nullptr;
  if (!next) return nullptr;
  // A gap bridge leads to an item that starts away from the junction.
  const Point2D nextStart = next->kind == ItemKind::Con ? asCon(next)->point : asLine(next)->geometry.start;
  if (!pointsCoincide(nextStart, junction)) {
    const int16_t ownType = next->typeCode;
    PathGapStep step{&tracer.traced, &tracer.tail, tracer.tail, junction, nextStart, next};
    addGapBridge(step);
    if (next->typeCode != ownType) tracer.reached.emplace_back(asLine(next), ownType);
  }
  setTraceDirection(tangentOf(segmentOf(*next), 0.0f));
  return next;
}

bool advancePath(float gap, Item*& current, Item*& next, Point2D target, bool& continued) {
  next = nullptr;
  continued = false;
  bool connector = current->kind == ItemKind::Line && current->typeCode == kConnectorArcType;
  float distance = findJunctions(*current, connector ? gap / 2.0f : gap);
  const bool construction = current->kind == ItemKind::Con;
  // Junctions close to the start of the item are walked round on a
  // connector circle; an item reached through a gap bridge gets one with any
  // turn side. A circle round the start of an item whose nearest junction
  // lies far along it would only lead back over the item.
  if (!connector && tracer.candidates && distance < tracer.junctionDistance &&
      ((!construction && tracer.turnSide != 2) || current->typeCode == kBridgedReachType)) {
    if (LineItem* circle = connectorCircle(*current)) {
      endItemAt(current, junctionCandidate()->point);
      appendTraced(current);
      current = circle;
      connector = true;
      distance = findJunctions(*current, gap / 2.0f);
    }
  }
  if (!tracer.candidates) {
    // A dead end: a line or arc ends the path; a construction item with a
    // last straight piece along it.
    if (construction) {
      conToLineItem(&current);
      current->typeCode = kFinalPieceType;
      if (tracer.mode != kStopAtEnd) (void)reverseItem(*current);
    }
    appendTraced(current);
    current = nullptr;
    releaseCandidates();
    return false;
  }
  const Point2D junction = junctionCandidate()->point;
  const SegmentGeom beforeGeometry = segmentOf(*current);
  next = chooseAtJunction(gap, current, tracer.candidates, junction, distance, target, connector);
  releaseCandidates();
  if (!next) {
    if (current) {
      appendTraced(current);
      current = nullptr;
    }
    return false;
  }
  if (const LineItem* line = asLine(next))
    continued = std::fabs(line->geometry.radius - beforeGeometry.radius) < kTol &&
                pointsCoincide(line->geometry.end, beforeGeometry.end);
  return true;
}

void finishPath(float gap) {
  const float reach = 0.2f * gap + kTol;
  // The items reached through gap bridges are items of the path again, not
  // connectors.
  restoreReachedTypes();
  Item* previous = nullptr;
  for (Item** link = &tracer.traced; *link;) {
    Item* item = *link;
    if (!isConnector(*item) || !item->next) {
      previous = item;
      link = &item->next;
      continue;
    }
    // Connectors directly after this one go.
    while (item->next && isConnector(*item->next) && item->next->next) {
      Item* extra = item->next;
      item->next = extra->next;
      freeItem(&extra);
    }
    LineItem* before = asLine(previous);
    LineItem* after = asLine(item->next);
    bool gone = false;
    if (before && after) {
      if (joinAtCrossing(*before, *after, reach)) {
        gone = true;
      } else {
        // The connector lies along the item after: that item starts again at
        // the end of the item before.
        const SegmentGeom line = straightSegment(before->geometry.end, after->geometry.start);
        Point2D foot;
        float along = 0.0f, o1 = 0.0f, o2 = 0.0f;
        projectPointOnSegment(line.start, after->geometry, foot, along, o1);
        const bool behind = along <= kTol;
        projectPointOnSegment(line.end, after->geometry, foot, along, o2);
        if (std::fabs(o1) <= reach && std::fabs(o2) <= reach && behind && line.length > 0.0f) {
          const float old = after->geometry.length;
          moveSegmentEnd(kMoveStart, before->geometry.end, after->geometry);
          distributeBridges(5, old, *after);
          gone = true;
        }
      }
    }
    if (gone) {
      *link = item->next;
      freeItem(&item);
      continue;
    }
    if (before && after) {
      // A straight line from the item before to the item after.
      LineItem* line = asLine(item);
      const int16_t type = line->typeCode;
      releaseBridgeSet(line->bridges);
      line->bridges = nullptr;
      line->bridgeMode = 0;
      line->geometry = straightSegment(before->geometry.end, after->geometry.start);
      line->typeCode = type;
    }
    previous = item;
    link = &item->next;
  }
  // A last piece that joins nothing and is no longer than the gap goes.
  if (tracer.traced && tracer.traced->next) {
    Item* beforeLast = tracer.traced;
    while (beforeLast->next->next) beforeLast = beforeLast->next;
    const LineItem* last = asLine(beforeLast->next);
    const LineItem* prior = asLine(beforeLast);
    if (last && prior && !pointsCoincide(prior->geometry.end, last->geometry.start) &&
        last->geometry.length <= gap + kTol) {
      Item* dropped = beforeLast->next;
      beforeLast->next = nullptr;
      freeItem(&dropped);
    }
  }
  // Connectors left take the look of the item before them (of the item
  // after at the head of the list); pieces too short to keep go.
  const LineItem* model = nullptr;
  for (Item** link = &tracer.traced; *link;) {
    Item* item = *link;
    LineItem* line = asLine(item);
    if (line && line->geometry.length < kTol && (item != tracer.traced || item->next)) {
      *link = item->next;
      freeItem(&item);
      continue;
    }
    if (line && isConnector(*line)) {
      const LineItem* look = model ? model : asLine(line->next);
      if (look && !isConnector(*look)) {
        line->typeCode = look->typeCode;
        line->subtype = look->subtype;
        line->pointage = look->pointage;
      }
    } else if (line) {
      model = line;
    }
    link = &item->next;
  }
  tracer.tail = nullptr;
  if (tracer.traced) lastItem(tracer.traced, &tracer.tail);
}

Item* followPath(const SectionCursor& cursor, const ItemFilter* filter, Point2D& start, float angle, Point2D& end,
                 int turnSide, int mode, float gap, bool startFromBarePoint, PathItemWalk walk) {
  beginPathTrace(cursor, filter, turnSide, mode, gap, walk);
  setTraceAngle(normalizeAngle(angle));
  tracer.target = end;
  if (mode == 4) end = start;
  if (mode == 1) {
    if (!probeFrom(start, 0, std::max(gap, kTol))) {
      releasePathCandidates();
      return nullptr;
    }
    end = start;
    setTraceAngle(turnSide ? -kPi / 2.0f : kPi / 2.0f);
  }
  const Point2D remembered = start;
  Item* current = startPathAtPoint(start, end, tracer.currentAngle, gap);
  // A bare point: the first item a probe meets to the right (else above, to
  // the left, below), run along with the point on its left.
  for (int direction = 0; !current && startFromBarePoint && direction < 4; ++direction) {
    Point2D moved = start;
    if (!probeFrom(moved, direction, kTol)) continue;
    const bool together = pointsCoincide(start, end);
    start = moved;
    if (together) end = moved;
    setTraceAngle(normalizeAngle(double(direction + 1) * kPi / 2.0));
    current = startPathAtPoint(start, end, tracer.currentAngle, gap);
  }
  if (!current) {
    releasePathCandidates();
    return nullptr;
  }
  bool complete = false;
  // Modes 2 and 3 end where the path comes back onto its first item: on
  // its line or circle, at the point it started from (mode 3: it would
  // repeat from there).
  const Point2D firstPoint = start;
  const SegmentGeom firstCarrier = segmentOf(*current);
  StartedItems started;
  (void)started.add(*current);
  for (int step = 0; step < kMostSteps && current; ++step) {
    float along = 0.0f;
    if ((mode == kStopAtEnd || mode == kNoReverse) && step > 0 && current->kind == ItemKind::Line &&
        onSameCarrier(segmentOf(*current), firstCarrier) && reachesEnd(*current, firstPoint, gap, along)) {
      if (along < asLine(current)->geometry.length - kTol) endItemAt(current, firstPoint);
      appendTraced(current);
      current = nullptr;
      complete = true;
      break;
    }
    if (mode != kStopAtEnd && reachesEnd(*current, end, gap, along)) {
      LineItem* line = asLine(current);
      if (along < line->geometry.length - kTol) endItemAt(current, end);
      end = asLine(current)->geometry.end;
      appendTraced(current);
      current = nullptr;
      complete = true;
      break;
    }
    Item* next = nullptr;
    bool continued = false;
    if (!advancePath(gap, current, next, end, continued)) {
      complete = mode == kStopAtEnd || mode == kNoReverse;
      break;
    }
    current = next;
    const LineItem* line = asLine(current);
    // Mode 2 also stops where the next item runs back along the item just
    // traced (it starts where that one ends), or starts again where the
    // first one did.
    if (mode == kStopAtEnd && line && tracer.traced && asLine(tracer.traced) &&
        ((tracer.tail && itemsEqualGeometry(*tracer.tail, *current)) ||
         (pointsCoincide(asLine(tracer.traced)->geometry.start, line->geometry.start) &&
          std::fabs(asLine(tracer.traced)->geometry.radius - line->geometry.radius) < kTol))) {
      freeItem(&current);
      complete = true;
      break;
    }
    if ((line && !isConnector(*line) && pathRepeats(tracer.traced, current)) || !started.add(*current)) {
      freeItem(&current);
      complete = mode == kNoReverse;
      break;
    }
  }
  if (current) freeItem(&current);
  releaseCandidates();
  releasePathCandidates();
  if (!complete || !tracer.traced) {
    freeItemList(&tracer.traced);
    tracer.tail = nullptr;
    return nullptr;
  }
  finishPath(gap);
  Item* traced = tracer.traced;
  tracer.traced = tracer.tail = nullptr;
  if (mode == kStopAtEnd) {
    // The first item starts where the trace was asked to start.
    if (LineItem* first = asLine(traced)) {
      moveSegmentEnd(kMoveStart, remembered, first->geometry);
    }
    Item* last = nullptr;
    lastItem(traced, &last);
    end = pathEnd(*last);
  } else if (traced) {
    Item* last = nullptr;
    lastItem(traced, &last);
    const bool closed = pointsCoincide(pathStart(*traced), pathEnd(*last));
    if ((mode == 1 && !closed) ||
        (closed && std::fabs(itemListSignedArea(traced)) < 0.03 * double(itemListLength(traced)))) {
      freeItemList(&traced);
      return nullptr;
    }
    end = pathEnd(*last);
    if (mode == 1) foldStartingItem(&traced);
  }
  return traced;
}

}  // namespace engine
