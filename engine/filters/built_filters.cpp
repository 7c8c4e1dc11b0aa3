/*
 * Fills an ItemFilter with fixed selections of line work, or adjusts one the caller already has.
 * The fillers first free the old lists and set the kind flags, so the filter passed in must be
 * initialised; then they append category chains and set classMode where they need it. Chains come
 * from range-list texts through parseRangeList or from number pairs through chainOf, and once
 * linked they belong to the filter. Adjusting functions such as restrictToLineWork and
 * restrictToMeasureTypes keep the caller's lists and add or exclude ranges.
 */
#include "engine/filters/built_filters.h"

#include <cstdio>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/range_lists.h"

namespace engine {

namespace {

void setLineKinds(ItemFilter* filter) {
  clearFilterFlags(filter);
  filter->straightLines = filter->arcs = filter->beziers = 1;
}

// Empties the filter: lists freed, level, classMode and partMode 0.
void clearFilter(ItemFilter* filter) {
  freeRangeList(&filter->categories);
  freeRangeList(&filter->windows);
  filter->level = 0;
  filter->classMode = 0;
  filter->partMode = 0;
}

// Links one node per pair in the order given. Bounds are narrowed to 16 bits, so they must fit, as
// 0..2 and 1000..kOpenHigh do.
RangeNode* chainOf(int32_t category, std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  RangeNode* head = nullptr;
  for (const auto& [low, high] : ranges) appendToRangeChain(&head, newCategoryRange(category, int16_t(low), int16_t(high)));
  return head;
}

}  // namespace

void initRangeFilter(const char* classText, const char* genTypeText, ItemFilter* filter) {
  clearFilter(filter);
  setLineKinds(filter);
  appendFilterCategory(filter, parseRangeList(classText ? classText : kDefaultClasses, kCatClasses));
  if (genTypeText) appendFilterCategory(filter, parseRangeList(genTypeText, kCatGenTypes));
  filter->classMode = 2;
}

void initTypeRangeFilter(const char* classText, const char* typeText, ItemFilter* filter) {
  clearFilter(filter);
  setLineKinds(filter);
  appendFilterCategory(filter, parseRangeList(classText ? classText : kDefaultClasses, kCatClasses));
  if (typeText) appendFilterCategory(filter, parseRangeList(typeText, kCatTypes));
}

void initViewRangeFilter(const char* classText, const char* genTypeText, ItemFilter* filter) {
  initRangeFilter(classText, genTypeText, filter);
  if (EngineView* view = currentView()) copyFilterCategory(&view->filter, kCatItems, filter);
}

// With n = 2 and extra the type ranges are 1..2, 99 and 223..224, and the classes skip 900..999,
// which stay selected without extra.
void makeGenTypeFilter(int16_t n, bool extra, ItemFilter* filter) {
  clearFilter(filter);
  setLineKinds(filter);
  RangeNode* types = newCategoryRange(kCatGenTypes, 1, n);
  if (extra) appendToRangeChain(&types, newCategoryRange(kCatGenTypes, 99, 99));
  if (n == 2) appendToRangeChain(&types, newCategoryRange(kCatGenTypes, 223, 224));
  appendFilterCategory(filter, types);
  appendFilterCategory(filter, extra ? chainOf(kCatClasses, {{0, 2}, {100, 899}, {1000, kOpenHigh}})
                               : chainOf(kCatClasses, {{0, 2}, {100, kOpenHigh}}));
  filter->classMode = 2;
}

// A run opens at the first qualifying type and closes at the next one that does not qualify, or at
// 272. Types 5, 6 and 7 close at t = 8 with end 7 and give " 5..7"; a lone type 9 gives " 9..9".
// When all 273 types qualify, the single run from 0 is dropped and the text stays empty.
std::string lineTypeRunsText(const bool qualifies[273]) {
  std::string text;
  char run[32];
  int start = -1;
  for (int t = 0; t <= 272; ++t) {
    if (qualifies[t] && start < 0) start = t;
    const bool closes = start >= 0 && (!qualifies[t] || t == 272);
    if (!closes) continue;
    const int end = qualifies[t] ? t : t - 1;
    if (!(qualifies[t] && t == 272 && start == 0)) {
      if (!text.empty()) text += ' ';
      std::snprintf(run, sizeof run, " %d..%d", start, end);
      text += run;
    }
    start = -1;
  }
  return text;
}

std::string lineTypeClassText(bool wider) {
  bool qualifies[kBuiltinLineTypeCount];
  for (int t = 0; t < kBuiltinLineTypeCount; ++t) {
    const int lineClass = builtinLineTypeAttr(t);
    qualifies[t] = lineClass == 1 || (wider && lineClass >= 2 && lineClass <= 5);
  }
  return lineTypeRunsText(qualifies);
}

void filterFromLineTypes(bool wider, ItemFilter* filter) {
  const std::string text = lineTypeClassText(wider);
  clearFilter(filter);
  setLineKinds(filter);
  appendFilterCategory(filter, parseRangeList(kCuttingClasses, kCatClasses));
  appendFilterCategory(filter, parseRangeList(text.c_str(), kCatGenTypes));
  filter->classMode = 2;
}

// The fixed types go into the filter before the workspace is looked at, so a null workspace still
// gives a filter with just those four.
void makeCuttingTypeFilter(EngineContext* workspace, ItemFilter* filter) {
  clearFilter(filter);
  setLineKinds(filter);
  appendFilterCategory(filter, parseRangeList(kCuttingClasses, kCatClasses));
  RangeNode* types = parseRangeList(kCuttingLineTypes, kCatTypes);
  appendFilterCategory(filter, types);
  if (!workspace) return;
  loadLineTypeTable(workspace);
  for (const LineTypeEntry& e : workspace->lineTypes) {
    const int kind = int(e.kind);
    const bool cuts = (kind >= 5 && kind <= 9) || kind == 12 || kind == 16 ||
                      (e.kind == LineTypeKind::Wave && e.valueEFlag == 0) ||
                      ((e.kind == LineTypeKind::Plain || e.kind == LineTypeKind::VNotch) && e.baseType == 1);
    if (!cuts) continue;
    bool held = false;
    // The search covers nodes added in earlier rounds too, so a code that is listed twice or lies
    // inside a range gets no second node. The chain's head is already linked in the filter, which
    // is how nodes appended here reach it.
    for (const RangeNode* r = types; r && !held; r = r->nextRange)
      held = r->low <= e.code && e.code <= r->high;
    if (!held) appendToRangeChain(&types, newCategoryRange(kCatTypes, e.code, e.code));
  }
}

void structuralFilterTexts(std::string& classText, std::string& genTypeText) {
  bool members[273] = {};
  for (int c : {0, 1, 2, 7, 10, 14, 15, 16, 18}) members[c] = true;
  classText = lineTypeRunsText(members) + "  1000..";
  // Marking all 273 entries overwrites the class marks, so one array serves both texts. Clearing
  // the eight exceptions leaves 0..16, 18..22, 25..30, 35..214 and 216..272; the last run starts
  // above 0 and so is written although it is still open at 272.
  for (int t = 0; t <= 272; ++t) members[t] = true;
  for (int t : {17, 23, 24, 31, 32, 33, 34, 215}) members[t] = false;
  genTypeText = lineTypeRunsText(members);
}

void makeStructuralItemFilter(ItemFilter* filter) {
  std::string classes, types;
  structuralFilterTexts(classes, types);
  initRangeFilter(classes.c_str(), types.c_str(), filter);
}

// The items are copied out before clearFilter frees the originals, and the copied list then starts
// the emptied filter. The filter takes that list over, so kept is not reset here.
void makeRuleFilterKeepingItems(ItemFilter* filter) {
  ItemFilter kept;
  initItemFilter(&kept);
  copyFilterCategory(filter, kCatItems, &kept);
  clearFilter(filter);
  setLineKinds(filter);
  filter->categories = kept.categories;
  appendFilterCategory(filter, parseRangeList(kCuttingClasses, kCatClasses));
  appendFilterCategory(filter, parseRangeList(kRuleGenericTypes, kCatGenTypes));
  filter->classMode = 2;
}

void makeLineTypeSpanFilter(bool narrow, ItemFilter* filter) {
  clearFilter(filter);
  setLineKinds(filter);
  appendFilterCategory(filter, narrow ? newCategoryRange(kCatTypes, 103, 104) : newCategoryRange(kCatTypes, 100, 111));
  filter->classMode = 2;
}

void initNoConstructionFilter(ItemFilter* filter) {
  clearFilter(filter);
  setAllFilterFlags(filter);
  filter->construction = 0;
  filter->masks = 0;
  appendFilterCategory(filter, parseRangeList(kNoConstructionClasses, kCatClasses));
}

// On a filter that already has classes this widens the choice: a list of 100..200 becomes
// 100..200, 0 and 1000 and above.
void restrictToLineWork(ItemFilter* filter) {
  setLineKinds(filter);
  RangeNode* classes = findFilterCategory(filter, kCatClasses);
  if (classes) {
    appendToRangeChain(&classes, newCategoryRange(kCatClasses, 0, 0));
    appendToRangeChain(&classes, newCategoryRange(kCatClasses, 1000, kOpenHigh));
  } else {
    appendFilterCategory(filter, chainOf(kCatClasses, {{0, 0}, {1000, kOpenHigh}}));
  }
  RangeNode* types = findFilterCategory(filter, kCatTypes);
  if (types && rangeChainHolds(types, 1)) appendToRangeChain(&types, newCategoryRange(kCatTypes, 99, 99));
  filter->classMode = 2;
  filter->partMode = 0;
}

void addDefaultClassCategory(ItemFilter* filter) {
  pushFilterCategory(filter, chainOf(kCatClasses, {{0, 2}, {100, kOpenHigh}}));
}

void addStandardClassCategory(ItemFilter* filter) {
  pushFilterCategory(filter, chainOf(kCatClasses, {{0, 2}, {5, 10}, {12, 98}, {100, kOpenHigh}}));
}

void addRuleClassCategory(const ItemFilter* source, ItemFilter* destination) {
  copyItemFilter(source, destination);
  pushFilterCategory(destination, parseRangeList(kRuleClasses, kCatClasses));
}

void excludeSpecialLineTypes(ItemFilter* filter) {
  for (int16_t type : {184, 185, 177, 178, 179}) excludeFilterValue(kCatTypes, type, filter);
}

// All of 183..194 is excluded first, so that the types added back afterwards survive. Mode 1 adds
// 184; mode 2 adds 180 and 181; mode 3 adds 184, 185, 180 and 181; another mode, such as 0, adds
// 184, 180 and 181. Without a TYPes category nothing is added.
void restrictToMeasureTypes(ItemFilter* filter, int mode) {
  excludeFilterValue(kCatTypes, 0, filter);
  excludeFilterValue(kCatTypes, 84, filter);
  for (int16_t type = 183; type <= 194; ++type) excludeFilterValue(kCatTypes, type, filter);
  auto addMissing = [filter](int16_t type) {
    RangeNode* types = findFilterCategory(filter, kCatTypes);
    if (types && !rangeChainHolds(types, type)) appendToRangeChain(&types, newCategoryRange(kCatTypes, type, type));
  };
  if (mode != 2) {
    addMissing(184);
    if (mode == 3) addMissing(185);
    if (mode == 1) return;
  }
  addMissing(180);
  addMissing(181);
}

// A list that holds 104 but not 103 is left alone, so a choice of 104 by itself stays selectable.
void excludeLinType104(ItemFilter* filter) {
  RangeNode* linType = findFilterCategory(filter, kCatLinType);
  if (!linType || rangeChainHolds(linType, 103)) excludeFilterSpan(filter, kCatLinType, 104, 1);
}

void filterViewWithoutLines(const ItemFilter* filter, ItemFilter* out) {
  shareItemFilter(*filter, out);  // the lists are shared
  out->straightLines = out->arcs = out->beziers = out->construction = 0;
  out->fileWindows = 1;
}

void resetFilterWhenMode5(int mode, ItemFilter* filter) {
  if (mode == 5 && filter) resetItemFilter(filter);
}

}  // namespace engine
