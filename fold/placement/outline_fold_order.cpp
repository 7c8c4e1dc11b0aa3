/*
 * Finds where the folds bordering a face lie on its outline and sorts them by that place, puts
 * curved folds into an outline, and tidies bend polylines, strip pieces and outline pieces. The
 * public functions keep no state between calls and work on the caller's arrays in place; only
 * separateCloseFolds calls another of them, getFoldStripWidth. A place is a distance along an item
 * list, measured at the list point nearest to the one asked about, so it depends on where the list
 * starts. Direction tests compare two such places a short step apart.
 */
#include "fold/placement/outline_fold_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_closure_hooks.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;
using engine::Point3D;

constexpr int16_t kStartLineTypes[] = {1, 102, 261};
constexpr float kSideStep = 0.5f;
// A fold parallel to the outline moves its place by the full step of 0.5, the middle of the band
// from 0.2 to 0.8. A change outside the band tells nothing reliable about direction.
constexpr float kSideLow = 0.2f;
constexpr float kSideHigh = 0.8f;
constexpr float kSideFar = 3.0f;
constexpr int16_t kCurvedFaceKind = 3;
constexpr int16_t kMateFoldKind = 9;
constexpr int16_t kCurvedFoldKind = 2;
constexpr float kPieceRatio = 1.6f;
constexpr float kReplaceMargin = 0.02f;
constexpr float kAvoidPenalty = 1000.0f;
constexpr float kCurvedAvoidPenalty = 5000.0f;
constexpr float kSingleEntryReach = 10.0f;
constexpr float kTrimPart = 0.3f;
constexpr float kTrimShortest = 0.1f;
// As a cosine this is about 37 degrees, the most an end segment may turn from its neighbour and
// still count as a stub of it.
constexpr float kTrimParallel = 0.8f;
constexpr float kTrimReach = 1.5f;
constexpr float kStripPerCaliper = 0.19f;
constexpr float kStripBase = 0.35f;
constexpr float kStripMost = 0.8f;
constexpr int16_t kInnerLineType = 107;
constexpr float kInnerStripMost = 0.5f;
constexpr float kCreaseStripPerCaliper = 0.75f;
constexpr float kFlatCreaseStripPerCaliper = 1.5f;
// Directions count as opposed from about 143 degrees apart.
constexpr float kOpposite = -0.8f;
constexpr float kCloseGap = 0.04f;
constexpr float kLeastParallel = 0.1f;
constexpr float kSmallNarrowing = engine::kPointTolerance;
constexpr double kSmallArea = 1.0;
constexpr double kAreaPerLength = 0.2;

Point2D along(const Item* list, float d) {
  Point2D p;
  engine::pointAtDistanceOnList(list, d, &p);
  return p;
}

// Only the place is wanted here; the foot point is dropped. The result is a distance from the
// start of the list, so it jumps from the full length back to 0 where a closed outline begins.
float placeOn(const Item* outline, Point2D p) {
  Point2D foot;
  float at = 0.0f;
  engine::nearestPointOnList(outline, p, &foot, &at, nullptr);
  return at;
}

// Whether the fold runs against the outline: its place falls from a point
// of the fold to the one kSideStep further on.
bool runsAgainst(const Item* outline, const Item* items, float from) {
  const float change = placeOn(outline, along(items, from + kSideStep)) - placeOn(outline, along(items, from));
  return change < 0.0f;
}

bool sideOf(const Item* outline, const Item* items, float middle) {
  // On an outline 100 long, a fold crossing its start may go from place 99.8 to 0.3. That change
  // of 99.5 would read as running backwards although the fold runs forwards, so the test is
  // repeated at 3 and 3.5 along the fold.
  const float change =
      std::fabs(placeOn(outline, along(items, middle + kSideStep)) - placeOn(outline, along(items, middle)));
  if (change < kSideLow || change > kSideHigh) return runsAgainst(outline, items, kSideFar);
  return runsAgainst(outline, items, middle);
}

// The outline copy starting at its longest cut line.
engine::ItemListPtr outlineFromLongestCut(const Item* outline) {
  // The work is done on a copy because rotating the start would otherwise change the face's own
  // outline.
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  Item* longest = nullptr;
  float best = -1.0f;
  for (Item* e = copy.get(); e; e = e->next) {
    if (std::find(std::begin(kStartLineTypes), std::end(kStartLineTypes), e->typeCode) == std::end(kStartLineTypes))
      continue;
    const float l = engine::itemLength(e);
    // The strict comparison keeps the first of several equally long lines, so the start is the
    // same on each run. With no line of the listed types, longest stays null and the copy keeps
    // the outline's own start.
    if (l > best) best = l, longest = e;
  }
  if (longest) engine::rotateListStart(longest, copy.head());
  return copy;
}

// Samples the piece at a quarter, a half and three quarters of its length. The ends are left out
// because both pieces of a split outline meet the fold there and would not differ.
float meanDistance(const Item* piece, const Item* fold) {
  const float l = engine::itemListLength(piece);
  float sum = 0.0f;
  for (float part : {0.25f, 0.5f, 0.75f}) sum += engine::distanceToList(along(piece, part * l), fold);
  return sum / 3.0f;
}

Point2D chordDirection(const engine::SegmentGeom& s) {
  return engine::normalized(s.end - s.start, 0.0f);
}

// Whether the end segment `end` is a short crooked stub beside `next`.
bool trimmable(const engine::SegmentGeom& end, const engine::SegmentGeom& next, float middleLength) {
  const float length = engine::segmentSpan(end);
  // The lower bound leaves segments of 0.1 or less alone. With a middle segment of 10, only end
  // segments between 0.1 and 3 long go on to the direction test.
  if (!(length < kTrimPart * middleLength && length > kTrimShortest)) return false;
  const Point2D d = chordDirection(end), e = chordDirection(next);
  if (engine::dotProduct(d, e) <= kTrimParallel) return false;
  engine::SegmentIntersection record;
  // The intersection is computed on straight chords built from the end points alone, so any
  // curvature of the two segments plays no part.
  record.segA = engine::SegmentGeom{};
  record.segA.start = end.start, record.segA.end = end.end;
  record.segA.length = engine::pointDistance(end.start, end.end);
  record.segB = engine::SegmentGeom{};
  record.segB.start = next.start, record.segB.end = next.end;
  record.segB.length = engine::pointDistance(next.start, next.end);
  record.tolerance = engine::kSegmentHitTolerance;
  engine::computeSegmentIntersection(record);
  if (record.count < 1) return false;
  // The hit is measured along the neighbour from its start: on a neighbour 8 long, values from
  // -1.5 to 9.5 are accepted.
  const float t = engine::dotProduct(record.hitB1 - next.start, e);
  return t >= -kTrimReach && t <= record.segB.length + kTrimReach;
}

}  // namespace

void sortFoldsAlongOutline(const SceneDesign* design, const Face* face, OutlineFoldEntry* entries, int32_t count) {
  if (!face || !face->outline || !entries || count <= 0) return;
  // The held pointer owns the copy and must outlive every use of the raw outline pointer below.
  const engine::ItemListPtr held = outlineFromLongestCut(face->outline);
  const Item* outline = held.get();
  const Item* curveLine = face->curveData && face->curveData->entryCount > 0 ? face->curveData->entries[0].outline.list() : nullptr;
  for (int32_t k = 0; k < count; ++k) {
    OutlineFoldEntry& e = entries[k];
    // The elements are borrowed from the fold, not copied. An entry that has neither is skipped,
    // but it still takes part in the sort with the position it came in with.
    if (!e.items && e.fold) e.items = e.fold->lineItems;
    if (!e.items) continue;
    const float half = 0.5f * engine::itemListLength(e.items);
    e.middle = along(e.items, half);
    engine::itemListEndPoints(e.items, &e.start, &e.end);
    e.position = placeOn(outline, e.middle);
    e.reversed = sideOf(outline, e.items, half) ? 1 : 0;
    const bool curvedFace = e.fold && e.fold->nearFace && e.fold->nearFace->kind == kCurvedFaceKind;
    // Without a curved near face or a curve line, the plain direction is taken over, so the field
    // is set for each measured entry.
    e.curvedReversed = curvedFace && curveLine ? uint8_t(sideOf(curveLine, e.items, half) ? 1 : 0) : e.reversed;
    e.orderedStart = e.reversed ? e.end : e.start;
    e.orderedEnd = e.reversed ? e.start : e.end;
    e.span = engine::pointDistance(e.orderedStart, e.orderedEnd);
  }
  // Stability keeps the caller's order for folds at the same place.
  std::stable_sort(entries, entries + count,
                   [](const OutlineFoldEntry& a, const OutlineFoldEntry& b) { return a.position < b.position; });
  std::vector<int32_t> mateFolds;
  for (int32_t k = 0; k < count; ++k)
    if (entries[k].fold && entries[k].fold->kind == kMateFoldKind) mateFolds.push_back(k);
  // The service entry may be null, which counts as no gusset data; two mate folds then leave the
  // sorted order as it is.
  const bool gusset = curvedFoldServices().hasGussetData && curvedFoldServices().hasGussetData(design);
  // Rotating rather than swapping keeps the cyclic order around the outline: A, B, M, C becomes M,
  // C, A, B.
  if (mateFolds.size() == 1 || (mateFolds.size() == 2 && gusset))
    std::rotate(entries, entries + mateFolds.front(), entries + count);
}

// Entries are handled in turn on the same outline, so each later fold is tested against the result
// of the earlier replacements.
void fitCurvedFoldsToOutline(const OutlineFoldEntry* entries, int32_t count, Item** outline) {
  for (int32_t k = 0; entries && outline && k < count; ++k) {
    const OutlineFoldEntry& e = entries[k];
    if (!e.fold || e.fold->kind != kCurvedFoldKind || !e.items || !*outline) continue;
    Point2D p, q;
    engine::itemListEndPoints(e.items, &p, &q);
    if (engine::pointsCoincide(p, q)) continue;  // a closed fold parts no stretch off
    if (engine::distanceToList(p, *outline) > engine::kPointTolerance ||
        engine::distanceToList(q, *outline) > engine::kPointTolerance)
      continue;
    // a runs from p to q along the outline, b from q back to p.
    engine::splitListAtNearestPoint(p, outline);
    // The outline pointer is cleared while its items are held as two separate chains, and set
    // again once they are joined.
    Item* a = *outline;
    *outline = nullptr;
    Item* b = engine::splitListAtPoint(q, &a).release();
    engine::ItemListPtr copy = engine::copyItemListPtr(e.items);
    Point2D copyStart, copyEnd;
    engine::itemListEndPoints(copy.get(), &copyStart, &copyEnd);
    // The copy is turned to run from p to q like piece a, so that it can take that piece's place
    // without breaking the chain.
    if (engine::pointDistance(copyStart, q) < engine::pointDistance(copyStart, p)) engine::reverseItemList(copy.head());
    const float la = engine::itemListLength(a), lb = engine::itemListLength(b);
    // From here on a is to be the piece the fold runs along. Lengths 10 and 5 settle it by ratio,
    // since 10 exceeds 8; lengths 10 and 7 do not, and the mean distance to the fold decides.
    bool exchange = la > kPieceRatio * lb;
    if (!exchange && !(lb > kPieceRatio * la)) exchange = meanDistance(a, e.items) > meanDistance(b, e.items);
    if (exchange) {
      // After the exchange a runs from q back to p, so the copy has to be turned as well.
      std::swap(a, b);
      engine::reverseItemList(copy.head());
    }
    // A stretch that is not longer than the fold by the margin stays as it is, and the unused copy
    // is freed when it goes out of scope.
    if (engine::itemListLength(a) > engine::itemListLength(copy.get()) + kReplaceMargin) {
      engine::freeItemList(&a);
      a = copy.release();
    }
    engine::appendItemChain(b, &a);
    *outline = a;
  }
}

bool nearestBendEnd(const Face* face, Point2D point, const Point2D* avoid, Point2D* end, Point2D* neighbour,
                    Point3D* end3D, Point3D* neighbour3D) {
  *end = *neighbour = Point2D{0.0f, 0.0f};
  *end3D = *neighbour3D = Point3D{0.0f, 0.0f, 0.0f};
  const FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve) return false;
  const int32_t entries = std::min<int32_t>(curve->entryCount, kMaxCurveEntries);
  const float penalty = face->curved ? kCurvedAvoidPenalty : kAvoidPenalty;
  const BendPoint* best = nullptr;
  const BendPoint* next = nullptr;
  float bestDistance = 0.0f;
  for (int32_t k = 0; k < entries; ++k)
    for (const BendEnd* bend : {curve->entries[size_t(k)].endA, curve->entries[size_t(k)].endB}) {
      if (!bend || bend->pointCount < 2 || !bend->points) continue;
      const BendPoint* pts = bend->points;
      const int32_t n = bend->pointCount;
      for (const auto& [at, by] : {std::pair{&pts[0], &pts[1]}, std::pair{&pts[n - 1], &pts[n - 2]}}) {
        float d = engine::pointDistance(point, at->position);
        // The avoided end is made expensive, not ruled out: at distance 2 it counts as 1002, and
        // it still wins if the other ends are farther than that.
        if (avoid && engine::pointsCoincide(at->position, *avoid)) d += penalty;
        if (!best || d < bestDistance) best = at, next = by, bestDistance = d;
      }
    }
  if (!best) return false;
  *end = best->position;
  *end3D = best->position3D;
  if (entries == 1) {
    // Plan and 3D directions are normalized separately, so both neighbours lie ten units away. An
    // end at (0, 0) with its next point at (3, 4) gives (6, 8).
    const Point2D u = engine::normalized(next->position - best->position, 0.0f);
    const Point3D w = engine::normalized(next->position3D - best->position3D, 0.0f);
    *neighbour = Point2D{end->x + kSingleEntryReach * u.x, end->y + kSingleEntryReach * u.y};
    *neighbour3D = Point3D{end3D->x + kSingleEntryReach * w.x, end3D->y + kSingleEntryReach * w.y,
                           end3D->z + kSingleEntryReach * w.z};
  } else {
    *neighbour = next->position;
    *neighbour3D = next->position3D;
  }
  return true;
}

void trimCurveEnds(engine::SegmentGeom* segments, int32_t* count) {
  if (!segments || !count || *count < 3) return;
  const float middle = engine::segmentSpan(segments[*count / 2]);
  // Both ends are judged before either is removed, so dropping one cannot change the middle length
  // or the neighbour used for the other. Three segments may shrink to one.
  const bool first = trimmable(segments[0], segments[1], middle);
  const bool last = trimmable(segments[*count - 1], segments[*count - 2], middle);
  if (last) --*count;
  if (first) {
    std::copy(segments + 1, segments + *count, segments);
    --*count;
  }
}

float getFoldStripWidth(const SceneDesign* design, int16_t lineType) {
  const float caliper = design ? design->caliper : 0.0f;
  // A caliper of 1 gives 0.54, and the cap of 0.8 is reached at about 2.37. A null design counts
  // as caliper 0 and gives 0.35.
  float w = std::min(kStripPerCaliper * caliper + kStripBase, kStripMost);
  if (lineType == kInnerLineType && w > kInnerStripMost) w = kInnerStripMost;
  if (lineType == 2 || lineType == 8) {
    bool curveData = false;
    for (const Face* f = design ? design->faces : nullptr; f && !curveData; f = f->nextFace)
      curveData = f->curveData != nullptr;
    // The cap does not bind this value: caliper 1 without curve data gives 1.5. One face with
    // curve data anywhere in the design is enough for the smaller factor.
    const float crease = caliper * (curveData ? kCreaseStripPerCaliper : kFlatCreaseStripPerCaliper);
    if (crease > w) w = crease;
  }
  return w;
}

// Pairs are handled in order and change the pieces at once, so a piece narrowed for one pair
// enters the next with its new width.
void separateCloseFolds(const SceneDesign* design, FoldStripPiece* pieces, int32_t count) {
  if (!pieces || count < 2) return;
  const float caliper = design ? design->caliper : 0.0f;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = i + 1; j < count; ++j) {
      FoldStripPiece& a = pieces[i];
      FoldStripPiece& b = pieces[j];
      if (!a.items || !b.items) continue;
      Point2D a0, a1, b0, b1;
      engine::itemListEndPoints(a.items, &a0, &a1);
      engine::itemListEndPoints(b.items, &b0, &b1);
      const float dot =
          engine::dotProduct(engine::normalized(a1 - a0, 0.0f), engine::normalized(b1 - b0, 0.0f));
      if (dot >= kOpposite) continue;
      const float parallel = std::fabs(dot);
      float apart = std::min({engine::distanceToList(a0, b.items), engine::distanceToList(a1, b.items),
                              engine::distanceToList(b0, a.items), engine::distanceToList(b1, a.items)});
      const float gap = apart - (a.width + b.width) * parallel;
      if (gap >= kCloseGap) continue;
      // Each piece gives up half of what is missing. Widths of 0.5 on exactly opposed folds 1
      // apart leave a gap of 0, so p is 0.02, both widths become 0.48 and the gap 0.04.
      float p = (kCloseGap - std::max(gap, -caliper)) * 0.5f / std::max(parallel, kLeastParallel);
      // A narrowing of half the caliper or more is not carried out at all. With a null design the
      // caliper is 0, so p always ends as 0.
      if (p >= 0.5f * caliper) p = 0.0f;
      for (FoldStripPiece* piece : {&a, &b}) {
        if (piece->width <= 0.0f) continue;
        const float factor = 1.0f - p / piece->width;
        for (float& s : piece->scale) s *= factor;
        piece->length *= factor;
        piece->width *= factor;
        if (piece->items->typeCode == 1 && p < kSmallNarrowing) piece->width = getFoldStripWidth(design, 1);
      }
    }
}

void dropDegeneratePieces(Item** pieces, int32_t* count) {
  if (!pieces || !count) return;
  while (*count > 1) {
    int32_t smallest = -1;
    double smallestArea = 0.0;
    for (int32_t k = 0; k < *count; ++k) {
      const double area = std::fabs(engine::itemListSignedArea(pieces[k]));
      const double length = engine::itemListLength(pieces[k]);
      // Both limits must be met to keep a piece: area 3 with outline length 20 falls short,
      // because a fifth of the length is 4.
      if (area >= kSmallArea && area >= kAreaPerLength * length) continue;
      if (smallest < 0 || area < smallestArea) smallest = k, smallestArea = area;
    }
    // One piece goes per round and the rest are measured again, so the last remaining piece is
    // kept however small it is.
    if (smallest < 0) return;
    engine::freeItemList(&pieces[smallest]);
    std::copy(pieces + smallest + 1, pieces + *count, pieces + smallest);
    // The freed slot at the end is cleared, so no pointer to a moved piece is left behind the new
    // count.
    pieces[--*count] = nullptr;
  }
}

}  // namespace fold
