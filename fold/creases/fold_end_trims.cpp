/*
 * Works out how far each fold end must stand back and cuts the working copies to match, in passes
 * over one list of end records. The first pass makes missing working copies and stores a start and
 * an end record per fold, side by side; the second compares ends of different folds to set
 * clearances and crossings; the third merges or cuts end pieces. Measuring is finished before
 * cutting starts, because the cuts change pieces that the measurements read. Fresh copies are then
 * divided evenly, and corners are split last.
 */
#include "fold/creases/fold_end_trims.h"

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
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "fold/board/board_look.h"
#include "fold/creases/bend_profiles.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/edge_strip_cuts.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

// Stands for nothing found, so a minimum with a real distance replaces it; values below
// kKnownDistance count as measured.
constexpr float kNoDistance = 1e10f;
constexpr float kKnownDistance = 1e9f;
constexpr float kMinimumCaliper = 0.2f;
constexpr float kNearShare = 0.3f;
constexpr float kInnerShare = 0.1f;
constexpr float kLeastClearance = 1.5f;
constexpr float kAwayTolerance = -engine::kPointTolerance;
constexpr float kSteepCross = 0.8f;
constexpr float kShallowFloor = 0.34f;
constexpr float kShallowFactor = 0.62f;
constexpr float kExtension = 3.0f;
constexpr float kPieceShare = 0.7f;
constexpr float kShortPiece = 0.2f;
constexpr float kSplitSpacing = 2.5f;
constexpr float kSplitRounding = 0.8f;
constexpr float kCornerCross = 0.3f;
constexpr float kCornerPieceCalipers = 10.0f;
constexpr int16_t kBentState = 2;

// One end of one fold. The records are read two at a time later, so a fold must add both its start
// and its end, or neither.
struct FoldEnd {
  Fold* fold = nullptr;
  bool atEnd = false;
  bool copyMade = false;
  Point2D point;
  Point2D tangent;  // into the fold line
  float clearance = 0.0f;
  float meanPiece = 0.0f;
  // Smallest mean piece length among folds ending close by; it stays at kNoDistance when those
  // folds have only fresh copies.
  float neighbourMean = kNoDistance;
  float creaseWidth = 0.0f;
  float crossing = kNoDistance;
};

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}
const Item* lastOf(const Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

Point2D startTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentStartTangent(line->geometry, t);
  return t;
}
Point2D endTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentEndTangent(line->geometry, t);
  return t;
}

float alongList(const Item* list, Point2D p) {
  Point2D nearest{};
  float along = 0.0f;
  engine::nearestItemInList(list, p, &nearest, &along);
  return along;
}

// Splits the piece at the distance from its start (inside it only); true
// when it was split.
bool splitPieceAt(Item* piece, float distance) {
  LineItem* line = engine::asLine(piece);
  // The negated comparisons also refuse a distance that is not a number. Callers rely on the item
  // keeping the first part, with the remainder as its next.
  if (!line || !(distance > engine::kPointTolerance) || !(distance < line->geometry.length - engine::kPointTolerance))
    return false;
  Point2D p{};
  engine::pointAtDistanceOnSegment(line->geometry, distance, p);
  engine::splitItemAtPoint(*line, p);
  return true;
}

// The line type of the kept piece nearest to the item's middle.
int16_t keptType(const Item* kept, const Item* item) {
  // A merge turns two pieces into one, so the type is looked up in a copy taken before the merge.
  Point2D middle{};
  engine::itemMidpoint(*item, middle);
  Point2D nearest{};
  float along = 0.0f;
  const Item* near = engine::nearestItemInList(kept, middle, &nearest, &along);
  return near ? near->typeCode : item->typeCode;
}

// The fold's line offset by the width to the side, extended at both ends by
// three widths.
engine::ItemListPtr extendedOffset(const Fold* fold, float width) {
  engine::ItemListPtr offset = engine::offsetListSafe(width, 0, 0, fold->lineItems);
  if (!offset) return offset;
  // The width's sign only chooses the side; the extension must point outwards, so a width of -2
  // still gives a reach of 6.
  const float reach = kExtension * std::fabs(width);
  const Point2D start = engine::curveItemStart(*offset.get());
  const Point2D end = engine::curveItemEnd(*lastOf(offset.get()));
  Item* before = engine::makeLine(start - startTangent(offset.get()) * reach, start);
  Item* after = engine::makeLine(end, end + endTangent(lastOf(offset.get())) * reach);
  before->next = offset.release();
  engine::appendItemChain(after, &before);
  return engine::ItemListPtr(before);
}

// The nearest crossing of the other fold's offset line with P's fold line,
// measured along P's line from P's end.
float crossingDistance(const FoldEnd& p, const FoldEnd& q) {
  const Point2D n{-q.tangent.y, q.tangent.x};
  float width = q.creaseWidth;
  // Q's tangent points into its line, so at Q's end it runs against the line's own direction and
  // the normal n changes sides. Comparing with atEnd undoes this: a product of 0.5 negates the
  // width at Q's start but keeps it at Q's end, so each side of the line has one sign.
  if ((engine::dot(n, p.tangent) < 0.0f) == q.atEnd) width = -width;
  const engine::ItemListPtr offset = extendedOffset(q.fold, width);
  const float total = engine::itemListLength(p.fold->lineItems);
  float best = kNoDistance;
  for (const Item* a = p.fold->lineItems; a; a = a->next)
    for (const Item* b = offset.get(); b; b = b->next) {
      const LineItem* la = engine::asLine(a);
      const LineItem* lb = engine::asLine(b);
      if (!la || !lb) continue;
      Point2D hits[2];
      const int n = engine::intersectSegments(la->geometry, lb->geometry, hits[0], hits[1]);
      for (int k = 0; k < n; ++k) {
        const float along = alongList(p.fold->lineItems, hits[k]);
        // On a line of length 100, a crossing at 97 counts as 97 from the start but 3 from the
        // end.
        best = std::min(best, p.atEnd ? total - along : along);
      }
    }
  return best;
}

const Face* nearFaceOf(const Fold* fold) { return fold->nearFace ? fold->nearFace : fold->face1; }
const Face* farFaceOf(const Fold* fold) { return fold->farFace ? fold->farFace : fold->face2; }

bool isCurvedStart(const Fold* fold) {
  // Only the first piece is looked at, even when the fold's other end is being judged.
  const Item* first = fold->pieces.get();
  return first && (first->typeCode == 4 || first->typeCode == 9);
}

// Merges the end piece with its neighbour, or trims it, for one end.
void trimEnd(FoldEnd& r, float a, float c, bool fluted) {
  // A known crossing replaces the clearance even when it is the smaller of the two.
  const float f = r.crossing < kKnownDistance ? r.crossing : r.clearance;
  Fold* fold = r.fold;
  Item* p = r.atEnd ? lastOf(fold->pieces.get()) : fold->pieces.get();
  if (!p) return;
  Item* p2 = nullptr;
  if (r.atEnd) {
    for (Item* i = fold->pieces.get(); i && i->next; i = i->next)
      if (i->next == p) p2 = i;
  } else {
    p2 = p->next;
  }
  float h = engine::itemLength(p);
  const engine::ItemListPtr kept = engine::copyItemListPtr(fold->pieces.get());
  bool merged = false;
  // An end piece shorter than this would lose more than 0.7 of its length to the trim: f = 2.8
  // gives about 4. With f = 0 only a piece shorter than the point tolerance qualifies.
  float l = f / kPieceShare + engine::kPointTolerance;
  if (p2 && h < l) {
    bool merge = true;
    if (p->typeCode == 103 || p2->typeCode == 103) {
      // Next to type 103 the limit is lowered: with c = 0.5 on board that is not fluted it is at
      // most min(1.5, 1.0) = 1.
      l = std::min(l, fluted ? std::min(2.0f, c) : std::min(1.5f, 2.0f * c));
      if (!(h < l)) merge = false;
    }
    // An end piece longer than 0.2 is merged only when its neighbour is no longer than the limit;
    // a tiny one is merged whatever the neighbour's length.
    if (merge && h > kShortPiece && engine::itemLength(p2) > l) merge = false;
    if (merge) {
      const Point2D from = r.atEnd ? engine::curveItemStart(*p2) : engine::curveItemStart(*p);
      const Point2D to = r.atEnd ? engine::curveItemEnd(*p) : engine::curveItemEnd(*p2);
      if (LineItem* line = engine::asLine(p)) {
        const engine::ItemPtrOf<LineItem> straight(engine::makeLine(from, to));
        line->geometry = straight->geometry;
        // The neighbour must leave the list before its owner frees it. The head is passed because,
        // at the fold's end, the neighbour can be the first piece.
        engine::unlinkItem(p2, fold->pieces.head());
        const engine::ItemPtr gone(p2);
        h = engine::itemLength(p);
        merged = true;
      }
    }
  }
  // Without a merge, a fold in state 2 takes a trim only when it is small against the piece or
  // large against a: a = 1 and f = 1.5 give 0.67, below 0.8, which passes.
  if (f > engine::kPointTolerance && f < kPieceShare * h &&
      (merged || fold->bendState != kBentState || f < kShortPiece * h || a / f < kSteepCross)) {
    (r.atEnd ? fold->endTrim : fold->startTrim) = f;
    // Distances run from the piece's start, so a trim of 3 on an end piece of 10 cuts at 7.
    splitPieceAt(p, r.atEnd ? h - f : f);
    p->typeCode = keptType(kept.get(), p);
    if (p->next) p->next->typeCode = keptType(kept.get(), p->next);
  }
}

// Pieces of at most ten calipers beside each corner of the working copy.
void splitAtCorners(Fold* fold, float a, float c) {
  Item* p = fold->pieces.get();
  while (p && p->next) {
    Item* q = p->next;
    // A cross product of 0.3 is a turn of about 17 degrees; gentler joints are passed over.
    if (!(std::fabs(engine::cross(endTangent(p), startTangent(q))) > kCornerCross)) {
      p = q;
      continue;
    }
    const float lp = engine::itemLength(p);
    // At least one caliper is left on the side away from the corner. With c = 0.5, a length of 20
    // is cut at 15, leaving 5 beside the corner, and a length of 3 at 0.5, leaving 2.5. Then p
    // moves to the part touching the corner, so that its next is still the piece beyond it.
    if (lp > 2.0f * c && splitPieceAt(p, lp - std::min(lp - c, kCornerPieceCalipers * c))) p = p->next;
    q = p->next;
    const float lq = engine::itemLength(q);
    if (lq > 2.0f * a && splitPieceAt(q, std::min(lq - c, kCornerPieceCalipers * c)))
      p = q->next;  // on from the second part of q
    else
      p = q;
  }
}

}  // namespace

float foldEndClearance(const Fold* fold, float width, Point2D point) {
  if (!fold || !fold->lineItems) return 0.0f;
  engine::ItemListPtr owned = engine::copyItemListPtr(fold->lineItems);
  const float length = engine::itemListLength(owned.get());
  // The copy is turned to start at the end nearer the point, so distances below are measured from
  // there and the fold's own line stays as it is.
  if (alongList(owned.get(), point) > length / 2.0f) engine::reverseItemList(owned.head());
  float candidate = 0.0f;
  for (const Face* face : {nearFaceOf(fold), farFaceOf(fold)}) {
    if (!face) continue;
    for (const Item* e = face->outline; e; e = e->next) {
      if (isFoldElement(e)) continue;
      const Point2D end = engine::curveItemEnd(*e);
      if (!(engine::hypotLength(end - point) < kNearShare * length)) continue;
      Point2D nearest{};
      float along = 0.0f;
      engine::nearestItemInList(owned.get(), end, &nearest, &along);
      // For a length of 100 and a width of 2, a corner 15 along and 1 off the line qualifies,
      // since 15 lies between 10 and 30, and it passes the final floor of 3. On a length of 20 a
      // corner at 2.5 qualifies here but falls below that floor and gives 0.
      if (along > kInnerShare * length && along < kNearShare * length && along > candidate &&
          engine::hypotLength(end - nearest) < width)
        candidate = along;
    }
  }
  return candidate >= kLeastClearance * width ? candidate : 0.0f;
}

void trimFoldEnds(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  int folds = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) ++folds;
  // This return comes before the resets, so a lone fold keeps its earlier trims and pieces.
  if (folds < 2) return;
  const float a = getCreaseProfileValue(workspace, design);
  const float c = std::max(design->caliper, kMinimumCaliper);
  int32_t kind = kBoardSolid;
  (void)getBoardKind(design, &kind);
  const bool fluted = kind == kBoardFluted;

  std::vector<FoldEnd> ends;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    fold->startTrim = fold->endTrim = 0.0f;
    const float width = fold->presetAngle != 0.0f ? flatFoldOffset(workspace, design, fold) : a;
    bool made = false;
    float mean = kNoDistance;
    if (!fold->pieces) {
      fold->pieces = engine::copyItemListPtr(fold->lineItems);
      made = true;
    } else {
      const int count = engine::countItems(fold->pieces.get());
      mean = count > 0 ? engine::itemListLength(fold->pieces.get()) / static_cast<float>(count) : kNoDistance;
    }
    if (!fold->pieces) continue;
    FoldEnd start;
    start.fold = fold;
    start.copyMade = made;
    start.point = engine::curveItemStart(*fold->pieces.get());
    start.tangent = startTangent(fold->pieces.get());
    start.meanPiece = mean;
    start.creaseWidth = width;
    FoldEnd end = start;
    end.atEnd = true;
    end.point = engine::curveItemEnd(*lastOf(fold->pieces.get()));
    // Turned round so that the stored tangent points into the line at both ends.
    end.tangent = endTangent(lastOf(fold->pieces.get())) * -1.0f;
    ends.push_back(start);
    ends.push_back(end);
  }

  for (FoldEnd& p : ends) {
    p.clearance = foldEndClearance(p.fold, a, p.point);
    const bool pBent = p.fold->presetAngle != 0.0f || isCurvedStart(p.fold);
    for (const FoldEnd& q : ends) {
      if (q.fold == p.fold || !(engine::hypotLength(q.point - p.point) < a)) continue;
      const Point2D v = q.point - p.point;
      // Ends lying on the same point give 0 here and are included.
      if (engine::dot(v, q.tangent) >= kAwayTolerance) {
        float t = 1.0f;
        if (!(engine::dot(p.tangent, q.tangent) < 0.0f)) {
          t = std::fabs(engine::cross(p.tangent, q.tangent));
          // Shallow meetings get more room: a cross product of 0.5 becomes 0.31, so the clearance
          // is about 3.2 a, and for parallel tangents the floor holds it to about 4.7 a. At 0.9 it
          // is simply a / 0.9.
          if (t < kSteepCross) t = std::max(kShallowFloor, t) * kShallowFactor;
        }
        const bool qBent = q.fold->presetAngle != 0.0f || isCurvedStart(q.fold);
        if (pBent && qBent) p.crossing = std::min(p.crossing, crossingDistance(p, q));
        if (t > 0.0f) p.clearance = std::max(p.clearance, a / t);
      }
      p.neighbourMean = std::min(p.neighbourMean, q.meanPiece);
    }
  }

  // A fold with a single piece has its start cut first and its end taken from what remains, so
  // trimEnd must look the end piece up afresh.
  for (FoldEnd& r : ends) trimEnd(r, a, c, fluted);

  for (size_t k = 0; k + 1 < ends.size(); k += 2) {
    if (!ends[k].copyMade) continue;
    Fold* fold = ends[k].fold;
    Item* piece = fold->pieces.get();
    if (!piece) continue;
    // After a start trim the first piece can be the short cut-off end, so the longer of the first
    // two is divided.
    if (piece->next && engine::itemLength(piece->next) > engine::itemLength(piece)) piece = piece->next;
    const float spacing = kSplitSpacing * std::min(ends[k].neighbourMean, ends[k + 1].neighbourMean);
    // Adding 0.8 rounds up from a fraction of 0.2: neighbour pieces of 4 give a spacing of 10, so
    // a length of 33 makes 4 parts and 31 makes 3. Without a measured neighbour the spacing is
    // huge and nothing is split.
    const int n = static_cast<int>(engine::itemLength(piece) / spacing + kSplitRounding);
    if (n > 1) splitItemEqually(piece, n);
  }

  for (Fold* fold = design->folds; fold; fold = fold->nextFold) splitAtCorners(fold, a, c);
}

}  // namespace fold
