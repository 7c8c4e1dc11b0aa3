// The bent folds of a bag: their lines cut into short pieces, dense near
// the lower end, and the mid folds cut where those pieces end.
#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

constexpr float kMergeTolerance = engine::kPointTolerance;
// A short fold ends up as six pieces, so a list this long counts as split already and a second
// call does not cut it finer.
constexpr int16_t kSplitBefore = 6;
constexpr float kLongFold = 1.2f;
// Caps the number of far pieces c, not of cuts: four pieces need three cuts.
constexpr int32_t kMaxFarCuts = 4;
constexpr float kMidCutClearance = 1.0f;

engine::LineItem* bagPiece(engine::Item* item) {
  if (!item || (item->kind != engine::ItemKind::Line)) return nullptr;
  return static_cast<engine::LineItem*>(item);
}

// Cuts *current at the point d along the geometry g and moves on to the
// second part; nothing when the point is an end of the item.
void cutAt(engine::LineItem** current, const engine::SegmentGeom& g, float d) {
  if (!*current) return;
  engine::Point2D p;
  // The distance runs along the uncut line g while *current is only what remains of it, so callers
  // must pass growing distances.
  engine::pointAtDistanceOnSegment(g, d, p);
  engine::LineItem* item = *current;
  const engine::Point2D a = item->geometry.start, b = item->geometry.end;
  auto same = [](engine::Point2D u, engine::Point2D v) {
    return std::fabs(u.x - v.x) < kMergeTolerance && std::fabs(u.y - v.y) < kMergeTolerance;
  };
  if (same(p, a) || same(p, b)) return;
  engine::splitItemAtPoint(*item, p);
  *current = bagPiece(item->next);
}

}  // namespace

// Merges the fold's lines, turns them to start at the lower end, cuts the first line piece by
// piece and turns the list back, so the fold keeps its direction.
void splitBagFold(const SceneDesign* design, Fold* fold) {
  if (!fold) return;
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  const float a = bag ? bag->bagWidth : 0.0f;
  const float b = engine::hypotLength(fold->end - fold->start);
  // Set even when nothing is cut below, because splitBagMidFoldLine accepts only bent folds of
  // this kind.
  fold->kind = kBagBentFoldKind;
  if (!fold->lineItems || engine::countItems(fold->lineItems) >= kSplitBefore || a <= 0.0f) return;

  engine::mergeContinuingItems(fold->lineItems, kMergeTolerance, 0);
  engine::Item* last = nullptr;
  engine::lastItem(fold->lineItems, &last);
  const engine::LineItem* first = bagPiece(fold->lineItems);
  const engine::LineItem* end = bagPiece(last);
  if (!first || !end) return;
  const bool reversed = first->geometry.start.y > end->geometry.end.y;
  if (reversed) engine::reverseItemList(&fold->lineItems);

  engine::LineItem* current = bagPiece(fold->lineItems);
  if (!current) return;
  // Copied before the first cut: splitting changes the item, but all distances refer to the full
  // line.
  const engine::SegmentGeom g = current->geometry;
  const float m = std::min(a, g.length);
  const bool longFold = b > kLongFold * a;
  // On one straight line with a = 60 and b = 66, the cuts fall at 10 to 50 and the last piece
  // takes the remaining 16. A long fold gets a sixth cut at 60, where the dense part ends.
  const int32_t n = longFold ? 7 : 6;
  for (int32_t k = 1; k < n; ++k) cutAt(&current, g, float(k) * m / 6.0f);
  if (longFold) {
    const float r = b - a;
    // For a = 60 and b = 150, r is 90 and c is 3, giving cuts at 90 and 120. Below c = 2 the rest
    // stays in one piece.
    const int32_t c = std::min(kMaxFarCuts, static_cast<int32_t>(2.0f * r / a));
    if (c >= 2)
      for (int32_t k = 1; k < c; ++k) cutAt(&current, g, a + float(k) * r / float(c));
  }
  if (reversed) engine::reverseItemList(&fold->lineItems);
  if (fold->splitItems) {
    engine::freeItemList(&fold->splitItems);
    fold->splitItems = engine::copyItemList(fold->lineItems);
  }
}

// Returns a cut copy for the caller to own and leaves the fold's own lines alone. Null means the
// fold is not a mid fold of the bag or its bent fold has not been through splitBagFold.
engine::ItemListPtr splitBagMidFoldLine(const SceneDesign* design, const Fold* fold) {
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag || !fold) return nullptr;
  const Fold* bent = nullptr;
  if (fold == bag->mmidfold[0])
    bent = bag->mvfold[0] ? bag->mvfold[0] : bag->mvfold[3];
  else if (fold == bag->mmidfold[1])
    bent = bag->mvfold[1] ? bag->mvfold[1] : bag->mvfold[2];
  else
    return nullptr;
  if (!bent || bent->kind != kBagBentFoldKind) return nullptr;

  engine::ItemListPtr copy = engine::copyItemListPtr(fold->lineItems);
  engine::mergeContinuingItems(copy.get(), kMergeTolerance, 0);
  for (const engine::Item* it = bent->lineItems; it; it = it->next) {
    const auto* piece = bagPiece(const_cast<engine::Item*>(it));
    if (!piece) continue;
    const engine::Point2D q = piece->geometry.end;
    engine::Point2D foot;
    float along = 0.0f;
    // Searched again for each piece, since an earlier cut may have divided the line that was
    // nearest before.
    const engine::Item* nearest = engine::nearestItemInList(copy.get(), q, &foot, &along);
    engine::LineItem* target = bagPiece(const_cast<engine::Item*>(nearest));
    if (!target) continue;
    const float fromStart = engine::hypotLength(foot - target->geometry.start);
    const float fromEnd = engine::hypotLength(foot - target->geometry.end);
    // A foot within the clearance of either end is skipped, which avoids slivers and a cut at the
    // line's own end.
    if (fromStart > kMidCutClearance && fromEnd > kMidCutClearance) engine::splitItemAtPoint(*target, foot);
  }
  return copy;
}

}  // namespace fold
