#pragma once
// Front-end entries of layers, section paths and item filters beside the
// layer table's (frontend/layer_entries.h): the layers in drawing order, a
// path resolved from the workspace's current section, the box of an item
// list, and all-pass and copied filters.
#include <array>
#include <string_view>

#include "engine/base/item_filter.h"
#include "engine/context/cursor.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/boxes.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// numbers[0..count] the layers' item numbers in drawing order; answers
// count (0 without a workspace or layers).
int engineGetLayerNumbers(EngineContext* workspace, std::array<int, kLayerSlots>* numbers);
// Whether layer n (narrowed to 16 bits) holds items.
int engineLayerHasItems(EngineContext* workspace, int layer);
// The design's extent of kind 0 in the workspace's user units.
float engineDesignExtentValue(EngineContext* workspace);
// Resolves the section path from the workspace's current section into out;
// the blank status, or the error word (out is then not to be used).
platform::StatusWord engineResolvePath(EngineContext* workspace, EngineView* view, std::string_view path,
                                       SectionCursor* out);
void engineItemListBox(EngineContext* workspace, EngineView* view, const Item* list, BoundingBox* box);
void engineInitItemFilter(ItemFilter* filter);
ItemFilter* engineCopyItemFilter(const ItemFilter* source, ItemFilter* destination);
// Copies only the source's category and window range lists (deep copies, the
// destination's old lists freed); its flags stay. Nothing for a null filter.
void engineCopyRangeFilter(const ItemFilter* source, ItemFilter* destination);

}  // namespace engine
