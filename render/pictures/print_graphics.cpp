/*
 * Prepares outline loops and print artwork, then sorts a face's graphics by measuring what they
 * enclose. Loop cleaning works on the loops' own items and keeps a copy to fall back on, while arc
 * conversion empties each group and refills it from a converted copy. Sorting leaves the section
 * tree alone: it copies the items of an entry, compares their area with the face's and lets the
 * mark test set small edge marks aside. Areas are compared without their sign, so the direction of
 * an outline does not matter.
 */
#include "render/pictures/print_graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/diemaking/stripping_elements.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace render {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr float kOnItem = engine::kPointTolerance;
constexpr float kLoopsMeet = 0.015f;
constexpr float kShorterBy = engine::kPointTolerance;
constexpr double kCoveringShare = 0.999;
constexpr double kMarkShare = 0.05;
constexpr float kMarkReach = 0.4f;
constexpr std::int16_t kImageGroupClass = 992;
constexpr std::int16_t kGroupOutlineEntry = 100;
constexpr std::int16_t kGroupImageEntry = 200;
constexpr std::int16_t kFirstGraphicEntry = 99;
constexpr std::int16_t kKeptSizeMode = 1;
constexpr int kLastItemNumberUpper = 30000;

// A line item counts as an arc from radius 0 upwards; a negative radius marks a straight one.
bool isArc(const Item& item) {
  return item.kind == engine::ItemKind::Line && static_cast<const engine::LineItem&>(item).geometry.radius >= 0.0f;
}

float distanceTo(const Item& item, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float distance = 0.0f;
  engine::nearestPointOnPath(item, p, foot, along, distance);
  return distance;
}

// Tests only the start and the middle of a, so the answer depends on the order: a short item can
// lie on a longer one while the longer does not lie on the short one.
bool liesOn(const Item& a, const Item& b) {
  Point2D mid;
  engine::itemMidpoint(a, mid);
  return distanceTo(b, engine::pathStart(a)) <= kOnItem && distanceTo(b, mid) <= kOnItem;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Joins the loops that start where this one ends; answers whether any was.
bool joinFollowingLoops(engine::Loop& loop, engine::Loop* all) {
  // Each pass that joins empties one other loop, and empty loops are passed over, so the
  // repetition ends at the latest when no other loop has items left.
  bool joined = false;
  for (bool again = true; again;) {
    again = false;
    // The end is looked up again in every pass, because a join that appended items has moved it.
    const Item* end = lastOf(loop.items);
    if (!end) break;
    const Point2D at = engine::pathEnd(*end);
    for (engine::Loop* other = all; other; other = other->next) {
      if (other == &loop || !other->items || other->tree) continue;
      const Point2D start = engine::pathStart(*other->items);
      if (engine::hypotLength(start - at) > kLoopsMeet) continue;
      if (engine::itemListLength(loop.items) < 0.5f * engine::itemListLength(other->items)) {
        lastOf(loop.items)->next = other->items;
        other->items = nullptr;
      } else {
        engine::freeItemList(&other->items);
      }
      joined = again = true;
      break;
    }
  }
  return joined;
}

// A loop of two items lying on each other loses one; answers whether it did.
bool dropOverlappingItem(engine::Loop& loop) {
  if (engine::countItems(loop.items) != 2) return false;
  Item* first = loop.items;
  Item* second = first->next;
  // Both directions are tried since the test is one-sided; the item found lying on the other is
  // the one that goes, which leaves a single item in the loop.
  if (liesOn(*first, *second)) {
    engine::deleteFirstItem(&loop.items);
    return true;
  }
  if (liesOn(*second, *first)) {
    engine::deleteLastItem(&loop.items);
    return true;
  }
  return false;
}

// Copies of the items an entry holds, in number order.
engine::ItemListPtr entryItems(const engine::SectionEntry& entry) {
  // The items are copied, so callers may convert or measure the list and let it go without
  // touching the section tree.
  if (entry.item) return engine::ItemListPtr(engine::copyItem(entry.item));
  engine::ItemListPtr list;
  engine::forEachItemBelow(entry.section,
                           [&](const Item* item) { engine::appendItem(list.head(), engine::copyItem(item)); });
  return list;
}

bool entryHasArc(const ItemTreeNode* group) {
  bool found = false;
  engine::forEachItemBelow(group, [&](const Item* item) {
    if (isArc(*item)) found = true;
  });
  return found;
}

void convertGroup(engine::EngineContext* workspace, ItemTreeNode* group) {
  // A group without arcs is left as it stands, with its numbers and any nested sections.
  if (!group || !entryHasArc(group)) return;
  // The copy has to be complete before the group is cleared, because clearing empties the very
  // items it is made from. Items of nested sections are gathered too and go back directly into the
  // group.
  engine::ItemListPtr copy = entryItems(engine::SectionEntry{nullptr, group});
  engine::arcsToBeziers(copy.head());
  engine::clearItemNode(group);
  engine::insertNumberedItems(workspace, std::move(copy), group, kLastItemNumberUpper);
}

double listArea(const Item* list) {
  return std::fabs(engine::itemListSignedArea(list));
}

bool hasData(const engine::ImageItem& image) {
  return image.pixels && !image.pixels->storedData.empty();
}

}  // namespace

void cleanOutlineLoops(engine::Loop* loops) {
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    // This also passes over loops that an earlier loop's join has emptied.
    if (!loop->items || loop->tree) continue;
    // The copy is taken before merging, so falling back also undoes the merge. Against a copy
    // 100.000 long, a joined loop of 99.990 is kept, while one of 99.998 is given up because it is
    // not more than 0.005 shorter.
    engine::ItemListPtr copy = engine::copyItemListPtr(loop->items);
    engine::mergeContinuingItems(&loop->items);
    const bool joined = joinFollowingLoops(*loop, loops);
    const bool lost = dropOverlappingItem(*loop);
    const bool keepCleaned =
        (joined || lost) && engine::itemListLength(loop->items) < engine::itemListLength(copy.get()) - kShorterBy;
    if (!keepCleaned) {
      engine::freeItemList(&loop->items);
      loop->items = copy.release();
    }
  }
}

void convertPrintArcs(engine::EngineContext* workspace, PrintArtworkEntry* entries, std::int32_t count) {
  if (!entries) return;
  for (std::int32_t i = 0; i < count; ++i) {
    for (ItemTreeNode* section : entries[i].sections) {
      if (!section) continue;
      // The groups are collected first and converted afterwards, so that the section is not walked
      // while its groups are being emptied and refilled.
      std::vector<ItemTreeNode*> groups;
      engine::forEachSectionEntry(section, [&](ItemTreeNode* group) { groups.push_back(group); });
      for (ItemTreeNode* group : groups) {
        const bool imageGroup = group->record && group->record->sectionClass == kImageGroupClass;
        convertGroup(workspace, imageGroup ? engine::findSectionNode(group, kGroupOutlineEntry) : group);
      }
    }
  }
}

bool isNegligibleMark(const Item* items, const Item* outline, double faceArea) {
  // On a face of 200 x 100 the limit is 5 percent of 20000, so items enclosing more than 1000 are
  // no mark. An empty list is no mark either.
  if (!items || listArea(items) > kMarkShare * std::fabs(faceArea)) return false;
  Point2D inside;
  // Items without an interior point cannot be placed against the outline and are not taken for a
  // mark.
  if (!engine::interiorPointOfList(items, &inside)) return false;
  return engine::nearestPointOnList(outline, inside, nullptr, nullptr, nullptr) < kMarkReach;
}

void classifyFaceGraphics(FaceGraphicsClass* result, const FaceGraphicsRegion& region, std::int32_t* innerCount,
                          std::int32_t* coveringCount, std::int32_t* fixedImageCount, std::int32_t* scaledImageCount,
                          float* smallestScale, int sectionIndex) {
  *innerCount = *coveringCount = *fixedImageCount = *scaledImageCount = 0;
  const double area = engine::itemListSignedArea(region.outline);
  std::int32_t coveringKind = 0;
  ItemTreeNode* section = sectionIndex == 0 || sectionIndex == 1 ? region.sections[sectionIndex] : nullptr;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.number() < kFirstGraphicEntry) return;
    const bool imageGroup =
        entry.section && entry.section->record && entry.section->record->sectionClass == kImageGroupClass;
    if (imageGroup) {
      const engine::SectionEntry mark = engine::findEntry(entry.section, kGroupOutlineEntry);
      if (!mark) return;
      // A negligible outline drops its picture with it, so such a group raises none of the counts.
      const bool trim = isNegligibleMark(entryItems(mark).get(), region.outline, area);
      const Item* picture = trim ? nullptr : engine::findItem(entry.section, kGroupImageEntry);
      if (!picture || picture->kind != engine::ItemKind::Image) return;
      const auto& image = static_cast<const engine::ImageItem&>(*picture);
      if (image.mode == kKeptSizeMode && hasData(image)) {
        ++*fixedImageCount;
      } else {
        ++*scaledImageCount;
        if (image.rows > 0) {
          // A bottom edge of 300 over 600 pixel rows gives 0.5; pictures without rows are counted
          // but leave the scale alone.
          const float edge = engine::hypotLength(image.corners[1] - image.corners[0]);
          *smallestScale = std::min(*smallestScale, edge / float(image.rows));
        }
      }
      return;
    }
    const engine::ItemListPtr items = entryItems(entry);
    if (listArea(items.get()) > kCoveringShare * std::fabs(area)) {
      ++*coveringCount;
      // Each covering graphic replaces the kind of the one before, so the last in entry order
      // decides. A section gives its class, a single item its type code.
      coveringKind = entry.section && entry.section->record ? entry.section->record->sectionClass
                                                            : (entry.item ? entry.item->typeCode : 0);
    } else if (!isNegligibleMark(items.get(), region.outline, area)) {
      ++*innerCount;
    }
  });
  // Only the address is kept, so the region has to outlive the result.
  result->region = &region;
  result->area = area;
  engine::itemListBox(region.outline, &result->box);
  const bool graphics = *innerCount + *fixedImageCount + *scaledImageCount > 0;
  // Inner graphics and images win over covering ones: with one covering graphic and one inner one
  // the kind is 1, and the covering kind is not reported.
  result->kind = graphics ? 1 : *coveringCount > 0 ? coveringKind : 0;
}

}  // namespace render
