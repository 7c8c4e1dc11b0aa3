#include "engine/drawing/pattern_stepping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kAcrossReach = 60.0f;  // half length of a bridge's test line
constexpr float kScallopSlot = 0.7112f;
constexpr float kMaxPeriodsPerItem = 1e6f;
constexpr int16_t kNoBaseType = 32767;

bool isCutType(int16_t type) { return type == 1 || type == 4 || type == 7 || type == 9; }

int kindOf(const LineTypeEntry& e) { return int(e.kind); }

bool extendedPatternKind(int kind) { return kind == 6 || kind == 7 || kind == 8; }

// The prototype scaled along by s and across by s, or -s under a mirror.
ItemListPtr scaledPrototype(const LineTypeEntry& entry, float s, bool mirrored) {
  ItemListPtr copy(copyItemList(entry.pattern.head()));
  const float across = mirrored ? -s : s;
  for (Item* item = copy.get(); item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line) continue;
    SegmentGeom& g = line->geometry;
    g.start = {g.start.x * s, g.start.y * across};
    g.end = {g.end.x * s, g.end.y * across};
    g.centre = {g.centre.x * s, g.centre.y * across};
    if (!isStraight(g)) {
      g.radius *= std::fabs(s);
      if (mirrored) g.sweep = -g.sweep;
    }
    g.length *= std::fabs(s);
  }
  return copy;
}

// Places pieces of the pattern on the item.
struct Placer {
  const LineItem& item;
  const Item* next;
  Item** out;
  LineItem* lastPiece = nullptr;
  float lastFrom = 0.0f;  // distance of the last piece's start along the item

  Point2D map(Point2D local, float pos) const {
    Point2D p;
    mapPatternPoint(local, pos, item.geometry, next, p);
    return p;
  }
  // A local piece laid at distance pos.
  void place(const SegmentGeom& g, float pos, int16_t type) {
    SegmentGeom placed;
    const Point2D a = map(g.start, pos), b = map(g.end, pos);
    if (!isStraight(item.geometry) || !isStraight(g)) {
      Point2D mid;
      pointAtDistanceOnSegment(g, g.length / 2.0f, mid);
      arcThroughThreePoints(a, map(mid, pos), b, placed);
    } else {
      placed = straightSegment(a, b);
    }
    LineItem* piece = linePieceOf(item, placed);
    piece->typeCode = type;
    appendItem(out, piece);
    lastPiece = piece;
    lastFrom = pos + g.start.x;
  }
  void land(float from, float to, int16_t type) {
    place(straightSegment({from, 0.0f}, {to, 0.0f}), 0.0f, type);
  }
  // The end land from `from` to the item's end, merged into the last piece
  // when that has the land's type and ends where the land starts.
  void endLand(float from, int16_t type) {
    const float length = item.geometry.length;
    Point2D start;
    pointAtDistanceOnSegment(item.geometry, from, start);
    if (lastPiece && lastPiece->typeCode == type && pointsCoincide(lastPiece->geometry.end, start)) {
      lastPiece->geometry = segmentPiece(item.geometry, lastFrom, length);
      return;
    }
    land(from, length, type);
  }
};

void moveStart(LineItem& piece, Point2D to) {
  SegmentGeom& g = piece.geometry;
  if (isStraight(g)) {
    g = straightSegment(to, g.end);
    return;
  }
  Point2D mid;
  pointAtDistanceOnSegment(g, g.length / 2.0f, mid);
  arcThroughThreePoints(to, mid, g.end, g);
}

void moveEnd(LineItem& piece, Point2D to) {
  SegmentGeom& g = piece.geometry;
  if (isStraight(g)) {
    g = straightSegment(g.start, to);
    return;
  }
  Point2D mid;
  pointAtDistanceOnSegment(g, g.length / 2.0f, mid);
  arcThroughThreePoints(g.start, mid, to, g);
}

float alongItem(const SegmentGeom& item, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, item, foot, along, offset);
  return along;
}

void trimStart(const SegmentGeom& item, float reach, Item** list) {
  while (*list) {
    LineItem* p = asLine(*list);
    if (!p) return;
    if (isCutType(p->typeCode) && alongItem(item, p->geometry.end) >= reach - kPointTolerance) {
      moveStart(*p, item.start);
      return;
    }
    // A piece that does not reach far enough would be moved to the start
    // and then dropped: it is dropped at once.
    deleteFirstItem(list);
    if (LineItem* q = asLine(*list)) moveStart(*q, item.start);
  }
}

void trimEnd(const SegmentGeom& item, float reach, Item** list) {
  while (*list) {
    Item* last = nullptr;
    lastItem(*list, &last);
    LineItem* p = asLine(last);
    if (!p) return;
    if (isCutType(p->typeCode) && item.length - alongItem(item, p->geometry.start) >= reach - kPointTolerance) {
      moveEnd(*p, item.end);
      return;
    }
    deleteLastItem(list);
    lastItem(*list, &last);
    if (LineItem* q = asLine(last)) moveEnd(*q, item.end);
  }
}

// The prototype's pieces for one period at pos, clipped when partial.
void layPeriod(const Item* prototype, float pos, float length, bool partial, Placer& placer) {
  BoundingBox box{-pos, length - pos, -1000.0f, 1000.0f};
  for (const Item* proto = prototype; proto; proto = proto->next) {
    const LineItem* piece = asLine(proto);
    if (!piece) continue;
    if (!partial) {
      placer.place(piece->geometry, pos, piece->typeCode);
      continue;
    }
    ItemListPtr clipped(clipLineToBox(*piece, box));
    for (const Item* c = clipped.get(); c; c = c->next) {
      const SegmentGeom& g = asLine(c)->geometry;
      if (g.length > kPointTolerance && g.length <= piece->geometry.length + kPointTolerance)
        placer.place(g, pos, piece->typeCode);
    }
  }
}

// The stretches of the item whose pattern pieces can reach the chain's
// reach box: within the prototype's reach across the item of it.
std::vector<SegmentSpan> itemSpansInReach(const PatternChain& chain, const SegmentGeom& item, const Item* prototype) {
  if (boxIsVoid(chain.reach)) return {};
  float across = 0.0f;
  for (const Item* p = prototype; p; p = p->next) {
    const LineItem* piece = asLine(p);
    if (!piece) continue;
    const SegmentGeom& g = piece->geometry;
    across = std::max({across, std::fabs(g.start.y), std::fabs(g.end.y)});
    if (!isStraight(g)) across = std::max(across, std::fabs(g.centre.y) + std::fabs(g.radius));
  }
  BoundingBox box;
  growBox(chain.reach, across + kPointTolerance, &box);
  return segmentSpansInBox(item, box);
}

}  // namespace

void stepPatternAlongItem(const PatternChain& chain, const LineTypeEntry& entry, const LineItem& item, bool first,
                          bool last, PatternLands& lands, float& phase, Item** out, const Item* next) {
  const float s = chain.scale;
  const float period = entry.repeatLength * s;
  const float extent = extendedPatternKind(kindOf(entry)) ? entry.patternLength * s : period;
  if (extendedPatternKind(kindOf(entry)) && period < extent) phase = period - extent;
  if (period <= 0.0f) return;
  const float length = item.geometry.length;
  const ItemListPtr prototype = scaledPrototype(entry, s, chain.mirrored);
  const std::vector<SegmentSpan> spans = itemSpansInReach(chain, item.geometry, prototype.get());
  const bool limited = !boxIsVoid(chain.reach) &&
                       !(spans.size() == 1 && spans[0].from <= 0.0f && spans[0].to >= length);
  double reached = 0.0;
  if (limited) {
    for (const SegmentSpan& span : spans) reached += double(span.to) - span.from + 2.0 * extent;
  } else {
    reached = length;
  }
  if (reached / period > kMaxPeriodsPerItem) {
    // Far more periods than any tool can cut: the item is drawn whole in the
    // base type rather than as millions of pieces.
    LineItem* whole = linePieceOf(item, item.geometry);
    if (entry.baseType != kNoBaseType) whole->typeCode = entry.baseType;
    appendItem(out, whole);
    return;
  }
  const float split = (lands.landEnd == 2 && entry.kind != LineTypeKind::Composite)
                          ? std::max(0.0f, lands.startLand - entry.valueB * s)
                          : 0.0f;
  const int16_t firstType = prototype ? prototype->typeCode : int16_t(1);
  const bool negative = lands.landEnd >= 0 && lands.land < 0.0f;
  // The trimming moves the first and last pieces to the item's ends: only
  // where those ends can be seen, else the pieces there were never laid.
  const bool startSeen = !limited || (!spans.empty() && spans.front().from <= kPointTolerance);
  const bool endSeen = !limited || (!spans.empty() && spans.back().to >= length - kPointTolerance);
  const bool trimAtStart = negative && first && (lands.landEnd <= 1 || lands.landEnd == 3) && startSeen;
  const bool trimAtEnd = negative && last && (lands.landEnd == 0 || lands.landEnd == 2) && endSeen;

  Item* pieces = nullptr;
  Placer placer{item, next, &pieces};
  // Positions are kept in double precision: periods passed over are counted,
  // not stepped, and far along a long item a float would not move on.
  double pos = phase;
  size_t stretch = 0;  // the first stretch in reach not yet passed
  while (pos < length - kPointTolerance) {
    if (lands.startLand > 0.0f) {
      if (lands.gapType != 0) {
        if (split > 0.0f) {
          placer.land(0.0f, split, firstType);
          placer.land(split, lands.startLand, lands.gapType);
        } else {
          placer.land(0.0f, lands.startLand, lands.gapType);
        }
      }
      pos = lands.startLand;
      lands.startLand = 0.0f;
      continue;
    }
    const float endLand = last ? lands.endLand : 0.0f;
    if (endLand > 0.0f && endLand > (length - kPointTolerance) - pos) {
      if (lands.gapType != 0) placer.endLand(length - endLand, lands.gapType);
      pos = length;
      break;
    }
    if (limited) {
      // Whole periods that end before the next stretch in reach (or start
      // after the last one) are passed over, the phase kept.
      while (stretch < spans.size() && pos > spans[stretch].to) ++stretch;
      if (stretch == spans.size()) {
        // Past the last stretch: the end land (if any) lies out of reach,
        // and the periods up to the end only carry the phase on.
        if (endLand > 0.0f) {
          pos = length;
          break;
        }
        pos += std::max(0.0, std::ceil((length - kPointTolerance - pos) / period)) * period;
        while (pos < length - kPointTolerance) pos += period;
        break;
      }
      const double target = double(spans[stretch].from) - extent;
      const double skipped = std::floor((target - pos) / period);
      if (skipped >= 1.0) {
        pos += skipped * period;
        continue;
      }
    }
    const bool partial = pos < -kPointTolerance || pos > length - extent;
    layPeriod(prototype.get(), static_cast<float>(pos), length, partial, placer);
    if (pos + period <= pos) break;  // a period too small to move on at this distance
    pos += period;
  }
  double f = pos - length - period;
  if (f - period > -extent) f -= std::floor((f + extent) / period) * period;
  while (f - period > -extent) f -= period;
  while (f <= -extent) f += period;
  phase = static_cast<float>(f);
  const float reach = std::fabs(lands.land);
  if (trimAtStart) trimStart(item.geometry, reach, &pieces);
  if (trimAtEnd) trimEnd(item.geometry, reach, &pieces);
  appendItemChain(pieces, out);
}

namespace {

// Where the test line across the item meets a piece: the distance of the
// meeting point from the line's centre and its distance along the piece.
bool meetTestLine(Point2D a, Point2D b, const SegmentGeom& piece, Point2D centre, float& gap, float& along) {
  std::vector<Point2D> points;
  if (isStraight(piece)) {
    int found = 0;
    Point2D q;
    lineIntersectionFlag(a, b, piece.start, piece.end, found, q);
    if (found) points.push_back(q);
  } else {
    const Point2D d = b - a;
    const Point2D f = a - piece.centre;
    const double A = dotProduct(d, d), B = 2.0 * dotProduct(f, d), C = dotProduct(f, f) - piece.radius * piece.radius;
    const double disc = B * B - 4.0 * A * C;
    if (A > 0.0 && disc >= 0.0) {
      for (double sign : {-1.0, 1.0}) {
        const float t = float((-B + sign * std::sqrt(disc)) / (2.0 * A));
        points.push_back({a.x + d.x * t, a.y + d.y * t});
      }
    }
  }
  bool any = false;
  const float reach = pointDistance(a, b);
  for (Point2D q : points) {
    Point2D foot;
    float pieceAlong = 0.0f, offset = 0.0f;
    projectPointOnSegment(q, piece, foot, pieceAlong, offset);
    if (pieceAlong < -kPointTolerance || pieceAlong > piece.length + kPointTolerance) continue;
    if (std::fabs(offset) > kPointTolerance) continue;
    if (pointDistance(a, q) > reach + kPointTolerance || pointDistance(b, q) > reach + kPointTolerance) continue;
    const float g = pointDistance(centre, q);
    if (!any || g < gap) {
      gap = g;
      along = pieceAlong;
      any = true;
    }
  }
  return any;
}

bool sideBridgeKinds(int kind) { return kind == 1 || kind == 2 || (kind >= 6 && kind <= 9); }

}  // namespace

void placeBridgesOnPieces(EngineContext* workspace, const PatternChain& chain, const LineTypeEntry& entry,
                          const LineItem& source, Item** out) {
  BridgeLayout layout;
  lineBridgeLayout(&source, layout);
  const int kind = kindOf(entry);
  const SegmentGeom& g = source.geometry;
  for (int i = 1; i <= layout.bridgeCount && layout.mode != 4; ++i) {
    const float c = bridgeCentre(layout, i, g.length);
    const float w = bridgeWidthOf(layout, i);
    Point2D centre, t;
    pointAtDistanceOnSegment(g, c, centre);
    tangentAtDistance(g, c, t);
    const Point2D n = leftNormal(t);
    const Point2D a{centre.x - n.x * kAcrossReach, centre.y - n.y * kAcrossReach};
    const Point2D b{centre.x + n.x * kAcrossReach, centre.y + n.y * kAcrossReach};
    if (chain.bridgeSplit && (entry.kind == LineTypeKind::Wave || entry.kind == LineTypeKind::Zigzag)) {
      cutGapAcrossPieces(g, c, w * chain.scale, out);
      continue;
    }
    std::vector<Item*> pieces;
    for (Item* p = *out; p; p = p->next) pieces.push_back(p);
    int best = -1;
    float bestGap = 0.0f, bestAlong = 0.0f;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const LineItem* piece = asLine(pieces[k]);
      float gap = 0.0f, along = 0.0f;
      if (!piece || !meetTestLine(a, b, piece->geometry, centre, gap, along)) continue;
      const bool better = best < 0 || gap < bestGap - 0.03f || (gap <= bestGap + 0.03f && along > bestAlong);
      if (better) {
        bestGap = best < 0 ? gap : std::min(bestGap, gap);
        best = int(k);
        bestAlong = along;
      }
    }
    if (best < 0) continue;
    LineItem* piece = asLine(pieces[size_t(best)]);
    if (sideBridgeKinds(kind)) {
      if (piece->geometry.length * 0.75f - kPointTolerance < w) {
        Item* joined = nullptr;
        if (entry.kind == LineTypeKind::SRule) {
          if (best > 0 && pointsCoincide(asLine(pieces[size_t(best - 1)])->geometry.end, piece->geometry.start))
            joined = pieces[size_t(best - 1)];
          else if (size_t(best + 1) < pieces.size() &&
                   pointsCoincide(asLine(pieces[size_t(best + 1)])->geometry.start, piece->geometry.end))
            joined = pieces[size_t(best + 1)];
        }
        Item* doomed = piece;
        deleteItem(out, &doomed);
        if (joined) deleteItem(out, &joined);
        continue;
      }
      if (bestAlong <= -kPointTolerance) continue;
    } else if (bestAlong <= w * 0.4f) {
      continue;
    }
    BridgeLayout one;
    one.mode = 3;
    one.bridgeCount = 1;
    one.bridgeWidth = w;
    one.bridgePositions[0] = bestAlong;
    setLineBridges(&one, piece);
    if (!chain.bridgeSplit) continue;
    Item* before = nullptr;
    for (Item* p = *out; p && p != piece; p = p->next) before = p;
    Item* after = piece->next;
    piece->next = nullptr;
    Item* parts = piece;
    cutBridgeGaps(workspace, &entry, 1.0f, kCutOrdinaryBridges | kCutEndBridges, &parts);
    Item* tail = parts;
    if (tail) {
      while (tail->next) tail = tail->next;
      tail->next = after;
    }
    Item* head = parts ? parts : after;
    if (before)
      before->next = head;
    else
      *out = head;
  }
}

namespace {

// Moves a line's ends sideways by d along its left normal; an arc keeps its
// centre and takes its radius and length from the new start.
void moveSideways(LineItem& line, float d) {
  SegmentGeom& g = line.geometry;
  Point2D t0, t1;
  segmentStartTangent(g, t0);
  segmentEndTangent(g, t1);
  const Point2D n0 = leftNormal(t0), n1 = leftNormal(t1);
  g.start = {g.start.x + n0.x * d, g.start.y + n0.y * d};
  g.end = {g.end.x + n1.x * d, g.end.y + n1.y * d};
  if (isStraight(g)) {
    g.length = pointDistance(g.start, g.end);
  } else {
    g.radius = pointDistance(g.centre, g.start);
    g.length = std::fabs(g.sweep) * g.radius;
  }
}

}  // namespace

void expandPatternOnItem(EngineContext* workspace, PatternChain& chain, const LineTypeEntry& entry, int mode,
                         bool first, bool last, PatternLands& lands, Item** slot, const Item* next) {
  LineItem* item = asLine(*slot);
  if (!item) return;
  if (mode == kOutputBurn && (entry.burnType == 0 || entry.burnType == 1)) {
    // Burnt by the rule's own width: the item stays whole, as a cut.
    item->typeCode = 1;
    moveSideways(*item, entry.kind == LineTypeKind::Scallop ? (entry.slot - kScallopSlot) / 2.0f : 0.0f);
    return;
  }
  const int kind = kindOf(entry);
  const bool bridgeKinds = kind == 1 || kind == 2 || (kind >= 4 && kind <= 9);
  const bool withBridges =
      bridgeKinds && (mode == kOutputResolve || mode == kOutputExpand || mode == kOutputTools);
  ItemPtr source(item);
  *slot = nullptr;
  float phase = chain.phase;
  stepPatternAlongItem(chain, entry, *item, first, last, lands, phase, slot, next);
  if (withBridges && item->bridges) placeBridgesOnPieces(workspace, chain, entry, *item, slot);
  chain.phase = phase;
}

}  // namespace engine
