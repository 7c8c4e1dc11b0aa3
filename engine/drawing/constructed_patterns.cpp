/*
 * Replaces chain items by the geometry of constructed line types: a gap with tack marks, or a row
 * of zipper teeth. expandZipper scales the measures, counts the teeth and picks those in reach,
 * builds them in a straight frame with x along the chain and y across it, trims the end, and only
 * then bends each piece onto the chain. Trimming must come before bending because it compares x
 * with the chain length. chordParameters stands apart and finds where a chord of given length sits
 * around the middle of a Bezier.
 */
#include "engine/drawing/constructed_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

// A base type of this value leaves the item's own type code in place.
constexpr int16_t kNoBaseType = 32767;
// More teeth than any tool cuts along one chain.
constexpr double kMostTeeth = 1e6;

void appendMark(const LineItem& item, Point2D p, Point2D q, Item** list) {
  appendItem(list, linePieceOf(item, straightSegment(p, q)));
}

}  // namespace

// Splits the first item of the slot around a centred gap and links the marks and the second part
// in behind it. The first part reuses the existing item, so pointers to it stay valid but see a
// shorter line.
void expandTackBridge(int mode, const PatternChain& chain, Item** slot, const LineTypeEntry& entry) {
  (void)mode;
  Item* first = *slot;
  if (!first) return;
  if (entry.baseType != kNoBaseType) first->typeCode = entry.baseType;
  LineItem* item = asLine(first);
  if (!item) return;  // a Bezier's length counts as 0 here: it only gets the base type
  const float s = chain.scale;
  const float gap = entry.repeatLength * s;
  float left = entry.valueA * s, right = entry.valueB * s, width = entry.width * s;
  // Mirroring and a negative width each swap the two sides, so together they cancel out.
  if (chain.mirrored) width = -width;
  if (width < 0.0f) {
    width = -width;
    std::swap(left, right);
  }
  const SegmentGeom g = item->geometry;
  // A line no longer than the gap stays whole, with only its type changed. Otherwise the gap is
  // centred: length 100 and gap 10 put a at 45 and b at 55.
  if (g.length <= gap + kPointTolerance) return;
  Point2D a, b, u;
  pointAtDistanceOnSegment(g, (g.length - gap) / 2.0f, a);
  pointAtDistanceOnSegment(g, (g.length + gap) / 2.0f, b);
  float span = 0.0f;
  unitVectorBetween(a, b, u, span);
  const Point2D n = leftNormal(u);
  // Outer mark ends are moved inward by h so that they stand width apart. Gap 10 and width 6 give
  // h = 2; width equal to gap gives 0 and upright marks.
  const float h = (gap - width) / 2.0f;
  const Point2D a1 = a + u * h, b1 = b + u * -h;
  const bool hasLeft = std::fabs(left) >= kPointTolerance, hasRight = std::fabs(right) >= kPointTolerance;
  Item* marks = nullptr;
  // Slanted marks on both sides meet at the gap's end, so each end needs two strokes; upright ones
  // merge into a single stroke across.
  if (hasLeft && hasRight && std::fabs(width - gap) >= kPointTolerance) {
    appendMark(*item, a1 + n * left, a, &marks);
    appendMark(*item, a, a1 + n * -right, &marks);
    appendMark(*item, b1 + n * -right, b, &marks);
    appendMark(*item, b, b1 + n * left, &marks);
  } else if (hasLeft && hasRight) {
    appendMark(*item, a1 + n * left, a1 + n * -right, &marks);
    appendMark(*item, b1 + n * -right, b1 + n * left, &marks);
  } else if (hasLeft) {
    appendMark(*item, a, a1 + n * left, &marks);
    appendMark(*item, b1 + n * left, b, &marks);
  } else if (hasRight) {
    appendMark(*item, a, a1 + n * -right, &marks);
    appendMark(*item, b1 + n * -right, b, &marks);
  }
  LineItem* copy = linePieceOf(*item, segmentPiece(g, (g.length + gap) / 2.0f, g.length));
  item->geometry = segmentPiece(g, 0.0f, (g.length - gap) / 2.0f);
  // The following items are detached first so that appending puts the marks and the second part
  // directly behind the first part, ahead of the rest.
  Item* rest = item->next;
  item->next = nullptr;
  appendItemChain(marks, slot);
  appendItem(slot, copy);
  appendItemChain(rest, slot);
}

namespace {

// The measures of one zipper, scaled, in the frame of a positive width.
struct Zipper {
  // width keeps its sign to tell the side of the chain; the teeth themselves are built from its
  // absolute value.
  float period = 0.0f, base = 0.0f, run = 0.0f, width = 0.0f, land = 0.0f;
  float blend = 0.0f, offset = 0.0f, run2 = 0.0f, width2 = 0.0f;
  float edgeX = 0.0f, edgeY = 0.0f;  // unit direction of the slanted edge
  float tangent = 0.0f;              // fillet tangent length
  float baseRun = 0.0f;              // B - tangent
  bool offsetBase = false;           // the base starts on the fillet's tangent from (x0, O)
  Point2D baseStartShift;            // base start relative to (x0, 0) when offsetBase
};

Zipper zipperOf(const LineTypeEntry& e, float s, bool mirrored) {
  Zipper z;
  z.period = e.repeatLength * s;
  z.base = e.valueA * s;
  z.run = e.valueB * s;
  z.width = e.width * s;
  z.land = e.land * s;
  z.blend = e.blend * s;
  z.offset = e.valueC * s;
  z.run2 = e.valueD * s;
  z.width2 = e.valueE * s;
  if (mirrored) z.width = -z.width;
  const float w = std::fabs(z.width);
  const float len = std::sqrt(z.run * z.run + w * w);
  z.edgeX = z.run / len;
  z.edgeY = w / len;
  // Tangent length r * tan(angle / 2), written as r * (1 - cos) / sin. Run 3 and width 4 give the
  // direction 0.6, 0.8 and a tangent of half the blend radius.
  z.tangent = z.blend * (1.0f - z.edgeX) / z.edgeY;
  z.baseRun = z.base - z.tangent;
  const float bo = z.blend - z.offset;
  // q is the squared tangent length from (x0, O) to the fillet circle. It must be positive,
  // meaning the point lies outside the circle; otherwise the offset is dropped and the base is
  // flat. With base 4, offset 3 and no blend, root is 5 and the base starts at (-4, 0), the plain
  // corner.
  const float q = bo * bo + z.baseRun * z.baseRun - z.blend * z.blend;
  if (std::fabs(z.offset) >= kPointTolerance && q > 0.0f) {
    const float root = std::sqrt(q);
    const float cosT = (z.baseRun * z.blend - bo * root) / (bo * bo + z.baseRun * z.baseRun);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    z.offsetBase = true;
    z.baseStartShift = {-sinT * root, z.offset - cosT * root};
  } else {
    z.offset = 0.0f;
    z.baseStartShift = {-z.baseRun, 0.0f};
  }
  return z;
}

// The fillet arc of radius r about c from p to q through its middle.
void filletArc(Point2D c, float r, Point2D p, Point2D q, std::vector<SegmentGeom>& out) {
  // The sum of both radius vectors points to the middle of the shorter arc. For opposite points it
  // vanishes and no arc is added.
  Point2D m{p.x - c.x + q.x - c.x, p.y - c.y + q.y - c.y};
  const float len = hypotLength(m);
  if (len < 1e-6f || pointsCoincide(p, q)) return;
  SegmentGeom g;
  arcThroughThreePoints(p, {c.x + m.x / len * r, c.y + m.y / len * r}, q, g);
  out.push_back(g);
}

// Teeth first .. end - 1 of the count along the chain.
void buildTeeth(const Zipper& z, float length, int64_t first, int64_t end, int64_t count, bool noOffset,
                std::vector<SegmentGeom>& out) {
  const float w = std::fabs(z.width);
  const float g = z.period - (z.run + z.base);
  for (int64_t k = first; k < end; ++k) {
    // x0 is where the base of tooth k ends. With period 10, run 3 and base 4, tooth 2 starts at 20
    // and has x0 = 27.
    const float x0 = z.run + z.base + float(k) * z.period;
    const Point2D edgeEnd{x0 - z.base - z.tangent * z.edgeX, z.tangent * z.edgeY};
    out.push_back(straightSegment({x0 - z.run - z.base, w}, edgeEnd));
    const Point2D baseStart{x0 + z.baseStartShift.x, z.baseStartShift.y};
    if (z.blend > 0.0f) filletArc({x0 - z.baseRun, z.blend}, z.blend, edgeEnd, baseStart, out);
    const bool lastTooth = noOffset && k == count - 1;
    if (!lastTooth) {
      out.push_back(straightSegment(baseStart, {x0, z.offset}));
    } else if (std::fabs(z.offset) <= kPointTolerance) {
      out.push_back(straightSegment(baseStart, {length, 0.0f}));
    } else {
      // noOffset is judged on unscaled values, so a scaled offset can still count here. The base
      // is then cut at the chain's end if that comes before x0, and any stretch beyond the period
      // gets a flat piece.
      Point2D end{x0, z.offset};
      if (length > baseStart.x && length * 1.00001f < x0) {
        const float f = (length - baseStart.x) / (x0 - baseStart.x);
        end = {length, baseStart.y + (z.offset - baseStart.y) * f};
      }
      out.push_back(straightSegment(baseStart, end));
      if (length > x0 + g + 0.1f) out.push_back(straightSegment({x0 + g, 0.0f}, {length, 0.0f}));
    }
    if (std::fabs(z.width2) > kPointTolerance && !lastTooth) {
      SegmentGeom second = straightSegment({x0, z.offset}, {x0 + z.run2, z.offset + z.width2});
      SegmentGeom arc;
      // Success shortens both the base already stored and the second flank, so the arc must go
      // between them. On failure both are unchanged and meet in a sharp corner.
      if (z.blend > 0.0f && joinSegmentsByArc(out.back(), second, z.blend, arc)) out.push_back(arc);
      out.push_back(second);
    }
  }
}

// Where distance x and offset y of the straight frame lie on the chain.
Point2D bendPoint(const std::vector<const LineItem*>& items, float x, float y) {
  float before = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    const SegmentGeom& g = items[i]->geometry;
    // The last item also takes distances beyond the chain's end, so overrunning teeth still get a
    // position.
    if (x <= before + g.length || i + 1 == items.size()) {
      Point2D p;
      mapPatternPoint({0.0f, y}, x - before, g, i + 1 < items.size() ? items[i + 1] : nullptr, p);
      return p;
    }
    before += g.length;
  }
  return {};
}

// The ranges of teeth [first, end) that can reach the chain's reach box,
// in order; one range of all teeth when the chain has no reach box or lies
// in it. A tooth k lies from k periods along the chain to its second run.
std::vector<std::pair<int64_t, int64_t>> teethInReach(const PatternChain& chain, const Zipper& z,
                                                      const std::vector<const LineItem*>& items, int64_t count) {
  if (boxIsVoid(chain.reach)) return {{0, count}};
  // The farthest a tooth can stand off the chain. Growing the box by it keeps teeth that reach in
  // from a chain running just outside.
  const float across = std::max(std::fabs(z.width), std::fabs(z.offset) + std::fabs(z.width2)) + z.blend;
  BoundingBox box;
  growBox(chain.reach, across + kPointTolerance, &box);
  std::vector<std::pair<int64_t, int64_t>> ranges;
  double before = 0.0;
  for (const LineItem* item : items) {
    for (const SegmentSpan& span : segmentSpansInBox(item->geometry, box)) {
      // The second run can extend a tooth past its period, so the search starts that much earlier.
      // With period 10, no second run and a span from 35 to 52, teeth 2 to 6 are taken, if there
      // are that many.
      const double from = before + span.from - z.run2, to = before + span.to;
      const int64_t first = std::max<int64_t>(0, int64_t(std::floor(from / z.period)) - 1);
      const int64_t end = std::min<int64_t>(count, int64_t(std::ceil(to / z.period)) + 1);
      if (first >= end) continue;
      // Overlapping or touching ranges are joined so that no tooth is built twice.
      if (!ranges.empty() && first <= ranges.back().second) {
        ranges.back().second = std::max(ranges.back().second, end);
      } else {
        ranges.push_back({first, end});
      }
    }
    before += item->geometry.length;
  }
  return ranges;
}

}  // namespace

// Expects the pieces in order along x, since everything after the first overrunning piece is
// dropped.
void trimZipperEnd(float chainLength, float scale, float land, std::vector<SegmentGeom>& pieces) {
  const float tol = kPointTolerance * scale;
  if (pieces.empty()) return;
  size_t groupStart = pieces.size() - 1;
  while (groupStart > 0 && pointsCoincide(pieces[groupStart - 1].end, pieces[groupStart].start)) --groupStart;
  // The last connected run of pieces goes entirely when it starts too close to the end: with land
  // 5 and a chain of 100, a run starting at 97 is removed.
  if (chainLength - pieces[groupStart].start.x < land - tol) pieces.erase(pieces.begin() + long(groupStart), pieces.end());
  for (size_t i = 0; i < pieces.size(); ++i) {
    SegmentGeom& p = pieces[i];
    if (p.end.x <= chainLength + tol) continue;
    const bool crosses = isStraight(p) && p.start.x < chainLength - tol;
    if (crosses) {
      const float f = (chainLength - p.start.x) / (p.end.x - p.start.x);
      const float y = p.start.y + (p.end.y - p.start.y) * f;
      if (std::fabs(y) <= 100.0f * scale) {
        p = straightSegment(p.start, {chainLength, y});
        pieces.resize(i + 1);
        return;
      }
    }
    // An arc, a piece starting at or past the end, or one cut too far from the chain is dropped
    // rather than shortened. The first piece is kept even then.
    pieces.resize(std::max<size_t>(i, 1));
    return;
  }
}

// On false the chain is untouched; on true its items have been freed and the slot holds the new
// pieces.
bool expandZipper(const PatternChain& chain, const LineTypeEntry& entry, Item** chainSlot) {
  const LineItem* head = asLine(*chainSlot);
  const Zipper z = zipperOf(entry, chain.scale, chain.mirrored);
  if (std::fabs(z.width) < kPointTolerance || z.period < 0.1f || !head) return false;
  ItemListPtr path(copyItemList(*chainSlot));
  std::vector<const LineItem*> items;
  for (const Item* item = path.get(); item; item = item->next)
    if (const LineItem* line = asLine(item)) items.push_back(line);
  const float length = itemListLength(path.get());
  const bool noOffset = std::fabs(entry.valueC) < kPointTolerance && std::fabs(entry.valueE) <= kPointTolerance;
  const float g = z.period - (z.run + z.base);
  // Counts the teeth whose slanted edge meets the base at least land before the chain's end.
  // Period 10, run 3, base 4, land 2 and length 45 give 50 / 10 = 5 teeth, the last edge ending at
  // 43. With an offset or second flank one more tooth is added for trimZipperEnd to cut.
  const double m = std::trunc((double(length) + g + z.base - z.land + kPointTolerance) / z.period);
  // Clamping before the cast keeps a negative or huge quotient out of the integer conversion.
  const int64_t count = int64_t(std::clamp(m, 0.0, kMostTeeth)) + (noOffset ? 0 : 1);
  // Only the teeth that can be seen are built; too many even of those and
  // the chain stays as it is.
  const std::vector<std::pair<int64_t, int64_t>> ranges = teethInReach(chain, z, items, count);
  int64_t built = 0;
  for (const auto& [first, end] : ranges) built += end - first;
  if (built > int64_t(kMostTeeth)) return false;
  std::vector<SegmentGeom> pieces;
  for (const auto& [first, end] : ranges) buildTeeth(z, length, first, end, count, noOffset, pieces);
  // The end is trimmed where the last tooth was built.
  if (!noOffset && !ranges.empty() && ranges.back().second == count) trimZipperEnd(length, chain.scale, z.land, pieces);
  const float side = z.width < 0.0f ? -1.0f : 1.0f;
  // The pieces take their attributes from the chain's first line. The copied links are cleared
  // because the original still holds them.
  LineItem tmpl = *head;
  tmpl.next = nullptr;
  tmpl.bridges = nullptr;
  tmpl.bridgeMode = 0;
  tmpl.typeCode = 1;
  Item* out = nullptr;
  for (const SegmentGeom& p : pieces) {
    // Mapping the middle as well as the ends lets a straight tooth edge follow a curved chain as
    // an arc.
    Point2D mid;
    pointAtDistanceOnSegment(p, p.length / 2.0f, mid);
    SegmentGeom bent;
    arcThroughThreePoints(bendPoint(items, p.start.x, p.start.y * side), bendPoint(items, mid.x, mid.y * side),
                          bendPoint(items, p.end.x, p.end.y * side), bent);
    appendItem(&out, linePieceOf(tmpl, bent));
  }
  // head points into this list and is invalid from here on. Without any teeth the slot becomes
  // empty.
  freeItemList(chainSlot);
  *chainSlot = out;
  return true;
}

// Starts with half the chord on each side of parameter 0.5, using the speed there, then corrects
// both ends in four rounds. The results are not clamped, so a chord too long for the curve can
// give parameters outside 0 to 1.
void chordParameters(float chord, const BezierItem& curve, float& t1, float& t2) {
  CurveForm form;
  itemToCurve(curve, form);
  CurveFrame f;
  evalCurveFrame(form, 0.5f, f);
  const float v = f.speed > 0.0f ? f.speed : 1.0f;
  t1 = 0.5f - chord / (2.0f * v);
  t2 = 0.5f + chord / (2.0f * v);
  for (int round = 0; round < 4; ++round) {
    Point2D p, q;
    evalCurvePoint(form, t1, p);
    evalCurvePoint(form, t2, q);
    const float d = pointDistance(p, q);
    CurveFrame f1, f2;
    evalCurveFrame(form, t1, f1);
    evalCurveFrame(form, t2, f2);
    // Each end takes half the error, divided by its own speed. Chord 10 at speed 100 starts at
    // 0.45 and 0.55; a measured 9.8 moves each end outward by 0.001. An end with zero speed stays
    // put.
    if (f1.speed > 0.0f) t1 -= (chord - d) / (2.0f * f1.speed);
    if (f2.speed > 0.0f) t2 += (chord - d) / (2.0f * f2.speed);
  }
}

}  // namespace engine
