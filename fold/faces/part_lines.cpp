/*
 * Mends straight lines in place where they meet: one routine pulls the ends of like lines onto
 * their common crossing, the other replaces a corner by a short cut. Both rest on crossing(),
 * which treats the items as endless lines and gives distances measured from each start; the
 * callers judge from those distances whether the crossing is close enough to use. Arcs take no
 * part, since straight() turns them away. For each pair the tests come before the moves, so a
 * rejected pair stays as it was.
 */
#include "fold/faces/part_lines.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/type_params.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"

namespace fold {

namespace {

constexpr int16_t kPerforation = 3;
constexpr int16_t kPartialCut = 4;
constexpr int16_t kReversePartialCut = 9;
constexpr int16_t kCutLine = 1;
// Equal to kCutLine in value, but written to the pen and not to the type code.
constexpr int16_t kCornerLayer = 1;

bool joinsAtEnds(int16_t base) {
  return base == kPerforation || base == kPartialCut || base == kReversePartialCut;
}

// A negative radius marks a straight line, which is why the connecting cut in cutCornerBetween is
// built with -1.
engine::LineItem* straight(engine::Item* item) {
  engine::LineItem* line = engine::asLine(item);
  return line && line->geometry.radius < 0.0f ? line : nullptr;
}

// Where the lines through a and b cross: the point and the distances along
// each from its start. False for parallel lines.
bool crossing(const engine::SegmentGeom& a, const engine::SegmentGeom& b, engine::Point2D* at, float* da,
              float* db) {
  const float ux = a.end.x - a.start.x, uy = a.end.y - a.start.y;
  const float vx = b.end.x - b.start.x, vy = b.end.y - b.start.y;
  const float den = ux * vy - uy * vx;
  if (std::fabs(den) < 1e-9f || a.length <= 0.0f || b.length <= 0.0f) return false;
  const float wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
  // s and t are fractions of each line's length and may fall outside 0 to 1. With a from (0, 0) to
  // (10, 0) and b from (9, 1) to (9, 5), den is 40, s is 0.9 and t is -0.25: the crossing (9, 0)
  // lies 9 along a and 1 before b's start.
  const float s = (wx * vy - wy * vx) / den;
  const float t = (wx * uy - wy * ux) / den;
  *at = engine::Point2D{a.start.x + s * ux, a.start.y + s * uy};
  *da = s * a.length;
  *db = t * b.length;
  return true;
}

// The crossing lies within reach of the item and near one of its ends.
bool nearAnEnd(float d, float length) {
  if (d < -kCrossingReach || d > length + kCrossingReach) return false;
  const float h = length / 2.0f;
  // e is how far d lies beyond the nearer end, negative inside the item. Inside, the crossing must
  // be closer to that end than 35 percent of the length and closer than 4: the limit is 3.5 for
  // length 10 and 4 for length 40. For d = 9 and length 10, e is -1 and passes.
  const float e = std::fabs(d - h) - h;
  return e > -0.7f * h && e > -4.0f && e < kCrossingReach;
}

void moveNearerEnd(engine::LineItem* line, float d, engine::Point2D to) {
  engine::moveItemEnd(d > line->geometry.length / 2.0f ? engine::kMoveEnd : engine::kMoveStart, to, *line);
}

float distanceTo(engine::Point2D a, engine::Point2D b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void joinCrossingEnds(engine::EngineContext* workspace, engine::Item* items) {
  std::vector<engine::LineItem*> lines;
  for (engine::Item* i = items; i; i = i->next)
    if (engine::LineItem* l = straight(i); l && joinsAtEnds(engine::itemBaseLineType(workspace, l)))
      lines.push_back(l);
  // Each pair comes up twice, as (p, r) and as (r, p), and the geometry is read afresh, so later
  // pairs work with the ends that earlier ones moved.
  for (engine::LineItem* p : lines)
    for (engine::LineItem* r : lines) {
      // The full type codes must match, not just the base types, so perforations with different
      // codes are not joined.
      if (p == r || p->typeCode != r->typeCode) continue;
      engine::Point2D at{};
      float dp = 0.0f;
      float dr = 0.0f;
      if (!crossing(p->geometry, r->geometry, &at, &dp, &dr)) continue;
      if (!nearAnEnd(dp, p->geometry.length) || !nearAnEnd(dr, r->geometry.length)) continue;
      // The pair is skipped only when both lines already end at the crossing; if just one does,
      // the other still has to be brought there.
      if (distanceTo(at, p->geometry.start) < 1e-6f || distanceTo(at, p->geometry.end) < 1e-6f) {
        if (distanceTo(at, r->geometry.start) < 1e-6f || distanceTo(at, r->geometry.end) < 1e-6f) continue;
      }
      moveNearerEnd(p, dp, at);
      moveNearerEnd(r, dr, at);
    }
}

bool cutCornerBetween(engine::Point2D corner, engine::Item* first, float firstDistance, engine::Item* second,
                      float secondDistance, engine::Item** out) {
  engine::LineItem* a = straight(first);
  engine::LineItem* b = straight(second);
  if (!a || !b) return false;
  auto mid = [](const engine::SegmentGeom& g) {
    return engine::Point2D{(g.start.x + g.end.x) / 2.0f, (g.start.y + g.end.y) / 2.0f};
  };
  // The item offset by the distance towards the other item's midpoint.
  auto offsetTowards = [&](const engine::SegmentGeom& g, float d, engine::Point2D towards) {
    const float ux = (g.end.x - g.start.x) / g.length, uy = (g.end.y - g.start.y) / g.length;
    float nx = -uy, ny = ux;
    // The normal is turned to the side where the other item's midpoint lies as seen from the
    // corner, so the sign of the distance has no effect.
    if (nx * (towards.x - corner.x) + ny * (towards.y - corner.y) < 0.0f) {
      nx = -nx;
      ny = -ny;
    }
    engine::SegmentGeom o = g;
    const float k = std::fabs(d);
    o.start = {g.start.x + k * nx, g.start.y + k * ny};
    o.end = {g.end.x + k * nx, g.end.y + k * ny};
    return o;
  };
  const engine::SegmentGeom offA = offsetTowards(a->geometry, firstDistance, mid(b->geometry));
  const engine::SegmentGeom offB = offsetTowards(b->geometry, secondDistance, mid(a->geometry));
  const float reach = 2.0f * (std::fabs(firstDistance) + std::fabs(secondDistance));
  engine::Point2D onA{}, onB{};
  float da = 0.0f, db = 0.0f, unused = 0.0f;
  // Each item is crossed with the other's offset line, so firstDistance sets where the second item
  // stops and secondDistance where the first does. For items from (0, 0) to (10, 0) and to (0, 10)
  // with distances 2 and 3, onA is (3, 0) and onB is (0, 2).
  if (!crossing(a->geometry, offB, &onA, &da, &unused) || !crossing(b->geometry, offA, &onB, &db, &unused))
    return false;
  // Nearly parallel items can cross far away; the reach, 10 for distances 2 and 3, refuses those
  // before either item is moved.
  if (da < -reach || da > a->geometry.length + reach || db < -reach || db > b->geometry.length + reach)
    return false;
  // The end of each item nearer the corner moves.
  auto cornerEnd = [&](const engine::SegmentGeom& g) {
    return distanceTo(g.end, corner) < distanceTo(g.start, corner) ? engine::kMoveEnd : engine::kMoveStart;
  };
  engine::moveItemEnd(cornerEnd(a->geometry), onA, *a);
  engine::moveItemEnd(cornerEnd(b->geometry), onB, *b);
  // Copying the first item carries over its other attributes; geometry, type code and pen are then
  // set anew.
  engine::LineItem* link = static_cast<engine::LineItem*>(engine::copyItem(a));
  link->next = nullptr;
  link->geometry = engine::SegmentGeom{distanceTo(onA, onB), -1.0f, onA, onB, {}, 0.0f};
  link->typeCode = kCutLine;
  link->pen = kCornerLayer;
  engine::appendItem(out, link);
  return true;
}

}  // namespace fold
