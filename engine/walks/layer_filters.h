#pragma once
// What a layer holds, found by walking its items, and the layer table as the
// filters and walks of a view use it: which layers are shown, their item
// numbers in a filter, their ranges in a walk.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/layers/layer_table.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;
struct ItemTreeNode;
struct ItemWalk;

// --- what a layer holds (a walk of its items) ---
bool layerHasItemsOfKind(EngineContext* workspace, int n, int lowKind, int highKind, bool currentPartOnly);
// A line, arc or Bezier of the line type.
bool layerHasLinesOfType(EngineContext* workspace, int n, int lineType);
bool layerHasSectionsOfClass(EngineContext* workspace, int n, int sectionClass);
// A file window of the file type (9: a page).
bool layerHasFileWindowsOfType(EngineContext* workspace, int n, int fileType);

// --- the layer table and views ---
// Fills the table (workspace kinds 0, 1 and 4; the table is untouched for
// others); a missing layer section cuts the stored count there.
void fillLayerTable(EngineContext* workspace, const ItemFilter* filter, LayerTable* table);
void fillLayerTableForView(EngineContext* workspace, const EngineView* view, LayerTable* table);
// Stores the count and rebuilds the filter's item-number category from the
// shown layers (their section numbers, 1.00 for a missing one), preceded by
// 0.10..0.20 with includeMain.
void storeLayerTable(EngineContext* workspace, const LayerTable& table, ItemFilter* filter, bool includeMain);
// Appends layer count + 1 named so (cut to 131 characters) with the class:
// its section "O<n>" follows the root's last item up to 251.01 (the NEWOLAY
// switch reuses an existing one), the view's filter shows it besides what it
// showed, its lock is cleared and with makeCurrent it becomes the current
// layer. The new number, or -1 with 250 layers or when the number after
// the root's last item up to 251.01 is taken.
int addLayer(EngineContext* workspace, EngineView* view, const std::string& name, int sectionClass,
             bool makeCurrent);
// Items directly in the root from 1.00 on that are no sections lie outside
// every layer (designs of other programs hold them so); they show with the
// main design, layer 0. Each run of them between the root's sections is one
// range (first and last number), in order.
std::vector<std::pair<int16_t, int16_t>> looseRootRanges(EngineContext* workspace);
// The walk's range table gets one number per shown layer 0..count (classes
// 11 and 13 only with includeAll); a layer without section ends the list.
void shownLayerRanges(EngineContext* workspace, const LayerTable& table, bool includeAll, ItemWalk* walk);
// Makes the view's filter show the top-level section holding the node.
void showSectionInViewFilter(EngineContext* workspace, EngineView* view, ItemTreeNode* node);
// The filter's class category becomes 0, 100..32767 and the runs of set flags
// among the first n (flag i stands for class i + 1).
void classFilterFromFlags(ItemFilter* filter, const uint8_t* flags, int n);
// flags[i] = whether class i + 1 passes the class category (all without one).
void classFlagsFromFilter(const ItemFilter* filter, uint8_t* flags, int n);

}  // namespace engine
