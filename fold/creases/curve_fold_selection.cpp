/*
 * Narrows the folds touching a face down to the bent ones that count as shaping its curve. One
 * walk over the design's folds gathers the candidates, counts the bent ones starting on a hole and
 * measures the longest crease of bend type 0 or 1. Straightening comes next, because it alters
 * folds and shortens the array that the later tests read. The survivors are checked with rays
 * against the outline and, where those fail, for alignment with other folds; a last check on
 * exactly two of them can empty the result. The caller's array is compacted in place, so
 * candidates keep their order.
 */
#include "fold/creases/curve_fold_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kPi = 3.14159265f;
using engine::kPointTolerance;
constexpr int16_t kBentFold = 2;

// A candidate that fails the ray test gets a second chance only when its crease is shorter than
// this share of the longest crease of bend type 0 or 1: with a longest one of 100, below 20.
constexpr float kShortFoldShare = 0.2f;
// Crossings this close to the ray's start are ignored, so a crease point lying on the outline does
// not count as enclosed by the very edge it sits on.
constexpr float kRayClearance = 0.5f;
// The limits on dot products of unit vectors stand for angles: 0.86 is about 31 degrees, 0.7 about
// 46 and 0.87 about 30.
constexpr float kParallel = 0.86f;
constexpr float kRoughlyParallel = 0.7f;
constexpr float kJoinAlongOutline = 0.8f;
constexpr float kJoinAligned = 0.87f;
// About 20 degrees, in radians.
constexpr float kFacingTurn = 0.3490658f;
constexpr float kInsideShare = 0.9f;

constexpr float kChainTolerance = 0.15f;
// About 15 degrees, in radians.
constexpr float kChainTurn = 0.2618f;
constexpr float kStraightRunShare = 0.8f;
constexpr float kOnRun = 0.02f;

bool touches(const Fold* fold, const Face* face) { return fold->nearFace == face || fold->farFace == face; }

bool isBent(const Fold* fold) { return fold->bendType == kBentFold; }

Point2D foldDirection(const Fold* fold) { return engine::normalized(fold->end - fold->start, 0.0f); }

float creaseLength(const Fold* fold) { return engine::itemListLength(fold->lineItems); }

// The point at the share of the fold's crease items and the unit tangent
// there.
bool pointOnCrease(const Fold* fold, float share, Point2D* point, Point2D* tangent) {
  // The distance still to go is reduced item by item: with items 3 and 5 long and a share of 0.5,
  // 4 remain at first, and the point lands 1 into the second item.
  float remaining = share * creaseLength(fold);
  for (const Item* item = fold->lineItems; item; item = item->next) {
    const LineItem* line = engine::asLine(item);
    if (!line) continue;
    // The last item takes whatever remains, and the distance is capped at its length, so rounding
    // in the summed length cannot push the point off the end.
    if (remaining <= line->geometry.length || !item->next) {
      engine::pointAtDistanceOnSegment(line->geometry, std::min(remaining, line->geometry.length), *point);
      engine::segmentTangentAt(line->geometry, *point, *tangent);
      *tangent = engine::normalized(*tangent, 0.0f);
      return true;
    }
    remaining -= line->geometry.length;
  }
  // Reached when the crease has no items or its last one is not a line item; the caller then
  // counts the ray test as failed.
  return false;
}

// Whether the ray from the point meets the outline more than 0.5 along it.
bool rayMeetsOutline(const Item* outline, Point2D from, Point2D direction, float reach) {
  // The ray is a finite segment; its length equals reach only because callers pass a unit
  // direction.
  const engine::SegmentGeom ray = engine::straightSegment(from, {from.x + reach * direction.x, from.y + reach * direction.y});
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* line = engine::asLine(item);
    if (!line) continue;
    engine::SegmentIntersection record;
    Point2D hit1, hit2;
    const int hits = engine::intersectSegmentsInto(record, ray, line->geometry, kPointTolerance, hit1, hit2);
    // Both hits have to be looked at: on a curved item the first may fall within the clearance
    // while the second lies beyond it.
    if (hits >= 1 && record.alongA1 > kRayClearance) return true;
    if (hits >= 2 && record.alongA2 > kRayClearance) return true;
  }
  return false;
}

// Whether rays along the crease and turned by 90, 180 and 270 degrees all
// meet the outline, at 20% and at 80% of the crease.
bool fourRaysMeetOutline(const Fold* fold, const Item* outline, float reach) {
  // Two samples inside the crease are used because its ends may lie on the outline. One missing
  // ray at either sample fails the whole test.
  for (float share : {0.2f, 0.8f}) {
    Point2D p, t;
    if (!pointOnCrease(fold, share, &p, &t)) return false;
    const Point2D turns[4] = {t, {-t.y, t.x}, {-t.x, -t.y}, {t.y, -t.x}};
    for (const Point2D& d : turns)
      if (!rayMeetsOutline(outline, p, d, reach)) return false;
  }
  return true;
}

// The extent of the outline's item ends projected on the unit direction.
float extentAlong(const Item* outline, Point2D direction) {
  // Starting with lo above hi lets an outline without usable end points be told apart at the
  // return, which then gives 0. Only item ends are projected, so the bulge of an arc between them
  // is not included.
  float lo = 1e30f, hi = -1e30f;
  for (const Item* item = outline; item; item = item->next) {
    Point2D s, e;
    if (!engine::itemEndPoints(item, &s, &e)) continue;
    for (Point2D p : {s, e}) {
      const float d = dot(p, direction);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  }
  return hi >= lo ? hi - lo : 0.0f;
}

// Whether the other fold lines up with the candidate.
bool linesUp(const Fold* candidate, const Fold* other, const Item* outline) {
  const Point2D dc = foldDirection(candidate);
  // The absolute value makes it irrelevant which way either fold was drawn.
  const float parallel = std::fabs(dot(dc, foldDirection(other)));
  bool aligned = parallel > kParallel;
  if (!aligned && parallel > kRoughlyParallel) {
    // The two outer end points: the pair of ends, one of each, farthest apart.
    Point2D a = candidate->start, b = other->start;
    // Starting below zero lets the first pair of ends win even when they coincide.
    float far = -1.0f;
    for (Point2D p : {candidate->start, candidate->end})
      for (Point2D q : {other->start, other->end})
        if (engine::hypotLength(q - p) > far) {
          far = engine::hypotLength(q - p);
          a = p;
          b = q;
        }
    const Point2D join = engine::normalized(b - a, 0.0f);
    // Folds that are only roughly parallel still align if together they span most of the face:
    // with an outline extent of 100 along the join, the outer ends must be more than 80 apart and
    // the join within about 30 degrees of the candidate.
    aligned = far > kJoinAlongOutline * extentAlong(outline, join) && std::fabs(dot(join, dc)) > kJoinAligned;
  }
  if (!aligned) return false;
  // Parallel folds must also lie one behind the other. For a candidate along x, a middle offset by
  // (10, 2) gives about 0.98 and lines up, while one offset by (2, 10) gives about 0.2 and is
  // merely beside it.
  const Point2D between = engine::normalized(other->middle - candidate->middle, 0.0f);
  return std::fabs(dot(between, dc)) > kParallel;
}

// Brings the angle into the range above -pi up to and including pi.
float normalised(float angle) {
  while (angle > kPi) angle -= 2.0f * kPi;
  while (angle <= -kPi) angle += 2.0f * kPi;
  return angle;
}

// Positive when the second direction lies counterclockwise from the first, within -pi to pi.
float signedAngle(Point2D from, Point2D to) {
  return std::atan2(cross(from, to), dot(from, to));
}

// The length of the segment's parts inside the outline.
float lengthInside(const Item* outline, Point2D a, Point2D b) {
  const engine::SegmentGeom seg = engine::straightSegment(a, b);
  // Both ends of the segment are entered as cuts, so a segment that crosses nothing is still
  // examined as one piece.
  std::vector<float> cuts{0.0f, seg.length};
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* line = engine::asLine(item);
    if (!line) continue;
    engine::SegmentIntersection record;
    Point2D hit1, hit2;
    const int hits = engine::intersectSegmentsInto(record, seg, line->geometry, kPointTolerance, hit1, hit2);
    if (hits >= 1) cuts.push_back(record.alongA1);
    if (hits >= 2) cuts.push_back(record.alongA2);
  }
  std::sort(cuts.begin(), cuts.end());
  float inside = 0.0f;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Hits can lie slightly outside the segment through the tolerance; clamping keeps them from
    // adding length, and pieces that shrink to nothing are skipped.
    const float from = std::clamp(cuts[i], 0.0f, seg.length);
    const float to = std::clamp(cuts[i + 1], 0.0f, seg.length);
    if (to - from <= 0.0f) continue;
    Point2D mid;
    engine::pointAtDistanceOnSegment(seg, 0.5f * (from + to), mid);
    // No crossing lies within a piece, so its midpoint speaks for all of it. With cuts at 0, 4, 6
    // and 10 and only the middle piece outside, the result is 8.
    if (engine::classifyPointInList(mid, outline, kPointTolerance) == 1) inside += to - from;
  }
  return inside;
}

// Whether the two remaining candidates face each other across the face so
// that the curve cancels.
bool facingPair(const Fold* first, const Fold* second, const Item* outline) {
  const float l1 = creaseLength(first);
  const float l2 = creaseLength(second);
  const float apart = engine::hypotLength(second->middle - first->middle);
  // The folds must be farther apart than their lengths together and of similar length: 10 and 7
  // pass when more than 17 apart (3 is below 4.25), 10 and 6 never do (4 is not below 4).
  if (apart <= l1 + l2 || std::fabs(l1 - l2) >= 0.25f * (l1 + l2)) return false;
  const Point2D d1 = foldDirection(first);
  Point2D d2 = foldDirection(second);
  // The second direction is turned to agree with the first, since otherwise the drawing direction
  // would change the signed angles below.
  if (dot(d1, d2) < 0.0f) d2 = {-d2.x, -d2.y};
  const Point2D join = engine::normalized(second->middle - first->middle, 0.0f);
  const float a1 = signedAngle(join, d1);
  const float a2 = signedAngle(join, d2);
  // The folds must be near mirror images across the middle of the join: angles of 80 and 100
  // degrees add up with 180 to a full turn, which normalises to 0. The second condition keeps both
  // broadly crosswise, their deviations from 90 degrees totalling less than 90.
  const bool facing = std::fabs(normalised(a1 + kPi + a2)) < kFacingTurn &&
                      std::fabs(std::fabs(a2) - kPi / 2.0f) + std::fabs(std::fabs(a1) - kPi / 2.0f) < kPi / 2.0f;
  return facing && lengthInside(outline, first->middle, second->middle) > kInsideShare * apart;
}

// Only the fold's start is compared with the hole loops, not its end.
bool startsOnHole(const Fold* fold, const engine::Loop* holes) {
  for (const engine::Loop* loop = holes; loop; loop = loop->next) {
    Point2D foot;
    // A distance this large is taken as no nearest point found, so foot is not read.
    if (engine::nearestPointOnList(loop->items, fold->start, &foot, nullptr, nullptr) >= 1e29f) continue;
    if (std::fabs(foot.x - fold->start.x) < kPointTolerance && std::fabs(foot.y - fold->start.y) < kPointTolerance)
      return true;
  }
  return false;
}

// The fold made a plain straight fold from its line's start to its end.
void straighten(Fold* fold, const Face* face) {
  if (fold->lineItems) {
    // The first item is cut off from the others before they are freed, because it is kept or
    // replaced below.
    Item* rest = fold->lineItems->next;
    fold->lineItems->next = nullptr;
    engine::freeItemList(&rest);
    if (fold->lineItems->kind != engine::ItemKind::Line) {
      LineItem* line = engine::makeLine(fold->start, fold->end);
      // The replacement line carries over the type code, which must be read before the old item is
      // freed.
      line->typeCode = fold->lineItems->typeCode;
      engine::freeItemList(&fold->lineItems);
      fold->lineItems = line;
    } else {
      (void)engine::segmentFromPoints(fold->start, fold->end, &engine::asLine(fold->lineItems)->geometry);
    }
    // The middle has to follow the new line, as the alignment and facing tests measure from it.
    engine::itemMidpoint(*fold->lineItems, fold->middle);
  }
  // Split items are rebuilt only for a fold that had them, as a copy with its own storage.
  if (fold->splitItems) {
    engine::freeItemList(&fold->splitItems);
    fold->splitItems = engine::copyItemList(fold->lineItems);
  }
  // A bend type of 0 is also what makes the compaction in straightenFoldsOnLines drop this fold.
  fold->bendType = 0;
  fold->kind = 0;
  fold->bendFace1 = nullptr;
  fold->bendFace2 = nullptr;
  if (fold->marked) fold->marked = 1;
  engine::freeItemList(&fold->bendItems);
  freeBendData(&fold->bendData);
  freeFoldCurve(fold);
  if (fold->farFace == face) flipFold(fold);
}

}  // namespace

void straightenFoldsOnLines(Face* face, Fold** candidates, int* count) {
  if (!candidates || !count || *count <= 0) return;
  Item* joined = nullptr;
  // Copies are chained because straighten frees and replaces the folds' own items while the chains
  // are still being read.
  for (int i = 0; i < *count; ++i) engine::appendItemChain(engine::copyItemList(candidates[i]->lineItems), &joined);
  engine::Chain* chains =
      joined ? engine::collectSectionChains(nullptr, joined, engine::kChainMatchingWithinTurn, kChainTurn, kChainTolerance)
             : nullptr;
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    const float length = engine::itemListLength(chain->items);
    Point2D s, e;
    engine::itemListEndPoints(chain->items, &s, &e);
    // A run 100 long with ends 85 apart counts as straight; a half circle, with a ratio of about
    // 0.64, or a closed run does not.
    if (engine::hypotLength(e - s) < kStraightRunShare * length) continue;
    for (int i = 0; i < *count; ++i) {
      Fold* fold = candidates[i];
      // A fold already straightened through an earlier chain is passed over.
      if (!isBent(fold)) continue;
      for (const Item* item = chain->items; item; item = item->next) {
        const LineItem* line = engine::asLine(item);
        if (!line || !engine::isStraight(line->geometry)) continue;
        Point2D foot;
        float along = 0.0f, offset = 0.0f;
        engine::projectPointOnSegment(fold->middle, line->geometry, foot, along, offset);
        // The fold's middle must lie within 0.02 of a straight item and no more than 0.02 beyond
        // either of its ends.
        if (std::fabs(offset) <= kOnRun && along >= -kOnRun && along <= line->geometry.length + kOnRun) {
          straighten(fold, face);
          break;
        }
      }
    }
  }
  engine::freeChainList(chains);
  int kept = 0;
  for (int i = 0; i < *count; ++i)
    if (candidates[i]->bendType > 0) candidates[kept++] = candidates[i];
  *count = kept;
}

int selectCurveFolds(SceneDesign* design, Face* face, const engine::Loop* holes, Fold** candidates, int* count) {
  // Zeroed first, so every early return leaves an empty result.
  if (count) *count = 0;
  if (!design || !face || !candidates || !count) return 0;
  int onHoles = 0;
  int n = 0;
  std::vector<Fold*> others;
  float longestStraight = 0.0f;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!touches(fold, face) || fold->straightOverride) continue;
    // A fold on a hole is left out of the alignment partners and the longest length too, whether
    // bent or not.
    if (holes && startsOnHole(fold, holes)) {
      if (isBent(fold)) ++onHoles;
      continue;
    }
    // The limit protects the caller's array; bent folds beyond it are not considered.
    if (isBent(fold) && n < kMostCurveFoldCandidates) candidates[n++] = fold;
    if (others.size() < size_t(kMostCurveFoldCandidates)) others.push_back(fold);
    if (fold->bendType == 0 || fold->bendType == 1) longestStraight = std::max(longestStraight, creaseLength(fold));
  }
  if (n == 0) return onHoles;
  // Measured before straightening, so folds made plain below do not raise the limit. Without any
  // fold of bend type 0 or 1 it is 0, and then only the ray test can keep a candidate.
  const float shortLimit = kShortFoldShare * longestStraight;
  straightenFoldsOnLines(face, candidates, &n);

  const Item* outline = face->outline;
  engine::BoundingBox box;
  engine::itemListBox(outline, &box);
  const float reach = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    Fold* candidate = candidates[i];
    bool stays = fourRaysMeetOutline(candidate, outline, reach);
    // Failing the rays drops a long candidate at once; a short one stays unless some other fold
    // lines up with it. The partners include folds that were straightened just above.
    if (!stays && creaseLength(candidate) < shortLimit) {
      stays = true;
      for (const Fold* other : others)
        if (other != candidate && linesUp(candidate, other, outline)) {
          stays = false;
          break;
        }
    }
    if (stays) candidates[kept++] = candidate;
  }
  n = kept;
  if (n == 2 && facingPair(candidates[0], candidates[1], outline)) n = 0;
  *count = n;
  return onHoles;
}

}  // namespace fold
