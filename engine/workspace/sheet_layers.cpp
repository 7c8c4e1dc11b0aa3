/*
 * Moves layer artwork between a design canvas and the sheets of a layout, and looks up layers by
 * name or content. To copy a part, its section is taken from each layer of the canvas, put into a
 * new numbered overlay section of the current sheet, and shifted so that the part's edge box
 * starts at the origin; variables record the overlay names and which overlays and classes are
 * shown. In the other direction, detaching copies the part sections out of the layers and empties
 * them in place. Layer 0 is the main layer, and the name-based searches start at 1.
 */
#include "engine/workspace/sheet_layers.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/files/type_merge.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/workspace/layout_files.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/builtin_names.h"
#include "engine/variables/variable_access.h"
#include "engine/sections/numbering.h"
#include "engine/workspace/quiet_variables.h"

namespace engine {
namespace {

// Highest number looked at when the last entry of a section is sought; new entries go 100 above
// the one found.
constexpr int kLastOverlayEntry = 28999;
constexpr int kMainDesignName = 52;
constexpr int kMaxTokenLength = 9;
constexpr int16_t kPartsContainer = 98;
constexpr int kLayerClassLow = 1, kLayerClassHigh = 25;

VariableWorkspace* vars(EngineContext* w) { return &w->variables.store; }

int currentSheet(EngineContext* layout) {
  float sheet = 0.0f;
  // Without the variable the layout counts as being on sheet 1.
  return readWorkspaceNumber(layout, "LAY.CSHT", sheet) ? static_cast<int>(sheet) : 1;
}

std::string overlayGroup(int sheet, int overlay) {
  return "OLAY.SHT" + std::to_string(sheet) + ".O" + std::to_string(overlay) + ".";
}

bool namedInPlaceReplacement(const SectionRecord* record) {
  // Only the first ten characters are compared, so a name that goes on after them matches as well.
  return record && std::memcmp(record->name.data(), "INPLACEREP", 10) == 0;
}

// The root entry named like the layer: "S" for the main layer, "O<i>" else.
bool rootEntryNamed(const ItemTreeNode* entry, int layer) {
  if (!entry || !entry->record) return false;
  char name[16];
  if (layer == 0) std::snprintf(name, sizeof name, "S");
  else std::snprintf(name, sizeof name, "O%d", layer);
  const size_t length = std::strlen(name);
  const auto& text = entry->record->name;
  if (std::memcmp(text.data(), name, length) != 0) return false;
  // The name must end here, by a blank, a zero or the end of the field; otherwise layer 1 ("O1")
  // would also match an entry named "O12".
  return length >= text.size() || text[length] == ' ' || text[length] == '\0';
}

// Whether the item-number ranges of the selection hold a root entry named
// like the layer (stepping by whole numbers); true without a selection or
// without such a category.
bool layerSelected(EngineContext* canvas, const ItemFilter* selection, int layer) {
  if (!selection) return true;
  const RangeNode* category = selection->categories;
  while (category && category->category != kCatItems) category = category->nextCategory;
  if (!category) return true;
  // Root entries sit 100 apart, hence the step: a range 100 to 300 looks at 100, 200 and 300. The
  // upper bound of 29099 ends open ranges and keeps the number within int16_t.
  for (const RangeNode* range = category; range; range = range->nextRange)
    for (int number = range->low; number <= range->high && number <= kLastOverlayEntry + 100; number += 100)
      if (rootEntryNamed(findSectionNode(canvas->root, static_cast<int16_t>(number)), layer)) return true;
  return false;
}

// The class filter text of the shown layers: the range 0, the open range 100..
// and one range per run of consecutive marked classes.
std::string classFilterText(const std::array<bool, kLayerClassHigh + 1>& marked) {
  std::string text = "0 100..";
  for (int c = kLayerClassLow; c <= kLayerClassHigh; ++c) {
    if (!marked[static_cast<size_t>(c)]) continue;
    int end = c;
    while (end + 1 <= kLayerClassHigh && marked[static_cast<size_t>(end + 1)]) ++end;
    text += " " + std::to_string(c);
    if (end > c) text += ".." + std::to_string(end);
    c = end;
  }
  return text;
}

}  // namespace

ItemTreeNode* addSheetOverlay(EngineContext* layout, const std::string& name) {
  if (!layout || !layout->root) return nullptr;
  const int sheet = currentSheet(layout);
  const std::string sheetGroup = "OLAY.SHT" + std::to_string(sheet) + ".";
  defineWorkspaceVariable(layout, "OLAY.");
  defineWorkspaceVariable(layout, sheetGroup);
  float count = 0.0f;
  if (!readWorkspaceNumber(layout, sheetGroup + "N", count)) count = 0.0f;
  int n = static_cast<int>(count);
  // At the limit nothing has been counted or inserted yet; the caller gets null and can stop.
  if (n >= kMaxSheetOverlays) return nullptr;
  ++n;
  (void)setNumberVariable(vars(layout), engineStatus().statusCode, sheetGroup + "N", static_cast<float>(n));
  engineStatus().statusCode.clear();
  setLayerCount(layout, n);
  const std::string group = overlayGroup(sheet, n);
  defineWorkspaceVariable(layout, group);
  (void)setStringVariable(vars(layout), engineStatus().statusCode, group + "NAME$", name);
  (void)setNumberVariable(vars(layout), engineStatus().statusCode, group + "ON", 1.0f);
  engineStatus().statusCode.clear();
  const std::string sectionName = "L" + std::to_string(sheet) + "O" + std::to_string(n);
  // A section of that name that is already in the root is used again with whatever it holds,
  // instead of inserting a second one.
  if (ItemTreeNode* existing = lookupChildSection(layout, layout->root, sectionName.c_str())) return existing;
  const int last = itemNumberAtOrBefore(layout->root, kLastOverlayEntry);
  // The new section goes 100 above the last entry: after 300 comes 400, and a root without a
  // numbered entry starts at 100.
  const int16_t number = static_cast<int16_t>((last > 0 ? last : 0) + 100);
  insertSectionAt(layout->root, newNamedSectionNode(sectionName.c_str()), sectionName.c_str(), number);
  // Looked up again by name, so the caller gets the node as it now stands in the tree.
  return lookupChildSection(layout, layout->root, sectionName.c_str());
}

std::string uniqueSheetOverlayName(EngineContext* layout, const std::string& name) {
  if (!layout) return name;
  const int sheet = currentSheet(layout);
  for (int i = 1; i <= layerCount(layout); ++i) {
    std::string existing;
    // An overlay whose name cannot be read is passed over and does not end the search.
    if (!readWorkspaceText(layout, overlayGroup(sheet, i) + "NAME$", existing)) continue;
    if (existing == name) return name + " (2)";
  }
  return name;
}

int copyPartLayersToSheet(EngineContext* layout, EngineContext* canvas, const ItemFilter* layerSelection, int part) {
  if (!layout || !canvas || part < 1 || layerCount(canvas) == 0) return 0;
  int result = 0;
  std::string shown;
  (void)readWorkspaceText(layout, "STATE.OVSON$", shown);
  layout->load.formatVersion = canvas->load.formatVersion;
  // The box stays void when the part has no "EDGE" section, and the copies then keep their
  // position.
  BoundingBox edge = emptyBox();
  if (ItemTreeNode* section = findPartSection(canvas, part))
    if (ItemTreeNode* e = lookupChildSection(canvas, section, "EDGE")) edge = e->box;
  const std::string partName = "P" + std::to_string(part);
  for (int i = 0; i <= layerCount(canvas); ++i) {
    ItemTreeNode* layer = findLayerSection(canvas, i);
    if (!layer || !layer->record || layer->record->sectionClass == kPartsContainer) continue;
    // The selection decides only whether the overlay is listed as shown; layers outside it are
    // copied all the same.
    const bool selected = layerSelected(canvas, layerSelection, i);
    const char* first = layer->record->name.data();
    // In a layer section whose name begins with S the parts lie one level deeper, inside "U"; in
    // the others they lie directly in the layer.
    ItemTreeNode* holder = first[0] == 'S' ? lookupChildSection(canvas, layer, "U") : layer;
    ItemTreeNode* source = holder ? lookupChildSection(canvas, holder, partName.c_str()) : nullptr;
    if (!source || isNodeEmpty(source)) continue;
    std::string name;
    if (i >= 1 && readWorkspaceText(canvas, "O" + std::to_string(i) + "N$", name)) {
      name = uniqueSheetOverlayName(layout, name);
    } else {
      // The main layer has no name variable and takes a built-in name, as does a layer whose own
      // name cannot be read.
      const char* builtin = getBuiltinName(kMainDesignName);
      name = builtin ? builtin : "";
    }
    if (name.empty()) continue;
    ItemTreeNode* overlay = addSheetOverlay(layout, name);
    if (!overlay) {
      // The sheet has no room for another overlay. Overlays made so far remain, and the variables
      // below are still written for them.
      result = 1;
      break;
    }
    if (selected) {
      // A list that starts empty gets entries 1, 2 and 3 first, so that naming an overlay does not
      // hide them. An overlay numbered 400 is added as "4".
      if (shown.empty()) shown = "1,2,3";
      shown += "," + std::to_string(overlay->firstNumber / 100);
    }
    ItemTreeNode* copy = copyItemTree(source);
    if (!copy) copy = newNamedSectionNode("U1");
    const int last = itemNumberAtOrBefore(overlay, kLastOverlayEntry);
    (void)defineSection(copy, "U1", static_cast<int16_t>((last > 0 ? last : 0) + 100), overlay);
    SectionCursor cursor;
    cursor.workspace = layout;
    cursor.section = overlay;
    mergeTypeTables(canvas, 0, cursor, engineStatus().statusCode);
    engineStatus().statusCode.clear();
    // The whole overlay moves by the edge's lower left corner: an edge starting at (10, 5) shifts
    // it by (-10, -5).
    if (!boxIsVoid(edge) && edge.xmax > edge.xmin) translateSection(overlay, -edge.xmin, -edge.ymin);
    refreshNodePath(overlay);
  }
  defineWorkspaceVariable(layout, "STATE.");
  if (!shown.empty()) (void)setStringVariable(vars(layout), engineStatus().statusCode, "STATE.OVSON$", shown);
  engineStatus().statusCode.clear();

  std::string selectedLayers;
  if (readWorkspaceText(canvas, "STDR.LAYSL$", selectedLayers) && !selectedLayers.empty()) {
    std::array<bool, 251> flags{};
    flags[0] = true;
    std::istringstream tokens(selectedLayers);
    for (std::string token; tokens >> token;) {
      // A token is one leading character and a number, such as "O3" for layer 3. The first
      // character is not checked; tokens with anything after the digits or a number outside 1 to
      // 250 are ignored.
      if (token.size() > static_cast<size_t>(kMaxTokenLength) || token.size() < 2) continue;
      char* end = nullptr;
      const long k = std::strtol(token.c_str() + 1, &end, 10);
      if (end && *end == '\0' && k >= 1 && k <= 250) flags[static_cast<size_t>(k)] = true;
    }
    std::array<bool, kLayerClassHigh + 1> marked{};
    // The selection names layers but the filter needs classes, so each flagged layer is translated
    // into its section's class. Layer 0 is flagged from the start. The bound of 251 matches the
    // size of the flag table.
    for (int i = 0; i <= layerCount(canvas) && i < 251; ++i) {
      if (!flags[static_cast<size_t>(i)]) continue;
      ItemTreeNode* layer = findLayerSection(canvas, i);
      if (!layer || !layer->record) continue;
      const int c = layer->record->sectionClass;
      if (c >= kLayerClassLow && c <= kLayerClassHigh) marked[static_cast<size_t>(c)] = true;
    }
    (void)setStringVariable(vars(layout), engineStatus().statusCode, "STATE.OVCLS$", classFilterText(marked));
    engineStatus().statusCode.clear();
  }
  return result;
}

ItemTreeNode* findLayerByName(EngineContext* workspace, const std::string& name, int* layer) {
  if (layer) *layer = -1;
  if (!workspace) return nullptr;
  int found = -1;
  for (int i = 1; i <= layerCount(workspace); ++i) {
    std::string text;
    // The loop runs on after a match, so of several layers with the same name the highest numbered
    // one is returned.
    if (readWorkspaceText(workspace, "O" + std::to_string(i) + "N$", text) && text == name) found = i;
  }
  if (found < 0) return nullptr;
  if (layer) *layer = found;
  return findLayerSection(workspace, found);
}

SectionRecord* findInPlaceReplacementSection(EngineContext* workspace, ItemTreeNode* section, bool* found) {
  if (found) *found = false;
  if (!workspace || !section) return nullptr;
  SectionRecord* last = nullptr;
  // The given section's own name is not tested, only those of the sections below it. An external
  // section can match by its name but is not entered. With several matches the one visited last is
  // returned, which need not be the highest numbered.
  std::vector<const ItemTreeNode*> stack{section};
  while (!stack.empty()) {
    const ItemTreeNode* node = stack.back();
    stack.pop_back();
    forEachEntry(node, [&](const SectionEntry& entry) {
      if (!entry.section || !entry.section->record) return;
      if (namedInPlaceReplacement(entry.section->record)) {
        if (found) *found = true;
        last = entry.section->record;
      }
      if (entry.section->kind != kExternalNode) stack.push_back(entry.section);
    });
  }
  return last;
}

int listInPlaceReplacementLayers(EngineContext* workspace, int numbers[], int max) {
  if (!workspace || !numbers) return 0;
  int count = 0;
  for (int i = 1; i <= layerCount(workspace) && count < max; ++i) {
    ItemTreeNode* layer = findLayerSection(workspace, i);
    if (!layer || isNodeEmpty(layer)) continue;
    bool found = false;
    (void)findInPlaceReplacementSection(workspace, layer, &found);
    // The caller receives the layer section's item number, not its layer index; the loop stops
    // once max numbers are stored.
    if (found) numbers[count++] = layer->firstNumber;
  }
  return count;
}

std::vector<DetachedLayerSection> detachPartLayerSections(EngineContext* canvas) {
  std::vector<DetachedLayerSection> out;
  int current = 0;
  if (!canvas || readPartCount(canvas, current) < 1 || layerCount(canvas) < 1) return out;
  const int count = readPartCount(canvas, current);
  const std::vector<int> listed = listContainerParts(canvas);
  const auto detach = [&](int layer, ItemTreeNode* section, int part) {
    const std::string name = "P" + std::to_string(part);
    ItemTreeNode* sub = lookupChildSection(canvas, section, name.c_str());
    // This also stops a part from being detached twice: after the first time its section is empty,
    // so the two passes below may name the same part.
    if (!sub || isNodeEmpty(sub)) return;
    ItemTreeNode* copy = copyItemTree(sub);
    if (!copy) return;
    // The links must be carried over while the source section still has them; the copy alone would
    // hold external sections without a target.
    carrySectionLinks(sub, copy, identityTransform(), nullptr);
    clearItemNode(sub);
    resetBox(&sub->box);
    refreshNodePath(sub);
    DetachedLayerSection record;
    record.layer = layer;
    record.part = part;
    record.section = copy;
    BoundingBox box = emptyBox();
    // The part's own section gives the corner if it has a box, else the part box does. If both are
    // void, hasCorner is not set here.
    if (ItemTreeNode* own = findPartSection(canvas, part); own && !boxIsVoid(own->box)) box = own->box;
    else box = partBox(canvas, part);
    if (!boxIsVoid(box)) {
      record.hasCorner = true;
      record.cornerX = box.xmin;
      record.cornerY = box.ymin;
    }
    out.push_back(record);
  };
  for (int j = 1; j <= layerCount(canvas); ++j) {
    ItemTreeNode* layer = findLayerSection(canvas, j);
    if (!layer || !layer->record || isNodeEmpty(layer)) continue;
    const int c = layer->record->sectionClass;
    if (c == 11 || c == 13 || c == kPartsContainer) continue;
    for (int part : listed) detach(j, layer, part);
    bool replacement = false;
    if (c == 5) (void)findInPlaceReplacementSection(canvas, layer, &replacement);
    // In a class 5 layer the replacement section is looked for in what remains after the listed
    // parts are gone; if one is found, all parts from 1 to the part count are detached from that
    // layer too.
    if (replacement)
      for (int k = 1; k <= count; ++k) detach(j, layer, k);
  }
  engineStatus().statusCode.clear();
  return out;
}

}  // namespace engine
