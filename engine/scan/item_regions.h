#pragma once
// Two services on lists of items: the area of a list of changed items added
// to a RedrawRegion, so that the front end repaints only that, and the part
// of a multi-part layout whose lines lie under a list of items.
//
// Engine thread only, under the engine lock.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct RedrawRegion;

// Lists of more items than this go into the region as one box.
inline constexpr int kMostSeparateRedrawItems = 100;

// Adds the boxes of the items (each widened by 0.005) to the region; an
// unbounded construction line anywhere in the list asks for a full redraw
// instead.
void addItemsToRedrawRegion(const Item* items, RedrawRegion* region);

// The part whose lines (of the workspace's current section, passing the
// filter) lie within 0.015 of the items' midpoints: 0 with the part number
// (-1 when no line was met), or 1 with -1 when the items lie on lines of
// different parts. An empty list gives 0 and -1.
int partOfItems(EngineContext* workspace, const ItemFilter* filter, const Item* items, int* part);

}  // namespace engine
