/*
 * Recognises hardware by measuring its side outline: strips of material are found as pairs of
 * facing item runs, and the kinds are told apart by how such pairs and the upright runs lie to
 * each other. The pair search uses the items' type codes as working marks, which ties it to the
 * order clear, search, clear kept in analyseClipShapes. The kind tests compare boxes of whole runs
 * against fixed limits and write grip measures into the fit once those limits hold. The mirror
 * helpers turn mesh, frame and lists together so that later measures agree.
 */
#include "fold/hardware/shape_tests.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/sections/boxes.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_meshes.h"
#include "fold/hardware/hardware_outlines.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

// The marks live in the items' typeCode, so they must be cleared to 14 before a search: an item
// carrying 11 or 12 is neither a new start nor accepted as a facing item.
constexpr int16_t kPairStartMark = 11;
constexpr int16_t kPairMemberMark = 12;
constexpr int16_t kUnmarkedType = 14;

// Halfway along the item itself, so for an arc the point lies on the arc and not on its chord.
Point2D middleOf(const SegmentGeom& s) {
  Point2D p;
  engine::pointAtDistanceOnSegment(s, s.length / 2.0f, p);
  return p;
}

float widthOf(const BoundingBox& box) { return box.xmax - box.xmin; }
float heightOf(const BoundingBox& box) { return box.ymax - box.ymin; }
float middleY(const BoundingBox& box) { return (box.ymin + box.ymax) / 2.0f; }

bool isMarked(const Item* item) {
  return item->typeCode == kPairStartMark || item->typeCode == kPairMemberMark;
}

Point2D firstPoint(const Item* list) {
  const SegmentGeom* s = lineGeometry(list);
  return s ? s->start : Point2D{};
}

Point2D lastPoint(const Item* list) {
  const SegmentGeom* s = lineGeometry(engine::lastItemOf(const_cast<Item*>(list)));
  return s ? s->end : Point2D{};
}

}  // namespace

void mirrorListX(Item* list, float c) {
  for (Item* item = list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    SegmentGeom& s = static_cast<LineItem*>(item)->geometry;
    s.start.x = 2.0f * c - s.start.x;
    s.end.x = 2.0f * c - s.end.x;
    s.centre.x = 2.0f * c - s.centre.x;
    // A mirror image turns the other way; with the old sign a mirrored arc would bulge to the
    // wrong side.
    s.sweep = -s.sweep;
  }
}

Item* findFacingItem(Item* list, const Item* item) {
  const SegmentGeom* own = lineGeometry(item);
  if (!own) return nullptr;
  const Point2D a = own->start;
  const Point2D t = startDirection(*own);
  // The start direction turned a quarter to the left, which makes h and hEnd signed distances,
  // positive on the left side.
  const Point2D v{-t.y, t.x};
  Item* best = nullptr;
  float bestScore = 1e10f;
  for (Item* other = list; other; other = other->next) {
    const SegmentGeom* s = lineGeometry(other);
    if (!s || other == item) continue;
    const float h = engine::dot(s->start - a, v);
    const float hEnd = engine::dot(s->end - a, v);
    // Both ends must lie on the left. A start 2.5 times the best score away or more is dropped
    // early: once the best is 1.6, a start at 5 is out.
    if (h <= 0.0f || h >= 2.5f * bestScore || hEnd <= 0.0f) continue;
    float score = std::min(h, hEnd);
    // An item longer than four times its distance is preferred: at distance 2 with length 10 it
    // scores 1.6 and beats a short one at 1.8.
    if (s->length > 4.0f * h) score -= 0.4f;
    // The shorter item must overlap the longer along its length.
    const SegmentGeom& shorter = s->length < own->length ? *s : *own;
    const SegmentGeom& longer = s->length < own->length ? *own : *s;
    Point2D foot;
    float alongStart = 0.0f;
    float alongEnd = 0.0f;
    float offset = 0.0f;
    engine::projectPointOnSegment(shorter.start, longer, foot, alongStart, offset);
    engine::projectPointOnSegment(shorter.end, longer, foot, alongEnd, offset);
    const auto within = [&longer](float along) {
      return along >= -engine::kPointTolerance && along <= longer.length + engine::kPointTolerance;
    };
    // 1e10 equals the initial best score and fails the strict comparison below, so an item without
    // overlap stays unchosen. One end of the shorter item within the longer is enough.
    if (!within(alongStart) && !within(alongEnd)) score = 1e10f;
    if (score < bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

// Takes each unmarked line item in turn as a start, looks for its facing item, and lets
// growStripPair extend the two into runs. Items marked on entry are passed over, so the caller
// clears the type codes first.
int findStripPairs(Item* outline, ItemLists* sideA, ItemLists* sideB) {
  int pairs = 0;
  for (;;) {
    Item* item = outline;
    while (item && (isMarked(item) || !lineGeometry(item))) item = item->next;
    if (!item) break;
    // Marked before any test can give up on it, so each turn uses up at least one item and the
    // loop ends.
    item->typeCode = kPairStartMark;
    Item* facing = findFacingItem(outline, item);
    if (!facing || isMarked(facing)) continue;
    float gap = 0.0f;
    if (!facingAtDistance(item, facing, 0.0f, 0.5f, &gap)) continue;
    // The facing item is asked back: if it faces some third item less than 0.7 times as far away,
    // middle to middle, the strip is not between these two and the start is dropped.
    const Item* back = findFacingItem(outline, facing);
    const float apart = engine::length(middleOf(*lineGeometry(item)) - middleOf(*lineGeometry(facing)));
    if (back && back != item &&
        engine::length(middleOf(*lineGeometry(back)) - middleOf(*lineGeometry(facing))) < 0.7f * apart)
      continue;
    engine::ItemListPtr a;
    engine::ItemListPtr b;
    growStripPair(outline, kPairMemberMark, item, facing, 0.0f, 0.5f, a.head(), b.head());
    // The length each run must reach. The two formulas meet at gap 2 with 4.4; a gap of 1 needs
    // 2.4, a gap of 3 needs 6.
    const float need = gap > 2.0f ? 1.6f * gap + 1.2f : 2.0f * gap + 0.4f;
    if (!a || !b || engine::itemListLength(a.get()) < need || engine::itemListLength(b.get()) < need ||
        pairs >= kMostStripPairs)
      continue;
    sideA->push_back(std::move(a));
    sideB->push_back(std::move(b));
    ++pairs;
  }
  return pairs;
}

void pickOuterStripPair(const Item* outline, const ItemLists& vertical, ItemLists* sideA, ItemLists* sideB) {
  const BoundingBox box = listBoxOf(outline);
  const float middle = (box.xmin + box.xmax) / 2.0f;
  const float width = widthOf(box);
  BoundingBox inner;
  for (const engine::ItemListPtr& run : vertical) {
    const BoundingBox b = listBoxOf(run.get());
    // The inner edge of a run: its right edge in the left half of the outline, its left edge in
    // the right half.
    const float x = (b.xmin + b.xmax) / 2.0f < middle ? b.xmax : b.xmin;
    inner.xmin = std::min(inner.xmin, x);
    inner.xmax = std::max(inner.xmax, x);
  }
  int left = -1;
  int right = -1;
  for (size_t i = 0; i < sideA->size(); ++i) {
    const BoundingBox a = listBoxOf((*sideA)[i].get());
    const BoundingBox b = listBoxOf((*sideB)[i].get());
    BoundingBox both = a;
    engine::unionBox(b, &both);
    // A candidate lies within 3.7 of the outline's side, and both its sides reach more than 1
    // beyond the inner edges. A later match replaces an earlier one.
    if (both.xmin - box.xmin < 3.7f && a.xmin < inner.xmin - 1.0f && b.xmin < inner.xmin - 1.0f) left = int(i);
    if (box.xmax - both.xmax < 3.7f && a.xmax > inner.xmax + 1.0f && b.xmax > inner.xmax + 1.0f) right = int(i);
  }
  if (left >= 0 && right >= 0) {
    const auto slenderness = [&](int i) {
      BoundingBox both = listBoxOf((*sideA)[size_t(i)].get());
      engine::unionBox(listBoxOf((*sideB)[size_t(i)].get()), &both);
      return widthOf(both) / std::max(heightOf(both), 1e-6f);
    };
    // With a candidate at each side, the one narrower for its height stays: 2 by 20 (0.1) wins
    // over 4 by 20 (0.2). On equal values the right one stays.
    if (slenderness(left) < slenderness(right))
      right = -1;
    else
      left = -1;
  }
  int chosen = -1;
  // In an outline from 0 to 100, the right pair needs the rightmost inner edge at 40 or more, the
  // left pair the leftmost at 60 or less.
  if (right >= 0 && !(inner.xmax < middle - 0.1f * width))
    chosen = right;
  else if (left >= 0 && !(inner.xmin > middle + 0.1f * width))
    chosen = left;
  // Moved out before the vectors are cleared, because clearing frees the lists still held there.
  // Without a choice both vectors come back empty.
  engine::ItemListPtr keepA = chosen >= 0 ? std::move((*sideA)[size_t(chosen)]) : nullptr;
  engine::ItemListPtr keepB = chosen >= 0 ? std::move((*sideB)[size_t(chosen)]) : nullptr;
  sideA->clear();
  sideB->clear();
  if (keepA) {
    sideA->push_back(std::move(keepA));
    sideB->push_back(std::move(keepB));
  }
}

// Reads the vertical runs by position as three pairs, 0-1, 2-3 and 4-5, so their order in the
// vector decides the result. The fit is written after the last test, which keeps it untouched on
// false.
bool analyseShelfSupport(const ItemLists& vertical, const ItemLists& mainLines, HardwareFit* fit) {
  if (vertical.size() < 6 || mainLines.size() < 2 || !fit) return false;
  const Point2D s0Start = firstPoint(mainLines[0].get());
  const Point2D s0End = lastPoint(mainLines[0].get());
  const Point2D s1Start = firstPoint(mainLines[1].get());
  const Point2D s1End = lastPoint(mainLines[1].get());
  if (std::fabs(s0Start.y - s0End.y) >= 0.1f || std::fabs(s1Start.y - s1End.y) >= 0.1f) return false;
  if (s0Start.y - s1End.y >= 5.0f) return false;
  const auto pairBox = [&vertical](size_t i) {
    BoundingBox b = listBoxOf(vertical[i].get());
    engine::unionBox(listBoxOf(vertical[i + 1].get()), &b);
    return b;
  };
  const BoundingBox b01 = pairBox(0);
  const BoundingBox b23 = pairBox(2);
  const BoundingBox b45 = pairBox(4);
  // The first pair must pass through the whole height from below -10 to above 10, while the second
  // comes up from below -10 and the third ends above 10.
  if (!(b01.ymax > 10.0f && b01.ymin < -10.0f && b23.ymin < -10.0f)) return false;
  // The second pair ends at the first line: with that line at y = 0, its top lies between -3 and
  // 0.3.
  if (!(b23.ymax < s0Start.y + 0.3f && b23.ymax > s0Start.y - 3.0f)) return false;
  if (!(b45.ymin > s1End.y - 0.3f && b45.ymin < s1End.y + 3.0f && b45.ymax > 10.0f)) return false;
  const float e = s0End.x;
  // The part right of the third pair must exceed 0.3 of the part right of the first. With e = 50
  // and right edges at 10 and 5, 40 is compared with 13.5.
  if (!(e - b45.xmax > 0.3f * (e - b01.xmax))) return false;
  fit->kind = kShelfSupportKind;
  fit->alignX1 = b01.xmax;
  fit->alignX2 = b23.xmin;
  fit->alignMid = (fit->alignX1 + fit->alignX2) / 2.0f;
  fit->shelfX1 = b45.xmin;
  fit->shelfX2 = b45.xmax;
  fit->shelfLength = e - b45.xmax;
  fit->gripBox.ymin = b01.ymin;
  fit->gripBox.ymax = b01.ymax;
  // With the first pair ending at x = 4 and the second starting at 5, the gap is 1, the span 1.2
  // and the alignment middle 4.5.
  fit->gripGap = fit->alignX2 - fit->alignX1;
  fit->gripSpan = 1.2f * fit->gripGap;
  fit->minEdge = e - b01.xmax;
  fit->shelfOffset = fit->shelfX1 - fit->alignMid;
  return true;
}

namespace {

// Kind 3: three or more pairs, the outer ones mirrored about x = 0 and a
// flat middle pair across it.
bool analyseFormerClip(const ItemLists& sideA, const ItemLists& sideB, const engine::Box3D& box,
                       HardwareFit* fit) {
  int l = -1;
  int r = -1;
  int m = -1;
  std::vector<BoundingBox> unions;
  for (size_t i = 0; i < sideA.size(); ++i) {
    const BoundingBox a = listBoxOf(sideA[i].get());
    const BoundingBox b = listBoxOf(sideB[i].get());
    BoundingBox both = a;
    engine::unionBox(b, &both);
    unions.push_back(both);
    if (l < 0 || a.xmin < listBoxOf(sideA[size_t(l)].get()).xmin) l = int(i);
    if (r < 0 || both.xmax > unions[size_t(r)].xmax) r = int(i);
    // The middle pair is the first one whose two sides are both flat and whose side A reaches past
    // x = 0 by more than 0.1 to either side.
    if (m < 0 && heightOf(a) < 0.1f && heightOf(b) < 0.1f && a.xmax > 0.1f && a.xmin < -0.1f) m = int(i);
  }
  if (m < 0 || l < 0 || r < 0) return false;
  const BoundingBox& bl = unions[size_t(l)];
  const BoundingBox& br = unions[size_t(r)];
  // Mirrored boxes have opposite x limits and equal y limits: a left pair from -20 to -18 needs a
  // right one from 18 to 20, each within 0.04.
  if (std::fabs(br.xmax + bl.xmin) >= 0.04f || std::fabs(br.xmin + bl.xmax) >= 0.04f ||
      std::fabs(br.ymin - bl.ymin) >= 0.04f || std::fabs(br.ymax - bl.ymax) >= 0.04f)
    return false;
  const BoundingBox ma = listBoxOf(sideA[size_t(m)].get());
  const BoundingBox mb = listBoxOf(sideB[size_t(m)].get());
  const BoundingBox& lower = ma.ymin <= mb.ymin ? ma : mb;
  const BoundingBox& upper = ma.ymin <= mb.ymin ? mb : ma;
  fit->clipY1 = unions[size_t(m)].ymin;
  fit->clipY2 = unions[size_t(m)].ymax;
  // The width of the lower strip side sets the grip: 30 gives a span of 30 and a gap of 15.
  fit->clipLength1 = widthOf(lower);
  fit->gripSpan = fit->clipLength1;
  fit->clipLength2 = widthOf(upper);
  fit->gripGap = fit->gripSpan / 2.0f;
  fit->minEdge = box.max.y - box.min.y;
  fit->kind = kHPanelFormerKind;
  return true;
}

// Kind 17: three upright runs about one middle height.
bool analyseSlotClip(SceneDesign* design, Mesh* mesh, const ItemLists& vertical, engine::Box3D* box,
                     engine::Frame3D* analysisFrame, HardwareFit* fit) {
  if (vertical.size() != 3) return false;
  const BoundingBox v0 = listBoxOf(vertical[0].get());
  const BoundingBox v1 = listBoxOf(vertical[1].get());
  const BoundingBox v2 = listBoxOf(vertical[2].get());
  const float m = middleY(v0);
  if (std::fabs(middleY(v1) - m) >= 0.2f || std::fabs(middleY(v2) - m) >= 0.22f) return false;
  // The third run must be taller than the distance between the right edges of the first two.
  if (!(heightOf(v2) > v1.xmax - v0.xmax)) return false;
  if (std::fabs(heightOf(v1) - heightOf(v2)) >= 3.5f) return false;
  // The first run is clearly the shortest: with a third run of 20 it must stay below 17.
  if (!(0.85f * heightOf(v2) > heightOf(v0))) return false;
  fit->gripGap = 1.0f;
  fit->gripSpan = 5.0f;
  // Taken before orientMeshAxis, which receives the box by pointer and may change it.
  fit->minEdge = box->max.y - box->min.y;
  engine::Transform2D turn;
  // Reached after every test has passed, so a mesh that is not recognised is not turned.
  if (mesh) orientMeshAxis(design, mesh, 0, false, box, analysisFrame, &turn);
  fit->kind = kShelfSupportSlotKind;
  return true;
}

}  // namespace

bool analyseClipShapes(SceneDesign* design, Mesh* mesh, Item* outline, const ItemLists& vertical,
                       engine::Box3D* box, engine::Frame3D* analysisFrame, HardwareFit* fit) {
  if (!fit || !box) return false;
  for (Item* item = outline; item; item = item->next) item->typeCode = kUnmarkedType;
  ItemLists sideA;
  ItemLists sideB;
  const int pairs = findStripPairs(outline, &sideA, &sideB);
  // Cleared again so that no pair marks remain; the outline comes back with type code 14 on each
  // item, whatever it had before.
  for (Item* item = outline; item; item = item->next) item->typeCode = kUnmarkedType;
  bool found = false;
  if (pairs >= 3)
    found = analyseFormerClip(sideA, sideB, *box, fit);
  else if (pairs != 1)
    found = analyseSlotClip(design, mesh, vertical, box, analysisFrame, fit);
  if (!found) fit->kind = kNoHardwareKind;
  return found;
}

bool analysePegHook(const ItemLists& vertical, const ItemLists& sideA, const ItemLists& sideB, Point2D* direction,
                    HardwareFit* fit) {
  // The sides are read by common index, hence the equal sizes.
  if (vertical.size() != 2 || sideA.empty() || sideA.size() != sideB.size() || !fit) return false;
  const auto halfway = [](const Item* list) {
    Point2D p;
    engine::pointAtDistanceOnList(list, engine::itemListLength(list) / 2.0f, &p);
    return p;
  };
  size_t pair = 0;
  // Another pair is taken when its middle lies left of the first pair's; otherwise the first
  // stays.
  const float firstMiddle = halfway(sideA[0].get()).x;
  for (size_t i = 1; i < sideA.size(); ++i)
    if (halfway(sideA[i].get()).x < firstMiddle) pair = i;
  // Both sides made to run towards -x; the one starting higher is followed.
  engine::ItemListPtr sides[2] = {engine::copyItemListPtr(sideA[pair].get()),
                                  engine::copyItemListPtr(sideB[pair].get())};
  // Works on copies, so reversing a side does not disturb the caller's lists.
  for (engine::ItemListPtr& side : sides)
    if (lastPoint(side.get()).x > firstPoint(side.get()).x) engine::reverseItemChain(side.head());
  const Item* used = firstPoint(sides[0].get()).y >= firstPoint(sides[1].get()).y ? sides[0].get() : sides[1].get();
  const SegmentGeom& first = *lineGeometry(used);
  const float total = engine::itemListLength(used);
  Point2D reference = first.start;
  float sum = 0.0f;
  for (const Item* item = used; item; item = item->next) {
    const SegmentGeom* s = lineGeometry(item);
    if (!s) continue;
    sum += s->length;
    Point2D ahead;
    // Looks 1 past the end of each item, capped at the total length so that the last look stays on
    // the list.
    engine::pointAtDistanceOnList(used, std::min(sum + 1.0f, total), &ahead);
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    engine::projectPointOnSegment(ahead, engine::straightSegment(first.start, first.end), foot, along, offset);
    // The straight part ends where the side has moved more than 0.25 off the first item's line, on
    // the negative side. If that does not happen, the reference stays at the start of the side.
    if (offset < -0.25f) {
      reference = s->end;
      break;
    }
  }
  Point2D low = firstPoint(vertical[0].get());
  Point2D high = lastPoint(vertical[0].get());
  // The offset measured from this run is signed, so the run has to point upwards whichever way its
  // items go.
  if (high.y < low.y) std::swap(low, high);
  const SegmentGeom upright = engine::straightSegment(low, high);
  if (upright.length <= 0.0f) return false;
  Point2D foot;
  float along = 0.0f;
  float d = 0.0f;
  engine::projectPointOnSegment(reference, upright, foot, along, d);
  // A reference on the other side of the run gives a negative distance and is refused here too.
  if (!(d > 0.4f && d < 9.0f)) return false;
  if (direction) *direction = (high - low) / upright.length;
  // A distance of 6 gives a gap of 3 and a span of 6.8.
  fit->gripGap = d / 2.0f;
  fit->gripSpan = d + 0.8f;
  fit->kind = kPegBoardHookKind;
  return true;
}

// Applies one turn to everything that describes the hardware. A list must not be in both `lists`
// and `reversed`: it would be mirrored twice and end where it began.
void alignAxisFrame(SceneDesign* design, Mesh* mesh, const engine::Box3D& box, engine::Frame3D* analysisFrame,
                    engine::Transform2D* mirror, const std::vector<ItemLists*>& lists, ItemLists* reversed) {
  const float cx = (box.min.x + box.max.x) / 2.0f;
  const float cy = (box.min.y + box.max.y) / 2.0f;
  engine::Frame3D turn;
  turn.rotation = {{{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  // The shift that keeps the middle in place: with cx = 10, x = 3 goes to 20 - 3 = 17.
  turn.translation = {2.0f * cx, 2.0f * cy, 0.0f};
  if (mesh) moveMeshWithDesign(design, mesh, turn);
  if (analysisFrame) {
    // Composed into a local because *analysisFrame is also an input of the composition.
    engine::Frame3D composed;
    engine::composeTransforms3D(*analysisFrame, turn, &composed);
    *analysisFrame = composed;
  }
  if (mirror) *mirror = engine::Transform2D{2.0f * cx, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};
  for (ItemLists* group : lists)
    for (engine::ItemListPtr& list : *group) mirrorListX(list.get(), cx);
  if (reversed) {
    for (engine::ItemListPtr& list : *reversed) {
      mirrorListX(list.get(), cx);
      engine::reverseItemChain(list.head());
    }
    // Runs in order of rising x come out of the mirror in falling x; turning the vector round
    // restores the order.
    std::reverse(reversed->begin(), reversed->end());
  }
}

}  // namespace fold
