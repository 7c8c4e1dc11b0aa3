/*
 * Gives each piece of a face's outline a line offset into the face and joins neighbouring pieces
 * with caps at their corners. The offsets come first; joining needs them and stores caps, inner
 * points and corner kind in the earlier piece of a pair, which the merging of short pieces then
 * reads. Pieces own their lists, and a removed piece passes its elements to the one before it. Pen
 * 1 on a 206 line is shared state, set while short pieces are dropped and read by the other steps.
 * Separate helpers drop small loops and split slit lines at edge points of earlier faces.
 */
#include "fold/mesh/outline_edge_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>
#include <utility>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "fold/board/board_look.h"
#include "fold/creases/bend_profiles.h"
#include "fold/creases/crease_gaps.h"
#include "fold/creases/fold_cleanup.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/model/thick_edge_runs.h"
#include "fold/placement/outline_fold_order.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kShortEnd = 0.02f;       // first and last elements left out of an inner edge
constexpr float kRetryShortEnd = 0.1f;   // and when the offset fails
constexpr float kExtension = 1.8f;       // the extended offset, in offsets
constexpr float kFoldAlong = 2.0f;       // a fold lying along a piece
constexpr float kSpecialFoldAlong = 0.1f;
constexpr float kShort206 = 2.0f;
constexpr int16_t kCut = 1;
constexpr int16_t kCutPiece = 105;
constexpr int16_t kDoubleCrease = 206;

// Pen 1 is the mark dropShortEdgePieces puts on short 206 pieces to keep them; the first item of a
// piece's list carries it for the whole piece.
bool isLayer1Type206(const Item* item) {
  return item && item->typeCode == kDoubleCrease && item->pen == 1;
}

// Both listStart and listEnd need a list with at least one item.
Point2D listStart(const Item* list) {
  return engine::curveItemStart(*list);
}

Point2D listEnd(const Item* list) {
  return engine::curveItemEnd(*engine::lastItemOf(const_cast<Item*>(list)));
}

bool isClosed(const Item* list) {
  return list && engine::pointsCoincide(listStart(list), listEnd(list));
}

// Leaves out a first and a last element shorter than the limit (never the
// only one).
void dropShortEnds(Item** list, float limit) {
  // The test for a next item is made again after the first deletion: of two elements of 0.01 the
  // first goes and the second stays, being the only one left.
  if (*list && (*list)->next && engine::itemLength(*list) < limit) engine::deleteFirstItem(list);
  if (*list && (*list)->next && engine::itemLength(engine::lastItemOf(*list)) < limit) engine::deleteLastItem(list);
}

// The copy of the list offset by x into the face (to the left); null when it
// failed or came out empty.
engine::ItemListPtr insetCopy(const Item* list, float x) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  if (!copy) return nullptr;
  if (engine::offsetOpenList(-x, engine::kOffsetSharpCorners, 0, copy.head()) != engine::kOffsetDone) return nullptr;
  return copy;
}

// Consecutive short line-type-206 lines running straight on become one.
void merge206Pairs(Item* list) {
  // After a merge the loop stays on the same item, so a run folds into its first line while that
  // is still shorter than 2: three lines of 0.9 become 1.8 and then 2.7, and a fourth is left
  // alone. A negative radius marks a straight line here.
  for (Item* item = list; item && item->next;) {
    engine::LineItem* a = engine::asLine(item);
    engine::LineItem* b = engine::asLine(item->next);
    if (a && b && a->typeCode == kDoubleCrease && b->typeCode == kDoubleCrease && a->geometry.radius < 0.0f &&
        b->geometry.radius < 0.0f && a->geometry.length < kShort206 && b->geometry.length < kShort206 &&
        engine::segmentDistance(a->geometry.end, a->geometry.start, b->geometry.end) < kSamePoint) {
      a->geometry.end = b->geometry.end;
      a->geometry.length = engine::hypotLength(a->geometry.end - a->geometry.start);
      // The owner would free the whole rest of the list, so the merged line is cut off from its
      // successor before the owner goes out of scope.
      engine::ItemListPtr gone(item->next);
      a->next = gone->next;
      gone->next = nullptr;
      continue;
    }
    item = item->next;
  }
}

// A removed piece's elements become cuts and go, with its corner elements,
// to the previous piece's corner elements; its other lists are freed and
// the array closes up. The only piece is freed whole.
void removePiece(EdgePiece* pieces, int* count, int i) {
  if (*count <= 1) {
    freeEdgePieces(pieces, *count);
    *count = 0;
    return;
  }
  EdgePiece& gone = pieces[i];
  // The array is a ring: with five pieces, removing piece 0 hands its elements to piece 4.
  EdgePiece& previous = pieces[(i + *count - 1) % *count];
  for (Item* e = gone.elements; e; e = e->next) e->typeCode = kCut;
  // Elements first, then the corner elements that follow them, so the previous corner keeps the
  // order of the outline.
  engine::appendItemChain(gone.elements, &previous.cornerElements);
  engine::appendItemChain(gone.cornerElements, &previous.cornerElements);
  // Both chains now belong to the previous piece; without the nulls releaseEdgePiece would free
  // them.
  gone.elements = gone.cornerElements = nullptr;
  releaseEdgePiece(&gone);
  for (int k = i; k + 1 < *count; ++k) {
    EdgePiece& to = pieces[k];
    EdgePiece& from = pieces[k + 1];
    // Lists are moved by exchange, not copied, so each has one owner at any time and the slot left
    // over at the end holds none. A new field of EdgePiece needs its own line here, or it stays
    // with the wrong piece when the array closes up.
    to.elements = std::exchange(from.elements, nullptr);
    to.cornerElements = std::exchange(from.cornerElements, nullptr);
    to.offsetLine = std::exchange(from.offsetLine, nullptr);
    to.extendedOffset = std::exchange(from.extendedOffset, nullptr);
    to.endCap = std::exchange(from.endCap, nullptr);
    to.nextStartCap = std::exchange(from.nextStartCap, nullptr);
    to.keepElements = from.keepElements;
    to.innerEnd = from.innerEnd;
    to.nextInnerStart = from.nextInnerStart;
    to.outerEnd = from.outerEnd;
    to.nextOuterStart = from.nextOuterStart;
    to.offsets = from.offsets;
    to.presetAngle = from.presetAngle;
    to.cornerKind = from.cornerKind;
    to.cornerCutBefore = from.cornerCutBefore;
    to.cornerCutAfter = from.cornerCutAfter;
    to.notched = from.notched;
    to.mergedMark = from.mergedMark;
  }
  --*count;
}

// Whether the path crosses one of the items more than 0.005 inside one of
// its parts.
bool pathCrossesInside(const Point2D* path, int points, const Item* items) {
  // Four points make three parts, each tested on its own. Hits close to a part's ends are ignored
  // because neighbouring pieces normally touch there.
  for (int k = 0; k + 1 < points; ++k) {
    const engine::ItemListPtr held(engine::makeLine(path[k], path[k + 1]));
    const Item* part = held.get();
    bool crosses = false;
    for (const Item* e = items; e && !crosses; e = e->next) {
      int16_t n = 0;
      engine::CurveHit hits[engine::kMaxCurveHits];
      engine::intersectItems(*part, *e, n, hits);
      for (int h = 0; h < n && !crosses; ++h)
        crosses = engine::hypotLength(hits[h].point - path[k]) > kSamePoint &&
                  engine::hypotLength(hits[h].point - path[k + 1]) > kSamePoint;
    }
    if (crosses) return true;
  }
  return false;
}

// A piece without an extended offset counts as length 0, so the merging step sees it as short.
float extendedLength(const EdgePiece& p) {
  return p.extendedOffset ? engine::itemListLength(p.extendedOffset) : 0.0f;
}

}  // namespace

// When getBoardKind answers true the clearance is a fixed 0.1, whatever the line type; otherwise
// it is the strip width of that type.
float edgeClearance(const SceneDesign* design, int16_t lineType) {
  int32_t kind = kBoardSolid;
  if (design && getBoardKind(design, &kind)) return 0.1f;
  return getFoldStripWidth(design, lineType);
}

// Releases what the pieces hold; the array itself stays with the caller.
void freeEdgePieces(EdgePiece* pieces, int count) {
  for (int i = 0; pieces && i < count; ++i) releaseEdgePiece(&pieces[i]);
}

// Takes ownership of the given list and frees it or makes it the piece's elements. Without a list
// it works from a merged and trimmed copy and leaves the elements alone. A false result leaves
// both offset lines null, and joinEdgePieces then makes no caps for that piece.
bool makePieceOffsets(EdgePiece* piece, float offset, Item* list) {
  engine::ItemListPtr given(list);
  // The old offsets go first, so a failed attempt cannot leave lines from an earlier offset
  // behind.
  engine::ItemListPtr(std::exchange(piece->offsetLine, nullptr)).reset();
  engine::ItemListPtr(std::exchange(piece->extendedOffset, nullptr)).reset();
  engine::ItemListPtr own;
  if (!list) {
    own = engine::copyItemListPtr(piece->elements);
    if (own) engine::mergeContinuingItems(own.get(), kSamePoint, 0);
    dropShortEnds(own.head(), kShortEnd);
  }
  const Item* source = list ? list : own.get();
  engine::ItemListPtr inner = insetCopy(source, offset);
  // Very short end elements can make the offset fail, so a second attempt leaves out ends shorter
  // than 0.1 instead of 0.02.
  if (!inner && source) {
    engine::ItemListPtr shorter = engine::copyItemListPtr(source);
    dropShortEnds(shorter.head(), kRetryShortEnd);
    inner = insetCopy(shorter.get(), offset);
  }
  // Comes before the test for failure, so the elements are replaced even when no offset could be
  // made. The source pointer stays valid, since the list only changes its owner.
  if (list && (list->typeCode == kCut || list->typeCode == kCutPiece || piece->keepElements)) {
    engine::ItemListPtr old(std::exchange(piece->elements, given.release()));
  }
  if (!inner) return false;
  piece->extendedOffset = engine::copyItemList(inner.get());
  // An offset of 0.5 lengthens the ends by 0.9, which gives neighbouring lines a chance to cross
  // at the corner. A closed line has no free ends.
  if (!isClosed(inner.get())) extendChainEnds(kExtension * offset, piece->extendedOffset);
  piece->offsetLine = inner.release();
  return true;
}

// Settles an offset for each piece and has makePieceOffsets build the lines. Records are reused
// where a type alone decides them; where a fold may decide, each piece is looked up anew. Pieces
// without elements are skipped, and with none at all both results are 0.
void computeEdgePieceOffsets(engine::EngineContext* workspace, const SceneDesign* design, EdgePiece* pieces,
                             int count, float* lastOffset, float* largestOffset) {
  int32_t boardKind = kBoardSolid;
  const bool thickSolid = design && getBoardKind(design, &boardKind);
  const bool presetFolds = design && design->hasPresetFolds == 1;
  std::map<int16_t, EdgeOffsets> plain;  // the records without a fold, by line type
  EdgeOffsets last{};
  int16_t lastType = -1;
  float offset = 0.0f, largest = 0.0f;
  for (int i = 0; i < count; ++i) {
    EdgePiece& piece = pieces[i];
    if (!piece.elements) continue;
    // This changes the piece's own elements; the merging and trimming below touch the copy, which
    // makePieceOffsets later takes over.
    merge206Pairs(piece.elements);
    Item* copy = engine::copyItemList(piece.elements);
    if (!piece.keepElements) engine::mergeContinuingItems(copy, kSamePoint, 0);
    dropShortEnds(&copy, kShortEnd);
    int16_t type = copy->typeCode;
    if (type == 6 && engine::lastItemOf(copy)->typeCode == 103) type = 103;
    piece.presetAngle = 0.0f;
    const Fold* along = presetFolds ? findFoldNearItem(design, copy, kFoldAlong) : nullptr;
    if (along) piece.presetAngle = along->presetAngle;
    const bool special = type == 206 || type == 101 || type == 108 || type == 109 || piece.presetAngle != 0.0f;
    EdgeOffsets record{};
    if (!thickSolid && special && type != 4 && type != 9 && type != 103) {
      // These records depend on the fold near the piece, not on the type alone, so the last record
      // must not be reused for them.
      const bool byFold = presetFolds || type == 108 || type == 109;
      if (type == lastType && !byFold) {
        record = last;
      } else {
        const Fold* fold = nullptr;
        if (byFold) fold = findFoldNearItem(design, copy, kFoldAlong);
        if (isLayer1Type206(copy)) fold = findFoldNearItem(design, copy, kSpecialFoldAlong);
        // A failed lookup gives a record of zeros, and that record is remembered for the type like
        // any other.
        if (!foldEdgeOffsets(workspace, design, type, fold, &record)) record = {};
        last = record;
        lastType = type;
      }
    } else {
      // Looked up without a fold, so one record per line type serves all pieces that come this
      // way.
      auto found = plain.find(type);
      if (found == plain.end()) {
        if (!foldEdgeOffsets(workspace, design, type, nullptr, &record)) record = {};
        found = plain.emplace(type, record).first;
      }
      record = found->second;
    }
    offset = record[5];
    // The record's own offset gives way in two cases: pieces that keep their elements take the
    // clearance of their type, and cuts without a preset angle take the clearance of a cut.
    if (piece.keepElements)
      offset = edgeClearance(design, type);
    else if ((type == kCut || type == kCutPiece) && piece.presetAngle == 0.0f)
      offset = edgeClearance(design, kCut);
    piece.offsets = record;
    // The largest offset is taken from the record, even where the piece itself was offset by a
    // clearance.
    largest = std::max(largest, record[5]);
    (void)makePieceOffsets(&piece, offset, copy);
  }
  if (lastOffset) *lastOffset = offset;
  if (largestOffset) *largestOffset = largest;
}

// Finds the crossing that trims the two lists least when the end of a meets the start of b. A
// crossing should lie past fractionA of a and before fractionB of b; with fallback one that meets
// a single condition will do. The out point is left untouched when the result is false.
bool offsetLinesCrossing(const Item* a, const Item* b, float fractionA, float fractionB, bool fallback,
                         Point2D* out) {
  if (!a || !b || a == b) return false;
  // For a marked 206 list nearly the whole length is open to a crossing, since so short a line can
  // be crossed close to its far end.
  if (isLayer1Type206(a)) fractionA = 0.02f;
  if (isLayer1Type206(b)) fractionB = 0.98f;
  const float la = engine::itemListLength(a), lb = engine::itemListLength(b);
  float best = std::numeric_limits<float>::max(), bestHalf = best;
  Point2D found, foundHalf;
  float oa = 0.0f;
  for (const Item* x = a; x; x = x->next) {
    const float lx = engine::itemLength(x);
    float ob = 0.0f;
    for (const Item* y = b; y; y = y->next) {
      const float ly = engine::itemLength(y);
      int16_t n = 0;
      engine::CurveHit hits[engine::kMaxCurveHits];
      if (engine::intersectItems(*x, *y, n, hits) > 0) {
        const float o = oa + hits[0].t1 * lx, m = ob + hits[0].t2 * ly;
        // The length lost by cutting a after the crossing and b before it: with a of length 10, a
        // crossing at 9 on a and at 1 on b costs 1 + 1 = 2.
        const float t = la - o + m;
        const bool pastA = o > fractionA * la, beforeB = m < fractionB * lb;
        if (pastA && beforeB && t < best) best = t, found = hits[0].point;
        // Exactly one of the two conditions holds here; a crossing that fails both is not kept at
        // all.
        if (pastA != beforeB && t < bestHalf) bestHalf = t, foundHalf = hits[0].point;
      }
      ob += ly;
    }
    oa += lx;
  }
  if (best < std::numeric_limits<float>::max()) {
    *out = found;
    return true;
  }
  if (fallback && bestHalf < std::numeric_limits<float>::max()) {
    *out = foundHalf;
    return true;
  }
  return false;
}

// Returns 1 when two reserved lines meet at the point in a left turn, that is with a positive
// cross product of incoming and outgoing direction. The search goes on past a right turn, as the
// outline may pass the point more than once.
int outlineTurnsLeftAt(const Item* outline, Point2D point) {
  for (const Item* e = outline; e; e = e->next) {
    // The last item is followed by the first, so the corner where the outline closes is tested
    // too; a single item has no corner.
    const Item* next = e->next ? e->next : outline;
    if (next == e || !engine::isReservedLineType(e->typeCode) || !engine::isReservedLineType(next->typeCode))
      continue;
    if (!engine::pointsCoincide(engine::curveItemEnd(*e), point) ||
        !engine::pointsCoincide(engine::curveItemStart(*next), point))
      continue;
    const engine::LineItem* in = engine::asLine(e);
    const engine::LineItem* outItem = engine::asLine(next);
    if (!in || !outItem) continue;
    const Point2D incoming = engine::segmentTangentAt(in->geometry, in->geometry.length);
    const Point2D outgoing = engine::segmentTangentAt(outItem->geometry, 0.0f);
    if (engine::crossProduct(incoming, outgoing) > 0.0f) return 1;
  }
  return 0;
}

// Removes one piece per round and starts over, because a removal shifts the indices and the
// neighbours. It relies on the caps and corner kinds joinEdgePieces has stored: a piece lacking
// either cap is taken out at once, unless it is a marked 206 piece.
int mergeShortEdgePieces(const SceneDesign* design, EdgePiece* pieces, int* count) {
  const float a = std::max(design ? design->caliper : 0.0f, 0.2f);
  // A caliper of 0.5 gives d = 4; calipers below 0.2 all give 3.4.
  const float d = 2.0f * a + 3.0f;
  int removed = 0;
  for (;;) {
    int candidate = -1;
    for (int i = 0; i < *count && candidate < 0; ++i) {
      EdgePiece& p = pieces[i];
      if (isLayer1Type206(p.elements)) continue;
      if (!p.endCap || !p.nextStartCap) {
        candidate = i;
        break;
      }
      // Kind 0 means the offset lines did not cross at this corner; only there can a short piece
      // be in the way.
      if (p.cornerKind != 0 || *count < 2) continue;
      const int j = (i + 1) % *count;
      EdgePiece& n = pieces[j];
      int c = -1, other = -1;
      // The next piece is tried first, so when both are short it is the next one that may go.
      if (extendedLength(n) < d) {
        c = j, other = i;
      } else if (extendedLength(p) < d) {
        c = i, other = j;
      } else {
        continue;
      }
      EdgePiece& s = pieces[c];
      if (s.mergedMark || isLayer1Type206(s.elements) || !s.elements) continue;
      if (!s.extendedOffset) (void)makePieceOffsets(&s, 0.3f * a, nullptr);
      if (!s.extendedOffset) continue;
      // Runs round the band of the short piece: in from its start, along the offset and out to its
      // end. Where this cuts through the neighbour's elements, the band does not fit.
      const Point2D path[4] = {listStart(s.elements), listStart(s.extendedOffset), listEnd(s.extendedOffset),
                               listEnd(s.elements)};
      if (!pathCrossesInside(path, 4, pieces[other].elements)) continue;
      // The mark keeps the surviving neighbour from being picked as the short piece at another
      // corner later.
      if (pieces[other].extendedOffset) pieces[other].mergedMark = 1;
      candidate = c;
    }
    if (candidate < 0) break;
    removePiece(pieces, count, candidate);
    ++removed;
  }
  return removed;
}

// Each round removes the short piece with the highest index and measures again, until none is
// left. Removed elements turn into cuts in the previous piece's corner.
void dropShortEdgePieces(const SceneDesign* design, float thickness, float limit, EdgePiece* pieces, int* count) {
  const float a = std::max(thickness, 0.2f);
  // A thickness of 0.5 gives 0.55, raised to 1.5; a thickness of 3 gives 3.3; from about 4.55 on
  // it stays at 5.
  const float d = std::clamp(1.1f * a, 1.5f, 5.0f);
  for (;;) {
    int last = -1;
    for (int i = 0; i < *count; ++i) {
      EdgePiece& p = pieces[i];
      if (!p.elements) continue;
      const float length = engine::itemListLength(p.elements);
      if (p.elements->typeCode == kDoubleCrease) {
        // With a = 1, a 206 piece between 0.3 and 3 long is marked and so kept; one outside that
        // range goes through the same length tests as other pieces.
        if (a < 4.0f && length > 0.3f * a && length < 3.0f * a) p.elements->pen = 1;
        if (p.elements->pen == 1) continue;
      }
      if (length < std::min(limit - kSamePoint, d)) {
        last = i;
      } else if (length < 3.0f) {
        // Lengths from the lower bound up to 3 are kept if the middle of the piece lies within 0.1
        // of a fold line. Without a design there is no fold to save them.
        Point2D half;
        engine::pointAtDistanceOnList(p.elements, 0.5f * length, &half);
        bool nearFold = false;
        for (const Fold* f = design ? design->folds : nullptr; f && !nearFold; f = f->nextFold)
          nearFold = f->lineItems && engine::distanceToList(half, f->lineItems) < 0.1f;
        if (!nearFold) last = i;
      }
    }
    if (last < 0) return;
    removePiece(pieces, count, last);
  }
}

void dropSmallLoops(float w, float k, engine::Loop** loops) {
  for (engine::Loop** slot = loops; *slot;) {
    engine::Loop* loop = *slot;
    bool keep = false;
    if (loop->items) {
      engine::BoundingBox box;
      engine::itemListBox(loop->items, &box);
      const float width = box.xmax - box.xmin, height = box.ymax - box.ymin;
      // The area test finds slanted slivers that the box test lets through: with k = 0.2, a loop
      // of area 1 in a 10 by 10 box goes, as 1 is below 0.2 * 20 = 4. The absolute value makes the
      // loop's direction irrelevant.
      keep = width >= w && height >= w && std::fabs(engine::itemListSignedArea(loop->items)) > k * (width + height);
    }
    if (keep) {
      slot = &loop->next;
      continue;
    }
    *slot = loop->next;
    // Unlinked first, so that freeing this loop cannot reach the ones after it. The slot does not
    // advance, as it already points to the next loop.
    loop->next = nullptr;
    engine::freeLoopAndContents(&loop);
  }
}

namespace {

constexpr int16_t kSlitLine = 102;
constexpr int kMostSlitSplits = 20;

// The distances along the slit line, in ascending order, of the edge points
// of the faces before `face` that lie on it away from its ends.
std::vector<float> slitSplits(const SceneDesign* design, const Face* face, const engine::LineItem& slit) {
  engine::BoundingBox box, grown;
  engine::itemBox(&slit, &box);
  engine::growBox(box, kSamePoint, &grown);
  std::vector<float> splits;
  const float length = slit.geometry.length;
  // The walk ends at the given face, so of two faces sharing a slit line the later one is split at
  // the points of the earlier.
  for (const Face* f = design ? design->faces : nullptr; f && f != face; f = f->nextFace) {
    if (!f->edgeTable || !f->edgeTable->points || !f->outline) continue;
    engine::BoundingBox outlineBox;
    engine::itemListBox(f->outline, &outlineBox);
    if (!engine::boxesOverlap(outlineBox, grown)) continue;
    for (int32_t i = 0; i < f->edgeTable->pointCount; ++i) {
      Point2D foot;
      float along = 0.0f, across = 0.0f;
      engine::projectPointOnSegment(f->edgeTable->points[i], slit.geometry, foot, along, across);
      if (std::fabs(across) > kSamePoint || along <= kSamePoint || along >= length - kSamePoint) continue;
      // The list is sorted, so the first distance not below along - tolerance is the one candidate
      // for a duplicate.
      const auto at = std::lower_bound(splits.begin(), splits.end(), along - kSamePoint);
      if (at != splits.end() && std::fabs(*at - along) <= kSamePoint) continue;  // the same point again
      // Twenty distinct splits are accepted; one more stops the operation.
      foldCheck(static_cast<int>(splits.size()) >= kMostSlitSplits, "slitsplit");
      splits.insert(std::lower_bound(splits.begin(), splits.end(), along), along);
    }
  }
  return splits;
}

}  // namespace

void splitSlitLinesAtEdges(const SceneDesign* design, const Face* face, engine::Loop* loops) {
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    const bool hadTree = loop->tree != nullptr;
    // Splitting inserts items into the plain list, so a loop held as a tree is flattened first and
    // its tree built again at the end.
    if (hadTree) {
      engine::collectItemNodes(loop->tree, &loop->items);
      engine::releaseItemTree(&loop->tree);
    }
    for (Item* item = loop->items; item; item = item->next) {
      engine::LineItem* slit = engine::asLine(item);
      if (!slit || slit->typeCode != kSlitLine) continue;
      const std::vector<float> splits = slitSplits(design, face, *slit);
      // From the far end back, so that the line keeps its start each time.
      for (auto at = splits.rbegin(); at != splits.rend(); ++at) {
        Point2D p;
        engine::pointAtDistanceOnSegment(slit->geometry, *at, p);
        engine::splitItemAtPoint(*slit, p);
      }
      // Three splits leave four pieces: three steps here reach the last one, and the loop's own
      // step goes past it. Otherwise the new pieces would be searched for splits again.
      for (size_t k = 0; k < splits.size(); ++k) item = item->next;  // past the new pieces
    }
    if (hadTree) {
      engine::buildItemTree(&loop->items, 0, &loop->tree);
      engine::collectItemNodes(loop->tree, &loop->items);
    }
  }
}

namespace {

// The part of a copy of the list before the point (with `before`) or from
// it on; null when the point lies on no item.
engine::ItemListPtr listPart(const Item* list, Point2D p, bool before) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  if (!copy) return nullptr;
  Item* at = engine::splitItemAtListPoint(copy.get(), p);
  if (!at) return nullptr;
  // Ownership is divided at the cut, and the part not returned is freed on the way out. With
  // nothing behind the point, the part from it on is null as well.
  engine::ItemListPtr rest(at->next);
  at->next = nullptr;
  return before ? std::move(copy) : std::move(rest);
}

// The list cut at the point: the part before it (or from it on) stays.
void cutListAt(Item** list, Point2D p, bool keepBefore) {
  engine::ItemListPtr part = listPart(*list, p, keepBefore);
  // A point off the list, or an empty part, leaves the list uncut.
  if (!part) return;
  engine::ItemListPtr old(std::exchange(*list, part.release()));
}

Point2D nearestOn(const Item* list, Point2D p) {
  Point2D foot = p;
  float along = 0.0f;
  engine::nearestPointOnList(list, p, &foot, &along, nullptr);
  return foot;
}

float distanceTo(const Item* list, Point2D p) {
  return list ? engine::distanceToList(p, list) : std::numeric_limits<float>::max();
}

engine::LineItem* capLine(Point2D from, Point2D to) {
  engine::LineItem* cap = engine::makeLine(from, to);
  cap->typeCode = kCut;
  return cap;
}

bool runsStraightOn(const Item* last, const Item* first) {
  const engine::LineItem* a = engine::asLine(last);
  const engine::LineItem* b = engine::asLine(first);
  if (!a || !b) return false;
  // A cosine above 0.995 allows a bend of about 5.7 degrees. Pairs where either item is not a line
  // never count as straight.
  return engine::dotProduct(engine::segmentTangentAt(a->geometry, a->geometry.length),
                            engine::segmentTangentAt(b->geometry, 0.0f)) > 0.995f;
}

// Shortens the inner edge by d at its end (atEnd) or its start.
void shortenAt(Item* list, float d, bool atEnd) {
  engine::LineItem* line = engine::asLine(atEnd ? engine::lastItemOf(list) : list);
  // Arcs are left alone, and so are lines no longer than d, which would vanish or turn round.
  if (!line || line->geometry.radius > 0.0f || line->geometry.length <= d) return;
  const Point2D u = engine::unitBetween(line->geometry.start, line->geometry.end);
  (atEnd ? line->geometry.end : line->geometry.start) += (atEnd ? -d : d) * u;
  // The length is stored beside the end points and has to follow them.
  line->geometry.length -= d;
}

}  // namespace

// Works out the corner between two pieces and stores the result in the first one. The kind is 0
// when the offsets do not cross, 1 when they cross and there is no corner to speak of, 2 when they
// cross beside a corner, and 3 when the caps are cut from the corner elements. Both extended
// offsets are then trimmed to the inner points, so joining the same pair again would start from
// shortened lines.
void joinEdgePieces(float thickness, EdgePiece* piece, EdgePiece* next) {
  EdgePiece& p = *piece;
  EdgePiece& n = *next;
  if (!p.elements || !n.elements) return;
  const float h = thickness;
  p.outerEnd = listEnd(p.elements);
  p.nextOuterStart = listStart(n.elements);
  // The outer points are already set here, while caps and corner kind keep their earlier values.
  if (!p.offsetLine || !n.offsetLine || !p.extendedOffset || !n.extendedOffset) return;
  p.innerEnd = listEnd(p.offsetLine);
  p.nextInnerStart = listStart(n.offsetLine);
  const Item* lastElement = engine::lastItemOf(p.elements);
  Point2D q;
  const bool crossed = offsetLinesCrossing(p.extendedOffset, n.extendedOffset, 0.32f, 0.68f, true, &q);
  const bool closed = engine::pointsCoincide(p.outerEnd, p.nextOuterStart);
  const bool straightOn = runsStraightOn(lastElement, n.elements);
  // Lines that run almost straight on cross at a poorly defined place, so the point on the offset
  // nearest to the shared outer point is used instead.
  if (crossed && closed && straightOn) q = nearestOn(p.extendedOffset, p.outerEnd);
  p.nextInnerStart = nearestOn(n.extendedOffset, p.nextInnerStart);
  const float cornerLength = p.cornerElements ? engine::itemListLength(p.cornerElements) : 0.0f;
  const bool preset = p.presetAngle != 0.0f || n.presetAngle != 0.0f;
  int kind = 2;
  if (!crossed) {
    kind = 0;
  } else if (cornerLength < kSamePoint) {
    kind = 1;
  } else {
    // With h = 3 a corner longer than about 6 is long, or about 12 with a preset angle. A crossing
    // very near the corner elements leads to kind 3 as well.
    const float longCorner = (2.0f * h - kSamePoint) * (preset ? 2.0f : 1.0f);
    const float toCorner = distanceTo(p.cornerElements, q);
    if (cornerLength > longCorner || toCorner < 0.1f * h || toCorner < 0.2f * cornerLength) kind = 3;
  }
  const int16_t pType = p.elements->typeCode, nType = n.elements->typeCode;
  if (!crossed && ((pType == 2 && nType == 103) || (pType == 103 && nType == 2)) &&
      !engine::pointsCoincide(p.innerEnd, p.nextInnerStart)) {
    // Pulling both ends back by 0.02 leaves a small gap between the two lines, so the inner points
    // have to be read again.
    shortenAt(p.offsetLine, kShortEnd, true);
    shortenAt(n.offsetLine, kShortEnd, false);
    p.innerEnd = listEnd(p.offsetLine);
    p.nextInnerStart = listStart(n.offsetLine);
    p.notched = 1;
  }
  bool capsFromCorner = false;
  if ((kind == 0 || kind == 3) && p.cornerElements) {
    // A cut on the corner counts only close to the inner point found so far: for h = 2 within 1.5,
    // or within 4 with a preset angle.
    const float tolerance = preset ? 2.0f * h : 0.75f * h;
    Point2D atP, atN;
    const bool cutP = offsetLinesCrossing(p.extendedOffset, p.cornerElements,
                                          edgePieceFactor(p.elements, p.extendedOffset), 0.97f, false, &atP) &&
                      engine::hypotLength(atP - p.innerEnd) <= tolerance;
    const bool cutN = offsetLinesCrossing(p.cornerElements, n.extendedOffset, 0.03f,
                                          1.0f - edgePieceFactor(n.elements, n.extendedOffset), false, &atN) &&
                      engine::hypotLength(atN - p.nextInnerStart) <= tolerance;
    if (cutP) {
      // The end cap becomes the stretch of the corner up to the cut, and the next start cap below
      // the stretch from its cut on, so the caps follow the real corner shape.
      engine::ItemListPtr(std::exchange(p.endCap, listPart(p.cornerElements, atP, true).release())).reset();
      p.innerEnd = atP;
      p.cornerCutBefore = 1;
    }
    if (cutN) {
      engine::ItemListPtr(std::exchange(p.nextStartCap, listPart(p.cornerElements, atN, false).release())).reset();
      p.nextInnerStart = atN;
      p.cornerCutAfter = 1;
    }
    capsFromCorner = cutP || cutN;
    // Without a usable cut, kind 3 falls back to the plain crossing, while kind 0 keeps its
    // separate inner points.
    if (!capsFromCorner && kind == 3) kind = 2;
  }
  if (!capsFromCorner && kind != 0) {
    p.innerEnd = p.nextInnerStart = q;
    // Where exactly one side is a 206 line and the two run straight on, the next inner start moves
    // 0.04 along, from 1 to 1.04 for example, so the inner points do not coincide. Too near the
    // end of the line the shift is left out.
    if ((pType == kDoubleCrease) != (nType == kDoubleCrease) && straightOn) {
      Point2D foot;
      float along = 0.0f;
      engine::nearestPointOnList(n.extendedOffset, q, &foot, &along, nullptr);
      if (along + 0.04f < engine::itemListLength(n.extendedOffset) - kShortEnd)
        engine::pointAtDistanceOnList(n.extendedOffset, along + 0.04f, &p.nextInnerStart);
    }
  }
  if (!capsFromCorner) {
    // Straight caps lead from the outer end in to the inner end, and from the next inner start
    // back out to the next outer start.
    engine::ItemListPtr(std::exchange(p.endCap, capLine(p.outerEnd, p.innerEnd))).reset();
    engine::ItemListPtr(std::exchange(p.nextStartCap, capLine(p.nextInnerStart, p.nextOuterStart))).reset();
  }
  // Done last, because the crossings above need the full extensions. A point that is not on its
  // list leaves that list as it was.
  cutListAt(&p.extendedOffset, p.innerEnd, true);
  cutListAt(&n.extendedOffset, p.nextInnerStart, false);
  p.cornerKind = kind;
}

}  // namespace fold
