/*
 * Keeps a view's shown layers, cursor and plot style in the workspace's "STATE." variables and
 * brings them back. saveViewState turns the view's item filter into a list of layer numbers;
 * restoreViewState parses such a list into a filter category again, with fallbacks when none is
 * stored. storeShownOverlays writes the layer list alone, from the sections that really exist.
 * Results pass through the shared engine status, which both saving and restoring blank before they
 * report failure. Two further functions work on item lists: one marks the layers they touch, the
 * other expands number ranges into single items.
 */
#include "engine/workspace/view_state.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/filters/filter_queries.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/walks/filter_choices.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/layer_filters.h"
#include "engine/layers/part_boxes.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

namespace {

// Item numbers are stored as a hundred times the number shown, so 10 is shown as 0.1 and layer
// section 500 as 5.
constexpr const char* kBaseLayers = "0.1,0.2";
constexpr const char* kEveryItem = "0..290";
// The stored number of the item shown as 0.1: the base layer.
constexpr int16_t kBaseLayerItem = 10;
// The item numbers layer sections can have in the root.
constexpr int kFirstLayerItem = 100;
// With the first number, this bounds the layer sections to the shown numbers 1 to 251.
constexpr int kLastLayerItem = 25100;

// Reading a variable must not touch the status: a code pending before the
// restore decides its answer, and a missing variable is no error here.
class KeepStatus {
 public:
  KeepStatus() : saved_(engineStatus().statusCode) {}
  ~KeepStatus() { engineStatus().statusCode = saved_; }
  // A copy would put the saved status back a second time, at a moment of its own.
  KeepStatus(const KeepStatus&) = delete;
  KeepStatus& operator=(const KeepStatus&) = delete;

 private:
  platform::StatusWord saved_;
};

bool variableExists(VariableWorkspace* variables, const char* name) {
  KeepStatus keep;
  return isVariableDefined(variables, engineStatus().statusCode, name);
}

// The value is left as the caller set it when the variable does not exist, because the read is
// then not tried.
bool readNumber(VariableWorkspace* variables, const char* name, float& value) {
  KeepStatus keep;
  return variableExists(variables, name) &&
         getNumberVariable(variables, engineStatus().statusCode, name, value) == 1;
}

bool readText(VariableWorkspace* variables, const char* name, std::string& value) {
  KeepStatus keep;
  return variableExists(variables, name) &&
         getStringVariableStd(variables, engineStatus().statusCode, name, value) == 1;
}

bool hasBaseLayerItem(EngineContext* workspace) {
  return workspace->root && hasEntry(workspace->root, kBaseLayerItem);
}

// ",n" for the layer's section, n its item number shown (a whole number).
void appendLayerNumber(EngineContext* workspace, int layer, std::string& list) {
  // The comma comes first, so the list must already hold something; the callers start it with the
  // base layers. A section numbered 500 adds ",5", and a layer without a section adds nothing.
  const ItemTreeNode* section = findLayerSection(workspace, layer);
  if (!section) return;
  list += ',' + std::to_string(section->firstNumber / 100);
}

// Picks the list in a fixed order: the design's own layers when only those are wanted, then the
// stored list, then every layer that has a section. An empty answer makes restoreViewState fall
// back to the whole item range.
std::string layerListText(EngineContext* workspace, bool designOnly) {
  VariableWorkspace* variables = &workspace->variables.store;
  if (designOnly) {
    if (!hasBaseLayerItem(workspace)) return "";
    std::string list = kBaseLayers;
    appendLayerNumber(workspace, 0, list);
    return list;
  }
  if (variableExists(variables, "STATE.OVSON$")) {
    std::string shown;
    (void)readText(variables, "STATE.OVSON$", shown);
    // A stored but empty list means that no overlay was shown, which differs from a missing
    // variable: only the base layers appear.
    if (shown.empty()) return kBaseLayers;
    // The base layers are added unless already listed: "2,5" becomes "0.1,0.2,2,5".
    if (shown.find(kBaseLayers) == std::string::npos) shown = std::string(kBaseLayers) + ',' + shown;
    return shown;
  }
  // With a status code pending, the layers are not listed and the caller falls back to the whole
  // item range.
  if (!engineStatus().statusCode.isBlank() || !hasBaseLayerItem(workspace)) return "";
  std::string list = kBaseLayers;
  const int count = layerCount(workspace);
  for (int layer = 0; layer <= count; ++layer) appendLayerNumber(workspace, layer, list);
  return list;
}

void putLayerFilterInFront(EngineView* view, const std::string& text) {
  RangeNode* ranges = nullptr;
  parseDecimalRangeList(kCatItems, text.c_str(), &ranges);
  // A text that yields no ranges leaves the filter as it was.
  if (!ranges) return;
  // The new category is linked ahead of the existing ones, which stay in the chain behind it; from
  // here on the view's filter holds the parsed nodes.
  ranges->nextCategory = view->filter.categories;
  view->filter.categories = ranges;
}

void restoreCursor(VariableWorkspace* variables, EngineView* view) {
  float x = 0.0f, y = 0.0f;
  // Both coordinates are needed; with one missing the view keeps its current point rather than
  // getting a half-restored one.
  if (!readNumber(variables, "STATE.CURX", x) || !readNumber(variables, "STATE.CURY", y)) return;
  view->currentPoint = Point2D{x, y};
}

// When no style set bears the stored name, the view keeps the style it has.
void restorePlotStyle(VariableWorkspace* variables, EngineView* view) {
  std::string name;
  if (!readText(variables, "STATE.PSTYL$", name)) return;
  for (StyleSet* set = firstStyleSet(); set; set = set->next) {
    if (set->name != name) continue;  // the name must match exactly
    view->display1.plotStyles = set;
    view->display1.name = set->name;
    return;
  }
}

}  // namespace

// The view is changed even when the answer is 0: that answer only reports a status code found at
// the end, which is cleared before returning. Missing cursor or style variables do not cause it,
// since their reads keep the status unchanged.
int restoreViewState(EngineContext* workspace, EngineView* view, bool designOnly) {
  if (!workspace || !view) return 0;
  std::string list = layerListText(workspace, designOnly);
  putLayerFilterInFront(view, list.empty() ? std::string(kEveryItem) : list);
  VariableWorkspace* variables = &workspace->variables.store;
  restoreCursor(variables, view);
  restorePlotStyle(variables, view);
  if (workspace->partCount > 0) refreshPartBoxes(workspace, view, 1);
  if (engineStatus().statusCode.isBlank()) return 1;
  clearStatus(engineStatus());
  return 0;
}

namespace {

VariableWorkspace* vars(EngineContext* workspace) { return &workspace->variables.store; }

// The overlay text of the view's filter ("ITEM 2 5 7"); in the kinds that
// keep layers, a filter without item ranges first gets those of its shown
// layers.
std::string overlayText(EngineContext* workspace, EngineView* view) {
  std::string text;
  itemRangeCommand(view->filter, &text);
  // A sheet layout returns here even with an empty text, so its filter is never rebuilt below.
  if (!text.empty() || workspace->mode == 3) return text;
  if (workspace->mode == 6) return "ITEM 0..";
  // The filter is taken apart into a layer table and choices and then rebuilt into the view
  // itself, so saving a view can change its filter. The rebuilt filter is what the second
  // itemRangeCommand reads.
  LayerTable table;
  fillLayerTable(workspace, &view->filter, &table);
  FilterChoices choices;
  FilterDialogState state;
  collectFilterChoices(&view->filter, &table, 0xFFF0, &choices, &state);
  buildFilterFromChoices(&table, choices, state, &view->filter, true);
  itemRangeCommand(view->filter, &text);
  return text;
}

// The locked slots, each after a blank: in a sheet layout the layout
// layers by name and the overlays by number.
std::string lockText(EngineContext* workspace) {
  std::string text;
  const int slots = layerSlotCount(workspace);
  // The slot count is itself a valid slot, hence the inclusive bound; the second test keeps the
  // index inside the lock array.
  for (int slot = 0; slot <= slots && slot < kOverlaySlots; ++slot) {
    if (!workspace->overlayLocks[size_t(slot)]) continue;
    text += ' ';
    // Overlay slots follow the layout layers and are written as overlay numbers: slot 25, when
    // past the layout layers, is written as 3.
    if (workspace->mode == 3) text += slot < kLayoutLayerCount ? layoutLayerName(slot) : std::to_string(slot - 22);
    else text += std::to_string(slot);
  }
  return text;
}

}  // namespace

void markLayersOfItemList(EngineContext* workspace, const ItemListEntry* list, LayerTable* table) {
  if (!table) return;
  // The marks are cleared before the workspace is checked, so a missing workspace or an empty list
  // leaves no layer marked.
  table->shown.fill(0);
  if (!workspace || !workspace->root) return;
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    // The first level of the entry's path: the root section holding it (an
    // entry inside an external section counts for the section placing it).
    ItemTreeNode* node = entry->cursor.depth > 0 ? entry->cursor.stack[0] : entry->cursor.section;
    ItemTreeNode* top = node ? topLevelSection(node) : nullptr;
    // Only sections placed directly in the workspace's root can be layers; entries leading
    // elsewhere are passed over.
    if (!top || !top->record || top->record->parentSection != workspace->root) continue;
    std::string first(top->record->name.data(), top->record->name.size());
    // The record name is padded with blanks, which are cut before parsing; a name of blanks only
    // becomes empty.
    first.erase(first.find_last_not_of(' ') + 1);
    int n = 0;
    // The range test guards the index into the table. Several entries in one layer simply set the
    // same mark again.
    if (parseLayerSectionName(first.c_str(), &n) == 1 && n >= 0 && n < kLayerSlots) table->shown[size_t(n)] = 1;
  }
}

// Gives the highest slot number, not how many slots there are. With 3 layers it is 3, for slots 0
// to 3; in modes 3 and 6 the layout layers take the first slots and push it up by their count less
// one.
int32_t layerSlotCount(EngineContext* workspace) {
  if (!workspace) return 0;
  const int count = layerCount(workspace);
  return workspace->mode == 3 || workspace->mode == 6 ? count + kLayoutLayerCount - 1 : count;
}

bool saveViewState(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view) return false;
  platform::StatusWord& status = engineStatus().statusCode;
  defineVariable(vars(workspace), status, "STATE.");
  const std::string overlays = overlayText(workspace, view);
  if (workspace->mode == 3) {
    std::string classes;
    classRangeText(view->filter, &classes);
    // An empty class text is not written, so an earlier "STATE.OVCLS$" stays as it was.
    if (!classes.empty()) setStringVariableStd(vars(workspace), status, "STATE.OVCLS$", classes);
  }
  (void)writeOverlayList(workspace, "STATE.OVSLK$", lockText(workspace));
  std::string shown;
  // The command word is dropped and the blanks become commas: "ITEM 2 5 7" is stored as "2,5,7".
  // Without a blank the list stays empty, which a restore reads as base layers only.
  if (const size_t blank = overlays.find(' '); blank != std::string::npos) shown = overlays.substr(blank + 1);
  for (char& c : shown)
    if (c == ' ') c = ',';
  (void)writeOverlayList(workspace, "STATE.OVSON$", shown);
  normaliseLayerCounts(workspace);
  setNumberVariable(vars(workspace), status, "STATE.CURX", view->currentPoint.x);
  setNumberVariable(vars(workspace), status, "STATE.CURY", view->currentPoint.y);
  std::string style;
  // The style is looked up by address in the list of sets, so a view whose style is not in that
  // list is saved with an empty name.
  for (StyleSet* set = firstStyleSet(); set; set = set->next)
    if (set == view->display1.plotStyles) style = set->name;
  setStringVariableStd(vars(workspace), status, "STATE.PSTYL$", style);
  if (status.isBlank()) return true;
  status.clear();
  return false;
}

void storeShownOverlays(EngineContext* workspace, const EngineView* view) {
  if (!workspace || !workspace->root || !view) return;
  // The filter's item ranges bounded to the layer sections.
  std::vector<std::pair<int, int>> ranges;
  for (const RangeNode* r = findFilterCategory(&view->filter, kCatItems); r; r = r->nextRange)
    ranges.emplace_back(r->low, r->high);
  // A filter without item ranges shows every layer section, so the full span is used instead.
  if (ranges.empty()) ranges.emplace_back(kFirstLayerItem, kLastLayerItem);
  else ranges.back().second = std::min(ranges.back().second, kLastLayerItem);
  std::string text;
  forEachSectionEntry(workspace->root, [&](ItemTreeNode* section) {
    const int number = section->firstNumber;
    if (number > kLastLayerItem) return false;
    for (const auto& [low, high] : ranges) {
      // The lower bound is raised to the first layer item, which keeps the base layer's item 10
      // out even when a range starts at 0.
      if (number < std::max(low, kFirstLayerItem) || number > high) continue;
      if (!text.empty()) text += ' ';
      text += std::to_string(number / 100);
      // One matching range is enough; going on would list a section twice where ranges overlap.
      break;
    }
    return true;
  });
  defineVariable(vars(workspace), engineStatus().statusCode, "STATE.");
  (void)writeOverlayList(workspace, "STATE.OVSON$", text);
}

ItemListEntry* itemEntriesOfRanges(int mode, const ItemListEntry* ranges) {
  ItemListEntry* out = nullptr;
  ItemFilter filter;
  initItemFilter(&filter);
  // Mode 1 narrows the walk to fills and strokes; other modes keep the flags set by
  // initItemFilter.
  if (mode == 1) {
    clearFilterFlags(&filter);
    filter.fills = 1;
    filter.strokes = 1;
  }
  for (const ItemListEntry* entry = ranges; entry; entry = entry->next) {
    if (!entry->cursor.section) continue;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      // The previous range is taken out first, so each walk selects by exactly one range and the
      // results follow the order of entries and ranges.
      removeFilterCategory(&filter, kCatItems);
      RangeNode* node = newRangeNode();
      node->category = kCatItems;
      node->low = range->first;
      node->high = range->last;
      node->nextCategory = filter.categories;
      filter.categories = node;
      ItemWalk* walk = nullptr;
      (void)startItemWalk(entry->cursor, nullptr, kPointTolerance, &filter, true, identityTransform(), false,
                          &walk);
      // This has to be set before the first item is fetched, so that it holds for the whole walk.
      if (walk) walk->noExternal = true;
      while (Item* item = nextWalkItem(&walk)) {
        const bool own = item->kind == ItemKind::Section || item->kind == ItemKind::End;
        // Only items at the depth of the entry's own section are listed, not those in nested
        // sections. The walk is tested again because nextWalkItem gets its address and may change
        // it.
        if (!own && walk && walk->cursor.depth == entry->cursor.depth)
          appendItemListEntry(newItemListEntryFor(walk->cursor, item->number), &out);
        if (own) freeItem(&item);  // the walk's SECTION and END marks are new
      }
      endItemWalk(&walk);
    }
  }
  resetItemFilter(&filter);
  return out;
}

}  // namespace engine
