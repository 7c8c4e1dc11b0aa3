// The section filter of a load into the 3D scene: section classes, the
// shown sections with their part's other print side or solid sections, the
// mated designs' sections and the part's class sections.
#include "fold/creases/fold_section_choice.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/layers/part_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_names.h"
#include "fold/scene/design_identity.h"
#include "fold/scene/fold_sections.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::ItemFilter;
using engine::RangeNode;

constexpr size_t kLongestMateSection = 9;
// The mate and design counts come from saved variables, so these two limits bound the loops of
// addMatedDesignSections whatever number is stored.
constexpr int32_t kMostSavedDesigns = 10000;
constexpr int32_t kMostSavedMates = 10000;
constexpr int16_t kFirstClassSection = 22;
constexpr int16_t kSecondClassSection = 23;

bool readNumber(EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

bool readText(EngineContext* workspace, const std::string& name, std::string* text) {
  platform::StatusWord status;
  return engine::getStringVariableStd(&workspace->variables.store, status, name, *text) == 1;
}

// The first of the two counts that exists, as a whole number; 0 for none.
int32_t firstWhole(EngineContext* workspace, const char* name, const char* fallback) {
  // The fallback is read only when the first variable does not exist. A first count that exists as
  // 0 or as a non-finite number still wins and gives 0, even if the fallback holds 5.
  float value = 0.0f;
  if (!readNumber(workspace, name, &value) && !readNumber(workspace, fallback, &value)) return 0;
  // The conversion drops the fraction, so 2.9 gives 2. The 1e9 bound keeps the value inside the
  // range of int32_t, where the cast is defined.
  return std::isfinite(value) && std::fabs(value) < 1e9f ? static_cast<int32_t>(value) : 0;
}

// Both ends of a range count as inside, and an empty chain covers nothing. Callers look up the
// chain anew for each test, so ranges added a moment ago are seen.
bool covered(const RangeNode* first, int16_t number) {
  for (const RangeNode* r = first; r; r = r->nextRange)
    if (number >= r->low && number <= r->high) return true;
  return false;
}

// The range number..number at the end of the filter's item-number ranges
// (their first when there are none).
void appendRange(ItemFilter* filter, int16_t number) {
  RangeNode* node = engine::newCategoryRange(engine::kCatItems, number, number);
  RangeNode* r = engine::findFilterCategory(filter, engine::kCatItems);
  if (!r) {
    engine::appendFilterCategory(filter, node);
    return;
  }
  while (r->nextRange) r = r->nextRange;
  r->nextRange = node;
}

// The range number..number right after the filter's first item-number range.
void insertAfterFirst(ItemFilter* filter, int16_t number) {
  // The first range stays first, so several insertions end up in reverse order: with first range
  // A, inserting 5 and then 9 gives A, 9, 5.
  RangeNode* first = engine::findFilterCategory(filter, engine::kCatItems);
  if (!first) {
    appendRange(filter, number);
    return;
  }
  RangeNode* node = engine::newCategoryRange(engine::kCatItems, number, number);
  node->nextRange = first->nextRange;
  first->nextRange = node;
}

// The section a saved mate reference names: from its second character up to
// its first ':' or ','; empty when it has neither or the name is too long.
std::string mateSectionName(const std::string& text) {
  // The search starts at the second character, so a separator in first place is not seen. "S12:4"
  // has its ':' at index 3 and gives "12", while a separator at index 1 gives an empty name, which
  // the caller skips.
  const size_t end = text.find_first_of(":,", 1);
  if (end == std::string::npos || end - 1 > kLongestMateSection) return "";
  return text.substr(1, end - 1);
}

// The item-number ranges of the design's shown sections, into a filter of
// their own.
void shownSections(EngineContext* workspace, const engine::EngineView* designOutput, ItemFilter* shown) {
  // A view takes precedence even when its filter has no item-number ranges; the saved list is not
  // consulted then.
  if (designOutput) {
    engine::copyFilterCategory(&designOutput->filter, engine::kCatItems, shown);
    return;
  }
  std::string text;
  if (!readText(workspace, "STATE.OVSON$", &text) || text.empty()) return;
  RangeNode* ranges = nullptr;
  engine::parseDecimalRangeList(engine::kCatItems, text.c_str(), &ranges);
  if (ranges) engine::appendFilterCategory(shown, ranges);
}

}  // namespace

int32_t foldItemType(EngineContext* workspace) {
  if (!workspace) return 1;
  const int32_t count = firstWhole(workspace, "TYPES.NITEM2", "TYPES.NITEMS");
  const int32_t current = firstWhole(workspace, "TYPES.CITEM2", "TYPES.CITEM");
  if (count <= 0 || current <= 0) return 1;
  // The current number counts only if it is among the listed ids. With a count of 3, ids 4 and 7
  // and a current item of 7 the result is 7; with a current item of 9 it is 1. A gap in the ids
  // ends the search.
  for (int32_t i = 1; i <= count; ++i) {
    float id = 0.0f;
    if (!readNumber(workspace, "TYPES.I" + std::to_string(i) + ".ID", &id)) break;
    if (std::isfinite(id) && static_cast<int32_t>(id) == current) return current;
  }
  return 1;
}

void addMatedDesignSections(EngineContext* workspace, ItemFilter* filter) {
  if (!workspace || !workspace->root || !filter) return;
  for (int32_t n = 1; n <= kMostSavedDesigns; ++n) {
    const std::string prefix = foldSetPrefix(n);
    float value = 0.0f;
    // Only the existence of this variable matters here, as the mark that design n is there. The
    // first missing one ends the loop, so designs must be numbered without gaps.
    if (!readNumber(workspace, prefix + "NFOLDS", &value)) break;
    // Without this reset a design lacking "NMATE" could take its fold count for its mate count.
    value = 0.0f;
    (void)readNumber(workspace, prefix + "NMATE", &value);
    const int32_t mates = std::isfinite(value) ? static_cast<int32_t>(std::fmin(value, float(kMostSavedMates))) : 0;
    for (int32_t j = 1; j <= mates; ++j) {
      std::string text;
      // A missing or empty reference ends this design's list, whereas one that names no usable
      // section is merely passed over below.
      if (!readText(workspace, prefix + "MI" + std::to_string(j) + "$", &text) || text.empty()) break;
      const std::string name = mateSectionName(text);
      if (name.empty()) continue;
      engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, name.c_str());
      if (!section || !section->record) continue;
      // The test sees the ranges appended by earlier mates, so two mates naming the same section
      // add a single range.
      if (!covered(engine::findFilterCategory(filter, engine::kCatItems), section->firstNumber))
        appendRange(filter, section->firstNumber);
    }
  }
}

void selectFoldSections(EngineContext* workspace, const engine::EngineView* designOutput, bool solid,
                        bool addClassSections, ItemFilter* filter) {
  if (!workspace || !filter) return;
  const int32_t type = foldItemType(workspace);
  ItemFilter shown;
  shownSections(workspace, designOutput, &shown);
  ItemFilter ranges;
  addPartSectionRanges(workspace, &shown, type, solid ? kPartRangesSolids : kPartRangesPrints, &ranges);
  // The shown ranges were only the input for the widened ones, so they go back to the pool here;
  // from now on only `ranges` matters.
  engine::resetItemFilter(&shown);
  addMatedDesignSections(workspace, &ranges);
  if (addClassSections && workspace->root) {
    std::vector<int16_t> numbers;
    // This runs after the mated sections were added, so a class section that a mate already
    // brought in is covered and gets no second range.
    engine::partItemNumbers(workspace, type, &numbers);
    for (int16_t number : numbers) {
      engine::ItemTreeNode* node = engine::findSectionNode(workspace->root, number);
      if (!node || !node->record) continue;
      const int16_t c = node->record->sectionClass;
      if ((c == kFirstClassSection || c == kSecondClassSection) &&
          !covered(engine::findFilterCategory(&ranges, engine::kCatItems), number))
        insertAfterFirst(&ranges, number);
    }
  }
  // The ranges go in front of the filter's own categories.
  RangeNode** slot = &ranges.categories;
  while (*slot && (*slot)->category != engine::kCatItems) slot = &(*slot)->nextCategory;
  // The item-number chain is unhooked from `ranges` before it is linked into the caller's filter.
  // Were it left in both, the reset below would release nodes that the caller's filter still uses.
  if (RangeNode* chain = *slot) {
    *slot = chain->nextCategory;
    chain->nextCategory = filter->categories;
    filter->categories = chain;
  }
  engine::resetItemFilter(&ranges);
}

void makeFoldSectionFilter(EngineContext* workspace, const engine::EngineView* designOutput, int32_t solidKind,
                           ItemFilter* filter) {
  // The class filter is loaded first because selectFoldSections puts its ranges in front of the
  // categories it finds. Any solid kind other than 0 selects the solid variant in both calls.
  loadClassFilter(workspace, designOutput, solidKind != 0, filter);
  selectFoldSections(workspace, designOutput, solidKind != 0, false, filter);
}

}  // namespace fold
