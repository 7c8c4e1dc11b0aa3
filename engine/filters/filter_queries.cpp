#include "engine/filters/filter_queries.h"

#include <cstring>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// The longest range-list text the filter dialog hands in.
constexpr size_t kMaxRangeListText = 511;
// Sections of a canvas are counted up to this number (251.00).
constexpr int32_t kLastCountedSection = 25100;

bool chainHolds(const RangeNode* first, int32_t n) {
  for (const RangeNode* r = first; r; r = r->nextRange)
    if (r->low <= n && n <= r->high) return true;
  return false;
}

bool boundEvaluates(std::string_view bound) {
  const std::string text(bound);
  float value = 0.0f;
  return evaluateNumberText(text.c_str(), &value);
}

// One piece: a bound, "a..b", "a.." or "..b".
bool rangePieceValid(std::string_view piece) {
  const size_t dots = piece.find("..");
  if (dots == std::string_view::npos) return boundEvaluates(piece);
  const std::string_view low = piece.substr(0, dots);
  const std::string_view high = piece.substr(dots + 2);
  if (low.empty() && high.empty()) return false;
  return (low.empty() || boundEvaluates(low)) && (high.empty() || boundEvaluates(high));
}

}  // namespace

bool isItemNumberShown(const EngineView* view, int32_t n) {
  return view && chainHolds(findFilterCategory(&view->filter, kCatItems), n);
}

bool isNamedSectionShown(EngineContext* workspace, const EngineView* view, const char* name) {
  if (!workspace || !view || !workspace->root || workspace->mode != 3 || !name) return false;
  const ItemTreeNode* section = lookupSection(workspace, workspace->root, name);
  return section && isItemNumberShown(view, section->firstNumber);
}

int32_t countShownSectionsOfClass(EngineContext* workspace, const EngineView* view, int32_t sectionClass) {
  if (!workspace || !view) return 0;
  const int32_t mode = workspace->mode;
  if (mode == 3) return chainHolds(findFilterCategory(&view->filter, kCatClasses), sectionClass) ? 1 : 0;
  if ((mode != 1 && mode != 4 && mode != 5) || !workspace->root) return 0;
  int32_t count = 0;
  for (int32_t n = nextItemNumber(workspace->root, 100); n <= kLastCountedSection;
       n = nextItemNumber(workspace->root, n)) {
    const ItemTreeNode* node = findSectionNode(workspace->root, static_cast<int16_t>(n));
    if (!node || node->record->sectionClass != sectionClass) continue;
    if (isItemNumberShown(view, n)) ++count;
  }
  return count;
}

void classRangeText(const ItemFilter& filter, std::string* out) {
  out->clear();
  for (const RangeNode* r = findFilterCategory(&filter, kCatClasses); r; r = r->nextRange) {
    if (r->low < 0) continue;
    if (!out->empty()) *out += ' ';
    *out += std::to_string(r->low);
    if (r->high == kOpenHigh) {
      *out += "..";
    } else if (r->high != r->low) {
      *out += ".." + std::to_string(r->high);
    }
  }
}

void itemRangeCommand(const ItemFilter& filter, std::string* out) {
  out->clear();
  const RangeNode* first = findFilterCategory(&filter, kCatItems);
  if (!first) return;
  *out = "ITEM";
  for (const RangeNode* r = first; r; r = r->nextRange) {
    const int32_t whole = r->low / 100;
    if (whole > 0) *out += ' ' + std::to_string(whole);
  }
}

void replaceGenTypeRanges(const char* text, ItemFilter* filter) {
  RangeNode** link = &filter->categories;
  while (*link && (*link)->category != kCatTypes && (*link)->category != kCatGenTypes) link = &(*link)->nextCategory;
  if (RangeNode* found = *link) {
    *link = found->nextCategory;
    found->nextCategory = nullptr;
    freeRangeChain(&found);
  }
  pushFilterCategory(filter, parseRangeList(text, kCatGenTypes));
}

bool sameFilterFlags(const ItemFilter& a, const ItemFilter& b) {
  return a.straightLines == b.straightLines && a.arcs == b.arcs && a.beziers == b.beziers &&
         a.construction == b.construction && a.texts == b.texts && a.dimensions == b.dimensions &&
         a.fills == b.fills && a.strokes == b.strokes && a.images == b.images && a.masks == b.masks &&
         a.graphics == b.graphics && a.fileWindows == b.fileWindows;
}

bool checkRangeListText(const char* text) {
  if (!text || !*text) return true;
  const std::string_view all(text);
  if (all.size() > kMaxRangeListText) return false;
  bool valid = true;
  size_t start = 0;
  while (valid && start <= all.size()) {
    const size_t comma = all.find(',', start);
    const size_t end = comma == std::string_view::npos ? all.size() : comma;
    valid = rangePieceValid(all.substr(start, end - start));
    start = end + 1;
  }
  clearStatus(engineStatus());
  return valid;
}

}  // namespace engine
