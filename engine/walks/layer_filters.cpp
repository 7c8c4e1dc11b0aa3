/*
 * Answers questions about the numbered layers, the sections directly under a workspace's root, and
 * keeps the layer table, the workspace's layer count and the filters in step. The content tests
 * all run one item walk over a layer and stop at the first match. The table is filled from the
 * sections and a filter, changed by the caller, then written back as item-number ranges, so a
 * view's filter is what holds which layers are shown. Adding a layer goes through that whole
 * round: fill, insert the section, fill again, mark as shown, store. The class functions at the
 * end convert between a filter's class ranges and plain flags.
 */
#include "engine/walks/layer_filters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/transform.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/walk_rules.h"
#include "platform/strings.h"

namespace engine {

// --- what a layer holds ---

namespace {
// Whether a walk of layer n's items meets one the test accepts; the layer's
// own SECTION does not count.
template <typename Test>
bool layerHolds(EngineContext* workspace, int n, bool currentPartOnly, Test test) {
  ItemTreeNode* section = findLayerSection(workspace, n);
  if (!section) return false;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  // Without a window the walk yields SECTION and END items besides the leaves, which the class
  // test depends on. Copy mode is off, so leaves are the stored items and must not be freed here.
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  if (currentPartOnly) setWalkCurrentPart(workspace, walk);
  bool found = false;
  bool first = true;
  while (!found) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // Only SECTION and END items are new in this mode. They are freed after the test, so a test
    // must not keep a pointer to its item.
    const bool made = item->kind == ItemKind::Section || item->kind == ItemKind::End;
    found = !(first && item->kind == ItemKind::Section) && test(*item);
    first = false;
    if (made) freeItem(&item);
  }
  // An exhausted walk has already gone back to the pool and cleared the slot; one stopped by a
  // match is still open and has to be ended.
  if (walk) endItemWalk(&walk);
  return found;
}
}  // namespace

// Both bounds are inclusive. An END never counts, even when its kind lies between them, while
// sections nested in the layer do.
bool layerHasItemsOfKind(EngineContext* workspace, int n, int lowKind, int highKind, bool currentPartOnly) {
  return layerHolds(workspace, n, currentPartOnly, [&](const Item& item) {
    const int kind = static_cast<int>(item.kind);
    return item.kind != ItemKind::End && kind >= lowKind && kind <= highKind;
  });
}

bool layerHasLinesOfType(EngineContext* workspace, int n, int lineType) {
  return layerHolds(workspace, n, false, [&](const Item& item) {
    return (item.kind == ItemKind::Line || item.kind == ItemKind::Bezier) && item.typeCode == lineType;
  });
}

bool layerHasSectionsOfClass(EngineContext* workspace, int n, int sectionClass) {
  return layerHolds(workspace, n, false,
                    [&](const Item& item) { return item.kind == ItemKind::Section && item.typeCode == sectionClass; });
}

bool layerHasFileWindowsOfType(EngineContext* workspace, int n, int fileType) {
  return layerHolds(workspace, n, false, [&](const Item& item) {
    const FileWinItem* window = asFileWin(&item);
    return window != nullptr && window->fileType == fileType;
  });
}

// --- the layer table and views ---

void fillLayerTable(EngineContext* workspace, const ItemFilter* filter, LayerTable* table) {
  // In any other mode the table stays as the caller passed it, which is why addLayer sets the
  // count before filling.
  if (!workspace || (workspace->mode != 0 && workspace->mode != 1 && workspace->mode != 4)) return;
  table->names[0] = "S";
  table->classes[0] = 0;
  table->shown[0] = filter && filterSelectsSectionNamed(workspace, filter, "S") ? 1 : 0;
  int count = layerCount(workspace);
  for (int i = 1; i <= count; ++i) {
    std::string name = layerName(workspace, i);
    if (name.size() > kLayerNameSize - 1) name.resize(kLayerNameSize - 1);
    table->names[size_t(i)] = name;
    ItemTreeNode* section = findLayerSection(workspace, i);
    // With a stored count of 5 and no section for layer 4, the count becomes 3, in the table and
    // in the workspace.
    if (!section) {
      // The stored count is repaired to the layers that exist.
      count = i - 1;
      setLayerCount(workspace, count);
      break;
    }
    const std::string own = "O" + std::to_string(i);
    table->classes[size_t(i)] = section->record->sectionClass;
    table->shown[size_t(i)] = filter && filterSelectsSectionNamed(workspace, filter, own.c_str()) ? 1 : 0;
  }
  table->count = count;
}

void fillLayerTableForView(EngineContext* workspace, const EngineView* view, LayerTable* table) {
  fillLayerTable(workspace, view ? &view->filter : nullptr, table);
}

// Returns the new layer's position, or -1 when there is no root, the table is full, the number is
// taken or no section results. The position follows the repaired count, so a gap in the layers is
// filled first.
int addLayer(EngineContext* workspace, EngineView* view, const std::string& name, int sectionClass,
             bool makeCurrent) {
  if (!workspace || !workspace->root) return -1;
  LayerTable table;
  table.count = layerCount(workspace);
  fillLayerTableForView(workspace, view, &table);
  const int pos = table.count + 1;
  if (pos > kMaxLayers) return -1;
  const std::string sectionName = "O" + std::to_string(pos);
  ItemTreeNode* section = nullptr;
  if (workspace->statementSwitches.reuseOverlaySections) section = findLayerSection(workspace, pos);
  if (!section) {
    // Numbers are in hundredths: after 300 (3.00) the new section gets 400 (4.00).
    const int16_t number = int16_t(itemNumberAtOrBefore(workspace->root, 25101) + 100);
    // A number already used (layers placed beyond 251.00) takes no layer.
    if (hasEntry(workspace->root, number)) return -1;
    SectionItem* item = newNamedSectionItem(sectionName.c_str(), number);
    insertItemInSection(workspace, item, workspace->root, &section);
    stampPartTimes(workspace, 1);
  }
  engineStatus().statusCode.clear();
  if (!section || !section->record) return -1;
  section->record->sectionClass = int16_t(sectionClass);
  setLayerCount(workspace, pos);
  if (makeCurrent) setCurrentLayer(workspace, pos);
  // The name is kept in a string variable of the workspace, O3N$ for layer 3, cut to the length
  // the table can hold.
  setStringVariableStd(&workspace->variables.store, engineStatus().statusCode, "O" + std::to_string(pos) + "N$",
                       name.substr(0, kLayerNameSize - 1));
  // The second fill picks up the new section. The view's filter does not list its number yet, so
  // shown is set by hand before the table is stored.
  fillLayerTableForView(workspace, view, &table);
  table.shown[size_t(pos)] = 1;
  storeLayerTable(workspace, table, view ? &view->filter : nullptr, view && view->selectionSwitch != 0);
  workspace->overlayLocks[size_t(pos)] = 0;
  return pos;
}

// Groups the root's entries that are not sections into ranges; a section or a number below 100
// closes the open range. Entries 100 (section), 150, 160, 200 (section), 250 give 150..160 and
// 250..250.
std::vector<std::pair<int16_t, int16_t>> looseRootRanges(EngineContext* workspace) {
  constexpr int16_t kFirstLayerNumber = 100;
  std::vector<std::pair<int16_t, int16_t>> ranges;
  bool open = false;
  forEachEntry(workspace ? workspace->root : nullptr, [&](const SectionEntry& entry) {
    if (entry.section || entry.number() < kFirstLayerNumber) {
      open = false;
      return;
    }
    if (open) ranges.back().second = entry.number();
    else ranges.emplace_back(entry.number(), entry.number());
    open = true;
  });
  return ranges;
}

// The layer count is stored even without a filter. With one, its item category is replaced as a
// whole, so item ranges set by other means are lost.
void storeLayerTable(EngineContext* workspace, const LayerTable& table, ItemFilter* filter, bool includeMain) {
  setLayerCount(workspace, table.count);
  if (!filter) return;
  removeFilterCategory(filter, kCatItems);
  RangeNode* first = nullptr;
  auto append = [&](int16_t low, int16_t high) { appendToRangeChain(&first, newCategoryRange(kCatItems, low, high)); };
  if (includeMain) append(10, 20);
  for (int i = 0; i <= table.count && i < kLayerSlots; ++i) {
    if (!table.shown[size_t(i)]) continue;
    ItemTreeNode* section = findLayerSection(workspace, i);
    const int16_t number = section ? section->firstNumber : int16_t(100);
    append(number, number);
    // Loose items in the root belong to slot 0 and are shown or hidden with it.
    if (i == 0)
      for (const auto& [low, high] : looseRootRanges(workspace)) append(low, high);
  }
  // Nothing shown selects nothing (no category would select everything).
  if (!first) append(0, 0);
  // At least one range was appended, so first is not null; the new category goes in front of the
  // remaining ones.
  first->nextCategory = filter->categories;
  filter->categories = first;
}

// Replaces the walk's number ranges with one single-number range per shown layer. Classes 11 and
// 13 are passed over unless includeAll is set.
void shownLayerRanges(EngineContext* workspace, const LayerTable& table, bool includeAll, ItemWalk* walk) {
  walk->ranges.count = 0;
  for (int i = 0; i <= table.count && i < kLayerSlots; ++i) {
    if (!table.shown[size_t(i)]) continue;
    ItemTreeNode* section = findLayerSection(workspace, i);
    if (!section) break;
    const int16_t cls = section->record->sectionClass;
    if (!includeAll && (cls == 11 || cls == 13)) continue;
    if (walk->ranges.count >= kMaxWalkRanges) break;
    walk->ranges.low[size_t(walk->ranges.count)] = section->firstNumber;
    walk->ranges.high[size_t(walk->ranges.count)] = section->firstNumber;
    ++walk->ranges.count;
  }
}

void showSectionInViewFilter(EngineContext* /*workspace*/, EngineView* view, ItemTreeNode* node) {
  if (!view || !node) return;
  ItemTreeNode* top = topLevelSection(node);
  if (!top) return;
  const RangeNode* items = findFilterCategory(&view->filter, kCatItems);
  // Without an item category the filter already selects everything; adding one would narrow the
  // view to this single section.
  if (!items || rangeChainHolds(items, top->firstNumber)) return;
  appendCategoryRange(kCatItems, top->firstNumber, top->firstNumber, &view->filter);
}

// flags[i] stands for class i + 1, and at most 25 flags are read. Class 0 and the classes from 100
// up are selected whatever the flags say.
void classFilterFromFlags(ItemFilter* filter, const uint8_t* flags, int n) {
  removeFilterCategory(filter, kCatClasses);
  RangeNode* first = nullptr;
  auto append = [&](int low, int high) {
    appendToRangeChain(&first, newCategoryRange(kCatClasses, int16_t(low), int16_t(high)));
  };
  append(0, 0);
  append(100, 32767);
  const int limit = std::min(n, 25);
  for (int i = 0; i < limit;) {
    if (!flags[i]) {
      ++i;
      continue;
    }
    // Neighbouring set flags become one range: flags 1, 1, 0, 1 give 1..2 and 4..4.
    int end = i;
    while (end + 1 < limit && flags[end + 1]) ++end;
    append(i + 1, end + 1);
    i = end + 1;
  }
  first->nextCategory = filter->categories;
  filter->categories = first;
}

// A filter without a class category selects all classes, so every flag is then set.
void classFlagsFromFilter(const ItemFilter* filter, uint8_t* flags, int n) {
  const RangeNode* classes = findFilterCategory(filter, kCatClasses);
  for (int i = 0; i < n; ++i) flags[i] = !classes || rangeChainHolds(classes, i + 1) ? 1 : 0;
}

}  // namespace engine
