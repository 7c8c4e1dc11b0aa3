/*
 * Answers geometric questions about folded designs by walking linked lists of items, chains, faces
 * and folds and comparing distances, tangents and crossings as they go. The chord and span queries
 * lay a temporary line through a list, collect its crossings and free it again before they return.
 * The face queries build on each other: nearbyFaceInGroup runs nearestOtherFace on each eligible
 * design of the copy group, and that measures outlines and then checks the fold list for a joining
 * fold. Several functions write their outs only on success, so a caller has to look at the result
 * first or set the outs beforehand.
 */
#include "fold/creases/fold_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kBridgeLineTypeA = 101;
constexpr int16_t kBridgeLineTypeB = 102;
constexpr std::size_t kMaxChordCrossings = 50;
constexpr float kChordTolerance = engine::kPointTolerance;
constexpr int kInside = 1;
constexpr float kPartnerReach = engine::kPointTolerance;
constexpr float kPartnerParallel = 0.995f;
constexpr float kPartnerLow = 0.4f;
constexpr float kPartnerHigh = 0.6f;

bool touches(const Fold* fold, const Face* face) {
  return fold->face1 == face || fold->face2 == face;
}

// A fold without line items counts as not beginning with a bridge, so otherFoldOfFace still
// accepts it. Only the first item is looked at; a bridge further along the fold line makes no
// difference.
bool beginsWithBridge(const Fold* fold) {
  if (!fold->lineItems) return false;
  const int16_t type = engine::itemLineType(fold->lineItems);
  return type == kBridgeLineTypeA || type == kBridgeLineTypeB;
}

// The design must not be null here. nearestOtherFace calls this only once it has found a face,
// which implies a design.
bool joined(const SceneDesign* design, const Face* a, const Face* b) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (touches(f, a) && touches(f, b)) return true;
  return false;
}

// An empty outline would give 1e30, so nearestOtherFace passes over faces without an outline
// before it asks.
float outlineDistance(const Face* face, engine::Point2D point) {
  float best = 1e30f;
  for (const engine::Item* i = face->outline; i; i = i->next)
    best = std::min(best, engine::distanceToItem(point, *i));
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
    // The first chain is taken whatever its length, so a list whose chains all measure 0 still
    // gives a chain rather than null.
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
    // A pair whose end points cannot be had is skipped and so counts as having no gap.
    if (!engine::itemEndPoints(i, &s, &e) || !engine::itemEndPoints(i->next, &ns, &ne)) continue;
    if (engine::hypotLength(ns - e) > distance) return true;
  }
  return false;
}

bool hasGaps(const engine::Item* items) {
  return hasGapsOver(items, kItemGapTolerance);
}

Fold* otherFoldOfFace(const SceneDesign* design, const Face* face, const Fold* a, const Fold* b) {
  Fold* found = nullptr;
  // The walk goes on after a match, so a later fold in the list replaces an earlier one. A null
  // design gives null.
  for (Fold* f = design ? design->folds : nullptr; f; f = f->nextFold)
    if (f != a && f != b && touches(f, face) && !beginsWithBridge(f)) found = f;
  return found;
}

float spanAlongLine(const engine::Item* items, engine::Point2D point, engine::Point2D direction,
                    engine::Point2D* first, engine::Point2D* last) {
  // The list's whole length is reach enough when the point lies on a connected list, since no part
  // of such a list is farther away than that. From a point well away from the items, crossings
  // beyond the reach are not found.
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
      const float along =
          (hits[h].point.x - point.x) * direction.x + (hits[h].point.y - point.y) * direction.y;
      // The first hit sets both ends, so low and high never start from an invented value. Hits at
      // -2, 5 and 1 along the direction give a span of 7; a single hit gives 0, which differs from
      // kNoSpan. The direction must be a unit vector, or these figures would not be lengths.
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
  // The probe belongs to this function and is freed before either return.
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
  for (const engine::Item* i = items; i && crossings.size() < kMaxChordCrossings; i = i->next) {
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectItems(*probe, *i, count, hits);
    // The limit is tested here as well as in the outer loop, because one item can add several
    // crossings.
    for (int16_t h = 0; h < count && crossings.size() < kMaxChordCrossings; ++h)
      crossings.push_back({engine::hypotLength(hits[h].point - line.start), hits[h].point});
  }
  engine::freeItem(&probe);
  // Crossings arrive in the order of the list's items, not along the line. The pairing below needs
  // neighbours along the line, hence the sort by distance from its start.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
  if (crossings.empty()) return;
  // With two crossings no inside test is made, and with one both outs get the same point.
  if (crossings.size() <= 2) {
    *p1 = crossings.front().point;
    *p2 = crossings.back().point;
    return;
  }
  // Crossings closer than the tolerance are mostly one corner met by two items, and a midpoint
  // between them would say nothing about inside or outside. With crossings at 0, 0.003, 4 and 6,
  // the pair 0 and 0.003 is skipped and the next one is tested at about 2.
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    const engine::Point2D a = crossings[k].point, b = crossings[k + 1].point;
    if (engine::hypotLength(b - a) <= kChordTolerance) continue;
    const engine::Point2D mid = engine::midPoint(a, b);
    if (engine::classifyPointInOutlines(mid, items, kChordTolerance) == kInside) {
      *p1 = a;
      *p2 = b;
      return;
    }
  }
}

float nearestParallelItem(const engine::Item* const* lists, int count, float limit,
                          const engine::LineItem& line, engine::SegmentGeom* out) {
  *out = line.geometry;
  engine::Point2D t{};
  const engine::Point2D mid = engine::itemTangentAt(line, 0.5f, t);
  // The limit is widened by the point tolerance, so an item lying at the limit is not lost to
  // rounding.
  float nearest = limit + kPartnerReach;
  float result = 0.0f;
  bool seen = false;
  for (int k = 0; k < count; ++k)
    for (const engine::Item* i = lists[k]; i; i = i->next) {
      if (i == &line) continue;
      engine::Point2D at{};
      float along = 0.0f, d = 0.0f;
      engine::nearestPointOnItem(mid, *i, &at, &along, &d);
      // The nearest distance is updated below before the partner tests, so a near item that is no
      // partner still shuts out farther ones. With a limit of 2, a partner at 1.5, then a curve at
      // 1.0, then a parallel line at 1.2, the answer stays 1.5.
      if (d > limit + kPartnerReach || (seen && d >= nearest)) continue;
      seen = true;
      nearest = d;
      const engine::LineItem* other = engine::asLine(i);
      // Items that are not lines end here, and so do lines of no length, which would divide by
      // zero in the share.
      if (!other || other->geometry.length <= 0.0f) continue;
      engine::Point2D u{};
      engine::itemTangentAtPoint(*i, at, u);
      const float share = along / other->geometry.length;
      if (dot(t, u) > kPartnerParallel && share >= kPartnerLow && share <= kPartnerHigh) {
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
  // The fold test is made on the nearest face alone. If a joined face lies at 1 and an unjoined
  // one at 2 with a limit of 5, the result is null and not the second face.
  if (!best || bestDistance >= limit || joined(design, face, best)) return nullptr;
  return best;
}

bool faceInsideOtherFaceBox(const SceneDesign* design, const Face* face) {
  if (!design || !face->outline) return false;
  const engine::BoundingBox inner = outlineBox(face);
  for (const Face* f = design->faces; f; f = f->nextFace) {
    if (f == face || !f->outline) continue;
    const engine::BoundingBox b = outlineBox(f);
    // The comparisons are strict, so a box that shares even one side with the other does not count
    // as inside. Only boxes are compared, so the face may still lie outside the other's real
    // outline.
    if (b.xmin < inner.xmin && b.xmax > inner.xmax && b.ymin < inner.ymin && b.ymax > inner.ymax) return true;
  }
  return false;
}

}  // namespace fold

namespace fold {

namespace {

constexpr int16_t kCutType = 1;
constexpr int16_t kNameToolType = 107;
// As angles between tangents, 0.9985 is about 3.1 degrees and 0.999 about 2.6, so a cut must cross
// a little more steeply than another item to count.
constexpr float kCutParallel = 0.9985f;
constexpr float kOtherParallel = 0.999f;
constexpr float kSweepMerge = engine::kPointTolerance;

const engine::LineItem* asLineItem(const engine::Item* i) {
  return i && i->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(i) : nullptr;
}

engine::Point2D unitTangent(const engine::SegmentGeom& s, engine::Point2D at) {
  engine::Point2D t{};
  engine::segmentTangentAt(s, at, t);
  return t;
}

float alongReference(const engine::Item* reference, engine::Point2D p) {
  engine::Point2D near{};
  float along = 0.0f;
  engine::nearestItemInList(reference, p, &near, &along);
  return along;
}

}  // namespace

// The slots are narrowed with min and max, so the caller has to start out[0] and out[1] above any
// real distance and out[2] and out[3] below. The same array can then be passed for item after item
// to gather the tightest bounds around x.
void crossingsAroundDistance(float x, const engine::Item* reference, const engine::Item* a,
                             const engine::Item* b, const engine::Item* d, const engine::Item* e,
                             const engine::LineItem& item, std::array<float, 4>* out) {
  const bool cut = item.typeCode == kCutType;
  const float parallel = cut ? kCutParallel : kOtherParallel;
  std::vector<const engine::Item*> lists{a, b, reference};
  if (!cut) {
    lists.push_back(d);
    lists.push_back(e);
  }
  for (const engine::Item* list : lists)
    for (const engine::Item* i = list; i; i = i->next) {
      const engine::LineItem* other = asLineItem(i);
      // The item may itself be in one of the lists, so it is told apart by its address.
      if (!other || other == &item) continue;
      engine::Point2D h1{}, h2{};
      if (engine::intersectSegments(item.geometry, other->geometry, h1, h2) <= 0) continue;
      const engine::Point2D t1 = unitTangent(item.geometry, h1), t2 = unitTangent(other->geometry, h1);
      if (std::fabs(dot(t1, t2)) > parallel) continue;
      const float along = alongReference(reference, h1);
      // Slots 0 and 1 lie beyond x, 2 and 3 before it, and a crossing exactly at x goes to the
      // lower side. With x at 10, cut crossings at 12, 15, 4 and 7 leave 12 in out[0] and 7 in
      // out[2].
      float& slot = (*out)[size_t((along > x ? 0 : 2) + (cut ? 0 : 1))];
      slot = along > x ? std::min(slot, along) : std::max(slot, along);
    }
}

bool nameToolEndNearest(const Face* face, engine::Point2D point, engine::Point2D* out) {
  bool found = false;
  float best = 0.0f;
  for (const engine::Item* i = face ? face->insideItems : nullptr; i; i = i->next) {
    const engine::LineItem* l = asLineItem(i);
    if (!l || l->typeCode != kNameToolType) continue;
    const engine::Point2D t = unitTangent(l->geometry, l->geometry.start);
    for (const engine::Point2D end : {l->geometry.start, l->geometry.end}) {
      const float dx = end.x - point.x, dy = end.y - point.y;
      // The first term is the offset across the line and the second the offset along it, three
      // times as costly. For a line along x, an end offset by (2, 1) scores 1 + 6 = 7 and loses to
      // one offset by (1, 3), which scores 3 + 3 = 6.
      const float score = std::fabs(dx * t.y - dy * t.x) + 3.0f * std::fabs(dx * t.x + dy * t.y);
      if (!found || score < best) {
        found = true;
        best = score;
        *out = end;
      }
    }
  }
  return found;
}

int16_t colourNumberForRgb(engine::EngineContext* workspace, uint32_t rgb) {
  constexpr int kColourNumberBase = 1000;
  // Red is the lowest byte, so 0x336699 gives red 153, green 102 and blue 51. Bits above the third
  // byte are ignored.
  const engine::InkPercent inks =
      engine::rgbToCmyk(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  const int n = engine::findOrAddColour(workspace, float(inks.cyan), float(inks.magenta), float(inks.yellow),
                                        float(inks.black));
  return static_cast<int16_t>(n + kColourNumberBase);
}

// Works as a sweep over box edges: each box opens at its low side and closes at its high side, and
// the running sum is the number of boxes over an interval. Boxes 0 to 10 and 5 to 20 give the
// middles 2.5, 7.5 and 15 with covers 1, 2 and 1.
int chooseSweepPositions(const engine::Loop* loops, int axis, std::vector<float>* out) {
  out->clear();
  std::vector<std::pair<float, int>> edges;
  int count = 0;
  for (const engine::Loop* l = loops; l; l = l->next) {
    const engine::BoundingBox box = engine::loopBox(*l);
    edges.emplace_back(axis == 0 ? box.xmin : box.ymin, 1);
    edges.emplace_back(axis == 0 ? box.xmax : box.ymax, -1);
    ++count;
  }
  if (edges.empty()) return 0;
  std::stable_sort(edges.begin(), edges.end(),
                   [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<std::pair<float, int>> merged;
  for (const auto& e : edges) {
    // Each edge is compared with the first edge of its group, so a group never grows wider than
    // the tolerance. Merging keeps rounding from making sliver intervals: boxes 0 to 10 and 10 to
    // 20 meet in one edge whose sum is 0.
    if (!merged.empty() && e.first - merged.back().first <= kSweepMerge)
      merged.back().second += e.second;
    else
      merged.push_back(e);
  }
  // Intervals between consecutive edges with the number of loops over them.
  struct Interval {
    float middle;
    int cover;
  };
  std::vector<Interval> intervals;
  int cover = 0;
  for (size_t k = 0; k + 1 < merged.size(); ++k) {
    cover += merged[k].second;
    intervals.push_back({(merged[k].first + merged[k + 1].first) / 2.0f, cover});
  }
  int level = 0;
  for (const Interval& i : intervals) level = std::max(level, i.cover);
  // With fewer than five loops this is 0, so the deepest level is accepted at once.
  const size_t wanted = size_t(std::min(count / 5, 50));
  std::vector<float> positions;
  // Starts at the deepest overlap and admits shallower intervals only while too few positions are
  // found; each level gathers its positions afresh. If all the edges merged into one there are no
  // intervals, the level is 0 and the result is empty.
  for (; level >= 1; --level) {
    positions.clear();
    for (size_t k = 0; k < intervals.size(); ++k) {
      // An interval just before a deeper one is dropped, as the next serves better. For covers 1,
      // 2 and 1, level 2 gives only the middle interval and level 1 gives the second and third.
      const int next = k + 1 < intervals.size() ? intervals[k + 1].cover : 0;
      if (intervals[k].cover >= level && intervals[k].cover >= next) positions.push_back(intervals[k].middle);
    }
    if (positions.size() >= wanted || level == 1) break;
  }
  std::sort(positions.begin(), positions.end());
  // Thinning: the inner position whose neighbours lie closest together
  // goes; the two ends stay.
  const size_t keep = size_t(std::min(count / 10, 25));
  // The bound of 2 protects the end positions even when keep is 0 or 1, as it is with fewer than
  // 20 loops.
  while (positions.size() > keep && positions.size() > 2) {
    size_t worst = 1;
    // For positions 0, 1, 2 and 10, the neighbours of 1 lie 2 apart and those of 2 lie 9 apart, so
    // 1 goes. The search is repeated after each removal because the gaps have changed.
    for (size_t k = 1; k + 1 < positions.size(); ++k)
      if (positions[k + 1] - positions[k - 1] < positions[worst + 1] - positions[worst - 1]) worst = k;
    positions.erase(positions.begin() + std::ptrdiff_t(worst));
  }
  *out = positions;
  return static_cast<int>(positions.size());
}

// One pair that fails a test makes the whole answer false. An empty first list gives true, so
// callers that need a pair must check for one.
bool pairedListsBulge(const engine::Chain* first, const engine::Chain* second) {
  for (const engine::Chain* a = first; a; a = a->next, second = second->next) {
    if (!second || !a->items || !second->items) return false;
    engine::Point2D as{}, bs{};
    engine::itemStartPoint(a->items, &as);
    engine::itemStartPoint(second->items, &bs);
    engine::Point2D ae{}, be{};
    for (const engine::Item* i = a->items; i; i = i->next)
      if (const engine::LineItem* l = asLineItem(i)) ae = l->geometry.end;
    for (const engine::Item* i = second->items; i; i = i->next)
      if (const engine::LineItem* l = asLineItem(i)) be = l->geometry.end;
    if (!engine::pointsCoincide(as, bs) || !engine::pointsCoincide(ae, be)) return false;
    // The midpoint is found by using up half the length line by line: with lines of 4 and 6, half
    // is 5, the first line leaves 1, and the point lies 1 along the second.
    float half = engine::itemListLength(a->items) / 2.0f;
    engine::Point2D middle = as;
    for (const engine::Item* i = a->items; i; i = i->next) {
      const engine::LineItem* l = asLineItem(i);
      if (!l) continue;
      if (l->geometry.length >= half) {
        engine::pointAtDistanceOnSegment(l->geometry, half, middle);
        break;
      }
      half -= l->geometry.length;
    }
    // A midpoint on the other list means the two run together there, so the pair encloses nothing
    // at that place.
    if (engine::distanceToList(middle, second->items) <= engine::kPointTolerance) return false;
  }
  return true;
}

namespace {

constexpr int16_t kBentFold = 2;

// The unit way into the fold line from its start or end.
engine::Point2D inwardAt(const Fold& fold, bool atStart) {
  const engine::Point2D from = atStart ? fold.start : fold.end;
  const engine::Point2D to = atStart ? fold.end : fold.start;
  // A fold of no length gives the zero vector. Its dot product with any direction is 0, below the
  // threshold in bentFoldsMeetAtFace, so it never matches.
  const float l = engine::hypotLength(to - from);
  return l > 0.0f ? engine::Point2D{(to.x - from.x) / l, (to.y - from.y) / l} : engine::Point2D{};
}

}  // namespace

bool bentFoldsMeetAtFace(const SceneDesign* design, const Face* face) {
  constexpr size_t kMostFolds = 4;
  constexpr float kNear = 3.0f;
  constexpr float kAlike = 0.35f;
  if (!design || !face) return false;
  std::vector<const Fold*> folds;
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (touches(f, face)) folds.push_back(f);
  if (folds.empty() || folds.size() > kMostFolds) return false;
  auto span = [](const Fold* f) { return engine::hypotLength(f->end - f->start); };
  const Fold* longest = folds.front();
  // The first of equally long folds is kept, so the order of the fold list decides which one must
  // be bent.
  for (const Fold* f : folds)
    if (span(f) > span(longest)) longest = f;
  if (longest->bendType != kBentFold) return false;
  for (bool atStart : {true, false}) {
    const engine::Point2D p = atStart ? longest->start : longest->end;
    const engine::Point2D t = inwardAt(*longest, atStart);
    for (const Fold* other : folds) {
      if (other == longest || other->bendType != kBentFold) continue;
      for (bool otherStart : {true, false}) {
        const engine::Point2D q = otherStart ? other->start : other->end;
        if (engine::hypotLength(q - p) > kNear) continue;
        const engine::Point2D u = inwardAt(*other, otherStart);
        // Both vectors point away from the shared place, so 0.35 admits folds that open at less
        // than about 70 degrees. Folds at a right angle give 0 and two in one straight line, end
        // to end, give -1; neither counts.
        if (dot(t, u) > kAlike) return true;
      }
    }
  }
  return false;
}

bool nearbyFaceInGroup(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                       engine::Point2D point, float limit) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return false;
  const int16_t group = design->state[kStateCopyGroup];
  if (group <= 0) return false;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->state[kStateCopyGroup] != group) continue;
    // A design that has another one as its source is passed over; one with no source at all is
    // searched.
    if (d->sourceDesign && d->sourceDesign != d) continue;
    // The joining fold is looked for in the other design's list, not in the one passed in.
    if (nearestOtherFace(face, point, limit, d)) return true;
  }
  return false;
}

void closureHingeFrame(const ClosureRecord& closure, const Face* face, engine::Point3D* origin,
                       engine::Point3D* direction, engine::Frame3D* frame) {
  const ClosurePointSet& set = closurePointSetOfFace(closure, face);
  const engine::Point3D& a = set.points[0];
  const engine::Point3D& b = set.points[1];
  engine::Point3D middle;
  engine::lerpPoint3D(set.points[2], set.points[3], 0.5f, &middle);
  engine::Point3D x;
  engine::unitVectorBetween3D(b, a, &x);
  engine::Point3D toMiddle;
  engine::subtractPoints3D(a, middle, &toMiddle);
  engine::Point3D z;
  // The normal must come before y, which is built from it; z and x are perpendicular unit vectors,
  // so y needs no scaling. With B at the origin, A at (1, 0, 0) and the midpoint at (0, -1, 0), z
  // is (0, 0, -1) and y is (0, -1, 0), pointing from the edge towards the midpoint. A and B must
  // differ and the midpoint must lie off their line, or no plane is defined.
  engine::unitNormal3D(x, toMiddle, &z);
  engine::Point3D y;
  engine::crossProduct3D(z, x, &y);
  if (direction) *direction = x;
  if (origin) *origin = b;
  if (frame) {
    // The axes are stored as the rows of the rotation. Each of the three outs may be null when the
    // caller does not need it.
    frame->rotation = {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
    frame->translation = b;
  }
}

}  // namespace fold
