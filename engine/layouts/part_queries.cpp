/*
 * Answers questions about the parts of a canvas: whether they are shown, empty or locked, how
 * large they are and where their sections stand. Most answers come from walking the layers and
 * looking up the sub-section "P<n>" in each, while names and classes are read from the section
 * records. Lookups that find nothing are normal here, so the helpers clear the engine status after
 * them. Some functions take a part number and isPartEmpty takes a live index, which it converts
 * first; partSectionInLayer and showDocPlotLayerOfPart are the ones that change something.
 */
#include "engine/layouts/part_queries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_services.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_placements.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/layer_filters.h"

namespace engine {

namespace {

constexpr int16_t kNewPartSectionNumber = 15000;  // 150.00
constexpr int16_t kNewPartSectionLimit = 14990;   // 149.90
constexpr int16_t kNewPartSectionGap = 10;        // 0.10
constexpr int16_t kFirstListedRootNumber = 90;
constexpr int16_t kLastListedRootNumber = 28999;
constexpr float kCommonDimensionTolerance = 0.01f;
constexpr int16_t kIgnoredConstructionType = 31;
constexpr int16_t kPartOnlyConstructionType = 35;

int16_t classOf(const ItemTreeNode* node) { return node && node->record ? node->record->sectionClass : 0; }

// The record holds the name in a field of fixed length, so trailing blanks and zero characters are
// removed before names are compared.
std::string trimmedName(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), kSectionNameLength);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

std::string partSectionName(int n) { return "P" + std::to_string(n); }

// The sub-section "P<n>" directly in the section; null when missing.
ItemTreeNode* partSub(EngineContext* workspace, ItemTreeNode* section, int n) {
  if (!section) return nullptr;
  ItemTreeNode* sub = lookupSection(workspace, section, partSectionName(n).c_str());
  // A missing part section is an ordinary outcome; the status is cleared so that it does not look
  // like an error to later code.
  engineStatus().statusCode.clear();
  return sub;
}

ItemTreeNode* layerSection(EngineContext* workspace, int k) {
  ItemTreeNode* section = findLayerSection(workspace, k);
  engineStatus().statusCode.clear();
  return section;
}

ItemTreeNode* layerWorkSection(EngineContext* workspace, int k) {
  ItemTreeNode* section = findLayerWorkSection(workspace, k);
  engineStatus().statusCode.clear();
  return section;
}

// Without a view there is no filter, and every layer counts as shown.
bool viewShowsLayer(EngineContext* workspace, const EngineView* view, int k) {
  if (!view) return true;
  const std::string name = "O" + std::to_string(k);
  return filterSelectsSectionNamed(workspace, &view->filter, name.c_str());
}

int16_t layerPlotCode(int16_t sectionClass) {
  if (sectionClass == kDocumentPlotLayerClass) return 1;
  if (sectionClass == kDocumentPlotTextLayerClass) return 2;
  return 0;
}

// The layout workspace a placed design belongs to (its chain's top is a
// manufacturing workspace); null otherwise.
EngineContext* layoutOwner(EngineContext* workspace) {
  // A workspace that is its own parent is not taken as placed in another one.
  EngineContext* owner = workspace->parentWorkspace;
  return owner && owner != workspace && owner->mode == 3 ? owner : nullptr;
}

bool readDimension(EngineContext* workspace, const std::string& name, float* value) {
  float v = 0.0f;
  const bool found = getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, v) == 1;
  *value = found ? v : 0.0f;
  return found;
}

int foundCount(const Dimensions& d) { return int(d.lengthFound) + int(d.widthFound) + int(d.depthFound); }

// Compares with the first part's value and not pairwise: 100.000, 100.008 and 99.992 agree,
// although the last two differ by 0.016. Once cleared, the flag stays cleared.
void keepCommon(bool* found, float first, bool otherFound, float other) {
  *found = *found && otherFound && std::fabs(other - first) <= kCommonDimensionTolerance;
}

// Calls visit(item, partNumber) for every item below the section, with the
// part named by each item's section path.
template <typename Visit>
void visitItemsWithPart(EngineContext* workspace, ItemTreeNode* section, const std::string& path, Visit& visit) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      visit(*entry.item, partNumberOfPath(path));
      return;
    }
    // External nodes are not entered, so items of a design placed in this canvas are not visited.
    if (entry.section->kind == kExternalNode) return;
    visitItemsWithPart(workspace, entry.section, path + ":" + trimmedName(entry.section), visit);
  });
}

}  // namespace

// True only if the part has content on a hidden document plot layer and on no other kind of layer
// and no shown one. A part with no content at all is therefore not hidden.
bool partHiddenByLayers(EngineContext* workspace, const EngineView* view, int n) {
  if (!workspace || n < 1) return false;
  int shown = 0, hidden = 0, other = 0;
  const int count = layerCount(workspace);
  for (int k = 1; k <= count; ++k) {
    ItemTreeNode* layer = layerSection(workspace, k);
    if (!layer) continue;
    const ItemTreeNode* part = partSub(workspace, layer, n);
    if (!part || isNodeEmpty(part)) continue;
    if (classOf(layer) != kDocumentPlotLayerClass) ++other;
    else if (viewShowsLayer(workspace, view, k)) ++shown;
    else ++hidden;
  }
  return hidden > 0 && shown == 0 && other == 0;
}

// Switches on the lowest-numbered document plot layer that holds content of the part, and stops
// there. True also when that layer was already shown; false when there is none.
bool showDocPlotLayerOfPart(EngineContext* workspace, EngineView* view, int n) {
  if (!workspace || !view || n < 1) return false;
  const int count = std::min(layerCount(workspace), kMaxLayers);
  for (int k = 1; k <= count; ++k) {
    ItemTreeNode* layer = layerSection(workspace, k);
    if (!layer || classOf(layer) != kDocumentPlotLayerClass) continue;
    const ItemTreeNode* part = partSub(workspace, layer, n);
    if (!part || isNodeEmpty(part)) continue;
    // The table is filled from the view first, so the other layers keep their state when it is
    // stored back.
    LayerTable table;
    fillLayerTableForView(workspace, view, &table);
    table.shown[size_t(k)] = 1;
    storeLayerTable(workspace, table, &view->filter, true);
    return true;
  }
  return false;
}

// The flags are indexed by part number, with slot 0 left at 0. The test for a void box uses the
// cached boxes, so these must be up to date before the call.
void shownPartFlags(EngineContext* workspace, const EngineView* view, std::vector<uint8_t>* flags) {
  if (!flags) return;
  flags->clear();
  if (!workspace) return;
  const int count = std::clamp(workspace->partCount, 0, kMaxPartNumber);
  flags->assign(size_t(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    if (boxIsVoid(workspace->parts[size_t(i)].box)) continue;
    if (isPartDeleted(workspace, i) || isPartHidden(workspace, i)) continue;
    if (!partInActiveSet(workspace, i)) continue;
    if (workspace->selectedPart == i && workspace->selectionMode == 0) continue;
    if (getPartType(workspace, i) == kPartTypeDocPlot && partHiddenByLayers(workspace, view, i)) continue;
    (*flags)[size_t(i)] = 1;
  }
}

// Later layers override earlier ones: a part with content on layer 2 of code 1 and on layer 5 of
// code 2 gives 2. With n above 0 that part is looked at, with n below 0 any content of a layer
// counts, and with n = 0 the code must also match the one wanted for the type. If nothing matches,
// a document plot part still gives 1.
int16_t documentPlotKind(EngineContext* workspace, int n, int type) {
  int16_t result = type == kPartTypeDocPlot ? 1 : 0;
  if (!workspace) return result;
  const int16_t wanted = (type == kPartTypeDocPlot || type == kPartTypeRemainder) ? 1 : type == kPartTypeOutput ? 2 : 0;
  EngineContext* owner = layoutOwner(workspace);
  const int count = layerCount(workspace);
  for (int k = 1; k <= count; ++k) {
    ItemTreeNode* layer = layerSection(workspace, k);
    if (!layer) continue;
    const int16_t code = layerPlotCode(classOf(layer));
    if (code == 0) continue;
    if (n > 0) {
      ItemTreeNode* part = nullptr;
      // When the layer is empty here, the part is looked up on the same layer of the owning layout
      // workspace instead.
      if (isNodeEmpty(layer) && owner) part = partSub(owner, layerSection(owner, k), n);
      else part = partSub(workspace, layer, n);
      if (part && !isNodeEmpty(part)) result = code;
    } else if (n < 0) {
      if (!isNodeEmpty(layer)) result = code;
    } else if (!isNodeEmpty(layer) && code == wanted) {
      result = code;
    }
  }
  return result;
}

// Takes a live index; 0 or less asks about the whole canvas. A live index that leads to no part
// counts as empty. The walk includes layer 0 and ends at the first layer with content.
bool isPartEmpty(EngineContext* workspace, int k) {
  if (!workspace) return true;
  const int n = k > 0 ? partNumberOfLiveIndex(workspace, k) : 0;
  if (k > 0 && n < 1) return true;
  const int count = layerCount(workspace);
  const int parts = std::clamp(workspace->partCount, 0, kMaxPartNumber);
  for (int layer = 0; layer <= count; ++layer) {
    ItemTreeNode* section = layerWorkSection(workspace, layer);
    if (!section) continue;
    bool empty = true;
    if (k <= 0) {
      empty = isNodeEmpty(section);
      // Once the canvas has parts, only content in ordinary parts counts, so a canvas holding
      // nothing but, say, layout parts is reported empty.
      if (!empty && parts > 0) {
        empty = true;
        for (int p = 1; p <= parts && empty; ++p) {
          if (getPartType(workspace, p) != kPartTypeOrdinary) continue;
          const ItemTreeNode* part = partSub(workspace, section, p);
          if (part && !isNodeEmpty(part)) empty = false;
        }
      }
    } else {
      const ItemTreeNode* part = partSub(workspace, section, n);
      empty = !part || isNodeEmpty(part);
      // On layer 0 the section may hold just the part's stored size, which is not content: if the
      // size section is the last entry of its parent, the layer is taken as empty for this part.
      if (!empty && layer == 0) {
        const ItemTreeNode* size = getPartSizeSection(workspace, n);
        engineStatus().statusCode.clear();
        const ItemTreeNode* parent = size && size->record ? size->record->parentSection : nullptr;
        if (parent && size->firstNumber == lastEntryNumber(parent)) empty = true;
      }
    }
    if (!empty) return false;
  }
  return true;
}

// With n of 0 or less the canvas's own locks are read, otherwise those of the part. A layer out of
// range or locks that cannot be read give 0, the same as unlocked.
int partLockOnLayer(EngineContext* workspace, int n, int layer) {
  if (!workspace || layer < 0 || layer >= kLayerFlagCount) return 0;
  if (n <= 0) return workspace->overlayLocks[size_t(layer)] != 0 ? 1 : 0;
  std::array<uint8_t, kLayerFlagCount> flags{};
  if (!getPartOverlayLocks(workspace, n, &flags)) return 0;
  return flags[size_t(layer)] != 0 ? 1 : 0;
}

// Part 3 reads "STDR.P3.L", "STDR.P3.W" and "STDR.P3.D"; with n of 0 or less the bare names "L",
// "W" and "D" are read. Returns how many of the three exist, 0 to 3.
int getPartDimensions(EngineContext* workspace, int n, Dimensions* out) {
  if (!out) return 0;
  *out = Dimensions{};
  if (!workspace) return 0;
  auto name = [n](const char* field) {
    return n > 0 ? "STDR.P" + std::to_string(n) + "." + field : std::string(field);
  };
  out->lengthFound = readDimension(workspace, name("L"), &out->length);
  out->widthFound = readDimension(workspace, name("W"), &out->width);
  out->depthFound = readDimension(workspace, name("D"), &out->depth);
  return foundCount(*out);
}

// A layout has the dimensions its placed parts share. If the lengths are 100 and 100.005 and the
// widths 20 and 30, the length stays found and the width does not. The value of a dropped
// dimension remains in out, so callers must test the flag and not the number.
int getLayoutDimensions(EngineContext* workspace, int n, Dimensions* out) {
  if (!out) return 0;
  if (!workspace || getPartType(workspace, n) != kPartTypeLayout) return getPartDimensions(workspace, n, out);
  *out = Dimensions{};
  ItemTreeNode* section = findPartSection(workspace, n);
  if (!section) return 0;
  ItemTreeNode* layout = lookupSection(workspace, section, "LAYOUT");
  engineStatus().statusCode.clear();
  if (!layout) return 0;
  std::vector<int> parts, counts;
  countPlacedParts(workspace, n, false, parts, counts);
  if (parts.empty()) return 0;
  getPartDimensions(workspace, parts.front(), out);
  for (size_t i = 1; i < parts.size(); ++i) {
    Dimensions d;
    getPartDimensions(workspace, parts[i], &d);
    keepCommon(&out->lengthFound, out->length, d.lengthFound, d.length);
    keepCommon(&out->widthFound, out->width, d.widthFound, d.width);
    keepCommon(&out->depthFound, out->depth, d.depthFound, d.depth);
  }
  return foundCount(*out);
}

// Builds a list with one entry per layer that has a section for the part, not one per item. The
// caller takes over the list, which is null when nothing is found.
ItemListEntry* partItemsList(EngineContext* workspace, const ItemFilter* filter, int n) {
  if (!workspace || !workspace->root || n <= 0) return nullptr;
  ItemListEntry* list = nullptr;
  forEachSectionEntry(workspace->root, [&](ItemTreeNode* layer) {
    const int16_t number = layer->firstNumber;
    if (number < kFirstListedRootNumber) return true;
    // Returning false ends the walk and returning true goes on to the next entry; ending here
    // relies on the entries coming in ascending number order.
    if (number > kLastListedRootNumber) return false;
    const std::string name = trimmedName(layer);
    if (filter && !filterSelectsSectionNamed(workspace, filter, name.c_str())) return true;
    const int16_t cls = classOf(layer);
    // Sections of class 3 or 4 are passed over unless a filter with a class mode is given.
    if ((cls == 3 || cls == 4) && !(filter && filter->classMode != 0)) return true;
    ItemTreeNode* holder = layer;
    // In a section whose name starts with "S" the parts stand one level deeper, in "U". If that is
    // missing, partSub gets null and the layer is skipped.
    if (!name.empty() && name[0] == 'S') holder = lookupSection(workspace, layer, "U");
    engineStatus().statusCode.clear();
    ItemTreeNode* part = partSub(workspace, holder, n);
    if (!part) return true;
    SectionCursor cursor;
    setSectionCursor(workspace, holder, &cursor);
    appendItemListEntry(newItemListEntryFor(cursor, part->firstNumber), &list);
    return true;
  });
  return list;
}

// Finds the part's section in the layer or creates it, so a call may change the canvas. Null on
// bad arguments, when "S" has no "U", or when no number is left for a new section.
ItemTreeNode* partSectionInLayer(EngineContext* workspace, ItemTreeNode* layer, int n) {
  if (!workspace || !layer || n < 1) return nullptr;
  ItemTreeNode* holder = layer;
  if (trimmedName(layer) == "S") {
    holder = lookupSection(workspace, layer, "U");
    engineStatus().statusCode.clear();
    if (!holder) return nullptr;
  }
  if (ItemTreeNode* part = partSub(workspace, holder, n)) return part;
  const int last = lastEntryNumber(holder);
  // New sections start at 15000 and then follow in steps of 10: a last entry of 200 gives 15000,
  // one of 15000 gives 15010.
  const int number = last < kNewPartSectionLimit ? kNewPartSectionNumber : last + kNewPartSectionGap;
  // Tested while the number is still an int; the cast to int16_t below must not see a larger
  // value.
  if (number > kLastItemNumber) return nullptr;
  const std::string name = partSectionName(n);
  return defineSection(newNamedSectionNode(name.c_str()), name.c_str(), int16_t(number), holder);
}

// For X in G in P3 in U in S the chain is X, G, P3, U, S; the stop section is U at index 3, so the
// result is G at index 1. Called with P3, the stop index is 1 and P3 itself comes back.
ItemTreeNode* groupSectionOf(EngineContext* workspace, ItemTreeNode* section) {
  if (!workspace || !section) return section;
  // The chain from the section up to the root.
  std::vector<ItemTreeNode*> chain;
  for (ItemTreeNode* s = section; s && s != workspace->root; s = s->record ? s->record->parentSection : nullptr)
    chain.push_back(s);
  // chain.back() is the top-level section (the layer); find where the
  // layer's user section stands in it.
  size_t stop = chain.size();  // index of the stop section; chain.size() stands for the root
  // If the top section is neither "S" with "U" or "D" below it nor a numbered layer, the root
  // stays the stop section, and the result lies two levels below the root.
  if (!chain.empty()) {
    const std::string top = trimmedName(chain.back());
    if (top == "S") {
      if (chain.size() >= 2) {
        const std::string below = trimmedName(chain[chain.size() - 2]);
        if (below == "U" || below == "D") stop = chain.size() - 2;
      }
    } else {
      int k = 0;
      if (parseLayerSectionName(top.c_str(), &k) == 1 && k > 0) stop = chain.size() - 1;
    }
  }
  // Two levels below the stop section.
  if (stop < 2) return section;
  return chain[stop - 2];
}

// True when construction items exist outside the parts and none inside them. Type 31 is ignored
// everywhere, while type 35 counts inside a part but not outside. A canvas without parts gives
// false.
bool hasLooseConstructionOnly(EngineContext* workspace) {
  if (!workspace || !workspace->root || workspace->partCount <= 0) return false;
  bool inside = false, outside = false;
  auto visit = [&](const Item& item, int part) {
    if (item.kind != ItemKind::Con || item.typeCode == kIgnoredConstructionType) return;
    if (part > 0) inside = true;
    else if (item.typeCode != kPartOnlyConstructionType) outside = true;
  };
  // The path starts empty at the root and grows by one name per level; the part number is read
  // from it for each item.
  visitItemsWithPart(workspace, workspace->root, std::string(), visit);
  return outside && !inside;
}

}  // namespace engine
