/*
 * Answers geometric questions about chains, item lists and the faces and folds of a design,
 * without changing any of them. The functions stand alone and share just the small helpers at the
 * top. Two of them lay a temporary probe line across a list, gather its crossings and free the
 * probe before they return. When nothing is found, those two leave the caller's points as they
 * were, so the points need values beforehand.
 */
#include "fold/faces/fold_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/sections/boxes.h"
#include "engine/kernel/fill_clip.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kBridgeLineTypeA = 101;
constexpr int16_t kBridgeLineTypeB = 102;
constexpr std::size_t kMaxChordCrossings = 50;
constexpr float kChordTolerance = 0.005f;
constexpr int kInside = 1;
constexpr float kPartnerReach = 0.005f;
constexpr float kPartnerParallel = 0.995f;
constexpr float kPartnerLow = 0.4f;
constexpr float kPartnerHigh = 0.6f;

bool touches(const Fold* fold, const Face* face) {
  return fold->face1 == face || fold->face2 == face;
}

// The first item alone decides. A fold without items does not count as a bridge, so
// otherFoldOfFace can still return it.
bool beginsWithBridge(const Fold* fold) {
  if (!fold->lineItems) return false;
  const int16_t type = engine::itemLineType(fold->lineItems);
  return type == kBridgeLineTypeA || type == kBridgeLineTypeB;
}

bool joined(const SceneDesign* design, const Face* a, const Face* b) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (touches(f, a) && touches(f, b)) return true;
  return false;
}

float outlineDistance(const Face* face, engine::Point2D point) {
  float best = 1e30f;
  for (const engine::Item* i = face->outline; i; i = i->next) best = std::min(best, engine::distanceToItem(point, *i));
  return best;
}

engine::BoundingBox outlineBox(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return box;
}

}  // namespace

engine::Chain* findLongestChain(engine::Chain* chains) {
  engine::Chain* best = nullptr;
  float bestLength = 0.0f;
  for (engine::Chain* c = chains; c; c = c->next) {
    const float length = engine::itemListLength(c->items);
    // The first chain is taken even at length 0, so null comes back for an empty list alone; on
    // equal lengths the earlier chain stays.
    if (!best || length > bestLength) {
      best = c;
      bestLength = length;
    }
  }
  return best;
}

bool hasGapsOver(const engine::Item* items, float distance) {
  for (const engine::Item* i = items; i && i->next; i = i->next) {
    engine::Point2D s{}, e{}, ns{}, ne{};
    // A pair with an item that has no end points is passed over and counts as no gap. The step
    // from the last item back to the first is not looked at either.
    if (!engine::itemEndPoints(i, &s, &e) || !engine::itemEndPoints(i->next, &ns, &ne)) continue;
    if (std::hypot(ns.x - e.x, ns.y - e.y) > distance) return true;
  }
  return false;
}

bool hasGaps(const engine::Item* items) {
  return hasGapsOver(items, kItemGapTolerance);
}

Fold* otherFoldOfFace(const SceneDesign* design, const Face* face, const Fold* a, const Fold* b) {
  Fold* found = nullptr;
  // The search runs on after a match, so of several matching folds the last in the design's list
  // is returned.
  for (Fold* f = design ? design->folds : nullptr; f; f = f->nextFold)
    if (f != a && f != b && touches(f, face) && !beginsWithBridge(f)) found = f;
  return found;
}

float spanAlongLine(const engine::Item* items, engine::Point2D point, engine::Point2D direction,
                    engine::Point2D* first, engine::Point2D* last) {
  // Two points of a connected list lie no farther apart than the list is long, so from a point on
  // it the probe reaches every crossing. This needs a direction of length 1; crossings beyond the
  // reach are missed.
  const float reach = engine::itemListLength(items);
  engine::Item* probe = engine::makeLine({point.x - reach * direction.x, point.y - reach * direction.y},
                                             {point.x + reach * direction.x, point.y + reach * direction.y});
  bool any = false;
  float low = 0.0f, high = 0.0f;
  engine::Point2D lowPoint{}, highPoint{};
  for (const engine::Item* i = items; i; i = i->next) {
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectItems(*probe, *i, count, hits);
    for (int16_t h = 0; h < count; ++h) {
      // Projection onto the line, measured from the point.
      const float along = (hits[h].point.x - point.x) * direction.x + (hits[h].point.y - point.y) * direction.y;
      // Positions are signed, negative behind the point: crossings at -3, 1 and 5 give a span of
      // 8, with first at -3 and last at 5. A single crossing gives 0 and the same point twice.
      if (!any || along < low) {
        low = along;
        lowPoint = hits[h].point;
      }
      if (!any || along > high) {
        high = along;
        highPoint = hits[h].point;
      }
      any = true;
    }
  }
  engine::freeItem(&probe);
  if (!any) return kNoSpan;
  *first = lowPoint;
  *last = highPoint;
  return high - low;
}

void innerChordThroughList(const engine::Item* items, const engine::SegmentGeom& line, engine::Point2D* p1,
                           engine::Point2D* p2) {
  engine::Item* probe = engine::makeLine(line.start, line.end);
  struct Crossing {
    float along;
    engine::Point2D point;
  };
  std::vector<Crossing> crossings;
  // The cap counts crossings in list order, before the sort, so it is not the nearest 50 that are
  // kept.
  for (const engine::Item* i = items; i && crossings.size() < kMaxChordCrossings; i = i->next) {
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectItems(*probe, *i, count, hits);
    for (int16_t h = 0; h < count && crossings.size() < kMaxChordCrossings; ++h)
      crossings.push_back({std::hypot(hits[h].point.x - line.start.x, hits[h].point.y - line.start.y),
                           hits[h].point});
  }
  engine::freeItem(&probe);
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
  if (crossings.empty()) return;
  // One crossing sets both points to it, and two are taken as the chord without the inside test.
  if (crossings.size() <= 2) {
    *p1 = crossings.front().point;
    *p2 = crossings.back().point;
    return;
  }
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    const engine::Point2D a = crossings[k].point, b = crossings[k + 1].point;
    // A corner shared by two items can be hit once on each of them; such a pair has no usable
    // middle and is passed over.
    if (std::hypot(b.x - a.x, b.y - a.y) <= kChordTolerance) continue;
    const engine::Point2D mid{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
    // The first stretch from the line's start with its middle inside wins, not the longest. With
    // crossings at 0, 4, 10 and 30, the middle at 2 is tried first, then 7, then 20. If none is
    // inside, p1 and p2 stay untouched.
    if (engine::classifyPointInOutlines(mid, items, kChordTolerance) == kInside) {
      *p1 = a;
      *p2 = b;
      return;
    }
  }
}

float nearestParallelItem(const engine::Item* const* lists, int count, float limit, const engine::LineItem& line,
                          engine::SegmentGeom* out) {
  *out = line.geometry;
  engine::Point2D t{};
  const engine::Point2D mid = engine::itemTangentAt(line, 0.5f, t);
  float nearest = limit + kPartnerReach;
  float result = 0.0f;
  bool seen = false;
  for (int k = 0; k < count; ++k)
    for (const engine::Item* i = lists[k]; i; i = i->next) {
      if (i == &line) continue;
      engine::Point2D at{};
      float along = 0.0f, d = 0.0f;
      engine::nearestPointOnItem(mid, *i, &at, &along, &d);
      // The bound is lowered by any nearer item, even one that fails the tests below. Later
      // partners must then come closer still, while a partner found earlier stays in the result.
      if (d > limit + kPartnerReach || (seen && d >= nearest)) continue;
      seen = true;
      nearest = d;
      const engine::LineItem* other = engine::asLine(i);
      if (!other || other->geometry.length <= 0.0f) continue;
      engine::Point2D u{};
      engine::itemTangentAtPoint(*i, at, u);
      const float share = along / other->geometry.length;
      // The product is signed, so a line running the opposite way is refused; 0.995 allows about
      // 5.7 degrees. The nearest point must also fall in the middle fifth of the other line: at 9
      // of 20 the share is 0.45 and passes, at 13 it is 0.65 and fails.
      if (t.x * u.x + t.y * u.y > kPartnerParallel && share >= kPartnerLow && share <= kPartnerHigh) {
        *out = other->geometry;
        result = d;
      }
    }
  return result;
}

Face* nearestOtherFace(const Face* face, engine::Point2D point, float limit, const SceneDesign* design) {
  Face* best = nullptr;
  float bestDistance = 0.0f;
  for (Face* f = design ? design->faces : nullptr; f; f = f->nextFace) {
    if (f == face || !f->outline) continue;
    const float d = outlineDistance(f, point);
    if (!best || d < bestDistance) {
      best = f;
      bestDistance = d;
    }
  }
  // Only the nearest face is judged: if a fold already joins it to this face, the next nearest is
  // not tried. A distance equal to the limit is too far.
  if (!best || bestDistance >= limit || joined(design, face, best)) return nullptr;
  return best;
}

bool faceInsideOtherFaceBox(const SceneDesign* design, const Face* face) {
  if (!design || !face->outline) return false;
  const engine::BoundingBox inner = outlineBox(face);
  for (const Face* f = design->faces; f; f = f->nextFace) {
    if (f == face || !f->outline) continue;
    const engine::BoundingBox b = outlineBox(f);
    // All four comparisons are strict, so boxes that share a side do not count. As boxes alone are
    // compared, a face lying in the notch of an L-shaped one counts as inside.
    if (b.xmin < inner.xmin && b.xmax > inner.xmax && b.ymin < inner.ymin && b.ymax > inner.ymax) return true;
  }
  return false;
}

}  // namespace fold
