/*
 * Finds how far the tool can be offset from points of a loop item and builds the offset pieces and
 * joins from that. cpOffsetItem samples an item at both ends, has the gap between them refined and
 * links neighbouring tool points; each sample starts at the full offset, which channels, probed
 * through cpChannelReach, and then circles may cut down. cpFitJoin uses the same calculation for
 * the middle of a join. Channels, circles and distances come from the shared cpSettings(), so
 * results depend on the settings in force. Type code and pen carry the outcome on, and
 * cpJoinHeldRuns reads the pen to fuse held pieces.
 */
#include "engine/kernel/cp_tool_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/bridge_layout.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Stands for nothing found: it is larger than real distances, so comparisons for the nearest need
// no extra case.
constexpr float kFar = 1e10f;
constexpr float kEndReach = 1.0f;      // how near a channel end counts as at it
// The dot product of two unit directions; below this value the loop turns by more than about 154
// degrees.
constexpr float kTurnBackDot = -0.9f;  // a loop turning back at a joint
constexpr float kReachShare = 2.5f;    // tool radii looked back and ahead
constexpr int kMaxRefineDepth = 24;
constexpr float kJoinRadiusFloor = 0.1f;

Point2D along(Point2D p, Point2D v, float t) {
  return Point2D{p.x + v.x * t, p.y + v.y * t};
}

Point2D pointOn(const SegmentGeom& s, float d) {
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  return p;
}

// Travel along (1, 0) gives (0, 1). This fixes the side of the source on which the tool points
// lie.
Point2D leftNormalAt(const SegmentGeom& s, float d) {
  const Point2D t = segmentTangentAt(s, d);
  return Point2D{-t.y, t.x};
}

// The distance can be negative or exceed the length when the foot lies past an end, so callers
// clamp it where they need a point on the segment.
float alongSegment(const SegmentGeom& s, Point2D p, Point2D* foot = nullptr) {
  Point2D f;
  float at = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(p, s, f, at, offset);
  if (foot) *foot = f;
  return at;
}

LineItem* straightCopy(const Item* from, Point2D a, Point2D b) { return cpStraightCopy(from, a, b); }

// The turn from u to v in [0, 2 pi); a cross product below 1e-5 in size
// gives 0 or pi.
float turnFrom(Point2D u, Point2D v) {
  const float c = crossProduct(u, v);
  const float d = dotProduct(u, v);
  // Nearly parallel directions are settled first; otherwise rounding could turn an angle of 0 into
  // almost a full turn. From (1, 0) to (0, -1) the result is three quarters of a turn.
  if (std::fabs(c) < 1e-5f) return d >= 0.0f ? 0.0f : kHalfTurn;
  float a = float(std::atan2(double(c), double(d)));
  if (a < 0.0f) a += kFullTurn;
  return a;
}

// The loop is treated as closed: the item before the first is the last one, and a single item is
// its own predecessor.
const LineItem* predecessorIn(const Item* first, const Item* item) {
  const Item* before = nullptr;
  for (const Item* i = first; i; i = i->next) {
    if (i == item) break;
    before = i;
  }
  if (before) return asLine(before);
  const Item* last = first;
  while (last && last->next) last = last->next;
  return asLine(last);
}

const LineItem* successorIn(const Item* first, const Item* item) {
  return asLine(item->next ? item->next : first);
}

Point2D endTangentOf(const SegmentGeom& s) {
  Point2D t;
  segmentEndTangent(s, t);
  return t;
}

// The channels' and circles' part of a tool point: the point p on the
// source with the unit direction n the tool is offset along.
void holdBack(const Item* loopFirst, const LineItem& source, Point2D p, Point2D n, CpToolPoint* r) {
  // The record starts with the full offset and can only be pulled back from there, first by the
  // channels and then by the circles.
  const CpSettings& cp = cpSettings();
  const float o = cp.offset;
  r->point = p;
  r->loopFirst = loopFirst;
  r->source = &source;
  r->found = 0;
  r->kind = 0;
  r->offsetUsed = o;
  r->toolPoint = along(p, n, o);
  r->channelDistance = 0.0f;
  const Point2D q0 = r->toolPoint;
  LineItem probe = source;
  // The probe is a copy by value, so the links it would share with the source are cut.
  probe.next = nullptr;
  probe.bridges = nullptr;
  // Every channel is probed over the full offset, even after an earlier one has pulled the tool
  // point back, so each is judged alike.
  probe.geometry = straightSegment(p, q0);
  const float radius = cp.toolRadius;
  const float width = cp.channelWidth;
  for (const ChannelRecord* c = cp.channels; c; c = c->next) {
    const LineItem* channel = asLine(c->item);
    // Channels whose outline box is farther than the offset from p cannot be met by the probe and
    // are skipped early.
    if (!channel || !c->pointedTree || !pointInBox(p, c->pointedTree->box, o)) continue;
    Point2D hit;
    float e = 0.0f;
    int32_t code = kProbeFree;
    cpChannelReach(loopFirst, source, probe, *channel, c->pointed, &hit, &e, &code);
    if (code == kProbeFree) continue;
    const SegmentGeom& cg = channel->geometry;
    const float tc = alongSegment(cg, p);
    const Point2D foot = pointOn(cg, std::clamp(tc, 0.0f, cg.length));
    float value = kFar;
    // A point within the rounded outline leaves no room at all; the limit below then raises the
    // value to the minimum offset.
    if (classifyPointInList(p, c->rounded, kPointTolerance) == 1) {
      value = 0.0f;
    } else {
      float h = 0.0f;
      const ItemListPtr outside = piecesBy(c->rounded, false, ItemListPtr(straightCopy(&source, p, q0)));
      // h is the free length from p up to the rounded outline. It stays 0 if the part left outside
      // does not begin at p, because the probe is then blocked from the start.
      if (outside && pointsCoincide(curveItemStart(*outside), p)) h = itemLength(outside.get());
      // e is the room up to the pointed outline and h that up to the rounded one; f is the
      // difference, of which the branches below grant a share.
      float f = h - e;
      const float hh = pointDistance(hit, tc < cg.length / 2.0f ? cg.start : cg.end);
      if (f <= 0.0f && code < kProbeEnd && h < o / 2.0f) {
        r->kind = 2;
        value = h;
      } else {
        // A probe that the rounded outline cuts short is treated as an end hit, whichever side of
        // the pointed outline it met.
        const int32_t counted = h < o - kPointTolerance ? kProbeEnd : code;
        if (hh <= radius) {
          value = e;
        } else if (counted == kProbeSide) {
          // The share of f grows with the distance of the hit from the channel end. With radius 1,
          // width 3, scaleC 1 and hh 2 it is half of scaleB. A channel no wider than the radius
          // gets e alone, which also avoids a division by zero.
          value = width - radius > 0.0f ? (hh * cp.scaleC - radius) / (width - radius) * cp.scaleB * f + e : e;
        } else {
          const float ratio = counted == kProbeEnd ? (radius > 0.0f ? (hh - radius) / (3.0f * radius) : -1.0f)
                                                   : (width > 0.0f ? (hh - radius) / width : -1.0f);
          // Near an end the gain is faded in: with radius 1 and an end hit 2.5 away the ratio is
          // 0.5, so half of f counts before scaleA is applied.
          if (e <= 0.0f && h >= hh && ratio > 0.0f && ratio < 1.0f) f *= ratio;
          value = f * cp.scaleA + e;
        }
      }
    }
    // Only a smaller offset replaces the one found so far, so the tightest channel decides.
    if (value < r->offsetUsed) {
      r->offsetUsed = value;
      // The offset never goes below the minimum. Kind 1 records that this limit took effect and
      // replaces a kind 2 set just before.
      if (r->offsetUsed < cp.minimumOffset) {
        r->offsetUsed = cp.minimumOffset;
        r->kind = 1;
      }
      r->found = 1;
      r->toolPoint = along(p, n, r->offsetUsed);
      // refine takes its sampling step from this distance, so samples get denser close to a
      // channel.
      r->channelDistance = pointDistance(foot, r->toolPoint);
    }
  }
  // At the minimum already, so no circle could pull the tool point back further.
  if (!(r->offsetUsed > cp.minimumOffset)) return;
  const float reach = std::max(cp.circleMargin, o - cp.circleMargin);
  for (const Item* item = cp.circles; item; item = item->next) {
    const LineItem* circle = asLine(item);
    if (!circle) continue;
    const Point2D c = circle->geometry.centre;
    if (std::fabs(c.x - r->toolPoint.x) > reach || std::fabs(c.y - r->toolPoint.y) > reach) continue;
    SegmentIntersection record;
    Point2D h1;
    Point2D h2;
    // The line ends at the current tool point, so a circle met earlier has already shortened it
    // for the following ones.
    const int hits = segmentIntersectionSolve(record, straightSegment(p, r->toolPoint), circle->geometry, h1, h2);
    for (int k = 0; k < hits && k < 2; ++k) {
      const float d = k == 0 ? record.alongA1 : record.alongA2;
      if (d < r->offsetUsed) {
        // Circles obey the same minimum but leave the kind alone, so they do not by themselves
        // turn a piece into a held one.
        r->offsetUsed = std::max(d, cp.minimumOffset);
        r->toolPoint = along(p, n, r->offsetUsed);
        r->found = 1;
        r->channelDistance = 2.0f * radius;
      }
    }
  }
}

// Whether the outline item at the index is one of the channel's end caps:
// the four bowed points of a pointed outline (its sides first and fourth),
// the two half circles of a round-capped one (sides first and third).
bool isEndCap(int count, int index) {
  if (count == 6) return index != 0 && index != 3;
  return index % 2 == 1;
}

// Inserts samples between s and t until neighbours are close enough: recursion handles the first
// half, the loop goes on with the second. The depth grows on both ways and so bounds the work.
void refine(CpToolPoint* s, CpToolPoint* t, int depth) {
  const CpSettings& cp = cpSettings();
  const LineItem* source = asLine(s->source);
  while (depth < kMaxRefineDepth) {
    const float gap = t->along - s->along;
    float c = cp.sampleStep;
    if (s->found || t->found) {
      // A free sample has channel distance 0, so beside a held one the step falls to 0.35 tool
      // radii. With radius 1, sample step 2 and distances 3 and 5 it is 0.9.
      const float m = 0.3f * std::min(s->channelDistance, t->channelDistance);
      c = 0.35f * cp.toolRadius > m ? 0.35f * cp.toolRadius : std::min(cp.sampleStep, m);
    }
    const bool spaced = c > 0.0f && gap > c;
    // Arcs are also split by their own size, whatever the channels do: with radius 4 samples end
    // up no more than 2 apart.
    const bool arc = source && source->geometry.radius > 0.0f &&
                     gap > std::max(0.5f, source->geometry.radius / 2.0f);
    if (!(spaced || arc) || gap / 2.0f < kPointTolerance) return;
    CpToolPoint* middle = newCpToolPoint();
    cpToolPoint(s->loopFirst, *source, (s->along + t->along) / 2.0f, middle);
    middle->next = t;
    s->next = middle;
    refine(s, middle, depth + 1);
    s = middle;
    ++depth;
  }
}

}  // namespace

// The result is detached and without bridges, and belongs to the caller. A line passes on its
// other attributes; for null or another kind of item a new line is made.
LineItem* cpStraightCopy(const Item* from, Point2D a, Point2D b) {
  LineItem* out = from && from->kind == ItemKind::Line ? asLine(copyItem(from)) : makeLine(a, b);
  out->next = nullptr;
  setLineBridges(nullptr, out);
  out->geometry = straightSegment(a, b);
  return out;
}

float cpTreeDistance(const ItemTreeNode* tree, Point2D p, float reach, const Item** item) {
  float distance = kFar;
  Point2D nearest;
  const Item* found = tree ? nearestItemToPoint(tree, p, reach, distance, nearest) : nullptr;
  // The search may have written to the distance without finding an item, so the value for nothing
  // found is set again.
  if (!found) distance = kFar;
  if (item) *item = found;
  return distance;
}

void cpSetListType(Item* list, int16_t pen, int16_t lineType) {
  for (Item* i = list; i; i = i->next) {
    i->typeCode = lineType;
    i->pen = pen;
    if (LineItem* line = asLine(i)) {
      line->marker = 0;
      setLineBridges(nullptr, line);
    }
  }
}

// Takes over the list and returns the pieces on the wanted side of the outline. Without an outline
// nothing counts as inside, so the whole list comes back for outside and null for inside.
ItemListPtr piecesBy(const Item* outline, bool inside, ItemListPtr&& list) {
  ItemListPtr pieces(std::move(list));
  if (!pieces || !outline) return inside ? nullptr : std::move(pieces);
  splitListByRegionSection(outline, inside, false, 0, false, kPointTolerance, pieces.head());
  return pieces;
}

int isWithGrainLine(const CpSettings& cp, const Item& item) {
  const LineItem* line = asLine(&item);
  if (!line || line->geometry.radius >= 0.0f) return 2;
  float length = 0.0f;
  float angle = 0.0f;
  polarBetween(line->geometry.start, line->geometry.end, length, angle);
  const float x = std::fabs(normalizeAngle(double(angle) - cp.grainDirection));
  // A line drawn against the grain counts as well: with grain direction 0 and tolerance 0.1, an
  // angle of 3.1 is 0.04 short of a half turn and gives 1. Arcs have already returned 2.
  if (x > kQuarterTurn) return cp.grainTolerance > kHalfTurn - x ? 1 : 2;
  return x < cp.grainTolerance ? 1 : 2;
}

void cpToolPoint(const Item* loopFirst, const LineItem& source, float d, CpToolPoint* record) {
  const SegmentGeom& s = source.geometry;
  holdBack(loopFirst, source, pointOn(s, d), leftNormalAt(s, d), record);
  // holdBack does not know the place on the source; refine needs it to measure gaps between
  // samples.
  record->along = d;
}

// Tells how far the probe runs before the channel's outline stops it. A start outside is settled
// by the nearest crossing; a start within or on the outline is held at reach 0 unless the tests at
// the end show that the channel lies behind the loop.
void cpChannelReach(const Item* loopFirst, const LineItem& sourceIn, const LineItem& probe, const LineItem& channel,
                    const Item* outline, Point2D* hit, float* reach, int32_t* code) {
  const SegmentGeom& pg = probe.geometry;
  const Point2D p0 = pg.start;
  const float length = pg.length;
  const Point2D pe = pg.end;
  *code = kProbeFree;
  // Without an outline the start counts as outside; the loop then finds no side and the probe is
  // free over its full length.
  const int16_t where = outline ? classifyPointInList(p0, outline, kPointTolerance) : 3;
  if (where >= 2) {
    *reach = kFar;
    float farthest = -1.0f;
    bool any = false;
    const int count = countItems(outline);
    int index = 0;
    for (const Item* item = outline; item; item = item->next, ++index) {
      const LineItem* side = asLine(item);
      if (!side) continue;
      SegmentIntersection record;
      Point2D h1;
      Point2D h2;
      const int hits = segmentIntersectionSolve(record, pg, side->geometry, h1, h2);
      for (int k = 0; k < hits && k < 2; ++k) {
        const float d = k == 0 ? record.alongA1 : record.alongA2;
        any = true;
        farthest = std::max(farthest, d);
        if (d < *reach) {
          *reach = d;
          *hit = k == 0 ? h1 : h2;
          *code = isEndCap(count, index) ? kProbeEnd : kProbeSide;
        }
      }
    }
    // Crossings at two distances mean that the probe runs through the outline: hits at 2 and 5
    // give reach 2 with the code for several, while a single one keeps the code of the side or end
    // it met.
    if (!any) {
      *reach = length;
      *hit = pe;
    } else if (farthest > *reach) {
      *code = kProbeSeveral;
    }
    return;
  }
  *reach = 0.0f;
  *hit = p0;
  *code = kProbeEnd;
  // From here on the start is within or on the outline. Each early return leaves the probe held;
  // only the last lines release it.
  const LineItem* source = &sourceIn;
  // A source of this type is the short helper line of cpFitJoin, not an item of the loop, so the
  // loop item starting at the same point takes its place. Without one the probe stays held.
  if (sourceIn.typeCode == kProbeLineType) {
    source = nullptr;
    for (const Item* item = loopFirst; item && !source; item = item->next) {
      const LineItem* line = asLine(item);
      if (line && pointsCoincide(line->geometry.start, sourceIn.geometry.start)) source = line;
    }
    if (!source) return;
  }
  // If no part of the probe gets outside the outline, there is nothing to release.
  if (!piecesBy(outline, false, ItemListPtr(straightCopy(&probe, p0, pe)))) return;
  const SegmentGeom& cg = channel.geometry;
  Point2D nearest;
  float a = 0.0f;
  float distance = 0.0f;
  nearestPointOnItem(p0, channel, &nearest, &a, &distance);
  const Point2D direction = unitBetween(p0, pe);
  const bool nearEnd = a < kEndReach || a > cg.length - kEndReach;
  if (nearEnd) {
    // Near an end the probe must head away from the channel's middle; along the side it must head
    // away from the nearest point of the channel.
    if (!(dotProduct(unitBetween(p0, pointOn(cg, cg.length / 2.0f)), direction) < 0.0f)) {
      *code = kProbeSeveral;
      return;
    }
  } else if (!(dotProduct(unitBetween(p0, nearest), direction) < -0.2f * length)) {
    *code = kProbeSeveral;
    return;
  }
  // Looking back and ahead along the loop: a loop that turns back there
  // leaves the probe held.
  const SegmentGeom& sg = source->geometry;
  // Points 2.5 tool radii back and ahead show the course of the loop. With s = 1, radius 1 and a
  // predecessor of length 6, the point back lies 4.5 along that predecessor.
  const float e = kReachShare * cpSettings().toolRadius;
  const float s = alongSegment(sg, p0);
  const bool needBack = s - e < 0.0f;
  const bool needAhead = s + e > sg.length;
  Point2D back = pointOn(sg, std::max(0.0f, s - e));
  Point2D ahead = pointOn(sg, std::min(sg.length, s + e));
  if (needBack) {
    const LineItem* before = predecessorIn(loopFirst, source);
    if (before) {
      back = pointOn(before->geometry, std::max(0.0f, s - e + before->geometry.length));
      Point2D startTangent;
      segmentTangentAt(sg, sg.start, startTangent);
      // The start joint is tested only while the look ahead stays on the source; otherwise the
      // test at the end joint below decides.
      if (!needAhead && dotProduct(endTangentOf(before->geometry), startTangent) < kTurnBackDot) return;
    }
  }
  if (needAhead) {
    const LineItem* after = successorIn(loopFirst, source);
    if (after) {
      ahead = pointOn(after->geometry, std::min(after->geometry.length, s + e - sg.length));
      Point2D startTangent;
      segmentTangentAt(after->geometry, after->geometry.start, startTangent);
      if (dotProduct(endTangentOf(sg), startTangent) < kTurnBackDot) return;
    }
  }
  if (nearEnd) {
    const Point2D toBack = unitBetween(p0, back);
    const float turn = turnFrom(toBack, unitBetween(p0, ahead));
    const float toStartSide = turnFrom(toBack, unitBetween(p0, pointOn(cg, kEndReach)));
    const float toEndSide = turnFrom(toBack, unitBetween(p0, pointOn(cg, cg.length - kEndReach)));
    // Angles run counterclockwise from the direction back. On a straight loop going right, ahead
    // is a half turn and a channel pointing down a quarter, so the channel lies on the right, away
    // from the probe, and the probe is released.
    if (!(turn > toStartSide && turn > toEndSide)) return;
  }
  *reach = length;
  *hit = pe;
  *code = kProbeFree;
}

void cpRefineSamples(CpToolPoint* first) {
  if (first && first->next) refine(first, first->next, 0);
}

// Hands out the offset pieces of one source and the tool points at its ends. The source itself may
// be changed from an arc to its chord, which step reports, and the pieces then belong to the
// caller.
void cpOffsetItem(const Item* loopFirst, LineItem& source, bool* step, Item** pieces, Point2D* start, Point2D* end) {
  *pieces = nullptr;
  *step = false;
  SegmentGeom& g = source.geometry;
  if (g.length < kPointTolerance) {
    *start = *end = g.start;
    return;
  }
  CpToolPoint* first = newCpToolPoint();
  CpToolPoint* last = newCpToolPoint();
  first->next = last;
  cpToolPoint(loopFirst, source, 0.0f, first);
  cpToolPoint(loopFirst, source, g.length, last);
  // A counterclockwise arc shrinks when offset to the left. Once the offset reaches the radius,
  // say 2 on radius 2, no arc would remain, so the chord is offset instead.
  if (g.radius > 0.0f && g.sweep > 0.0f &&
      (first->offsetUsed > g.radius - kPointTolerance || last->offsetUsed > g.radius - kPointTolerance)) {
    *step = true;
    g.radius = -1.0f;
    g.sweep = 0.0f;
    g.length = pointDistance(g.start, g.end);
    // The chord of an almost full circle has no length, and such a source yields no pieces.
    if (g.length < kPointTolerance) {
      *start = *end = g.start;
      freeCpToolPoints(&first);
      return;
    }
    // Length and normals have changed with the chord, so both end samples must be taken again.
    cpToolPoint(loopFirst, source, 0.0f, first);
    cpToolPoint(loopFirst, source, g.length, last);
  }
  *start = first->toolPoint;
  *end = last->toolPoint;
  cpRefineSamples(first);
  Item* tail = nullptr;
  for (const CpToolPoint* a = first; a && a->next; a = a->next) {
    const CpToolPoint* b = a->next;
    LineItem* piece = asLine(copyItem(&source));
    piece->next = nullptr;
    piece->bridgeMode = 0;
    setLineBridges(nullptr, piece);
    piece->marker = 0;
    SegmentGeom& s = piece->geometry;
    s.start = a->toolPoint;
    s.end = b->toolPoint;
    // Equal offsets on an arc keep it concentric: radius 5 offset by 2 towards the centre gives 3.
    // Unequal offsets have no common centre and get a straight piece.
    if (std::fabs(a->offsetUsed - b->offsetUsed) > kPointTolerance || g.radius < 0.0f) {
      s = straightSegment(a->toolPoint, b->toolPoint);
    } else {
      s.centre = g.centre;
      s.radius = pointDistance(g.centre, s.start);
      refitArc(s);
    }
    // A piece counts as held only when both its ends are held; one free end makes it an ordinary
    // periphery piece. The pen then tells the two kinds of hold apart for cpJoinHeldRuns.
    if (a->kind <= 0 || b->kind <= 0) {
      piece->typeCode = kPeripheryToolType;
      piece->pen = kFreePen;
    } else {
      piece->typeCode = kCreaseEndToolType;
      piece->pen = a->kind == 2 || b->kind == 2 ? kHeldPen : kHeldAtMinimumPen;
    }
    appendWithTail(piece, pieces, &tail);
  }
  freeCpToolPoints(&first);
  // Refinement leaves many pieces that simply continue each other; these are joined again.
  if (*pieces) mergeContinuingItemsFlag(*pieces, kPointTolerance, 1);
}

// Refits the join k round its centre where the offsets at its ends may differ. It stays one
// straight item or becomes two halves meeting at a middle point, the second linked behind k.
void cpFitJoin(const Item* loopFirst, LineItem& k) {
  const CpSettings& cp = cpSettings();
  SegmentGeom& g = k.geometry;
  const Point2D c = g.centre;
  const float rs = pointDistance(g.start, c);
  const float re = pointDistance(g.end, c);
  if (rs < cp.minimumOffset + kPointTolerance && re < cp.minimumOffset + kPointTolerance) {
    k.typeCode = kCreaseEndToolType;
    k.pen = kHeldAtMinimumPen;
  } else {
    k.typeCode = kPeripheryToolType;
  }
  auto makeStraight = [&] { g = straightSegment(g.start, g.end); };
  const float differ = std::fabs(rs - re);
  // The ends lie opposite each other when their distance reaches the sum of both radii, with the
  // centre between them. Such joins skip the test for uneven radii.
  const bool opposite = pointDistance(g.start, g.end) >= rs + re - kPointTolerance && rs > kJoinRadiusFloor &&
                        re > kJoinRadiusFloor;
  // With radii 3 and 1 the difference 2 exceeds 0.4 times their sum, 1.6, and the join becomes
  // straight; radii 3 and 2 pass.
  if (!opposite && ((differ > kPointTolerance && !(0.4f * (rs + re) > differ)) ||
                    (differ <= kPointTolerance && rs <= kJoinRadiusFloor))) {
    makeStraight();
    return;
  }
  const float a = angleAboutCentre(c, g.start) + g.sweep / 2.0f;
  const Point2D n{float(std::cos(double(a))), float(std::sin(double(a)))};
  LineItem probe;
  probe.kind = ItemKind::Line;
  probe.typeCode = kProbeLineType;
  probe.geometry = straightSegment(c, along(c, Point2D{-n.y, n.x}, 1.0f));
  CpToolPoint at;
  holdBack(loopFirst, probe, c, n, &at);
  float u = at.offsetUsed;
  if (opposite) {
    float t = kFar;
    for (const ChannelRecord* r = cp.channels; r; r = r->next) {
      const LineItem* channel = asLine(r->item);
      if (!channel) continue;
      // A channel matters here only if it takes something off the join, seen from the length left
      // outside its outline. The copy is used up by the cut.
      const float left = itemListLength(piecesBy(r->pointed, false, ItemListPtr(copyItem(&k))).get());
      if (left < g.length - kPointTolerance) t = std::min(t, distanceToItem(c, *channel));
    }
    if (t < kFar) u = std::min(u, std::max(0.0f, (t - cp.toolRadius) * cp.scaleA));
  }
  const Point2D m = along(c, n, u);
  // If the middle has less room than the mean radius, the arc is led through the allowed point:
  // radii 3 and 3 with room 2 bend it inwards. A result that no longer turns clockwise is replaced
  // by a straight join.
  if (float(std::sqrt(double(rs) * re)) - kPointTolerance > u) {
    SegmentGeom through;
    arcThroughThreePoints(g.start, m, g.end, through);
    if (!(through.radius > 0.0f && through.sweep < 0.0f)) {
      makeStraight();
      return;
    }
    g.centre = through.centre;
  }
  LineItem* second = asLine(copyItem(&k));
  second->next = k.next;
  k.next = second;
  g.end = m;
  refitArc(g);
  second->geometry.start = m;
  refitArc(second->geometry);
  if (std::fabs(g.sweep) > kHalfTurn + 1e-5f || std::fabs(second->geometry.sweep) > kHalfTurn + 1e-5f) {
    const Point2D end = second->geometry.end;
    g = straightSegment(g.start, m);
    second->geometry = straightSegment(m, end);
  }
}

void bowChord(SegmentGeom& s) {
  const Point2D mid = midPoint(s.start, s.end);
  const Point2D chord = s.end - s.start;
  // The chord vector is not normalised, so the bow scales with the chord: from (0, 0) to (2, 0)
  // the centre is (1, 6) and the radius about 6.08.
  s.centre = along(mid, Point2D{-chord.y, chord.x}, 3.0f);
  s.radius = pointDistance(s.centre, s.start);
  s.sweep = 0.2f;
  refitArc(s);
}

void bowConnector(SegmentGeom& s) {
  const float half = cpSettings().offset / 2.0f;
  const float chord = pointDistance(s.start, s.end);
  // Short connectors bow more strongly: with half = 2 a chord of 1 gives 2.75, and both formulas
  // meet at 5 for a chord of 2. An offset of 0 takes the first branch and so avoids the division.
  const float k = chord >= half ? 5.0f : 4.5f * chord / half + 0.5f;
  const Point2D mid = midPoint(s.start, s.end);
  const Point2D v = s.end - s.start;
  s.centre = along(mid, Point2D{-v.y, v.x}, k);
  s.radius = pointDistance(s.centre, s.start);
  s.sweep = 0.2f;
  refitArc(s);
}

// Closes gaps between neighbours in the list; the way from the last item back to the first is left
// alone.
void fillListGaps(int16_t lineType, Item* list) {
  for (Item* item = list; item && item->next;) {
    Item* next = item->next;
    const Point2D a = curveItemEnd(*item);
    const Point2D b = curveItemStart(*next);
    if (!pointsCoincide(a, b)) {
      LineItem* gap = straightCopy(item, a, b);
      gap->typeCode = lineType;
      gap->next = next;
      item->next = gap;
    }
    item = next;
  }
}

void cpJoinHeldRuns(Item** list) {
  for (Item* item = *list; item; item = item->next) {
    if (item->pen != kHeldPen) continue;
    int n = 1;
    Item* last = item;
    Item* middle = item;
    while (last->next && last->next->pen == kHeldPen) {
      last = last->next;
      ++n;
    }
    if (n > 1) {
      // The arc goes through the end of item n / 2: the second of five, the first of two.
      for (int k = 1; k < n / 2; ++k) middle = middle->next;
      LineItem* first = asLine(item);
      if (first && asLine(middle) && asLine(last)) {
        SegmentGeom arc;
        arcThroughThreePoints(first->geometry.start, asLine(middle)->geometry.end, asLine(last)->geometry.end, arc);
        first->geometry = arc;
      }
      Item* rest = item->next;
      item->next = last->next;
      // The run's last item is cut from the list before the replaced items are freed, or
      // everything behind them would go too.
      last->next = nullptr;
      freeItemList(&rest);
    }
    item->typeCode = kPeripheryToolType;
    item->pen = kFreePen;
    if (LineItem* line = asLine(item)) line->marker = 0;
  }
}

}  // namespace engine
