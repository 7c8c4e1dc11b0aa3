#pragma once
// The selection filter held by workspaces, views and walks: which item kinds
// pass, and per criterion (category) a chain of value ranges. Range nodes come
// from a process-wide pool and go back to it, never to the heap, until
// releaseRangeNodePool at engine shutdown.
#include <array>
#include <cstdint>

namespace engine {

struct RangeNode {
  int32_t category = 0;
  RangeNode* nextCategory = nullptr;  // first range of a category only; pool link
  RangeNode* nextRange = nullptr;
  // One of four forms, by category.
  int16_t low = 0;
  int16_t high = 0;
  float lowReal = 0.0f;
  float highReal = 0.0f;
  std::array<char, 260> text{};
  std::array<float, 4> window{};
};

struct ItemFilter {
  uint8_t straightLines = 0;
  uint8_t arcs = 0;
  uint8_t beziers = 0;
  uint8_t construction = 0;
  uint8_t texts = 0;
  uint8_t dimensions = 0;
  uint8_t arrows = 0;
  uint8_t fills = 0;
  uint8_t strokes = 0;
  uint8_t images = 0;
  uint8_t masks = 0;
  uint8_t graphics = 0;
  uint8_t fileWindows = 0;
  RangeNode* categories = nullptr;
  RangeNode* windows = nullptr;
  int16_t level = 0;
  int16_t classMode = 0;
  uint8_t partMode = 0;
};

// A node from the pool (links null; category and value as they were).
RangeNode* newRangeNode();
// Puts one node into the pool and nulls the reference.
void releaseRangeNode(RangeNode** node);
// Returns a whole list (all ranges of all categories) to the pool.
void freeRangeList(RangeNode** list);
// Deep copy of a whole list in the same order (null for null).
RangeNode* copyRangeList(const RangeNode* list);
// Frees every pooled node (engine shutdown).
void releaseRangeNodePool();
// Number of nodes now in the pool.
int rangeNodePoolSize();

void setAllFilterFlags(ItemFilter* filter);
// All thirteen flags set, no criteria, level 0, classMode 0, partMode 0.
void initItemFilter(ItemFilter* filter);
// All flags set, both lists freed, level and classMode 0; partMode kept.
void resetItemFilter(ItemFilter* filter);
// Flags, deep copies of both lists, level, classMode and partMode; a null
// source leaves the destination. The destination's old lists are freed.
ItemFilter* copyItemFilter(const ItemFilter* source, ItemFilter* destination);
// True for null or for a filter whose eleven kind flags are all set.
bool filterAcceptsAll(const ItemFilter* filter);

}  // namespace engine
