/*
 * Collects and counts items chosen by a filter, by selection options or by an item list. Scans
 * deliver the chosen items for trees and lists; walks deliver a section's content as one flat
 * sequence, in which Section and End items bracket nested sections, so the functions that need
 * nesting keep a depth counter. In walks started with the last flag false, the loops free just the
 * Section and End items; with the flag true, whatever is not passed on is freed.
 */
#include "engine/scan/filter_collections.h"

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kCollectTolerance = kPointTolerance;
constexpr int16_t kClassNotEntered = 798;
constexpr int32_t kAllDimensionKinds = 5;

bool isPartClass(int16_t sectionClass) {
  return sectionClass >= 1001 && sectionClass <= 1999;
}

// Shared by the tree collectors. The result is emptied first, so a scan that cannot be created
// gives an empty one. A negative part sets no restriction.
void collectLines(const SectionCursor& cursor, const ItemFilter* filter, int16_t part, ItemTreeNode** out) {
  *out = nullptr;
  ItemScan* scan = nullptr;
  createItemScan(cursor, filter, true, identityTransform(), 2, &scan);
  if (!scan) return;
  if (part >= 0) setScanPart(scan, part);
  collectScanItems(ScanCollectMode::LinesOnly, &scan, out);
}

// Bezier items count as lines here, so both sides of the comparison in allItemsOfTypeSelected
// include them.
bool isLineOfType(const Item* item, int16_t typeCode) {
  return (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && item->typeCode == typeCode;
}

}  // namespace

void collectSubsectionNumbers(const SectionCursor& cursor, const ItemFilter* filter, NumberRangeTable* out) {
  out->count = 0;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kCollectTolerance, filter, true, identityTransform(), false, &walk);
  int depth = 0;
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind == ItemKind::Section) {
      // The first Section item is the walked section itself, at depth 0, and is not recorded. A
      // section met at depth 1 is recorded and skipped, but still raises the depth: the count
      // relies on its End item arriving.
      if (depth >= 1) {
        if (out->count < kMaxWalkRanges) {
          out->low[size_t(out->count)] = out->high[size_t(out->count)] = item->number;
          ++out->count;
        } else {
          // The loop is left early here, so the item and the walk have to be freed by hand. The
          // ranges already stored remain.
          engineStatus().statusCode.set(status::UIDSUR);
          freeItem(&item);
          endItemWalk(&walk);
          return;
        }
        walkSkipCurrent(walk);
      }
      ++depth;
      freeItem(&item);
    } else if (item->kind == ItemKind::End) {
      --depth;
      freeItem(&item);
    }
  }
  if (out->count == 0) {
    out->low[0] = out->high[0] = 0;
    out->count = 1;
  }
}

void collectFilteredItems(const SectionCursor& cursor, const ItemFilter* filter, ItemTreeNode** out) {
  collectLines(cursor, filter, -1, out);
}

void collectFilteredPartItems(const SectionCursor& cursor, const ItemFilter* filter, ItemTreeNode** out,
                              bool currentPart) {
  const EngineContext* workspace = cursorWorkspace(cursor);
  int16_t part = -1;
  // The restriction needs a workspace with parts, the caller's wish and a current part above 0;
  // otherwise part stays -1 and the collection covers the whole section.
  if (workspace && workspace->partCount > 0 && currentPart && getCurrentPart(workspace) > 0)
    part = int16_t(getCurrentPart(workspace));
  collectLines(cursor, filter, part, out);
}

platform::StatusWord collectItemsByCriteria(const SectionCursor& cursor,
                                            const std::vector<FilterOption>& options, ItemTreeNode** out) {
  *out = nullptr;
  platform::StatusWord status;
  ItemFilter& filter = commandItemFilter();
  if (buildItemFilterWithLevel(cursorWorkspace(cursor), options, 0, &status)) {
    // Set after the build, so that the build cannot overwrite it.
    filter.classMode = 2;
    collectLines(cursor, &filter, -1, out);
  }
  // The filter is the shared one of the command, so it is reset after a failed build too;
  // otherwise a half-built selection would reach its next user.
  resetItemFilter(&filter);
  return status;
}

Item* collectLayeredItemCopies(const SectionCursor& cursor) {
  Item* head = nullptr;
  Item* tail = nullptr;
  ItemFilter all;
  initItemFilter(&all);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kCollectTolerance, &all, false, identityTransform(), true, &walk);
  int depth = 0;
  int heldDepth = -1;  // depth of a part section whose nested sections are not examined
  int16_t part = 0;
  while (Item* item = nextWalkItem(&walk)) {
    if (const SectionItem* section = asSection(item)) {
      ++depth;
      // With a class 1003 section of margin mode 11 at depth 2, part becomes 3 and heldDepth 2. A
      // class 1005 section at depth 3 is then not looked at, so its items are marked 3 as well.
      // The End that brings the depth down to 1 lifts the hold.
      if (heldDepth < 0) {
        if (section->typeCode == kClassNotEntered) {
          walkSkipCurrent(walk);
        } else if (isPartClass(section->typeCode)) {
          part = int16_t(section->typeCode - 1000);
          if (!section->external && section->marginMode >= 11 && section->marginMode <= 19) heldDepth = depth;
        }
      }
      freeItem(&item);
      continue;
    }
    if (item->kind == ItemKind::End) {
      --depth;
      if (heldDepth >= 0 && depth < heldDepth) heldDepth = -1;
      freeItem(&item);
      continue;
    }
    if (item->typeCode == 99) {
      freeItem(&item);
      continue;
    }
    // The part is encoded into the copy's type, so the test for type 99 has to come before it.
    encodeTypeWithNumber(part, item);
    appendWithTail(item, &head, &tail);
    item->next = nullptr;
  }
  return head;
}

// Counts the matching items twice, once in a walk of the section and once in a scan of the
// selection, and compares the two numbers, not the items themselves.
bool allItemsOfTypeSelected(const SectionCursor& cursor, int16_t typeCode, const ItemListEntry* items) {
  ItemFilter all;
  initItemFilter(&all);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kCollectTolerance, &all, false, identityTransform(), false, &walk);
  // The number range is widened on both sides when there is no list; doing it on one side would
  // compare different sets.
  if (!items) setWalkFullNumberRange(walk);
  int inSection = 0;
  while (Item* item = nextWalkItem(&walk)) {
    if (isLineOfType(item, typeCode)) ++inSection;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }

  ItemScan* scan = nullptr;
  startItemScan(cursor, nullptr, items, false, identityTransform(), items ? 2 : 0, &scan);
  if (scan && !items) setWalkFullNumberRange(scan->walk);
  int selected = 0;
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    if (isLineOfType(item, typeCode)) ++selected;
    freeItem(&item);
  }
  // Zero on both sides is false: a type without items does not count as selected.
  return selected == inSection && selected != 0;
}

int countViewItemsOfKind(EngineContext* workspace, const EngineView* view, int32_t kind) {
  if (!workspace || !workspace->root) return 0;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  // Without a view no filter is passed.
  startItemWalk(cursor, nullptr, kCollectTolerance, view ? &view->filter : nullptr, true, identityTransform(),
                false, &walk);
  int count = 0;
  while (Item* item = nextWalkItem(&walk)) {
    const int32_t itemKind = int32_t(item->kind);
    // Kind 5 is a group code: it also matches the kinds that isDimensionKind accepts, while other
    // values match one kind exactly.
    if (itemKind == kind || (kind == kAllDimensionKinds && isDimensionKind(item->kind))) ++count;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  return count;
}

Item* collectItemListElements(const ItemListEntry* list) {
  if (!list || !list->cursor.section) return nullptr;
  ItemScan* scan = nullptr;
  // The transform is taken from the first entry's cursor and used for the whole list.
  const Transform2D t = list->cursor.hasTransform ? list->cursor.transform : identityTransform();
  startItemScan(list->cursor, nullptr, list, false, t, 2, &scan);
  Item* head = nullptr;
  Item* tail = nullptr;
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // Unlinked first, so that freeing or appending concerns this one item.
    item->next = nullptr;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
    else appendWithTail(item, &head, &tail);
  }
  // The loop can stop on a missing item while the scan still exists.
  if (scan) endItemScan(&scan);
  return head;
}

}  // namespace engine
