/*
 * Builds the item filter for one kind of output and measures which items it lets through.
 * makeOutputFilter starts from a reset filter, takes a part filter or else class ranges, and then
 * puts item-number ranges in front. Class ranges depend on the category list still being empty, so
 * they have to come before the number ranges. outputExtentBox then walks the section with the
 * finished filter; if nothing has a box, the filter is rebuilt around a single overlay section.
 */
#include "engine/scan/output_filters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
#include "engine/filters/part_filter.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr int16_t kOpenItemHigh = 32767;
constexpr int16_t kLastOutputItem = 25100;  // 251.00
constexpr int kLayoutWorkspaceMode = 3;
constexpr int kEpsfFileKind = 3;
constexpr int kOverlayLimit = 100;

// Hundredths of a decimal number in whole units, rounded down after 0.1.
int16_t hundredths(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // The 0.1 absorbs binary rounding: 0.29 * 100 comes out just below 29 and would otherwise floor
  // to 28. Further decimals are cut, so 2.515 gives 251.
  const double scaled = std::floor(value * 100.0 + 0.1);
  // The clamp comes before the cast because converting an out-of-range double to int16_t is
  // undefined; 400 gives 40000 and ends as 32767.
  return static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, scaled)));
}

struct ClassRanges {
  std::vector<std::pair<int16_t, int16_t>> ranges;
  bool dimensionsOff = false;
};

// Class 99 is in none of the sets, and kind 6 also leaves out 11. Kinds outside 0 to 6 take the
// ranges of kind 1 with dimensions off.
ClassRanges classRangesFor(int kind, int extentPart) {
  switch (kind) {
    case 0: return {{{0, 2}, {98, 98}, {100, kOpenItemHigh}}, true};
    case 1:
      if (extentPart >= 1) return {{{0, 0}, {1, 98}, {100, kOpenItemHigh}}, false};
      return {{{0, 2}, {3, 98}, {100, kOpenItemHigh}}, false};
    case 2: return {{{0, 2}, {3, 5}, {100, kOpenItemHigh}}, false};
    case 3: return {{{0, 2}, {8, 8}, {100, kOpenItemHigh}}, false};
    case 4: return {{{0, 0}, {9, 9}, {100, kOpenItemHigh}}, true};
    case 5: return {{{0, 98}, {100, kOpenItemHigh}}, false};
    case 6: return {{{0, 10}, {12, 98}, {100, kOpenItemHigh}}, false};
    default: {
      ClassRanges other = classRangesFor(1, extentPart);
      other.dimensionsOff = true;
      return other;
    }
  }
}

// A chain of item-number ranges in front of the filter's categories.
void pushItemRanges(const std::vector<std::pair<int16_t, int16_t>>& ranges, ItemFilter* filter) {
  RangeNode* chain = nullptr;
  for (const auto& [low, high] : ranges) appendToRangeChain(&chain, newCategoryRange(kCatItems, low, high));
  pushFilterCategory(filter, chain);
}

}  // namespace

// Tokens are split at commas, blanks and control characters: "3,5..7.5,..2" gives 300-300, 500-750
// and 0-200, and "9.." runs up to 32767. Ranges are collected first and pushed at the end, so a
// token over the limit returns false with the filter untouched. Blank text succeeds and adds no
// category.
bool parseItemRangeText(std::string_view text, ItemFilter* filter) {
  std::vector<std::pair<int16_t, int16_t>> ranges;
  size_t at = 0;
  while (at < text.size()) {
    const auto blank = [](char c) { return c == ',' || static_cast<unsigned char>(c) <= ' '; };
    while (at < text.size() && blank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    if (end == at) break;
    if (end - at > static_cast<size_t>(kItemRangeTokenLimit)) return false;
    const std::string token(text.substr(at, end - at));
    at = end;
    // Searching from the right splits "1...5" into "1." and "5"; the first match would give "1"
    // and ".5", an upper end of 50 instead of 500.
    const size_t split = token.rfind("..");
    if (split == std::string::npos) {
      const int16_t n = hundredths(token);
      ranges.emplace_back(n, n);
      continue;
    }
    const std::string low = token.substr(0, split);
    const std::string high = token.substr(split + 2);
    ranges.emplace_back(low.empty() ? int16_t(0) : hundredths(low), high.empty() ? kOpenItemHigh : hundredths(high));
  }
  if (!ranges.empty()) pushItemRanges(ranges, filter);
  return true;
}

void outputExtentBox(const SectionCursor& cursor, const ItemFilter& filter, int part, BoundingBox* box) {
  *box = emptyBox();
  if (!cursor.section) return;
  ItemFilter copy;
  copyItemFilter(&filter, &copy);
  copy.level = part > 0 ? 0 : 1;
  // The walk reports into a local word that is not passed on; if no walk starts, the box simply
  // stays empty.
  platform::StatusWord status;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, &copy, true, identityTransform(), true, &walk, status);
  if (walk && part > 0) setWalkPart(part, walk, false);
  bool first = true;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // A section handed out first is taken as the cursor's own and not counted, so the box comes
    // from its contents.
    const bool own = first && item->kind == ItemKind::Section;
    first = false;
    const bool skipped = item->kind == ItemKind::End || own ||
                         (part > 0 && (item->kind == ItemKind::Section || item->kind == ItemKind::Con ||
                                       item->kind == ItemKind::Mask));
    if (!skipped) {
      BoundingBox one;
      itemBoxOf(cursor.workspace, item, true, &one);
      unionBox(one, box);
    }
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&copy);
}

bool makeOutputFilter(int kind, int filterPart, int extentPart, const char* rangeText, ItemFilter* filter,
                      const SectionCursor& cursor, bool suppress) {
  EngineContext* workspace = cursor.workspace;
  resetItemFilter(filter);
  initItemFilter(filter);
  if (filterPart >= 0 && workspace) makePartItemFilter(workspace, filterPart, filter);
  filter->construction = 0;
  filter->masks = 0;
  // Categories left by the part filter take the place of the class ranges. The other branch then
  // turns dimensions off for the same kinds that classRangesFor marks with dimensionsOff.
  if (!filter->categories) {
    const ClassRanges classes = classRangesFor(kind, extentPart);
    RangeNode* chain = nullptr;
    for (const auto& [low, high] : classes.ranges)
      appendToRangeChain(&chain, newCategoryRange(kCatClasses, low, high));
    appendFilterCategory(filter, chain);
    if (classes.dimensionsOff) filter->dimensions = 0;
  } else if (kind == 0 || kind == 4 || kind < 0 || kind > 6) {
    filter->dimensions = 0;
  }
  if ((kind == 0 || kind == 2 || kind == 4) && !suppress) {
    filter->images = 0;
    filter->classMode = workspace && workspace->load.fileKind == kEpsfFileKind ? 0 : 2;
  }
  // The three sources of number ranges exclude each other: a given range text replaces both the
  // kind 4 ranges and the layout ranges.
  if (rangeText && *rangeText) {
    if (!parseItemRangeText(rangeText, filter)) return false;
  } else if (kind == 4) {
    ItemTreeNode* layer = workspace && cursor.section ? lookupSection(workspace, cursor.section, "S") : nullptr;
    if (layer) {
      const int16_t c = layer->firstNumber;
      // Leaves out the hundred numbers starting at the section's own: with c = 500 the ranges are
      // 600-25100 and 0-499. For c up to 100 there is no lower range.
      std::vector<std::pair<int16_t, int16_t>> ranges{{static_cast<int16_t>(c + 100), kLastOutputItem}};
      if (c > 100) ranges.emplace_back(int16_t(0), static_cast<int16_t>(c - 1));
      pushItemRanges(ranges, filter);
    }
    // Whatever the lookup left in the engine's status word is dropped, since going on without the
    // section is a normal case here.
    engineStatus().statusCode.clear();
  } else if (workspace && workspace->mode == kLayoutWorkspaceMode && cursor.section == workspace->root) {
    std::vector<std::pair<int16_t, int16_t>> ranges{{100, kLastOutputItem}};
    // These sections are added by their exact number, so they pass even when it lies below 100.
    for (const char* name : {"RUBBER", "RLAYOUT", "RCOVER"})
      if (ItemTreeNode* node = lookupSection(workspace, workspace->root, name))
        ranges.emplace_back(node->firstNumber, node->firstNumber);
    engineStatus().statusCode.clear();
    pushItemRanges(ranges, filter);
  }
  BoundingBox extent;
  outputExtentBox(cursor, *filter, extentPart, &extent);
  if (!boxIsVoid(extent) || !workspace || !cursor.section) return true;
  // Reached only when the filter yields no box. The first of O1 to O100 that exists with a
  // non-void box is used; if there is none, the filter stays as built and the result is still
  // true.
  for (int n = 1; n <= kOverlayLimit; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "O%d", n);
    ItemTreeNode* overlay = lookupSection(workspace, cursor.section, name);
    engineStatus().statusCode.clear();
    if (!overlay || boxIsVoid(overlay->box)) continue;
    // The reset also discards the class ranges and the switches set above, leaving the overlay's
    // number as the only category.
    resetItemFilter(filter);
    initItemFilter(filter);
    pushItemRanges({{static_cast<int16_t>(overlay->firstNumber), static_cast<int16_t>(overlay->firstNumber)}}, filter);
    break;
  }
  return true;
}

}  // namespace engine
