/*
 * Lengthens or trims creases so that their ends land on the part's lines or on other creases. For
 * each crease fitCrease has stopsOnPart and then stopsOnCreases record possible stops in a
 * CreaseStops, lets lengthenCutLines look for a missing one, and then moves the ends. Positions
 * are stations, signed distances along the crease from its start: below 0 lies before it, above
 * its length past it. The order of the searches matters, as stopsOnCreases takes the stops already
 * present as those of cut lines. Creases and part lines change in place, so later creases meet the
 * results of earlier ones.
 */
#include "fold/creases/crease_gaps.h"

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kShortest = engine::kPointTolerance;
constexpr float kMargin = 0.02f;
constexpr float kClosed = engine::kPointTolerance;

// The point reached from an end of the item by the distance beyond it, along
// its line or circle: ahead of the end (forward) or behind the start.
Point2D pointBeyond(const engine::LineItem& line, bool atEnd, float distance) {
  const engine::SegmentGeom& g = line.geometry;
  const Point2D from = atEnd ? g.end : g.start;
  Point2D tangent;
  engine::itemTangentAt(line, atEnd ? 1.0f : 0.0f, tangent);
  // A negative distance leads back into the item, which fitCrease uses to trim.
  const float step = atEnd ? distance : -distance;
  if (g.radius <= 0.0f) return {from.x + step * tangent.x, from.y + step * tangent.y};
  const Point2D r = from - g.centre;
  // Tells whether the arc is run counterclockwise (1) or clockwise (-1), so that the rotation
  // follows the item's own direction.
  const float turning = cross(r, tangent) > 0.0f ? 1.0f : -1.0f;
  // Arc length over radius: a step of 1 on radius 10 turns by 0.1 radians about the centre.
  const float angle = turning * step / g.radius;
  const float c = std::cos(angle), s = std::sin(angle);
  return {g.centre.x + c * r.x - s * r.y, g.centre.y + s * r.x + c * r.y};
}

// Placed before the start and past the end to mark a side where no stop has been found.
constexpr float kNoStop = 100.0f;
// Starting value for the best end distance, a little above kSnap, so end points farther off are
// not recorded.
constexpr float kOnEnd = 0.0201f;
// A stop may lie this far inside the crease and still count for its end. It is also how far off
// the crease's line a line may lie and still count as running along it.
constexpr float kNearMiddle = 0.05f;
// Cosine of about 11.5 degrees.
constexpr float kParallel = 0.98f;
constexpr float kSnap = 0.02f;
// With stops no farther apart than this the crease is left as it is.
constexpr float kShortBetweenStops = 1.0f;
// The most a fit may shorten a crease, unless a nearer crossing forces it.
constexpr float kShortenLimit = 0.5f;

// An item of the part with the section that holds it (for its box).
struct PartItem {
  engine::LineItem* line = nullptr;
  engine::ItemTreeNode* section = nullptr;
};

// Goes down through nested sections but not into external ones. Each line is stored with the
// section that directly holds it, because that section's entry has to be refreshed when the line
// is moved.
void collectPartLines(engine::ItemTreeNode* section, std::vector<PartItem>* out) {
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.section) {
      if (entry.section->kind != engine::kExternalNode) collectPartLines(entry.section, out);
    } else if (entry.item && entry.item->kind == engine::ItemKind::Line) {
      out->push_back({static_cast<engine::LineItem*>(entry.item), section});
    }
  });
}

// The signed distance along the crease of the point's foot (negative before
// its start).
float stationOf(const engine::SegmentGeom& crease, Point2D p) {
  Point2D foot;
  float along = 0.0f, across = 0.0f;
  engine::projectPointOnSegment(p, crease, foot, along, across);
  // Worked out directly for a straight crease, so the value runs on beyond both ends. For a crease
  // from (0, 0) to (10, 0) the point (-2, 3) has station -2. A crease without length gives 0.
  if (crease.radius <= 0.0f) {
    const float dx = crease.end.x - crease.start.x, dy = crease.end.y - crease.start.y;
    const float length = engine::hypotLength(crease.end - crease.start);
    return length > 0.0f ? ((p.x - crease.start.x) * dx + (p.y - crease.start.y) * dy) / length : 0.0f;
  }
  return along;
}

// Crossings of the two segments taken as their whole lines or circles: the
// stations on each (a's first).
int unboundedCrossings(const engine::SegmentGeom& a, const engine::SegmentGeom& b, float stations[2][2]) {
  engine::SegmentIntersection record;
  record.tolerance = kShortest;
  record.segA = a;
  record.segB = b;
  record.unboundedA = 1;
  record.unboundedB = 1;
  engine::computeSegmentIntersection(record);
  // Callers read only as many rows of stations as the count returned, so the second row has no
  // meaning after a single hit.
  if (record.count <= 0 || record.count > 2) return 0;
  stations[0][0] = stationOf(a, record.hitA1);
  stations[0][1] = stationOf(b, record.hitA1);
  stations[1][0] = stationOf(a, record.hitA2);
  stations[1][1] = stationOf(b, record.hitA2);
  return record.count;
}

float segmentLength(const engine::SegmentGeom& g) {
  return engine::segmentSpan(g);
}

// The stops found for one crease.
struct CreaseStops {
  float start = -kNoStop;  // largest station of a stop before the middle
  // The zeros here and in nearestToEnd are placeholders. fitCrease sets both to the crease's
  // length plus kNoStop before the searches, or no stop past the end could ever be smaller.
  float end = 0.0f;        // smallest station of a stop past the middle
  // The crossing closest to the start on either side of it, also one well inside the crease;
  // fitCrease prefers it when it is closer than the stop.
  float nearestToStart = -kNoStop;
  float nearestToEnd = 0.0f;
  bool haveNearEnd = false;
  Point2D startEndPoint, endEndPoint;
  float startEndDistance = kOnEnd, endEndDistance = kOnEnd;
  bool continuesAtStart = false, continuesAtEnd = false;
};

// Files one crossing. On a crease 50 long, station -0.3 becomes the start stop and 49.97 the end
// stop, while 25 can only change the two nearest values.
void takeCrossing(float station, float length, CreaseStops* stops) {
  if (std::fabs(station) < std::fabs(stops->nearestToStart)) stops->nearestToStart = station;
  if (!stops->haveNearEnd || std::fabs(station - length) < std::fabs(stops->nearestToEnd - length)) {
    stops->nearestToEnd = station;
    stops->haveNearEnd = true;
  }
  if (station < kNearMiddle && station > stops->start) stops->start = station;
  if (station > length - kNearMiddle && station < stops->end) stops->end = station;
}

// Keeps the part line end closest to each end of the crease, for the final snap in fitCrease.
void rememberEndPoints(const engine::LineItem& crease, const engine::LineItem& item, CreaseStops* stops) {
  for (Point2D end : {item.geometry.start, item.geometry.end}) {
    const float toStart = engine::pointDistance(end, crease.geometry.start);
    const float toEnd = engine::pointDistance(end, crease.geometry.end);
    if (toStart < stops->startEndDistance) stops->startEndDistance = toStart, stops->startEndPoint = end;
    if (toEnd < stops->endEndDistance) stops->endEndDistance = toEnd, stops->endEndPoint = end;
  }
}

// The crossings of the crease with the part's lines, and lines lying along it.
void stopsOnPart(const engine::LineItem& crease, float h, const std::vector<PartItem>& items,
                 CreaseStops* stops) {
  const engine::SegmentGeom& c = crease.geometry;
  const float length = segmentLength(c);
  for (const PartItem& part : items) {
    const engine::LineItem& e = *part.line;
    rememberEndPoints(crease, e, stops);
    float st[2][2];
    const int n = unboundedCrossings(c, e.geometry, st);
    const float eLength = segmentLength(e.geometry);
    bool crossed = false;
    for (int k = 0; k < n; ++k) {
      // The crossing may lie up to h outside the crease, but must lie on the part line itself, as
      // the next test requires.
      if (st[k][0] < -h || st[k][0] > length + h) continue;
      if (st[k][1] < -kShortest || st[k][1] > eLength + kShortest) continue;
      takeCrossing(st[k][0], length, stops);
      crossed = true;
    }
    // What follows is for pairs of straight lines without a usable crossing, such as parallel
    // ones.
    if (crossed || c.radius > 0.0f || e.geometry.radius > 0.0f) continue;
    // A line lying along the crease's line before its start or past its end.
    Point2D foot;
    float along = 0.0f, acrossStart = 0.0f, acrossEnd = 0.0f;
    engine::projectPointOnSegment(e.geometry.start, c, foot, along, acrossStart);
    engine::projectPointOnSegment(e.geometry.end, c, foot, along, acrossEnd);
    if (std::fabs(acrossStart) > kNearMiddle || std::fabs(acrossEnd) > kNearMiddle) continue;
    const float a = stationOf(c, e.geometry.start), b = stationOf(c, e.geometry.end);
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    // With h = 1, a line covering stations -3 to -0.4 makes -0.4 the start stop. Its end nearer to
    // the crease is the one that counts.
    if (hi <= 0.0f && hi > stops->start && hi >= -h) stops->start = hi;
    if (lo >= length && lo < stops->end && lo <= length + h) stops->end = lo;
  }
}

// Crossings with the other creases and continuations of them.
void stopsOnCreases(const engine::LineItem& crease, float h, const Item* creases, CreaseStops* stops) {
  const engine::SegmentGeom& c = crease.geometry;
  const float length = segmentLength(c);
  // Stops on cut lines within the search width stay unless the crossing
  // crease ends near them.
  const bool cutAtStart = stops->start >= -h, cutAtEnd = stops->end <= length + h;
  // Copied before the loop, because the stops themselves change while the other creases are gone
  // through.
  const float cutStart = stops->start, cutEnd = stops->end;
  for (const Item* other = creases; other; other = other->next) {
    if (other == &crease || other->kind != engine::ItemKind::Line) continue;
    const engine::LineItem& d = static_cast<const engine::LineItem&>(*other);
    const float dLength = segmentLength(d.geometry);
    const float r = d.geometry.radius > 0.0f && d.geometry.radius * 0.5f < h ? d.geometry.radius : h;
    float st[2][2];
    const int n = unboundedCrossings(c, d.geometry, st);
    for (int k = 0; k < n; ++k) {
      if (st[k][0] < -h || st[k][0] > length + h) continue;
      if (st[k][1] < -r || st[k][1] > dLength + r) continue;
      const float s = st[k][0];
      const auto nearEndOfD = [&](float stop) {
        // The allowance grows with the distance of the cut stop from the crease's end: for a stop
        // at -2 it is 0.105.
        const float reach = kNearMiddle * std::fabs(stop) + kShortest;
        return st[k][1] <= reach || st[k][1] >= dLength - reach;
      };
      if (s < kNearMiddle && s > stops->start && (!cutAtStart || nearEndOfD(cutStart))) stops->start = s;
      if (s > length - kNearMiddle && s < stops->end && (!cutAtEnd || nearEndOfD(cutEnd - length)))
        stops->end = s;
    }
    // Continuation: an end shared with a parallel crease.
    for (int atEnd = 0; atEnd < 2; ++atEnd) {
      const Point2D p = atEnd ? c.end : c.start;
      for (int dEnd = 0; dEnd < 2; ++dEnd) {
        const Point2D q = dEnd ? d.geometry.end : d.geometry.start;
        if (!engine::pointsCoincide(p, q)) continue;
        Point2D tc, td;
        engine::itemTangentAt(crease, atEnd ? 1.0f : 0.0f, tc);
        engine::itemTangentAt(d, dEnd ? 1.0f : 0.0f, td);
        // The absolute value accepts creases running either way. A shared end makes fitCrease put
        // the stop at the crease's own end, so the two stay joined there.
        if (std::fabs(dot(tc, td)) <= kParallel) continue;
        (atEnd ? stops->continuesAtEnd : stops->continuesAtStart) = true;
      }
    }
  }
}

// A missing stop looked for on a cut line that stops short: the line whose
// prolongation the crease crosses nearest the line's own extent.
void lengthenCutLines(engine::ItemTreeNode* part, const engine::LineItem& crease, float h, float gapTolerance,
                      std::vector<PartItem>& items, const std::vector<const Item*>& plain,
                      const Item* creases, CreaseStops* stops, Item** markers) {
  const engine::SegmentGeom& c = crease.geometry;
  const float length = segmentLength(c);
  struct Choice {
    PartItem item;
    // How far the crossing lies beyond the line's own extent; negative when it lies on the line.
    float outside = kNoStop;
    float station = 0.0f;
    Point2D point;
  } sides[2];
  for (PartItem& part_item : items) {
    const engine::LineItem& e = *part_item.line;
    if (e.geometry.radius > 0.0f) continue;  // arcs are not lengthened here
    float st[2][2];
    const int n = unboundedCrossings(c, e.geometry, st);
    const float eLength = segmentLength(e.geometry);
    for (int k = 0; k < n; ++k) {
      if (st[k][0] < -h || st[k][0] > length + h) continue;
      const float outside = st[k][1] < 0.0f      ? -st[k][1]
                            : st[k][1] > eLength ? st[k][1] - eLength
                                                 : -std::fmin(st[k][1], eLength - st[k][1]);
      // Side 0 is the crease's start and 1 its end; a crossing more than h inside from both ends
      // serves neither.
      const int side = st[k][0] < h ? 0 : st[k][0] > length - h ? 1 : -1;
      if (side < 0 || outside >= sides[side].outside) continue;
      sides[side] = {part_item, outside, st[k][0], {}};
      const float t = st[k][1];
      const Point2D dir{(e.geometry.end.x - e.geometry.start.x) / eLength,
                        (e.geometry.end.y - e.geometry.start.y) / eLength};
      sides[side].point = {e.geometry.start.x + t * dir.x, e.geometry.start.y + t * dir.y};
    }
  }
  const float markDiameter =
      0.028f * std::fmax(part->box.xmax - part->box.xmin, part->box.ymax - part->box.ymin);
  for (int side = 0; side < 2; ++side) {
    Choice& choice = sides[side];
    if (!choice.item.line || !(choice.outside < h) || (side == 1 && !(choice.outside > kShortest))) continue;
    engine::LineItem& e = *choice.item.line;
    if (e.typeCode == 1 && choice.outside > gapTolerance) {
      // Too far for the cut line; the crease may still reach the crossing.
    } else if (choice.outside > kShortest) {
      // The end of the line nearer to the crossing is the one to be moved.
      const bool atEnd = engine::pointDistance(choice.point, e.geometry.end) <
                         engine::pointDistance(choice.point, e.geometry.start);
      const Point2D oldEnd = atEnd ? e.geometry.end : e.geometry.start;
      // The line is not drawn across another crease. The marker below is added either way.
      if (!segmentCrossesItems(oldEnd, choice.point, creases)) {
        engine::moveItemEnd(atEnd ? engine::kMoveEnd : engine::kMoveStart, choice.point, e);
        // The section keeps an entry for the item, which has to follow the moved end.
        engine::refreshItemEntry(choice.item.section, e.number);
      }
      engine::appendItem(markers, engine::makeCircle(choice.point, markDiameter, 2));
    }
    // The crossing becomes the stop unless an item lies between it and the
    // crease's end.
    const float s = choice.station;
    if (side == 0) {
      // Matters only when the crease would have to grow to reach the crossing. With s at 0 or
      // more, nothing new is covered and no test is needed.
      if (s < 0.0f && segmentCrossesItems(c.start, choice.point, plain.empty() ? nullptr : plain.front()))
        continue;
      stops->start = s;
    } else {
      if (s > length && segmentCrossesItems(c.end, choice.point, plain.empty() ? nullptr : plain.front()))
        continue;
      stops->end = s;
    }
  }
}

// Fits one crease; false when it touches nothing at either end.
bool fitCrease(engine::ItemTreeNode* part, engine::LineItem& crease, float extension, float gapTolerance,
               const Item* creases, std::vector<PartItem>& items, const std::vector<const Item*>& plain,
               Item** markers) {
  const engine::SegmentGeom c = crease.geometry;
  const float length = segmentLength(c);
  float b = extension + kShortest;
  if (c.radius > 0.0f && c.radius * 0.5f < b) b = c.radius * 0.5f;
  // h is how far from each end stops are looked for. With an extension of 5 and radius 6, b
  // becomes 3, and a crease only 2 long lowers h to 2. A full circle has no free ends and gets
  // just the tolerance.
  const float h = engine::isFullCircle(&crease) ? kShortest : std::fmin(length, b);

  CreaseStops stops;
  stops.end = length + kNoStop;
  stops.nearestToEnd = length + kNoStop;
  stopsOnPart(crease, h, items, &stops);
  stopsOnCreases(crease, h, creases, &stops);
  if (stops.start < -h || stops.end > length + h)
    lengthenCutLines(part, crease, h, gapTolerance, items, plain, creases, &stops, markers);
  // A continued end stays where it is, whatever stops were found there.
  if (stops.continuesAtStart) stops.start = 0.0f;
  if (stops.continuesAtEnd) stops.end = length;
  const bool noStart = stops.start<-h, noEnd = stops.end> length + h;
  // Only a crease without a stop on both sides fails; closeCreaseGaps then decides whether to set
  // it aside.
  if (noStart && noEnd) return false;
  if (!(stops.end > stops.start + kShortBetweenStops)) return true;

  float a = stops.start, z = stops.end;
  bool forced = false;
  // With the start stop at -3 and another crossing at 0.8, the crease begins at 0.8. forced then
  // lets the fit shorten it by more than kShortenLimit.
  if (std::fabs(a) > std::fabs(stops.nearestToStart) + kShortest) a = stops.nearestToStart, forced = true;
  const float nearEnd = std::fabs(stops.nearestToEnd - length);
  // The end side turns to the nearest crossing only if that lies within h of the end.
  if (std::fabs(z - length) > nearEnd + kShortest && nearEnd < h) z = stops.nearestToEnd, forced = true;
  // The stretch between the stops has to be more than half the old length, or the crease is not
  // refitted.
  if (z > length * 0.5f + a) {
    const Point2D newStart = a > -h ? pointBeyond(crease, false, -a) : c.start;
    const Point2D newEnd = z < length + h ? pointBeyond(crease, true, z - length) : c.end;
    // The ends are tried on a copy, so a rejected fit leaves the crease untouched. The copy drops
    // its links so that it shares no list with the original.
    engine::LineItem trial = crease;
    trial.bridges = nullptr;
    trial.next = nullptr;
    if (a > -h) engine::moveItemEnd(engine::kMoveStart, newStart, trial);
    if (z < length + h) engine::moveItemEnd(engine::kMoveEnd, newEnd, trial);
    // A crease 50 long may shrink to 49.7, while 49.2 is accepted only when forced.
    if (segmentLength(trial.geometry) >= length - kShortenLimit || forced) crease.geometry = trial.geometry;
  }
  // Done last, so a part line's end point within 0.02 of the crease's old end wins over the fitted
  // position and the two meet exactly.
  if (stops.startEndDistance < kSnap) engine::moveItemEnd(engine::kMoveStart, stops.startEndPoint, crease);
  if (stops.endEndDistance < kSnap) engine::moveItemEnd(engine::kMoveEnd, stops.endEndPoint, crease);
  return true;
}

}  // namespace

// Tells whether an item crosses the way from p to q. Null or an empty list gives false, and so
// does a way shorter than the tolerance.
bool segmentCrossesItems(Point2D p, Point2D q, const Item* sectionItems) {
  const float length = engine::pointDistance(p, q);
  if (length < kShortest) return false;
  const engine::SegmentGeom segment = engine::straightSegment(p, q);
  engine::BoundingBox box, grown;
  engine::boxFromPoints(p, q, &box);
  // Grown by the same margin as the hit test, so that the quick box check does not discard an item
  // that only just touches.
  engine::growBox(box, kMargin, &grown);
  for (const Item* i = sectionItems; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto& line = static_cast<const engine::LineItem&>(*i);
    engine::BoundingBox itemBox;
    engine::segmentBox(line.geometry, &itemBox);
    if (!engine::boxesOverlap(grown, itemBox)) continue;
    Point2D hits[2];
    const int n =
        engine::intersectSegmentsEx(segment, line.geometry, kShortest, kMargin, false, hits[0], hits[1]);
    for (int h = 0; h < n; ++h) {
      Point2D foot;
      float along = 0.0f, across = 0.0f;
      engine::projectPointOnSegment(hits[h], segment, foot, along, across);
      // The last 0.02 before q are left out, because callers pass a q that lies on the line or
      // crease they aim for. On a way 3 long a hit at 2.5 counts and one at 2.99 does not.
      if (along >= -kMargin && along <= length - kMargin) return true;
    }
  }
  return false;
}

// Lengthens the first and last item outwards, along their line or circle. Ends that are not Line
// items stay put, and a chain of a single line is lengthened at both ends.
void extendChainEnds(float distance, Item* first) {
  if (!first) return;
  Item* last = first;
  while (last->next) last = last->next;
  // A closed chain has no free ends, and lengthening it would make the items overlap at the joint.
  if (engine::pointDistance(engine::pathStart(*first), engine::pathEnd(*last)) <= kClosed) return;
  if (first->kind == engine::ItemKind::Line) {
    const auto& line = static_cast<const engine::LineItem&>(*first);
    engine::moveItemEnd(engine::kMoveStart, pointBeyond(line, false, distance), *first);
  }
  if (last->kind == engine::ItemKind::Line) {
    const auto& line = static_cast<const engine::LineItem&>(*last);
    engine::moveItemEnd(engine::kMoveEnd, pointBeyond(line, true, distance), *last);
  }
}

namespace {

constexpr int16_t kChainCopyLayer = 6;

// Whether the crease's middle and both ends lie within 0.005 of the list.
bool creaseLiesOn(const engine::LineItem& crease, const Item* list) {
  // The middle is tested as well, so an arc that merely has both ends on the list does not pass.
  // The negated comparison also rejects a distance that is not a number.
  if (!list) return false;
  Point2D middle;
  engine::itemMidpoint(crease, middle);
  for (const Point2D p : {crease.geometry.start, middle, crease.geometry.end})
    if (!(engine::distanceToList(p, list) <= kShortest)) return false;
  return true;
}

}  // namespace

// All three points have to lie on the same chain; a crease covered by two chains in turn is not
// recognised.
bool creaseOnChains(const Item& crease, const engine::Chain* chains) {
  if (crease.kind != engine::ItemKind::Line) return false;
  for (const engine::Chain* chain = chains; chain; chain = chain->next)
    if (creaseLiesOn(static_cast<const engine::LineItem&>(crease), chain->items)) return true;
  return false;
}

// The references are searched as one list, so the three points may lie on different items.
bool creaseOnReference(const Item& crease, const Item* references) {
  return crease.kind == engine::ItemKind::Line &&
         creaseLiesOn(static_cast<const engine::LineItem&>(crease), references);
}

void closeCreaseGaps(engine::ItemTreeNode* part, float creaseExtension, float gapTolerance, Item** creases,
                     engine::Chain** chains, const Item* references, Item** markers) {
  if (!part || !creases) return;
  std::vector<PartItem> items;
  // These point to the part's own lines, so lengthening one changes the part itself.
  collectPartLines(part, &items);
  // The part's lines as one list for the crossing test of added pieces.
  Item* plain = nullptr;
  // Copies, since appending the part's items would relink them. They are made once, so a line
  // lengthened later still has its old shape in the crossing test.
  for (const PartItem& item : items) engine::appendItem(&plain, engine::copyItem(item.line));
  engine::ItemListPtr plainOwned(plain);
  std::vector<const Item*> plainHead;
  if (plain) plainHead.push_back(plain);
  for (Item* item = *creases; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    auto& crease = static_cast<engine::LineItem&>(*item);
    if (fitCrease(part, crease, creaseExtension, gapTolerance, *creases, items, plainHead, markers)) continue;
    // These creases may end free: they keep their pen and line type.
    if (item->typeCode == 206 || creaseOnChains(*item, chains ? *chains : nullptr) ||
        creaseOnReference(*item, references))
      continue;
    // Touching nothing: set aside, and with a chain list kept as a chain of
    // its own copy.
    if (chains) {
      // Copied before the type is cleared below, so the chain's copy keeps the crease's line type.
      Item* copy = engine::copyItem(item);
      copy->next = nullptr;
      copy->pen = kChainCopyLayer;
      engine::Chain* chain = engine::newChain();
      chain->items = copy;
      engine::refreshChainBox(chain);
      engine::appendChainList(chain, chains);
      item->typeCode = 0;
    }
    // The crease stays in the list, marked by its pen, with or without a chain list.
    item->pen = kSetAsideCreaseLayer;
  }
}

}  // namespace fold
