/*
 * Edits sections, item lists and the current view's items on top of the plain tree services. The
 * list functions share one rule: an entry stands for one section and holds ordered number ranges,
 * and toggling a number either takes it out or puts it in. The region sort builds its three lists
 * through that same toggle, from a filtered walk whose items are tested against a tree made of the
 * region. Functions that use the current view or workspace read it at the moment of the call, so
 * these must be set beforehand.
 */
#include "engine/scan/section_tree_services.h"

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Item numbers are held in hundredths: 100 is 1.00 and 25100 is 251.00.
constexpr int16_t kFirstNamedNumber = 100;
constexpr int16_t kLastNamedNumber = 25100;
constexpr int16_t kHiddenSectionClass = 98;
constexpr float kRegionTolerance = kPointTolerance;

// A table without ranges selects every number; otherwise both bounds of a range belong to it.
bool rangesSelect(const NumberRangeTable& table, int16_t number) {
  if (table.count <= 0) return true;
  for (int i = 0; i < table.count; ++i)
    if (number >= table.low[static_cast<size_t>(i)] && number <= table.high[static_cast<size_t>(i)]) return true;
  return false;
}

// Takes the number out of the entry's ranges; true when one held it.
bool removeNumber(ItemListEntry* entry, int16_t number) {
  // The slot is the link that leads to the range, so the first range is unlinked in the same way
  // as a later one.
  for (NumberRange** slot = &entry->ranges; *slot; slot = &(*slot)->next) {
    NumberRange* r = *slot;
    if (number < r->first || number > r->last) continue;
    if (r->first == r->last) {
      *slot = r->next;
      freeNumberRange(&r);
    } else if (number == r->first) {
      ++r->first;
    } else if (number == r->last) {
      --r->last;
    } else {
      // A number inside the range splits it: taking 7 out of 5..9 leaves 5..6 here and puts 8..9
      // right after it, which keeps the order.
      NumberRange* upper = newNumberRange();
      upper->first = static_cast<int16_t>(number + 1);
      upper->last = r->last;
      upper->next = r->next;
      r->last = static_cast<int16_t>(number - 1);
      r->next = upper;
    }
    return true;
  }
  return false;
}

// Expects that no range holds the number yet; toggleItemListElement makes sure of it by trying
// removeNumber first. The new range is not merged with its neighbours: 6 added after 3..5 stays a
// range 6..6 of its own.
void insertNumber(ItemListEntry* entry, int16_t number) {
  NumberRange** slot = &entry->ranges;
  while (*slot && (*slot)->first < number) slot = &(*slot)->next;
  NumberRange* r = newNumberRange();
  r->first = r->last = number;
  r->next = *slot;
  *slot = r;
}

}  // namespace

namespace {

// Accepts null. The reference must lead into this same workspace; a part placed from another one
// does not count.
bool placesPart(const EngineContext* workspace, const ItemTreeNode* node) {
  if (!node || node->kind != kExternalNode || !node->record || !node->record->ref) return false;
  const SectionRef& ref = *node->record->ref;
  return ref.partNumber > 0 && ref.workspace == workspace;
}

// The first part placement in the section or below it (external content
// is not entered).
const ItemTreeNode* firstPartPlacement(const EngineContext* workspace, ItemTreeNode* section) {
  const ItemTreeNode* found = nullptr;
  forEachSectionEntry(section, [&](ItemTreeNode* sub) {
    if (placesPart(workspace, sub)) found = sub;
    else if (sub->kind != kExternalNode) found = firstPartPlacement(workspace, sub);
    // Returning false ends the walk, so the first placement found is kept at every level of the
    // recursion.
    return found == nullptr;
  });
  return found;
}

}  // namespace

void refreshPlacedPart(EngineContext* workspace, const ItemTreeNode* external) {
  if (!placesPart(workspace, external)) return;
  refreshPartBoxes(workspace, currentWorkspace() == workspace ? currentView() : nullptr, 1);
}

void transformSectionReversing(EngineContext* workspace, const Transform2D& t, ItemTreeNode* section) {
  if (!section) return;
  transformSubtree(section, t);
  if (workspace) {
    // One placement is enough, since refreshPlacedPart measures the boxes of the whole workspace
    // and not those of a single part.
    const ItemTreeNode* placement = placesPart(workspace, section) ? section : firstPartPlacement(workspace, section);
    if (placement) refreshPlacedPart(workspace, placement);
  }
  forEachItemBelow(section, [&](Item* item) {
    if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && isBevelCutItem(workspace, item))
      reverseItem(*item);
  });
}

void sectionNamesText(std::string* out) {
  out->clear();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !workspace->currentSection.section) return;
  NumberRangeTable table;
  // Without a current view the table stays empty, and rangesSelect then lets every section
  // through.
  if (const EngineView* view = currentView()) collectNumberRanges(&table, 1, &view->filter, engineStatus().statusCode);
  forEachSectionEntry(workspace->currentSection.section, [&](ItemTreeNode* sub) {
    const int16_t n = sub->firstNumber;
    // Ends the walk instead of skipping the section, which counts on the entries coming in
    // ascending number order.
    if (n > kLastNamedNumber) return false;
    if (n < kFirstNamedNumber || !sub->record || sub->record->sectionClass == kHiddenSectionClass) return true;
    if (!rangesSelect(table, n)) return true;
    std::string name;
    // Blanks inside a name are dropped because a blank separates the names: "A 1" is written as
    // "A1".
    for (char c : sub->record->name)
      if (c != ' ' && c != '\0') name += c;
    if (!out->empty()) *out += ' ';
    *out += name;
    return true;
  });
}

int toggleItemListElement(const SectionCursor& cursor, int16_t number, ItemList* list) {
  // When no entry matches, the loop leaves slot on the last, null link, and the new entry is hung
  // there.
  ItemListEntry** slot = &list->first;
  for (; *slot; slot = &(*slot)->next) {
    ItemListEntry* entry = *slot;
    if (!sameSectionCursor(entry->cursor, cursor)) continue;
    if (removeNumber(entry, number)) {
      if (!entry->ranges) {
        *slot = entry->next;
        freeItemListEntry(&entry);
      }
      return 2;
    }
    insertNumber(entry, number);
    return 1;
  }
  *slot = newItemListEntryFor(cursor, number);
  return 1;
}

int addItemToListUnlessLocked(ItemList* list, const SectionCursor& cursor, int16_t number) {
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  if (workspace && cursor.section) {
    const int overlay = layerIndexOfSection(workspace, cursor.section);
    // An index outside the overlay slots means the section is no lockable overlay, and the item
    // goes on to the toggle.
    if (overlay >= 0 && overlay < kOverlaySlots && workspace->overlayLocks[static_cast<size_t>(overlay)]) return 0;
  }
  return toggleItemListElement(cursor, number, list);
}

void classifyItemsByRegion(EngineContext* workspace, const EngineView* view, const Item* region, bool linesOnly,
                           bool currentPart, bool adjustFilter, bool temporaryDimensions,
                           const RegionItemLists& lists) {
  // Emptied before the checks below, so an early return leaves no old items behind. A null list is
  // allowed; its items are dropped.
  for (ItemList* list : {lists.inside, lists.leaving, lists.entering})
    if (list) releaseItemList(&list->first);
  if (!workspace || !view || !region) return;
  SectionCursor start = view->targetCursor.section ? view->targetCursor : view->sectionCursor;
  const ItemFilter* filter = &view->filter;
  // The overlay locks narrow the view's filter when asked, and always in a
  // workspace without parts.
  ItemFilter locked;
  // Set up before the first return that resets it, so that each later exit can call
  // resetItemFilter whether or not the locks were applied.
  initItemFilter(&locked);
  if (!temporaryDimensions && (adjustFilter || workspace->partCount == 0)) {
    copyItemFilter(&view->filter, &locked);
    applyPartLocksToFilter(&locked);
    filter = &locked;
  }
  ItemFilterPtr allPass;
  if (temporaryDimensions) {
    SectionCursor found;
    if (!resolveFromWorkspace(workspace, ":TEMPDIMS", 9, &found)) {
      // A missing section is an ordinary outcome here, so the status left by the lookup is
      // cleared.
      engineStatus().statusCode.clear();
      resetItemFilter(&locked);
      return;
    }
    start = found;
    allPass = newItemFilter();
    filter = allPass.get();
  }
  if (!start.section) {
    resetItemFilter(&locked);
    return;
  }
  if (!start.workspace) start.workspace = workspace;
  // The region is only read, so the tree is built from a copy, whose box is measured while it is
  // still a plain list.
  Item* outline = copyItemList(region);
  BoundingBox box;
  itemListBox(outline, &box);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&outline, 0, &tree);
  if (!tree) {
    resetItemFilter(&locked);
    return;
  }
  // The walk's window is the region's box given by centre and size: x 0..10 and y 2..6 give
  // position (5, 4), width 10 and length 4.
  auto* window = newItemOf<MaskItem>();
  window->position = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  window->direction = {1, 0};
  window->width = box.xmax - box.xmin;
  window->length = box.ymax - box.ymin;
  ItemWalk* walk = nullptr;
  startItemWalk(start, window, kRegionTolerance, filter, true, identityTransform(), true, &walk);
  if (walk) {
    if (currentPart) setWalkCurrentPart(workspace, walk);
    else setWalkDefaultPartMode(workspace, walk);
  }
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    const ItemKind kind = item->kind;
    const bool skipped = kind == ItemKind::End || kind == ItemKind::Section || kind == ItemKind::Con ||
                         (linesOnly && kind != ItemKind::Line && kind != ItemKind::Bezier);
    if (!skipped) {
      ItemList* target = lists.inside;
      const DimensionItem* dimension = isDimensionKind(kind) ? static_cast<const DimensionItem*>(item) : nullptr;
      if (isPathItem(item) || dimension) {
        // A dimension by the line between its first two defining points.
        const Point2D from = dimension ? dimension->points[0] : pathStart(*item);
        const Point2D to = dimension ? dimension->points[1] : pathEnd(*item);
        const bool startIn = classifyPointInSectionTol(from, tree, kRegionTolerance) <= 1;
        const bool endIn = classifyPointInSectionTol(to, tree, kRegionTolerance) <= 1;
        // A line from inside to outside goes to leaving, one from outside to inside to entering.
        // One with both ends outside is dropped even when it crosses the region.
        target = startIn && endIn ? lists.inside : startIn ? lists.leaving : endIn ? lists.entering : nullptr;
      }
      // The toggle adds here because the lists started empty; it relies on the walk giving each
      // item once, as a second visit would take the item out again. The walk is tested since
      // nextWalkItem may have cleared it.
      if (target && walk) toggleItemListElement(walk->cursor, item->number, target);
    }
    freeItem(&item);
  }
  engineStatus().statusCode.clear();
  Item* windowItem = window;
  freeItem(&windowItem);
  freeItemTree(&tree);
  resetItemFilter(&locked);
}

// Takes the item over in either case: after false it is already freed, and the caller must not
// touch it.
bool addItemToView(Item* item) {
  if (!item) return false;
  EngineView* view = currentView();
  EngineContext* workspace = view ? view->targetCursor.workspace : nullptr;
  if (!workspace) workspace = currentWorkspace();
  if (!view || !view->targetCursor.section || !view->flags[1] || view->viewItemNumber <= 0) {
    freeItem(&item);
    engineStatus().statusCode.set(status::UILCUR);
    return false;
  }
  item->next = nullptr;
  item->number = view->viewItemNumber;
  BoundingBox box;
  // Measured before the insertion, after which the item belongs to the tree.
  itemBox(item, &box);
  insertItemAtCursor(item, view->targetCursor);
  if (!boxIsVoid(box)) addRedrawBox(workspace, view, box);
  // Comes last, so a call that fails uses up no number.
  reserveViewItemNumber();
  return true;
}

bool queueItemForView(const Item& item, const SectionCursor& cursor) {
  EngineView* view = currentView();
  if (!view) return false;
  QueuedViewItem& queued = view->drawQueue.emplace_back();
  Item* copy = copyItem(&item);
  // The copy stands alone in the queue, cut off from the list the original may be part of.
  copy->next = nullptr;
  queued.item.reset(copy);
  queued.number = item.kind == ItemKind::End ? int16_t(0) : item.number;
  queued.section = cursor.section;
  queued.external = cursor.depth > 0 ? cursor.stack[0] : nullptr;
  std::string path;
  cursorPathText(cursor, &path);
  packStdString(path, &queued.path);
  return true;
}

}  // namespace engine
