/*
 * Sorts the items of a section into groups of touching lines and curves, attaches points,
 * dimensions, texts and images to them, and looks for a repeating pattern among the groups.
 * groupLooseItems drives the grouping: collect copies, merge what touches, then attach the rest.
 * The attaching steps read each group's stored boxes, so these are refreshed after the merges. A
 * merge empties its source but leaves the slot in the array until compactGroups runs, which keeps
 * indices valid inside a loop. As groups hold copies, distributeItemsToGroups finds the original
 * items again by comparing geometry; analyseRepeatedGroups builds on both.
 */
#include "engine/layouts/item_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/overlap_tests.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_matching.h"
#include "engine/layers/layer_table.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/section_tree_services.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kPointLength = kPointTolerance;
constexpr float kTouchTolerance = 0.1f;
constexpr float kLooseMergeTolerance = 3.0f;
constexpr float kCloseOutlineMargin = 0.02f;
// Upper bound of the reach that attachLooseItemsByDistance widens from pass to pass.
constexpr float kMaxAttachTolerance = 7.0f;
// Above this number of groups mergeNearGroups works without being forced.
constexpr size_t kManyGroups = 150;
// At or below this number of groups mergeNearGroups accepts just small gaps, so a drawing with few
// groups is not drawn together too far.
constexpr size_t kFewGroups = 50;

BoundingBox sectionBoxOf(const ItemGroup& group) { return group.section ? group.section->box : emptyBox(); }

BoundingBox boxOfList(const Item* list) {
  BoundingBox box;
  itemListBox(list, &box);
  return box;
}

BoundingBox boxOfItem(const Item& item) {
  BoundingBox box;
  itemBox(&item, &box);
  return box;
}

// A void box counts as width 0, so its placeholder bounds do not enter sums and comparisons.
float width(const BoundingBox& b) { return boxIsVoid(b) ? 0.0f : b.xmax - b.xmin; }
float height(const BoundingBox& b) { return boxIsVoid(b) ? 0.0f : b.ymax - b.ymin; }

// Boxes that share just an edge meet; a void box meets nothing.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return !boxIsVoid(a) && !boxIsVoid(b) && a.xmin <= b.xmax && a.xmax >= b.xmin && a.ymin <= b.ymax && a.ymax >= b.ymin;
}

bool hasEntries(const ItemTreeNode* section) {
  bool any = false;
  forEachEntry(section, [&](const SectionEntry&) {
    // Returning false ends the walk, so one entry is enough for the answer.
    any = true;
    return false;
  });
  return any;
}

bool isPathKind(ItemKind kind) { return kind == ItemKind::Line || kind == ItemKind::Bezier; }

bool isPointLike(const Item& item) { return isPathKind(item.kind) && itemLength(&item) < kPointLength; }

// The items of a group section (its sub-sections' items) in number order.
template <typename Visit>
void forEachGroupItem(const ItemGroup& group, Visit&& visit) {
  if (group.section) forEachItemBelow(group.section.get(), visit);
}

// The search goes depth first. A sub-section without items leaves first null, so the walk carries
// on with the next entry; external nodes are passed over.
const Item* firstItemBelow(const ItemTreeNode* section) {
  const Item* first = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) first = entry.item;
    else if (entry.section->kind != kExternalNode) first = firstItemBelow(entry.section);
    return first == nullptr;
  });
  return first;
}

void appendList(Item** to, Item** from) {
  // The chain changes owner here, and the source is nulled afterwards so that it is not freed
  // through both lists.
  if (*from) appendItemChain(*from, to);
  *from = nullptr;
}

std::string subSectionName(int32_t k) { return "S" + std::to_string(k); }

void setSectionName(ItemTreeNode* node, const std::string& name) {
  if (!node || !node->record) return;
  // The name field has a fixed length: it is blanked first so that no characters of a longer old
  // name remain, and a name that is too long is cut.
  node->record->name.fill(' ');
  for (size_t i = 0; i < name.size() && i < size_t(kSectionNameLength); ++i) node->record->name[i] = name[i];
}

// Returns true when a merge took place. The source slot stays in the array as an empty group, so
// callers can go on using their indices until they compact.
bool mergeInto(EngineContext* workspace, ItemGroups* groups, size_t target, size_t source) {
  if (source == target || isGroupEmpty((*groups)[source])) return false;
  mergeGroup(workspace, &(*groups)[source], &(*groups)[target]);
  return true;
}

// The overlap of two ranges: the sum of their extents less the extent of
// their union.
float rangeOverlap(float lo1, float hi1, float lo2, float hi2) {
  // Ranges 0 to 10 and 6 to 20 give 10 + 14 - 20 = 4. Ranges 0 to 10 and 13 to 20 give 10 + 7 - 20
  // = -3, so a gap shows as a negative overlap.
  return (hi1 - lo1) + (hi2 - lo2) - (std::max(hi1, hi2) - std::min(lo1, lo2));
}

}  // namespace

void pruneEmptySections(ItemTreeNode* section) {
  if (!section || section->kind == kExternalNode) return;
  const int16_t cls = section->record ? section->record->sectionClass : 0;
  // Sections of these classes are left as they are, with everything below them, even when they
  // hold empty sub-sections.
  if (cls >= 901 && cls <= 909) return;
  std::vector<ItemTreeNode*> subs;
  // The sub-sections are listed first and deleted after the loops, because deleting during the
  // walk would change the entries being walked.
  forEachSectionEntry(section, [&](ItemTreeNode* sub) { subs.push_back(sub); });
  std::vector<int16_t> empty;
  for (ItemTreeNode* sub : subs) {
    if (sub->kind == kExternalNode) continue;
    // Children are pruned before the parent is judged, so a section that held nothing but empty
    // sections counts as empty itself and goes too.
    pruneEmptySections(sub);
    if (!hasEntries(sub))
      empty.push_back(sub->firstNumber);
  }
  for (int16_t number : empty) deleteItemByNumber(section, number);
  if (!empty.empty()) refreshNodePath(section);
}

namespace {

// Empty named sub-sections of every layer's work section go.
void pruneEmptyLayerSections(EngineContext* workspace) {
  const int count = layerCount(workspace);
  // Layer numbers run from 0 up to and including the count. The lookup's status is cleared, and a
  // null layer is accepted by pruneEmptySections.
  for (int k = 0; k <= count; ++k) {
    ItemTreeNode* layer = findLayerWorkSection(workspace, k);
    engineStatus().statusCode.clear();
    pruneEmptySections(layer);
  }
}

}  // namespace

void freeLooseItemLists(LooseItemLists* lists) {
  if (!lists) return;
  // These entries just refer to sections of the walked tree, so they are forgotten and not freed,
  // unlike the item lists below.
  lists->subSections.clear();
  freeItemList(&lists->points);
  freeItemList(&lists->dimensions);
  freeItemList(&lists->textsAndArrows);
  freeItemList(&lists->images);
}

bool isGroupEmpty(const ItemGroup& group) {
  // The test looks at what the group holds, not at its counters: a group with a single text and no
  // lines is not empty.
  return !group.section && !group.dimensionItems && !group.attachedItems && !group.imageItems;
}

void freeItemGroup(ItemGroup* group) {
  // Assigning a fresh group releases what the old one owned and also resets its counters, boxes
  // and code.
  if (group) *group = ItemGroup{};
}

void freeItemGroups(ItemGroups* groups) {
  if (!groups) return;
  for (ItemGroup& group : *groups) freeItemGroup(&group);
  groups->clear();
}

ItemGroup& appendItemGroup(ItemGroups* groups) {
  // The capacity grows by a fixed step. The returned reference holds until a later append makes
  // the array grow, so callers that keep a group across appends store its index.
  if (groups->size() + 1 > groups->capacity()) groups->reserve(groups->capacity() + kGroupArrayStep);
  groups->emplace_back();
  return groups->back();
}

// Takes ownership of the item. Sub-sections are opened on demand and hold a limited number of
// items, so that item numbers fit into 16 bits; with a limit of 2000, item 2001 opens sub-section
// S2 and becomes number 1 there.
void fileItemInGroupSection(ItemGroup* group, Item* item) {
  if (!group || !item) return;
  if (group->subSectionCount == 0 || group->itemsInSubSection >= kItemsPerGroupSubSection) {
    ++group->subSectionCount;
    // The outer section is made with the first item, which is why a group without lines has no
    // section and has to be tested for it.
    if (!group->section) group->section.reset(newNamedSectionNode("S"));
    const std::string name = subSectionName(group->subSectionCount);
    const auto number = static_cast<int16_t>(group->subSectionCount & 0xFFFF);
    group->currentSubSection = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), number, group->section.get());
    group->itemsInSubSection = 0;
  }
  ++group->itemsInSubSection;
  ++group->totalItems;
  // The link to the old list is cut before insertion, so a caller walking a list has to read the
  // next item beforehand.
  item->next = nullptr;
  item->number = static_cast<int16_t>(group->itemsInSubSection & 0xFFFF);
  insertItemInSection(nullptr, item, group->currentSubSection, nullptr);
}

// Two boxes are kept. The reach box covers the lines and attached items and decides what may be
// attached by distance; the outline box adds dimensions and images, whose extent would otherwise
// make a group catch items far from its lines.
void refreshGroupBox(ItemGroup* group) {
  if (!group) return;
  BoundingBox reach = sectionBoxOf(*group);
  unionBox(boxOfList(group->attachedItems.get()), &reach);
  BoundingBox outline = reach;
  unionBox(boxOfList(group->dimensionItems.get()), &outline);
  unionBox(boxOfList(group->imageItems.get()), &outline);
  group->reachBox = reach;
  group->outlineBox = outline;
}

void refreshGroupBoxes(ItemGroups* groups) {
  for (ItemGroup& group : *groups) refreshGroupBox(&group);
}

// Removes the empty groups at or after the given index and keeps the order of the others. Groups
// before it keep their indices, while later indices and references no longer hold.
void compactGroups(ItemGroups* groups, size_t from) {
  if (from >= groups->size()) return;
  auto first = groups->begin() + static_cast<std::ptrdiff_t>(from);
  groups->erase(std::remove_if(first, groups->end(), [](const ItemGroup& g) { return isGroupEmpty(g); }),
                groups->end());
}

// Goes from cheap to exact tests: the boxes, then the stored items near the line, comparing end
// points, distances and finally intersections. An item without end points touches nothing.
bool lineTouchesGroup(EngineContext* workspace, const Item& item, const ItemGroup& group, float tolerance) {
  (void)workspace;
  if (!group.section) return false;
  const BoundingBox box = boxOfItem(item);
  if (!boxesOverlapMargin(box, group.section->box, tolerance)) return false;
  Point2D start, end;
  if (!itemEndPoints(&item, &start, &end)) return false;
  BoundingBox window;
  growBox(box, tolerance, &window);
  bool touching = false;
  forEachItemMeeting(group.section.get(), window, [&](const Item* other) {
    // The visitor has no result that would end the walk, so once a touch is found the remaining
    // items are skipped here.
    if (touching) return;
    // A stored item of almost no length has no usable path, so its start point is compared with
    // both ends of the line instead.
    if (itemLength(other) < kPointLength) {
      Point2D s, e;
      if (!itemEndPoints(other, &s, &e)) return;
      touching = pointDistance(s, start) < tolerance || pointDistance(s, end) < tolerance;
      return;
    }
    if (distanceToItem(start, *other) < tolerance || distanceToItem(end, *other) < tolerance) {
      touching = true;
      return;
    }
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    // Finds crossings at which neither end of the new line is near the stored item, as in a plain
    // cross of two lines.
    if (isPathKind(item.kind) && isPathKind(other->kind) && intersectItems(item, *other, count, hits) > 0)
      touching = true;
  });
  return touching;
}

void mergeGroup(EngineContext* workspace, ItemGroup* source, ItemGroup* target) {
  (void)workspace;
  if (!source || !target || source == target) return;
  const int32_t total = target->totalItems + source->totalItems;
  // Decides whether moving whole sub-sections would leave too many poorly filled ones. With 3000
  // items and a limit of 2000 the integer division gives 1 x 2 + 4 = 6, so 7 sub-sections together
  // are packed anew and 6 are moved as they are.
  if (total / kItemsPerGroupSubSection * 2 + 4 < target->subSectionCount + source->subSectionCount) {
    // Fragmented: pack every item anew into sub-sections of 2000.
    Item* items = nullptr;
    // Copies of all items are made, the target's first, before either section is reset, since the
    // reset destroys the originals.
    for (ItemGroup* g : {target, source})
      forEachGroupItem(*g, [&](const Item* item) { appendItem(&items, copyItem(item)); });
    target->section.reset();
    source->section.reset();
    target->currentSubSection = nullptr;
    // With the counters at 0 the first item filed below opens S1 in a new section.
    target->subSectionCount = target->itemsInSubSection = target->totalItems = 0;
    while (items) {
      Item* item = items;
      // Filing clears the item's next pointer, so the rest of the list is secured first.
      items = item->next;
      fileItemInGroupSection(target, item);
    }
  } else if (source->section) {
    std::vector<int16_t> numbers;
    // The numbers are noted before anything is detached, because detaching changes the section
    // being walked.
    forEachSectionEntry(source->section.get(), [&](ItemTreeNode* s) { numbers.push_back(s->firstNumber); });
    if (!numbers.empty() && !target->section) target->section.reset(newNamedSectionNode("S"));
    for (int16_t number : numbers) {
      ItemTreeNode* node = detachSectionNode(source->section.get(), number);
      if (!node) continue;
      // Moved sub-sections continue the target's count in both name and number: two sub-sections
      // joined to a target with three become S4 and S5, so they do not clash with those present.
      ++target->subSectionCount;
      setSectionName(node, subSectionName(target->subSectionCount));
      renumberDetachedEntry(node, static_cast<int16_t>(target->subSectionCount & 0xFFFF));
      insertItemNode(node, target->section.get());
      // The record still names the source as its parent, and the source is freed at the end, so
      // the link has to move along.
      if (node->record) node->record->parentSection = target->section.get();
      target->currentSubSection = node;
    }
    // The sub-section moved last is now the open one, so its fill level comes from the source.
    // Keeping the target's old value would close it too early or overfill it.
    if (!numbers.empty()) target->itemsInSubSection = source->itemsInSubSection;
    target->totalItems += source->totalItems;
  }
  appendList(target->dimensionItems.head(), source->dimensionItems.head());
  appendList(target->attachedItems.head(), source->attachedItems.head());
  appendList(target->imageItems.head(), source->imageItems.head());
  if (target->code >= 1 && target->code <= 999) target->code = source->code;
  // Callers compare the target's outline box straight after a merge, so it is brought up to date
  // here and not left to them.
  refreshGroupBox(target);
  freeItemGroup(source);
}

// Casts a horizontal and a vertical probe through the point and asks for something on both sides
// along each. This is no count of crossings: in the notch of an L that is open to the right and
// the top, nothing lies ahead, so the point is outside even though it is within the box.
int pointInsideSection(EngineContext* workspace, Point2D point, const ItemTreeNode* section) {
  (void)workspace;
  if (!section || boxIsVoid(section->box)) return 0;
  const BoundingBox box = section->box;
  if (!pointInBox(point, box, kPointLength)) return 0;
  for (int axis = 0; axis < 2; ++axis) {
    // A probe across the whole box through the point.
    const float lo = axis == 0 ? box.xmin : box.ymin;
    const float hi = axis == 0 ? box.xmax : box.ymax;
    const float at = axis == 0 ? point.x : point.y;
    // The probe reaches 1 beyond the box at both ends, so items on the border of the box are
    // crossed and not just touched.
    const Point2D a = axis == 0 ? Point2D{lo - 1.0f, point.y} : Point2D{point.x, lo - 1.0f};
    const Point2D b = axis == 0 ? Point2D{hi + 1.0f, point.y} : Point2D{point.x, hi + 1.0f};
    LineItem* probe = makeLine(a, b);
    BoundingBox window;
    growBox(boxOfItem(*probe), kTouchTolerance, &window);
    // The extreme start values mean nothing was found on that side; if they remain, the test at
    // the end of the axis fails.
    float ahead = std::numeric_limits<float>::max();
    float behind = -std::numeric_limits<float>::max();
    auto consider = [&](Point2D c) {
      const float off = axis == 0 ? std::fabs(c.y - point.y) : std::fabs(c.x - point.x);
      if (off > kTouchTolerance) return;
      const float pos = (axis == 0 ? c.x : c.y) - at;
      // A hit within the tolerance of the point counts for both sides, so a point lying on a line
      // is held in that direction.
      if (pos > -kPointLength) ahead = std::min(ahead, pos);
      if (pos < kPointLength) behind = std::max(behind, pos);
    };
    forEachItemMeeting(section, window, [&](const Item* item) {
      Point2D s, e;
      if (!itemEndPoints(item, &s, &e)) return;
      // End points near the probe count too, which covers lines that run along it or end just
      // short of it.
      consider(s);
      consider(e);
      if (!isPathKind(item->kind)) return;
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      intersectItems(*probe, *item, count, hits);
      for (int i = 0; i < count && i < kMaxCurveHits; ++i) consider(hits[i].point);
    });
    Item* own = probe;
    freeItem(&own);
    // With a box from 0 to 100 and the point at 40, a hit is needed no more than 60.005 ahead and
    // no more than 40.005 behind. One failing axis is enough for a no.
    if (ahead > hi - at + kPointLength || behind < lo - at - kPointLength) return 0;
  }
  return 1;
}

bool groupsOverlap(EngineContext* workspace, const ItemGroup& a, const ItemGroup& b) {
  if (!a.section || !b.section) return false;
  if (!boxesOverlapMargin(a.section->box, b.section->box, kTouchTolerance)) return false;
  const BoundingBox ba = a.section->box, bb = b.section->box;
  // The group with the smaller box supplies the test point, since a small group can lie inside a
  // large one but hardly the reverse. Just the start of its first item is tested, so partial
  // overlaps can go unnoticed.
  const bool aProbes = width(ba) + height(ba) <= width(bb) + height(bb);
  const ItemGroup& probe = aProbes ? a : b;
  const ItemGroup& other = aProbes ? b : a;
  const Item* first = firstItemBelow(probe.section.get());
  if (!first) return false;
  Point2D start;
  itemStartPoint(first, &start);
  return pointInsideSection(workspace, start, other.section.get()) != 0;
}

// Gives the larger side of the box around all groups, from which other steps derive their
// tolerances. It also changes the groups: an outline box with almost no width is replaced by the
// section's box.
float groupExtent(ItemGroups* groups) {
  BoundingBox all;
  for (ItemGroup& group : *groups) {
    if (width(group.outlineBox) <= 0.01f && group.section) group.outlineBox = group.section->box;
    unionBox(group.outlineBox, &all);
  }
  if (boxIsVoid(all)) return 0.0f;
  return std::max(all.xmax - all.xmin, all.ymax - all.ymin);
}

// Each entry is width, height, centre x and centre y, at the same index as its group, so the
// arrays have to be rebuilt once groups are compacted.
std::vector<std::array<float, 4>> groupSizesAndCentres(const ItemGroups& groups) {
  std::vector<std::array<float, 4>> out;
  out.reserve(groups.size());
  for (const ItemGroup& group : groups) {
    const BoundingBox& b = group.outlineBox;
    out.push_back({b.xmax - b.xmin, b.ymax - b.ymin, (b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2});
  }
  return out;
}

// Along each axis the gap is the centre distance less half of both sizes. Widths 10 and 20 with
// centres at 5 and 30 give 25 - 15 = 10; boxes that overlap along an axis give 0 there.
float groupBoxGap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  const float gx = std::max(0.0f, std::fabs(a[2] - b[2]) - (a[0] + b[0]) / 2);
  const float gy = std::max(0.0f, std::fabs(a[3] - b[3]) - (a[1] + b[1]) / 2);
  return std::hypot(gx, gy);
}

// Joins the closest groups first and widens the distance from pass to pass, for at most ten
// passes. Unforced, it works just while there are more than 150 groups.
void mergeNearGroups(EngineContext* workspace, bool force, ItemGroups* groups) {
  if (!force && groups->size() <= kManyGroups) return;
  const float b = groupExtent(groups);
  for (int pass = 0; pass < 10 && (force || groups->size() > kManyGroups); ++pass) {
    std::vector<std::array<float, 4>> sizes = groupSizesAndCentres(*groups);
    // Starts at the full extent, so a single group finds no pair and the test below ends the loop.
    float c = b;
    for (size_t j = 0; j < sizes.size(); ++j)
      for (size_t k = j + 1; k < sizes.size(); ++k) c = std::min(c, groupBoxGap(sizes[j], sizes[k]));
    // Gaps above 6% of the extent are not bridged, and with 50 groups or fewer none above 1%. For
    // an extent of 1000 these are 60 and 10.
    if (c > 0.06f * b || (groups->size() <= kFewGroups && c > 0.01f * b)) break;
    // A little slack joins all pairs about as close as the closest one in the same pass: an extent
    // of 1000 and a gap of 2 give 0.01 + 0.005 + 2 = 2.015.
    const float limit = b * 0.00001f + kPointLength + c;
    for (size_t j = 0; j < groups->size(); ++j) {
      if (isGroupEmpty((*groups)[j])) continue;
      for (size_t k = j + 1; k < groups->size(); ++k) {
        if (isGroupEmpty((*groups)[k]) || groupBoxGap(sizes[j], sizes[k]) >= limit) continue;
        mergeInto(workspace, groups, j, k);
        const BoundingBox& o = (*groups)[j].outlineBox;
        // The merged group has grown, so its entry is renewed before it is compared with the
        // groups that follow. The other entries still match because nothing is compacted within
        // the pass.
        sizes[j] = {o.xmax - o.xmin, o.ymax - o.ymin, (o.xmin + o.xmax) / 2, (o.ymin + o.ymax) / 2};
      }
    }
    compactGroups(groups, 0);
  }
}

// Returns the index of the group that the probe from p through q meets first, or -1. The best
// value is shared by all groups, so a later group has to beat the earlier ones and not merely be
// hit.
int findGroupTouchingPoint(EngineContext* workspace, const ItemGroups& groups, Point2D p, Point2D q,
                           float catchDistance) {
  (void)workspace;
  Point2D v;
  float length = 0.0f;
  unitVectorBetween(p, q, v, length);
  // With p and q practically equal there is no direction to extend, so the nearest item around the
  // point is sought instead.
  const bool pointProbe = length < 0.025f;
  // The probe runs past q by the catch distance, so it can reach a group that ends somewhat beyond
  // the point.
  const Point2D far = pointProbe ? q : Point2D{q.x + v.x * catchDistance, q.y + v.y * catchDistance};
  LineItem* probe = makeLine(p, far);
  const Point2D mid = midPoint(p, far);
  // The sideways reach grows with the catch distance: a catch distance of 4 gives 1.1.
  const float r = catchDistance * 0.25f + 0.1f;
  BoundingBox probeBox;
  boxFromPoints(p, far, &probeBox);
  BoundingBox window;
  growBox(probeBox, r, &window);
  float best = 1e10f;
  int result = -1;
  for (size_t g = 0; g < groups.size(); ++g) {
    const ItemGroup& group = groups[g];
    if (!group.section || !boxesOverlapMargin(group.section->box, probeBox, r)) continue;
    bool hit = false;
    forEachItemMeeting(group.section.get(), window, [&](const Item* item) {
      if (pointProbe) {
        const float d = distanceToItem(p, *item);
        if (d < r && d < best) {
          best = d;
          hit = true;
        }
        return;
      }
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      if (isPathKind(item->kind)) intersectItems(*probe, *item, count, hits);
      // Without a crossing, the item still counts when it passes within 0.02 of the probe's
      // middle, as a line lying along the probe does.
      if (count == 0) {
        const float d = distanceToItem(mid, *item);
        if (d < 0.02f && d < best) {
          best = d;
          hit = true;
        }
        return;
      }
      std::vector<Point2D> candidates;
      for (int i = 0; i < count && i < kMaxCurveHits; ++i) candidates.push_back(hits[i].point);
      Point2D s, e;
      if (itemEndPoints(item, &s, &e)) {
        candidates.push_back(s);
        candidates.push_back(e);
      }
      for (const Point2D& c : candidates) {
        const float d = distanceToItem(c, *probe);
        // Candidates are ranked by their position along the probe measured from p, so the first
        // contact wins and not the one closest to the probe.
        const float along = (c.x - p.x) * v.x + (c.y - p.y) * v.y;
        if (d < r && along < best) {
          best = along;
          hit = true;
        }
      }
    });
    if (hit) result = int(g);
  }
  Item* own = probe;
  freeItem(&own);
  return result;
}

void attachDimensionsToGroups(EngineContext* workspace, ItemGroups* groups, Item** loose) {
  if (!loose || !*loose || groups->empty()) return;
  const float extent = groupExtent(groups);
  // The first pass uses the dimension's own size alone; the later ones add 5% and 20% of the
  // extent. For an extent of 200 that is 0, 10 and 40, so close matches are settled before wide
  // ones are tried.
  const float extra[3] = {0.0f, extent * 0.05f, extent * 0.2f};
  for (int pass = 0; pass < 3; ++pass) {
    Item* item = *loose;
    while (item) {
      Item* next = item->next;
      DimensionItem* dim = asDimension(item);
      if (dim) {
        const float catchDistance = 1.3f * dim->placement.size + extra[pass];
        const auto& P = dim->points;
        int a = -1, b = -1;
        if (item->kind == ItemKind::Distance || item->kind == ItemKind::Angle) {
          // Both sides of the dimension are probed separately, since each may end at a different
          // group.
          a = findGroupTouchingPoint(workspace, *groups, P[0], P[2], catchDistance);
          b = findGroupTouchingPoint(workspace, *groups, P[1], P[3], catchDistance);
        } else if (item->kind == ItemKind::Radius) {
          b = findGroupTouchingPoint(workspace, *groups, P[1], P[1], catchDistance);
        } else {
          b = findGroupTouchingPoint(workspace, *groups, P[1], P[1], catchDistance);
          if (pointsCoincide(P[2], P[3])) a = findGroupTouchingPoint(workspace, *groups, P[0], P[0], catchDistance);
        }
        // When both probes hit, the lower index is taken. When one misses with -1, the larger
        // value is the hit, and two misses stay at -1.
        int target = a >= 0 && b >= 0 ? std::min(a, b) : std::max(a, b);
        // A dimension between two groups ties them together, but just in the narrow first pass;
        // the wider passes would join groups on weak evidence. The emptied group keeps its slot
        // until the pass ends, so later indices stay right.
        if (pass == 0 && a >= 0 && b >= 0 && a != b) mergeInto(workspace, groups, size_t(target), size_t(std::max(a, b)));
        if (target >= 0) {
          unlinkItem(item, loose);
          appendItem((*groups)[size_t(target)].dimensionItems.head(), item);
        }
      }
      item = next;
    }
    compactGroups(groups, 0);
  }
}

// Files loose items in the section of a group whose lines they lie in or near, with a reach that
// widens over up to five passes. Items that find no group stay in the list for the caller.
void attachLooseItemsByDistance(EngineContext* workspace, ItemGroups* groups, Item** loose) {
  if (!loose || !*loose || groups->empty()) return;
  const float extent = groupExtent(groups);
  float previous = 0.0f;
  for (int pass = 0; pass < 5 && *loose; ++pass) {
    float t = 0.0f;
    if (pass == 0) t = kPointLength;
    else if (previous + kPointLength >= kMaxAttachTolerance) break;
    else if (pass == 1) t = extent * 0.002f;
    else if (pass == 2) t = extent * 0.01f;
    else t = previous * 2.0f;
    // For an extent of 500 the reach is 0.005, 1, 5 and then 7 in place of 10; the next pass ends
    // the loop because the cap has been reached.
    t = std::min(t, kMaxAttachTolerance);
    previous = t;
    bool attached = true;
    // A filed item becomes part of the group and can itself be touched by another, so the list is
    // walked again until a round attaches nothing.
    while (attached && *loose) {
      attached = false;
      Item* item = *loose;
      while (item) {
        Item* next = item->next;
        const BoundingBox box = boxOfItem(*item);
        const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
        BoundingBox grown;
        growBox(box, t, &grown);
        for (ItemGroup& group : *groups) {
          if (!boxesOverlapMargin(group.reachBox, box, t)) continue;
          bool fits = false;
          // The first pass asks whether the item's centre lies inside the group; the later ones
          // ask whether something lies close to its box.
          if (pass == 0) {
            fits = pointInsideSection(workspace, centre, group.section.get()) != 0;
          } else {
            const Point2D c[4] = {{grown.xmin, grown.ymin}, {grown.xmax, grown.ymin}, {grown.xmax, grown.ymax},
                                  {grown.xmin, grown.ymax}};
            for (int s = 0; s < 4 && !fits; ++s) {
              // The sides of the widened box are tried as lines against the group, which reuses
              // the touching test for an item that may have no length of its own. Each side is
              // freed at once.
              LineItem* side = makeLine(c[s], c[(s + 1) % 4]);
              side->typeCode = 14;
              fits = lineTouchesGroup(workspace, *side, group, kTouchTolerance);
              Item* own = side;
              freeItem(&own);
            }
            for (const Item* a = group.attachedItems.get(); a && !fits; a = a->next)
              fits = boxesOverlap(grown, boxOfItem(*a));
          }
          if (!fits) continue;
          unlinkItem(item, loose);
          fileItemInGroupSection(&group, item);
          attached = true;
          // The first fitting group in array order takes the item; a closer group further on is
          // not considered.
          break;
        }
        item = next;
      }
    }
  }
}

namespace {

// State shared by the recursive walk. A null loose means that points, dimensions, texts and images
// are left out; a null subSections means that classed sub-sections are walked like the others.
struct Collection {
  EngineContext* workspace;
  ItemTreeNode* top;
  bool singleGroup;
  ItemGroups* groups;
  LooseItemLists* loose;
  std::vector<ClassedSubSection>* subSections;
  // An index and not a pointer, because the group array may move when it grows.
  size_t single = 0;
};

// Whether a line, arc or curve longer than 0.005 of the walked section
// passes within 0.005 of the point.
bool longItemNear(const ItemTreeNode* top, Point2D p) {
  BoundingBox window{p.x - kPointLength, p.x + kPointLength, p.y - kPointLength, p.y + kPointLength};
  bool found = false;
  forEachItemMeeting(top, window, [&](const Item* other) {
    if (found || !isPathKind(other->kind) || itemLength(other) < kPointLength) return;
    found = distanceToItem(p, *other) < kPointLength;
  });
  return found;
}

// Files a copy in the first group the item touches, or in a new one. An item that links two
// existing groups does not join them here; groupLooseItems does that afterwards.
void groupLongItem(Collection& c, const Item& item) {
  ItemGroup* target = nullptr;
  if (c.singleGroup) {
    target = &(*c.groups)[c.single];
  } else {
    const BoundingBox box = boxOfItem(item);
    for (ItemGroup& group : *c.groups) {
      if (!group.section || !boxesOverlapMargin(box, group.section->box, kTouchTolerance)) continue;
      if (lineTouchesGroup(c.workspace, item, group, kTouchTolerance)) {
        target = &group;
        break;
      }
    }
    if (!target) target = &appendItemGroup(c.groups);
  }
  fileItemInGroupSection(target, copyItem(&item));
}

bool holdsOneDimension(const ItemTreeNode* section) {
  int count = 0;
  bool dimension = false;
  forEachEntry(section, [&](const SectionEntry& entry) {
    ++count;
    dimension = entry.item && isDimensionKind(entry.item->kind);
    // Counting ends at the second entry, since the answer is then settled.
    return count < 2;
  });
  return count == 1 && dimension;
}

void collectFrom(Collection& c, ItemTreeNode* section, bool atRoot) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) {
      ItemTreeNode* sub = entry.section;
      if (sub->kind == kExternalNode) return;
      const int16_t cls = sub->record ? sub->record->sectionClass : 0;
      // These classes are skipped directly below the workspace root; deeper down they are walked
      // like other sections.
      if (atRoot && (cls == 11 || cls == 13)) return;
      // A sub-section with a classed ancestor is set aside to become a unit of its own. One that
      // holds a single dimension is walked instead, so the dimension reaches the loose list and
      // can be attached to the group it measures.
      if (c.loose && c.subSections && hasFirstChild(sub) && !holdsOneDimension(sub)) {
        const ItemTreeNode* classed = nullptr;
        int16_t classValue = 0;
        if (findClassedAncestor(sub, &classed, &classValue)) {
          c.subSections->push_back({sub, classValue});
          return;
        }
      }
      collectFrom(c, sub, false);
      return;
    }
    const Item& item = *entry.item;
    switch (item.kind) {
      case ItemKind::Line:
      case ItemKind::Bezier:
        if (isPointLike(item)) {
          Point2D start;
          itemStartPoint(&item, &start);
          // A point on a longer line is grouped with the lines. One standing alone goes to the
          // loose points and is placed later by distance.
          if (!longItemNear(c.top, start)) {
            if (c.loose) appendItem(&c.loose->points, copyItem(&item));
            return;
          }
        }
        groupLongItem(c, item);
        return;
      case ItemKind::Image:
        if (c.loose) appendItem(&c.loose->images, copyItem(&item));
        return;
      case ItemKind::Text:
      case ItemKind::Arrow:
        if (c.loose) appendItem(&c.loose->textsAndArrows, copyItem(&item));
        return;
      case ItemKind::Distance:
      case ItemKind::Angle:
      case ItemKind::Radius:
      case ItemKind::Diameter:
        if (c.loose) appendItem(&c.loose->dimensions, copyItem(&item));
        return;
      default:
        return;
    }
  });
}

}  // namespace

void collectGroups(EngineContext* workspace, ItemTreeNode* section, bool withLists, bool singleGroup,
                   ItemGroups* groups, LooseItemLists* loose) {
  if (!groups || !section) return;
  Collection c{workspace, section, singleGroup, groups, withLists ? loose : nullptr,
               withLists && loose ? &loose->subSections : nullptr};
  if (singleGroup) {
    // The group is made up front, so the caller gets one even when the section holds no lines.
    appendItemGroup(groups);
    c.single = groups->size() - 1;
  }
  collectFrom(c, section, workspace && section == workspace->root);
}

// Gives every item in the list a group of its own, joins the near ones, and then merges each
// cluster into a main group that is clearly its nearest. Kind 1 files items as attached, other
// kinds as images. The list is empty afterwards.
void groupLooseList(EngineContext* workspace, Item** list, int kind, ItemGroups* groups) {
  if (!list || !*list) return;
  ItemGroups fresh;
  while (*list) {
    Item* item = *list;
    *list = item->next;
    item->next = nullptr;
    ItemGroup& group = appendItemGroup(&fresh);
    if (kind == 1) group.attachedItems.reset(item);
    else group.imageItems.reset(item);
    refreshGroupBox(&group);
  }
  if (fresh.size() > 1) mergeNearGroups(workspace, true, &fresh);
  if (!groups->empty()) {
    const float b = groupExtent(groups);
    // The main groups are measured once, so gaps refer to their state before any cluster joined,
    // and an absorbed text does not pull in the next one. Merging into them does not alter their
    // number, so the indices hold.
    const std::vector<std::array<float, 4>> main = groupSizesAndCentres(*groups);
    // The nearest main group has to be d times closer than the second. The demand falls through
    // 2.5, 2, 1.6 and 1.28, and at 1.024 the loop ends, so ambiguous clusters stay separate.
    float d = 2.5f;
    for (int pass = 0; pass < 20 && !fresh.empty() && d > 1.2f; ++pass) {
      const std::vector<std::array<float, 4>> news = groupSizesAndCentres(fresh);
      float e = std::numeric_limits<float>::max();
      for (const auto& n : news)
        for (const auto& m : main) e = std::min(e, groupBoxGap(n, m));
      // Up to 150 groups in total, a cluster has to lie within 0.2% of the extent; with more
      // groups 5% is accepted, which keeps their number down.
      const float limit = groups->size() + fresh.size() <= kManyGroups ? b * 0.002f + kPointLength : b * 0.05f;
      if (e >= limit) break;
      bool merged = false;
      for (size_t i = 0; i < fresh.size(); ++i) {
        size_t nearest = 0;
        float o = std::numeric_limits<float>::max(), second = std::numeric_limits<float>::max();
        for (size_t m = 0; m < main.size(); ++m) {
          const float gap = groupBoxGap(news[i], main[m]);
          if (gap < o) {
            second = o;
            o = gap;
            nearest = m;
          } else if (gap < second) {
            second = gap;
          }
        }
        // With gaps of 1 and 2 to the two nearest groups, 2 / 2.5 = 0.8 rejects the merge, while 2
        // / 1.6 = 1.25 allows it two rounds later.
        if (o < e + b * 0.0001f + kPointLength && o < second / d) {
          mergeGroup(workspace, &fresh[i], &(*groups)[nearest]);
          merged = true;
        }
      }
      if (merged) compactGroups(&fresh, 0);
      else d *= 0.8f;
    }
  }
  // Clusters that found no main group become groups of their own at the end of the array.
  for (ItemGroup& group : fresh) {
    ItemGroup& moved = appendItemGroup(groups);
    moved = std::move(group);
    group = ItemGroup{};
  }
}

// Returns the first group that holds a copy of the item, or -1. Copies are recognised by kind and
// geometry, as they have numbers of their own. The outline boxes are used to skip groups, so they
// have to be up to date.
int findUnitOfItem(EngineContext* workspace, const ItemGroups& groups, const Item& item) {
  (void)workspace;
  BoundingBox grown;
  growBox(boxOfItem(item), 0.05f, &grown);
  auto listHolds = [&](const Item* list) {
    for (const Item* other = list; other; other = other->next) {
      // Equal kinds also guarantee that the casts of the other item below give the same type as
      // for the item sought.
      if (other->kind != item.kind) continue;
      if (const TextItem* text = asText(&item)) {
        if (pointsCoincide(text->placement.position, asText(other)->placement.position)) return true;
      } else if (const ArrowItem* arrow = asArrow(&item)) {
        const ArrowItem* o = asArrow(other);
        if (pointsCoincide(arrow->start, o->start) && pointsCoincide(arrow->end, o->end)) return true;
      } else if (const DimensionItem* dim = asDimension(&item)) {
        const DimensionItem* o = asDimension(other);
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i) same = pointsCoincide(dim->points[i], o->points[i]);
        if (same) return true;
      } else if (const ImageItem* image = asImage(&item)) {
        const ImageItem* o = asImage(other);
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i) same = pointsCoincide(image->corners[i], o->corners[i]);
        if (same) return true;
      }
    }
    return false;
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    const ItemGroup& group = groups[g];
    if (!boxesMeet(group.outlineBox, grown)) continue;
    bool holds = false;
    if (isPathKind(item.kind)) {
      if (group.section && boxesMeet(group.section->box, grown)) {
        forEachItemMeeting(group.section.get(), grown, [&](const Item* other) {
          if (!holds && other->kind == item.kind) holds = sameElementPath(item, *other);
        });
      }
    } else if (item.kind == ItemKind::Text || item.kind == ItemKind::Arrow) {
      holds = listHolds(group.attachedItems.get());
    } else if (isDimensionKind(item.kind)) {
      holds = listHolds(group.dimensionItems.get());
    } else if (item.kind == ItemKind::Image) {
      holds = listHolds(group.imageItems.get());
    }
    if (holds) return int(g);
  }
  return -1;
}

namespace {

// The item numbers from the root down to the section.
std::vector<int16_t> sectionPathKey(const ItemTreeNode* section) {
  std::vector<int16_t> key;
  // The climb ends at the section without a parent, which adds no number. A section numbered 4
  // inside section 2 of the root gives 2, 4 after the reversal, so keys compare in tree order.
  for (const ItemTreeNode* s = section; s && s->record && s->record->parentSection; s = s->record->parentSection)
    key.push_back(s->firstNumber);
  std::reverse(key.begin(), key.end());
  return key;
}

void sortByPath(ItemListEntry** list) {
  std::vector<ItemListEntry*> entries;
  for (ItemListEntry* e = *list; e; e = e->next) entries.push_back(e);
  // Entries are sorted through an array and linked anew. The stable sort leaves entries of the
  // same section in the order they had.
  std::stable_sort(entries.begin(), entries.end(), [](const ItemListEntry* a, const ItemListEntry* b) {
    return sectionPathKey(a->cursor.section) < sectionPathKey(b->cursor.section);
  });
  *list = nullptr;
  ItemListEntry** tail = list;
  for (ItemListEntry* e : entries) {
    e->next = nullptr;
    *tail = e;
    tail = &e->next;
  }
}

}  // namespace

// Returns one item list per group, at the group's index, that names the original items and not the
// copies. The caller has to release the lists; a group without matches gets a null one.
std::vector<ItemListEntry*> distributeItemsToGroups(EngineContext* workspace, const ItemGroups& groups,
                                                    const std::vector<ClassedSubSection>& subSections,
                                                    ItemTreeNode* section) {
  std::vector<ItemList> lists(groups.size());
  for (ItemList& list : lists) initItemList(0, &list);
  if (groups.empty() || !section) return {};
  auto add = [&](int g, ItemTreeNode* holder, int16_t number) {
    if (g < 0) return;
    SectionCursor cursor;
    setSectionCursor(workspace, holder, &cursor);
    toggleItemListElement(cursor, number, &lists[size_t(g)]);
  };
  std::vector<const ItemTreeNode*> listed;
  for (const ClassedSubSection& sub : subSections) {
    if (!sub.section || !sub.section->record || !sub.section->record->parentSection) continue;
    const Item* first = firstItemBelow(sub.section);
    int g = first ? findUnitOfItem(workspace, groups, *first) : -1;
    // A sub-section that matches no group is listed with the last group instead of being lost.
    if (g < 0) g = int(groups.size()) - 1;
    add(g, sub.section->record->parentSection, sub.section->firstNumber);
    // Its items are covered by the entry for the whole sub-section, so the walk below has to leave
    // it out.
    if (hasFirstChild(sub.section)) listed.push_back(sub.section);
  }
  const bool atRoot = workspace && section == workspace->root;
  // The lambda receives itself as an argument, because it has no name by which it could call
  // itself.
  auto visit = [&](auto& self, ItemTreeNode* s, bool root) -> void {
    forEachEntry(s, [&](const SectionEntry& entry) {
      if (entry.section) {
        ItemTreeNode* sub = entry.section;
        if (sub->kind == kExternalNode) return;
        const int16_t cls = sub->record ? sub->record->sectionClass : 0;
        if (root && (cls == 11 || cls == 13)) return;
        if (std::find(listed.begin(), listed.end(), sub) != listed.end()) return;
        self(self, sub, false);
        return;
      }
      const Item& item = *entry.item;
      const ItemKind k = item.kind;
      // The range test relies on the text, arrow and dimension kinds lying between Text and
      // Diameter in the enumeration.
      if (k == ItemKind::Line || k == ItemKind::Bezier || k == ItemKind::Image || (k >= ItemKind::Text && k <= ItemKind::Diameter))
        add(findUnitOfItem(workspace, groups, item), s, item.number);
    });
  };
  visit(visit, section, atRoot);
  std::vector<ItemListEntry*> out;
  for (ItemList& list : lists) {
    // Classed sub-sections were added ahead of the single items, so sorting by path restores the
    // order of the tree.
    sortByPath(&list.first);
    out.push_back(list.first);
  }
  return out;
}

// Builds the groups in a fixed order: lines by touch, then by overlap, then loose points, then
// dimensions, and with mergeTouching also neighbouring outlines, texts and images. Each step
// relies on the groups the one before has formed.
ItemGroups groupLooseItems(EngineContext* workspace, ItemTreeNode* section, bool mergeTouching,
                           std::vector<ClassedSubSection>* subSections, bool* looseLeft) {
  ItemGroups groups;
  if (looseLeft) *looseLeft = false;
  if (subSections) subSections->clear();
  if (!section) return groups;
  if (workspace && section == workspace->root) pruneEmptyLayerSections(workspace);
  LooseItemLists loose;
  // Without mergeTouching no sub-sections are set aside, so their lines are grouped together with
  // the others.
  Collection c{workspace, section, false, &groups, &loose, mergeTouching ? &loose.subSections : nullptr};
  collectFrom(c, section, workspace && section == workspace->root);

  // The classed sub-sections stay whole: each one group of its own.
  for (const ClassedSubSection& sub : loose.subSections) {
    LooseItemLists own;
    const size_t before = groups.size();
    Collection inner{workspace, sub.section, false, &groups, &own, nullptr};
    collectFrom(inner, sub.section, false);
    // When the sub-section opened no group, an empty one is added, so its dimensions, texts,
    // images and class have a place to go.
    if (groups.size() == before) appendItemGroup(&groups);
    ItemGroup& last = groups.back();
    appendList(last.dimensionItems.head(), &own.dimensions);
    appendList(last.attachedItems.head(), &own.textsAndArrows);
    appendList(last.imageItems.head(), &own.images);
    // Points are not tied to the sub-section; they join the common list and are attached by
    // distance below.
    appendList(&loose.points, &own.points);
    last.code = sub.sectionClass;
    refreshGroupBox(&last);
  }
  if (subSections) *subSections = loose.subSections;

  // Groups that touch (or, without mergeTouching, come within 3 or overlap).
  const float margin = mergeTouching ? kTouchTolerance : kLooseMergeTolerance;
  // Tests the lines of the first group against the second. Without mergeTouching, a group lying
  // inside another belongs to it as well, even if no lines meet.
  auto belongs = [&](const ItemGroup& a, const ItemGroup& b) {
    if (!a.section || !b.section) return false;
    if (boxesOverlapMargin(a.section->box, b.section->box, margin)) {
      bool touching = false;
      forEachGroupItem(a, [&](const Item* item) {
        if (!touching) touching = lineTouchesGroup(workspace, *item, b, margin);
      });
      if (touching) return true;
    }
    return !mergeTouching && groupsOverlap(workspace, a, b);
  };
  for (size_t c0 = 0; c0 < groups.size(); ++c0) {
    compactGroups(&groups, c0);
    if (c0 >= groups.size()) break;
    // A merge can bring the group into contact with one it has already been compared with: if A
    // meets C and C meets B, B is found in the round after C has joined. The scan therefore
    // repeats until nothing is added.
    for (bool found = true; found;) {
      found = false;
      for (size_t d = c0 + 1; d < groups.size(); ++d) {
        if (isGroupEmpty(groups[d]) || !belongs(groups[c0], groups[d])) continue;
        mergeInto(workspace, &groups, c0, d);
        found = true;
      }
    }
  }
  for (size_t c0 = 0; c0 < groups.size(); ++c0) {
    // Slots emptied by earlier merges are removed before a group is taken as the base, so c0
    // refers to a filled one.
    compactGroups(&groups, c0);
    if (c0 >= groups.size()) break;
    for (size_t d = c0 + 1; d < groups.size(); ++d)
      if (!isGroupEmpty(groups[d]) && groupsOverlap(workspace, groups[c0], groups[d])) mergeInto(workspace, &groups, c0, d);
  }
  compactGroups(&groups, 0);
  // Filing items in a section does not update the group's own boxes, and the two attaching steps
  // rely on them.
  refreshGroupBoxes(&groups);

  // Points go first because they are filed in the sections, which the dimension probes then
  // search.
  attachLooseItemsByDistance(workspace, &groups, &loose.points);
  attachDimensionsToGroups(workspace, &groups, &loose.dimensions);
  refreshGroupBoxes(&groups);

  if (mergeTouching) {
    for (size_t c0 = 0; c0 < groups.size(); ++c0) {
      compactGroups(&groups, c0);
      if (c0 >= groups.size()) break;
      for (size_t d = c0 + 1; d < groups.size(); ++d) {
        ItemGroup& a = groups[c0];
        ItemGroup& b = groups[d];
        if (isGroupEmpty(a) || isGroupEmpty(b)) continue;
        if (!boxesOverlapMargin(a.outlineBox, b.outlineBox, kCloseOutlineMargin)) continue;
        // A group with a class code from 1 to 999 joins any group whose outline box it meets. Two
        // groups without one must also overlap in both directions.
        const bool classed = (a.code >= 1 && a.code <= 999) || (b.code >= 1 && b.code <= 999);
        const BoundingBox& p = a.outlineBox;
        const BoundingBox& q = b.outlineBox;
        // The overlap has to exceed 30% of the smaller side less 0.1. Widths of 10 and 50 need
        // more than 2.9, and the same rule applies to the heights.
        const bool overlapping =
            rangeOverlap(p.xmin, p.xmax, q.xmin, q.xmax) > 0.3f * std::min(width(p), width(q)) - 0.1f &&
            rangeOverlap(p.ymin, p.ymax, q.ymin, q.ymax) > 0.3f * std::min(height(p), height(q)) - 0.1f;
        if (classed || overlapping) mergeInto(workspace, &groups, c0, d);
      }
    }
    compactGroups(&groups, 0);
    // Texts and images come after this merge, so they are compared with the final line groups.
    mergeNearGroups(workspace, false, &groups);
    groupLooseList(workspace, &loose.textsAndArrows, 1, &groups);
    groupLooseList(workspace, &loose.images, 2, &groups);
  }
  // Loose points alone decide this flag. Dimensions that found no group, and without mergeTouching
  // the texts and images too, are freed below without being reported.
  if (looseLeft) *looseLeft = loose.points != nullptr;
  freeLooseItemLists(&loose);
  return groups;
}

// Checks one direction: whether the lines of a are found in b once the lower left corners of their
// boxes coincide. Extra lines in b go unnoticed, so equality needs a second call with the sections
// exchanged.
bool sameShapeAfterShift(EngineContext* workspace, const ItemTreeNode* a, const ItemTreeNode* b) {
  (void)workspace;
  if (!a || !b || boxIsVoid(a->box) || boxIsVoid(b->box)) return false;
  const Transform2D shift{b->box.xmin - a->box.xmin, b->box.ymin - a->box.ymin, 1, 0, 0, 1};
  int matched = 0, unmatched = 0;
  float unmatchedLength = 0.0f;
  forEachItemBelow(a, [&](const Item* item) {
    // Curves and very short lines are not compared.
    if (item->kind != ItemKind::Line || itemLength(item) <= 0.1f) return;
    Item* copy = copyItem(item);
    transformItem(shift, copy);
    Point2D tangent;
    // A line counts as found when its middle lies within 0.01 of a line in b of the same type and
    // subtype, so a line split differently in b can still match.
    const Point2D mid = itemTangentAt(*copy, 0.5f, tangent);
    BoundingBox window;
    growBox(boxOfItem(*copy), 0.01f, &window);
    float best = 1e10f;
    forEachItemMeeting(b, window, [&](const Item* other) {
      if (other->kind != ItemKind::Line || other->typeCode != copy->typeCode || other->subtype != copy->subtype) return;
      best = std::min(best, distanceToItem(mid, *other));
    });
    if (best < 0.01f) {
      ++matched;
    } else {
      ++unmatched;
      unmatchedLength += itemLength(copy);
    }
    freeItem(&copy);
  });
  // With 30 matches, 2 misses pass (20 < 30) and 3 do not, provided the missed lines total less
  // than 1 in length. Sections without comparable lines give 0 < 0 and are not the same.
  return 10 * unmatched < matched && unmatchedLength < 1.0f;
}

std::string formatItemListText(const ItemListEntry* list, size_t limit) {
  std::string out;
  auto units = [](int n) {
    char text[24];
    // Item numbers are written in hundredths: 250 becomes 2.50, and the range 1 to 3 becomes
    // 0.01..0.03.
    std::snprintf(text, sizeof text, "%.2f", double(n) / 100.0);
    return std::string(text);
  };
  for (const ItemListEntry* e = list; e; e = e->next) {
    std::string path;
    cursorPathText(e->cursor, &path);
    std::string entry = "(" + path;
    for (const NumberRange* r = e->ranges; r; r = r->next)
      entry += "," + (r->first == r->last ? units(r->first) : units(r->first) + ".." + units(r->last));
    entry += ")";
    // The length counts the separating blank, and the text ends before the first entry that would
    // exceed the limit, so no entry is cut in the middle.
    if (out.size() + entry.size() + (out.empty() ? 0 : 1) > limit) break;
    if (!out.empty()) out += ' ';
    out += entry;
  }
  return out;
}

// Finds the smallest step after which the first group's shape occurs again, and describes the
// groups of one such period as text. The given workspace is made current for the duration, and the
// previous one is restored at the end.
void analyseRepeatedGroups(EngineContext* workspace, ItemTreeNode* section, bool keepTexts, RepeatRecord* out) {
  if (!out) return;
  *out = RepeatRecord{};
  if (!workspace || !section) return;
  EngineContext* previous = currentWorkspace();
  setCurrentWorkspace(workspace);
  if (section->record) {
    const std::string name(section->record->name.data(), kSectionNameLength);
    // The number is read after the first two characters of the section name; a name without digits
    // there gives 0.
    out->number = std::atoi(name.substr(2).c_str());
  }
  std::vector<ClassedSubSection> subs;
  ItemGroups groups = groupLooseItems(workspace, section, true, &subs, nullptr);
  refreshGroupBoxes(&groups);
  std::vector<ItemListEntry*> lists = distributeItemsToGroups(workspace, groups, subs, section);
  // Ordered by where each group's first item lies.
  auto key = [](const ItemListEntry* list) {
    // A group without listed items has an empty key and therefore sorts to the front.
    std::vector<int16_t> k = list ? sectionPathKey(list->cursor.section) : std::vector<int16_t>{};
    if (list && list->ranges) k.push_back(list->ranges->first);
    return k;
  };
  // A bubble sort, so that groups and lists are exchanged in step and stay paired by index. Just
  // strictly smaller keys move, which leaves equal ones in order.
  for (size_t pass = 0; pass + 1 < groups.size(); ++pass)
    for (size_t i = 0; i + 1 < groups.size() - pass; ++i)
      if (key(lists[i + 1]) < key(lists[i])) {
        std::swap(groups[i], groups[i + 1]);
        std::swap(lists[i], lists[i + 1]);
      }
  out->groupCount = int32_t(groups.size());
  if (!groups.empty()) {
    const BoundingBox first = sectionBoxOf(groups[0]);
    // When no later group looks like the first, the period is the whole number of groups and the
    // repeat count becomes 1.
    size_t period = groups.size();
    for (size_t g = 1; g < groups.size(); ++g) {
      const BoundingBox box = sectionBoxOf(groups[g]);
      // Comparing box sizes is cheap and spares most unlike pairs the line by line comparison.
      if (std::fabs(width(box) - width(first)) > 0.01f || std::fabs(height(box) - height(first)) > 0.01f) continue;
      if (sameShapeAfterShift(workspace, groups[g].section.get(), groups[0].section.get()) &&
          sameShapeAfterShift(workspace, groups[0].section.get(), groups[g].section.get())) {
        period = g;
        break;
      }
    }
    out->period = int32_t(period);
    // The integer division counts full periods: 7 groups with a period of 3 give 2 repeats, and
    // the seventh group is not counted. Groups beyond the first match are not checked themselves.
    out->repeats = int32_t(groups.size() / period);
    if (keepTexts)
      for (size_t g = 0; g < period && g < size_t(kMaxRepeatTexts); ++g)
        out->texts.push_back(formatItemListText(lists[g], kMaxItemListText));
  }
  // The lists came from distributeItemsToGroups and belong to this function, so they are released
  // here once their texts have been taken.
  for (ItemListEntry*& list : lists) releaseItemList(&list);
  freeItemGroups(&groups);
  setCurrentWorkspace(previous);
}

}  // namespace engine
