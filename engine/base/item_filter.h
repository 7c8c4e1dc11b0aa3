#pragma once
// The selection filter held by workspaces, views and walks: which item kinds
// pass, and per criterion (category) a chain of value ranges. Range nodes come
// from a process-wide pool and go back to it, never to the heap, until
// releaseRangeNodePool at engine shutdown.
#include <array>
#include <cstdint>
#include <memory>

namespace engine {

struct EngineContext;
struct Item;

// Category numbers (the option's category code).
enum FilterCategory : int32_t {
  kCatItems = 8,
  kCatSubtypes = 9,
  kCatTypes = 10,
  kCatGenTypes = 11,
  kCatFlat = 12,
  kCatRotary = 13,
  kCatSizes = 14,
  kCatOrients = 15,
  kCatSlants = 16,
  kCatLengths = 17,
  kCatRadii = 18,
  kCatPointages = 19,
  kCatSlotWidth = 20,
  kCatBridges = 21,
  kCatCorners = 22,
  kCatWidths = 23,
  kCatValues = 24,
  kCatClasses = 25,
  kCatSectionNames = 26,
  kCatInclude = 27,
  kCatWindow = 28,
  kCatSlotWidths = 33,
  kCatFontType = 35,
  kCatLinType = 36,
  kCatLinPoi = 37,
  kCatBriNum = 38,
  kCatBriWidth = 39,
  kCatLinLen = 40,
  kCatLinRot = 41,
  kCatTexSize = 42,
  kCatTexRot = 43,
  kCatNickWidth = 44,
  kCatVAngles = 45,
};

// Which of a node's value forms a category uses.
enum class RangeForm { Integer, Real, Angle, Text, Window, Presence };
RangeForm categoryForm(int32_t category);

// The open upper end of an integer range.
constexpr int16_t kOpenHigh = 32767;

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

// Owns its two range lists: not copyable (copyItemFilter makes a deep copy).
struct ItemFilter {
  ItemFilter() = default;
  ItemFilter(const ItemFilter&) = delete;
  ItemFilter& operator=(const ItemFilter&) = delete;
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
// Returns a node and its following ranges (not other categories) to the pool.
void freeRangeChain(RangeNode** node);
// A new node with the category and value of the node, links null.
RangeNode* cloneRangeNode(const RangeNode* node);
// Frees every pooled node (engine shutdown).
void releaseRangeNodePool();
// Number of nodes now in the pool.
int rangeNodePoolSize();

// The thirteen flags: all set; all clear; all clear but fills and strokes;
// straightLines, arcs, beziers, fills and strokes only.
void setAllFilterFlags(ItemFilter* filter);
void clearFilterFlags(ItemFilter* filter);
void initFilterFlags(ItemFilter* filter);
void initLineFilterFlags(ItemFilter* filter);
void copyFilterFlags(ItemFilter* destination, const ItemFilter& source);
// All thirteen flags set, no criteria, level 0, classMode 0, partMode 0.
void initItemFilter(ItemFilter* filter);
// All flags set, both lists freed, level and classMode 0; partMode kept.
void resetItemFilter(ItemFilter* filter);
// Flags, level, classMode, partMode and the source's own lists, not copies:
// the two filters then share the lists and only one of them may free them.
void shareItemFilter(const ItemFilter& source, ItemFilter* destination);
// Flags, deep copies of both lists, level, classMode and partMode; a null
// source leaves the destination. The destination's old lists are freed.
ItemFilter* copyItemFilter(const ItemFilter* source, ItemFilter* destination);
// Owning handles: a heap filter released with resetItemFilter and freed, and
// a whole range list returned to the pool with freeRangeList.
struct ItemFilterDeleter {
  void operator()(ItemFilter* filter) const;
};
using ItemFilterPtr = std::unique_ptr<ItemFilter, ItemFilterDeleter>;
// A new all-pass filter (initItemFilter).
ItemFilterPtr newItemFilter();
struct RangeListDeleter {
  void operator()(RangeNode* list) const { freeRangeList(&list); }
};
using RangeListPtr = std::unique_ptr<RangeNode, RangeListDeleter>;
// True for null or for a filter whose eleven kind flags are all set.
bool filterAcceptsAll(const ItemFilter* filter);


// The filter's windows become the one window node of that box
// (xmin, xmax, ymin, ymax).
void setFilterWindow(ItemFilter* filter, const std::array<float, 4>& box);
// First range of the category in the first list, or null.
RangeNode* findFilterCategory(const ItemFilter* filter, int32_t category);
// Unlinks the category and pools its ranges; absent: nothing.
void removeFilterCategory(ItemFilter* filter, int32_t category);
// A copy of the source's chain of the category goes in front of the
// destination's first list (no check for one already there).
void copyFilterCategory(const ItemFilter* source, int32_t category, ItemFilter* destination);
// As copyFilterCategory, only when the destination lacks the category.
void copyMissingCategory(ItemFilter* destination, const ItemFilter* source, int32_t category);
// Kind flags and fileWindows become the and of both; categories 36, 19, 38,
// 8 and 25 are taken from the source where the destination lacks them.
void narrowItemFilter(ItemFilter* destination, const ItemFilter* source);
// The category becomes the single value (created in front when absent).
void setFilterCategoryValue(int32_t category, int16_t value, ItemFilter* filter);
// Appends value..value to an existing category that does not hold it.
void includeFilterValue(int32_t category, int16_t value, ItemFilter* filter);
// Removes one value; an absent category starts as 0..32767. Removing the last
// value of a category leaves it holding nothing (an empty range 1..0), so the
// filter never selects more than before.
void excludeFilterValue(int32_t category, int16_t value, ItemFilter* filter);
// Removes the values strictly between value - halfWidth and value + halfWidth
// from the range holding value; returns whether the filter changed.
bool excludeFilterSpan(ItemFilter* filter, int32_t category, int16_t value, int16_t halfWidth);
// Whether some range of the chain holds the integer value.
bool rangeChainHolds(const RangeNode* first, int32_t value);

// The kind test: SECTION items and a null filter pass; LINE by straightLines
// or arcs after its radius; FILEWIN only with fileWindows and texts.
bool itemKindPasses(const Item* item, const ItemFilter* filter);

// Range chains of a category.
// A new range node of the category holding low..high, linked to nothing.
RangeNode* newCategoryRange(int32_t category, int16_t low, int16_t high);
// Links the node at the end of the chain (through nextRange) that *head
// starts; an empty chain gets it as its first node.
void appendToRangeChain(RangeNode** head, RangeNode* node);
// Puts a category chain in front of, or at the end of, the filter's first
// list; a null chain changes nothing.
void pushFilterCategory(ItemFilter* filter, RangeNode* chain);
void appendFilterCategory(ItemFilter* filter, RangeNode* chain);
// Appends low..high at the end of the category's range chain when the
// filter's first list has that category; otherwise nothing.
void appendCategoryRange(int32_t category, int16_t low, int16_t high, ItemFilter* filter);

}  // namespace engine
