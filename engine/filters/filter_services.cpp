#include "engine/filters/filter_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool overlayLocked(const EngineContext* ws, int index) {
  return index >= 0 && index < kOverlaySlots && ws->overlayLocks[size_t(index)] != 0;
}

void addSectionNumber(NumberRangeTable* table, int16_t number) {
  if (table->count >= kMaxWalkRanges) return;
  table->low[size_t(table->count)] = number;
  table->high[size_t(table->count)] = number;
  ++table->count;
}

void addDieSections(EngineContext* workspace, NumberRangeTable* table) {
  for (const char* path : {"L1", "DIE", "STRIP"}) {
    int16_t number = sectionNumberByPathOrMinus(workspace, path);
    if (number > 0) addSectionNumber(table, number);
  }
}

}  // namespace

void transformItemFilter(const ItemFilter* filter, const Transform2D& t, ItemFilter* out) {
  freeRangeList(&out->categories);
  freeRangeList(&out->windows);
  copyFilterFlags(out, *filter);
  out->level = filter->level;
  out->classMode = filter->classMode;
  out->partMode = filter->partMode;
  out->categories = copyRangeList(filter->categories);
  out->windows = isIdentityTransform(t) ? copyRangeList(filter->windows) : nullptr;
  const float s = transformScale(t);
  Transform2D turn = t;
  turn.ox = turn.oy = 0.0f;  // directions turn about the origin
  for (RangeNode* category = out->categories; category; category = category->nextCategory) {
    for (RangeNode* r = category; r; r = r->nextRange) {
      switch (r->category) {
        case kCatSizes:
        case kCatLengths:
        case kCatRadii:
        case kCatWidths:
          r->lowReal = std::fabs(r->lowReal * s);
          r->highReal = std::fabs(r->highReal * s);
          break;
        case kCatOrients: {
          const float a = r->lowReal;
          const float w = r->highReal - r->lowReal;
          Point2D direction{float(std::cos(double(a))), float(std::sin(double(a)))};
          Point2D mapped;
          transformPoint(direction, turn, mapped);
          float length = 0.0f;
          float turned = 0.0f;
          vectorToPolar(mapped.x, mapped.y, length, turned);
          if (transformDeterminant(t) > 0.0f) {
            r->lowReal = turned;
            r->highReal = turned + w;
          } else {
            r->lowReal = turned - w;
            r->highReal = turned;
          }
          break;
        }
        default: break;
      }
    }
  }
}

void collectNumberRanges(NumberRangeTable* table, int useFlag, const ItemFilter* filter,
                         platform::StatusWord& status) {
  table->count = 0;
  if (useFlag != 1) return;
  for (const RangeNode* r = findFilterCategory(filter, kCatItems); r; r = r->nextRange) {
    if (table->count >= kMaxWalkRanges) {
      status.set(::status::UIDSUR);
      return;
    }
    table->low[size_t(table->count)] = r->low;
    table->high[size_t(table->count)] = r->high;
    ++table->count;
  }
}

void setWalkRulePathRanges(EngineContext* workspace, NumberRangeTable* table) {
  table->count = 0;
  ItemTreeNode* rulePath = workspace->root ? lookupSection(workspace, workspace->root, "RULEPATH") : nullptr;
  if (rulePath && !isNodeEmpty(rulePath)) {
    addSectionNumber(table, rulePath->firstNumber);
    return;
  }
  addDieSections(workspace, table);
}

void setWalkDieSections(EngineContext* workspace, NumberRangeTable* table) {
  table->count = 0;
  addDieSections(workspace, table);
}

void applyPartLocksToFilter(ItemFilter* filter) {
  EngineContext* ws = currentWorkspace();
  if (!ws || !filter) return;
  int slotCount = 0;
  if (ws->mode == 3) slotCount = 123;
  else if (ws->mode == 1 || ws->mode == 4) slotCount = 251;
  else return;

  const int layers = layerCount(ws);
  if (ws->mode == 1 && ws->partCount >= 1) {
    // Parts that lock other overlays than the workspace leave the test to the
    // walk, part by part.
    std::array<uint8_t, kOverlaySlots> partLocks{};
    for (int part = 1; part <= ws->partCount; ++part) {
      if (isPartDeleted(ws, part)) continue;
      getPartOverlayLocks(ws, part, &partLocks);
      for (int i = 0; i <= layers; ++i) {
        if ((partLocks[size_t(i)] != 0) != (ws->overlayLocks[size_t(i)] != 0)) {
          filter->partMode = 1;
          return;
        }
      }
    }
    filter->partMode = 0;
  }

  const int len = ws->mode == 3 ? layers + 23 : layers + 1;
  if (len <= slotCount) {
    bool anyLocked = false;
    for (int i = 0; i < len && i < kOverlaySlots; ++i) anyLocked = anyLocked || ws->overlayLocks[size_t(i)];
    if (!anyLocked) return;
  }

  std::vector<uint8_t> slots(size_t(slotCount), 0);
  if (RangeNode* items = findFilterCategory(filter, kCatItems)) {
    for (const RangeNode* r = items; r; r = r->nextRange) {
      const int lo = std::max(r->low / 100, 1);
      const int hi = std::min(r->high / 100, 100);
      for (int i = lo; i <= hi && i < slotCount; ++i) slots[size_t(i)] = 1;
    }
    removeFilterCategory(filter, kCatItems);
  } else {
    std::fill(slots.begin(), slots.end(), 1);
  }

  auto sectionAt = [ws](int slot) { return ws->root ? findEntry(ws->root, int16_t(slot * 100)) : SectionEntry{}; };
  auto selectable = [ws](const SectionEntry& entry) {
    const int index = layerIndexOfSection(ws, entry.section);
    return index < 0 || !overlayLocked(ws, index);
  };

  RangeNode* chain = nullptr;
  bool someUnlocked = false;
  bool missing = false;
  for (int i = 1; i < slotCount && !someUnlocked && !missing; ++i) {
    if (!slots[size_t(i)]) continue;
    const SectionEntry entry = sectionAt(i);
    if (!entry) missing = true;
    else if (selectable(entry)) someUnlocked = true;
  }
  if (someUnlocked) {
    for (int i = 1; i < slotCount; ++i) {
      if (!slots[size_t(i)]) continue;
      const SectionEntry entry = sectionAt(i);
      if (!entry) break;
      if (selectable(entry)) appendToRangeChain(&chain, newCategoryRange(kCatItems, int16_t(i * 100), int16_t(i * 100)));
    }
  }
  if (!chain) chain = newCategoryRange(kCatItems, 0, 0);
  const bool alone = filter->categories == nullptr;
  chain->nextCategory = filter->categories;
  filter->categories = chain;
  if (alone) appendToRangeChain(&filter->categories, newCategoryRange(kCatItems, 10, 20));
}

void setLayerNumberCategory(EngineContext* workspace, const int16_t* numbers, ItemFilter* filter) {
  const int layers = layerCount(workspace);
  RangeNode* items = findFilterCategory(filter, kCatItems);
  std::vector<uint8_t> selected(size_t(layers) + 1, 0);
  for (int j = 0; j <= layers; ++j) selected[size_t(j)] = !items || rangeChainHolds(items, numbers[j]);
  if (items) {
    freeRangeChain(&items->nextRange);
  } else {
    items = newCategoryRange(kCatItems, 0, 0);
    items->nextCategory = filter->categories;
    filter->categories = items;
  }
  items->low = 10;
  items->high = 20;
  char name[16];
  for (int j = 0; j <= layers; ++j) {
    if (!selected[size_t(j)] || !workspace->root) continue;
    layerSectionName(j, name);
    ItemTreeNode* section = lookupSection(workspace, workspace->root, name + 1);
    if (section) appendToRangeChain(&items, newCategoryRange(kCatItems, section->firstNumber, section->firstNumber));
  }
}

bool filterSelectsSectionNamed(EngineContext* workspace, const ItemFilter* filter, const char* name) {
  const RangeNode* items = findFilterCategory(filter, kCatItems);
  if (!items) return true;
  if (!workspace || !workspace->root || !name) return false;
  for (const RangeNode* r = items; r; r = r->nextRange) {
    for (int32_t n = r->low; n <= r->high; n += 100) {
      if (n < 1) continue;
      ItemTreeNode* node = findSectionNode(workspace->root, int16_t(n));
      if (!node) continue;
      std::string own(node->record->name.data(), node->record->name.size());
      size_t end = own.find_last_not_of(' ');
      own.erase(end == std::string::npos ? 1 : end + 1);
      if (own == name) return true;
    }
  }
  return false;
}

}  // namespace engine
