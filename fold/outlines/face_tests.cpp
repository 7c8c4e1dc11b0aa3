/*
 * Decides by geometric tolerances whether a fold's line is straight enough, whether two outlines
 * bound the same face, and how a segment or item lies to a region or section. trimFoldEnds cuts
 * stray ends off a fold's item list, lets orientFoldAxis take the end points from what is left,
 * then lets reclassifyFoldCurve compare path length with chord; the last step reads the points the
 * middle one writes. Outline comparison goes from box and centre checks to normalised copies, so
 * the compared lists stay as they are. No state is shared between calls, and lists built for a
 * test are freed before it returns. A separate function builds a measured text item.
 */
#include "fold/outlines/face_tests.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/plot/text_measure.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "platform/strings.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::Point2D;

constexpr int16_t kCurvedFoldKind = 2;
constexpr int16_t kEdgeFoldKind = 5;
constexpr int16_t kUnclassifiedKind = 4;  // a trim leaves its kind as it is

Point2D tangentAt(const Item& item, float t) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, t, frame);
  return frame.tangent;
}

// Both end tangents must lie within about 55 degrees of the direction (cosine 0.573). The absolute
// value makes the item's own sense of travel irrelevant, and a zero direction matches nothing.
bool runsAlong(const Item& item, Point2D direction) {
  return std::fabs(engine::dotProduct(tangentAt(item, 0.0f), direction)) > 0.573f &&
         std::fabs(engine::dotProduct(tangentAt(item, 1.0f), direction)) > 0.573f;
}

// The weighted centre of a list: each element's start and end, times its
// length, over twice the total length.
Point2D weightedCentre(const Item* list) {
  // Weighting by length keeps many short items from pulling the centre. A line (0,0)-(10,0)
  // followed by (10,0)-(10,2) gives x = (10*10 + 20*2) / 24 = 5.83 and y = 2*2 / 24 = 0.17. The
  // bulge of an arc counts only through its length.
  double x = 0.0, y = 0.0, total = 0.0;
  for (const Item* item = list; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    const float length = engine::itemLength(item);
    const Point2D s = engine::curveItemStart(*item);
    const Point2D e = engine::curveItemEnd(*item);
    x += (s.x + e.x) * length;
    y += (s.y + e.y) * length;
    total += length;
  }
  if (total <= 0.0) return {};
  return {static_cast<float>(x / (2.0 * total)), static_cast<float>(y / (2.0 * total))};
}

// Whether an element runs straight back over the other: its start at the
// other's end, its end at the other's start and their middles together.
bool runsBackOver(const Item& a, const Item& b) {
  // The middles tell an arc from its chord, which share both end points.
  Point2D ma, mb;
  engine::itemMidpoint(a, ma);
  engine::itemMidpoint(b, mb);
  return engine::pointsCoincide(engine::curveItemStart(a), engine::curveItemEnd(b)) &&
         engine::pointsCoincide(engine::curveItemEnd(a), engine::curveItemStart(b)) &&
         engine::pointsCoincide(ma, mb);
}

// Unlinks and frees the element *slot points at.
void dropAt(Item** slot) {
  // Afterwards *slot is the follower, so a loop that drops must not advance as well. The link is
  // cleared first so that the freed item no longer refers to the rest of the list.
  Item* gone = *slot;
  *slot = gone->next;
  gone->next = nullptr;
  engine::freeItem(&gone);
}

// Brings a loop to a plain form in place: tiny items go first, then doubled pairs, then continuing
// items are merged, and the result runs with non-negative signed area. The list may end up empty.
void normaliseLoop(Item** loop) {
  if (!loop) return;
  for (Item** slot = loop; *slot;) {
    if (engine::isPathItem(*slot) && engine::itemLength(*slot) < engine::kPointTolerance)
      dropAt(slot);
    else
      slot = &(*slot)->next;
  }
  // Each removal starts the search again because it makes new neighbours: in A, B, B back, A back,
  // the two A items only meet once the B pair is gone.
  for (bool removed = true; removed && *loop;) {
    removed = false;
    for (Item** slot = loop; *slot && (*slot)->next; slot = &(*slot)->next) {
      if (!runsBackOver(**slot, *(*slot)->next)) continue;
      // The follower goes first, while slot still points at the item before it.
      dropAt(&(*slot)->next);
      dropAt(slot);
      removed = true;
      break;
    }
    if (removed || !*loop || !(*loop)->next) continue;
    // Round the end: the last element running back over the first.
    Item** last = loop;
    while ((*last)->next) last = &(*last)->next;
    if (runsBackOver(**last, **loop)) {
      dropAt(last);
      dropAt(loop);
      removed = true;
    }
  }
  if (!*loop) return;
  engine::mergeContinuingItems(*loop, engine::kPointTolerance, 0);
  if (engine::itemListSignedArea(*loop) < 0.0) engine::reverseItemList(loop);
}

}  // namespace

// One-sided: a may cover just a part of b and still pass, and a list without path items passes
// too. Only start points are tested, so the far end of an open list and the course between the
// points go unchecked.
bool listLiesOnList(const Item* a, const Item* b) {
  for (const Item* item = a; item; item = item->next)
    if (engine::isPathItem(item) && engine::distanceToList(engine::curveItemStart(*item), b) > 0.025f)
      return false;
  return true;
}

void normaliseLoopList(Item** first, Item** second) {
  normaliseLoop(first);
  normaliseLoop(second);
}

// Takes the fold's end points from its items but keeps the sense it had. A fold from (0,0) to
// (10,0) whose items run from (9,0) to (1,0) gives a dot product of -80, so the ends are swapped
// and it becomes (1,0) to (9,0).
void orientFoldAxis(Fold* fold) {
  if (!fold || !fold->lineItems) return;
  const Item* last = fold->lineItems;
  while (last->next) last = last->next;
  Point2D start = engine::curveItemStart(*fold->lineItems);
  Point2D end = engine::curveItemEnd(*last);
  // Must be read before start and end are overwritten below.
  const Point2D sense = fold->end - fold->start;
  if (engine::dotProduct(end - start, sense) < 0.0f) std::swap(start, end);
  fold->start = start;
  fold->end = end;
  fold->middle = engine::midPoint(start, end);
  const float length = engine::pointDistance(start, end);
  // A fold of zero length keeps its former direction, which avoids a division by zero.
  if (length > 0.0f) fold->direction = {(end.x - start.x) / length, (end.y - start.y) / length};
}

// Only ever turns a fold into a curved one, never back. With a chord of 100 the limit is 100.03,
// so a path of 100.05 counts as curved. The fold's start and end must already match its items.
void reclassifyFoldCurve(Fold* fold) {
  if (!fold || !fold->lineItems) return;
  if (engine::itemListLength(fold->lineItems) >
      1.0001f * engine::pointDistance(fold->start, fold->end) + 0.02f)
    fold->kind = kCurvedFoldKind;
}

// Every kTrimTooCurved return comes before the first deletion, so a rejected fold is left
// unchanged.
int32_t trimFoldEnds(Fold* fold) {
  if (!fold || !fold->lineItems || fold->kind == kCurvedFoldKind) return kTrimKept;
  const float length = engine::itemListLength(fold->lineItems);
  const float chord = engine::pointDistance(fold->start, fold->end);
  // A path of 100 needs a chord of at least 65.
  if (0.65f * length > chord) return kTrimTooCurved;
  Point2D direction{0.0f, 0.0f};
  if (chord > 0.0f)
    direction = {(fold->end.x - fold->start.x) / chord, (fold->end.y - fold->start.y) / chord};
  Item* firstAlong = nullptr;
  Item* lastAlong = nullptr;
  for (Item* item = fold->lineItems; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    // A joint turning by more than about 53 degrees (cosine 0.6) rejects the whole fold, even at
    // an end that would have been cut off.
    if (item->next && engine::isPathItem(item->next) &&
        engine::dotProduct(tangentAt(*item, 1.0f), tangentAt(*item->next, 0.0f)) < 0.6f)
      return kTrimTooCurved;
    if (const engine::LineItem* line = engine::asLine(item)) {
      // Rejects tight arcs: radius below 20 and a sweep above 30 degrees, given in radians.
      const float r = line->geometry.radius;
      if (r > 0.0f && r < 20.0f && std::fabs(line->geometry.sweep) > 0.52359873f) return kTrimTooCurved;
    }
    // Only the first and last matches are remembered, so items between them stay even when they do
    // not run along the direction themselves.
    if (runsAlong(*item, direction)) {
      if (!firstAlong) firstAlong = item;
      lastAlong = item;
    }
  }
  if (!firstAlong) return kTrimTooCurved;
  // Drop what lies outside the run along the line.
  while (fold->lineItems != firstAlong) engine::deleteFirstItem(&fold->lineItems);
  // lastAlong is firstAlong or comes after it, so it has survived the deletions above.
  engine::freeItemList(&lastAlong->next);
  orientFoldAxis(fold);
  const float trimmed = engine::pointDistance(fold->start, fold->end);
  // What is left may still wander off its chord: then it is a curved fold.
  if (fold->kind != kUnclassifiedKind) reclassifyFoldCurve(fold);
  // Judged by the chord, not by the items dropped: losing items without the end points drawing
  // closer still counts as kept.
  return trimmed < chord - engine::kPointTolerance ? kTrimShortened : kTrimKept;
}

// Looks from one end of the segment (second when end is 1, otherwise first) towards the point and
// asks whether an item is met before it. From (0,0) to (10,0), an item crossing at x = 4 blocks,
// while one met only at the point itself does not.
bool segmentBlockedByItems(Point2D first, Point2D second, int end, Point2D point, const Item* items) {
  const Point2D from = end == 1 ? second : first;
  const float length = engine::pointDistance(from, point);
  if (length < engine::kPointTolerance) return false;
  engine::LineItem* probe = engine::makeLine(from, point);
  // Stands for no hit, as it exceeds any length in practical use.
  float nearest = 1e10f;
  for (const Item* item = items; item; item = item->next) {
    if (!engine::isPathItem(item) || engine::itemLength(item) < engine::kPointTolerance) continue;
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectCurves(*probe, *item, engine::kPointTolerance, count, hits);
    for (int16_t h = 0; h < count; ++h)
      nearest = std::fmin(nearest, engine::pointDistance(from, hits[h].point));
  }
  Item* owned = probe;
  engine::freeItem(&owned);
  return nearest < length - engine::kPointTolerance;
}

// Only the first item's type is looked at.
bool isKind5Type101Fold(const Fold* fold) {
  return fold && fold->kind == kEdgeFoldKind && fold->lineItems && fold->lineItems->typeCode == 101;
}

bool sectionItemRunsReversed(const engine::ItemTreeNode* section, const Item* item) {
  if (!section || !engine::isPathItem(item)) return false;
  // The box of this one item (a copy, so that its followers stay out).
  engine::BoundingBox box;
  Item* alone = engine::copyItem(item);
  engine::itemListBox(alone, &box);
  engine::freeItem(&alone);
  // Growing the box gives a horizontal or vertical line, whose own box is flat, some extent to
  // meet others with.
  box = {box.xmin - engine::kPointTolerance, box.xmax + engine::kPointTolerance,
         box.ymin - engine::kPointTolerance, box.ymax + engine::kPointTolerance};
  const Point2D start = engine::curveItemStart(*item);
  const Point2D end = engine::curveItemEnd(*item);
  bool reversed = false;
  engine::forEachItemMeeting(section, box, [&](const Item* other) {
    if (!engine::isPathItem(other) || other->typeCode != item->typeCode) return;
    Point2D middle;
    engine::itemMidpoint(*other, middle);
    // The other item's middle must lie on this one, so items that merely cross or touch the box
    // are passed over.
    if (engine::distanceToItem(middle, *item) > engine::kPointTolerance) return;
    const Point2D otherStart = engine::curveItemStart(*other);
    // For an item from (0,0) to (10,0), another from (8,0) to (2,0) starts 2 from its end and 8
    // from its start, so it runs reversed. Each match overwrites the answer; the last one visited
    // decides.
    reversed = engine::pointDistance(otherStart, end) < engine::pointDistance(otherStart, start);
  });
  return reversed;
}

// The box must be that of the list, since it is compared side by side with the outline's own.
bool isSameFaceOutline(const Face* face, const Item* list, const engine::BoundingBox& box) {
  if (!face || !face->outline || !list) return false;
  engine::BoundingBox own;
  engine::itemListBox(face->outline, &own);
  if (std::fabs(own.xmin - box.xmin) > 0.5f || std::fabs(own.xmax - box.xmax) > 0.5f ||
      std::fabs(own.ymin - box.ymin) > 0.5f || std::fabs(own.ymax - box.ymax) > 0.5f)
    return false;
  if (engine::pointDistance(weightedCentre(face->outline), weightedCentre(list)) >= 1.0f &&
      !listLiesOnList(face->outline, list) && !listLiesOnList(list, face->outline)) {
    // Far apart and neither on the other as they stand: compared again
    // once both are brought to their plain form.
    engine::ItemListPtr outline = engine::copyItemListPtr(face->outline);
    // Copies are needed because normalising frees, merges and may reverse items.
    engine::ItemListPtr other = engine::copyItemListPtr(list);
    normaliseLoopList(outline.head(), other.head());
    const bool on = outline && listLiesOnList(outline.get(), other.get());
    outline.reset();
    other.reset();
    if (!on) return false;
  }
  const double outlineArea = engine::itemListSignedArea(face->outline);
  if (outlineArea == 0.0) return false;
  // Signed areas make the sense count: 30 against 100 gives 0.3 and passes, while equal areas
  // running opposite ways give -1 and fail.
  const double ratio = engine::itemListSignedArea(list) / outlineArea;
  return ratio > 0.25 && ratio < 4.0;
}

// The region must be the set's own element, not a copy, since it is told from the others by
// address or by a shared tree. A set of one accepts any segment without a test.
bool segmentInsideRegion(const FaceRegionSet& set, const FaceRegion& region, Point2D a, Point2D b) {
  if (set.count == 1) return true;
  const Point2D middle{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  const int16_t at = region.tree
                         ? engine::classifyPointInSectionTol(middle, region.tree, engine::kPointTolerance)
                         : int16_t(3);
  if (at == 0 || at == 1) return true;
  for (int32_t i = 0; i < set.count; ++i) {
    const FaceRegion& other = set.regions[i];
    if (&other == &region || other.tree == region.tree || !other.tree) continue;
    // Another region claims the segment only with a result of 1, whereas 0 is also enough for the
    // region's own tree above.
    if (engine::classifyPointInSectionTol(middle, other.tree, engine::kPointTolerance) == 1) return false;
  }
  if (!region.items) return false;
  Item* piece = engine::makeLine(a, b);
  // The middle settled nothing, so the segment is split by the region's items and what remains in
  // piece is measured. More than 0.5 must be left, so a remainder of 0.4 is refused.
  engine::splitListByRegionSection(region.items, true, false, 0, false, engine::kPointTolerance, &piece);
  const float inside = engine::itemListLength(piece);
  engine::freeItemList(&piece);
  return inside > 0.5f;
}

// The caller owns the new item, and whatever *out held is overwritten without being freed. Null
// text gives an item with an empty string.
void makeTextItemFromStyle(const char16_t* text, const FaceTextStyle& style, engine::TextItem** out) {
  auto* item = engine::newItemOf<engine::TextItem>();
  item->number = 100;
  const std::string utf8 = text ? platform::wideToUtf8(text) : std::string();
  engine::packStdString(utf8, &item->text);
  item->typeCode = style.typeCode;
  item->justification = style.sourceMarked ? 8 : 6;
  item->placement.size = style.size;
  item->widthScale = style.widthScale;
  item->placement.angle = style.angle;
  item->placement.slant = style.slant;
  item->expand = style.expand;
  item->placement.position = style.position;
  // Measures the same UTF-8 string that was stored. The width and height must be filled in before
  // applyTextExpand gets the placement.
  engine::measureText(style.font, 0.0f, utf8, style.size, item->placement.width, item->placement.height);
  engine::applyTextExpand(item->placement, style.expand);
  *out = item;
}

}  // namespace fold
