#include "frontend/selection_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/hint_entries.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int32_t kHighlightAllKind = 20;
constexpr int16_t kUserTypeLow = 40;
constexpr int16_t kUserTypeHigh = 80;
constexpr int16_t kClass906 = 906;
constexpr int16_t kClass910 = 910;
constexpr int32_t kFileWindowType9 = 9;
// The view's own marks of this kind are its highlight: copies of the
// selection as last marked.
constexpr int16_t kHighlightMarkKind = 2;

struct Range {
  int16_t low = 0;
  int16_t high = 0;
};

// --- the items of a section by number ---

// Numbers of the entries directly in the section, ascending, that lie in
// low..high (a sub-section counts as one entry).
std::vector<int16_t> sectionNumbers(const SectionCursor& cursor, int16_t low, int16_t high) {
  std::vector<int16_t> numbers;
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    const int16_t n = entry.number();
    if (n > high) return false;
    if (n >= low) numbers.push_back(n);
    return true;
  });
  return numbers;
}

// --- reading an item-list text ---

int16_t numberFromText(const std::string& text, int16_t empty) {
  if (text.empty()) return empty;
  const double value = std::strtod(text.c_str(), nullptr) * 100.0 + 0.5;
  return static_cast<int16_t>(std::clamp(value, 0.0, static_cast<double>(kAboveEveryItem)));
}

void readRanges(const std::string& text, bool openLow, bool openHigh, std::vector<Range>* out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string piece = text.substr(start, comma - start);
    const size_t dots = piece.find("..");
    if (dots != std::string::npos) {
      out->push_back({numberFromText(piece.substr(0, dots), kBelowEveryItem),
                      numberFromText(piece.substr(dots + 2), kAboveEveryItem)});
    } else if (!piece.empty()) {
      const int16_t n = numberFromText(piece, 0);
      out->push_back({openLow ? kBelowEveryItem : n, openHigh ? kAboveEveryItem : n});
    }
    start = comma + 1;
  }
}

bool startsPath(char c) { return (c >= 'A' && c <= 'Z') || c == ':' || c == '^'; }

// One token: its path (empty for the current section) and its ranges.
void readToken(std::string token, std::string* path, std::vector<Range>* ranges) {
  if (token.size() >= 2 && token.front() == '(' && token.back() == ')') token = token.substr(1, token.size() - 2);
  const bool openLow = token.rfind("..", 0) == 0;
  const bool openHigh = token.size() >= 2 && token.compare(token.size() - 2, 2, "..") == 0;
  path->clear();
  if (!token.empty() && startsPath(token.front())) {
    const size_t comma = token.find(',');
    *path = token.substr(0, comma);
    token = comma == std::string::npos ? std::string() : token.substr(comma + 1);
  }
  readRanges(token, openLow, openHigh, ranges);
}

std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < '!') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

bool isCurrentSection(EngineContext* workspace, const std::string& path) {
  if (path.empty()) return true;
  SectionCursor cursor;
  if (!resolveFromWorkspace(workspace, path.c_str(), static_cast<int>(path.size()), &cursor)) return false;
  return cursor.section == workspace->currentSection.section;
}

// The ranges of every token; false when a token names another section.
bool readItemListText(EngineContext* workspace, const std::string& text, std::vector<Range>* ranges) {
  for (const std::string& token : tokens(text)) {
    std::string path;
    readToken(token, &path, ranges);
    if (!isCurrentSection(workspace, path)) return false;
  }
  return true;
}

// --- writing an item-list text ---

void appendNumber(int16_t number, std::string* out) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", number / 100.0);
  *out += buffer;
}

// The numbers as comma-separated runs: a run of numbers that follow one
// another among the section's entries is written first..last. Whole runs
// only, as many as fit in maximum characters; written counts the numbers
// that went into the text.
std::string rangesText(const std::vector<int16_t>& selected, const std::vector<int16_t>& section, int maximum,
                       int* written) {
  std::string text;
  *written = 0;
  size_t i = 0;
  while (i < selected.size()) {
    auto at = std::lower_bound(section.begin(), section.end(), selected[i]);
    size_t j = i;
    while (j + 1 < selected.size() && at != section.end() && *at == selected[j] && at + 1 != section.end() &&
           *(at + 1) == selected[j + 1]) {
      ++j;
      ++at;
    }
    std::string run;
    appendNumber(selected[i], &run);
    if (j > i) {
      run += "..";
      appendNumber(selected[j], &run);
    }
    const size_t length = text.size() + (text.empty() ? 0 : 1) + run.size();
    if (static_cast<int>(length) > maximum) break;
    if (!text.empty()) text += ',';
    text += run;
    *written += static_cast<int>(j - i + 1);
    i = j + 1;
  }
  return text;
}

std::vector<int16_t> selectedNumbers(const Item* selection, int first, int last) {
  std::vector<int16_t> numbers;
  int position = 0;
  for (const Item* item = selection; item; item = item->next) {
    ++position;
    if (position < first || (last > 0 && position > last)) continue;
    numbers.push_back(item->number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void addBoxes(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* items) {
  if (hint && items) engineAddItemsToHint(workspace, view, hint, items);
}

bool isDimension(ItemKind kind) { return kind >= ItemKind::Distance && kind <= ItemKind::Diameter; }

void countItem(const Item* item, SelectionCounts* counts) {
  if (isDimension(item->kind)) {
    ++counts->dimensions;
    counts->lastDimension = item;
  } else if (item->kind == ItemKind::Text) {
    ++counts->texts;
  } else if (item->kind == ItemKind::Line) {
    if (item->typeCode >= kUserTypeLow && item->typeCode <= kUserTypeHigh) ++counts->userTypeLines;
  } else if (item->kind == ItemKind::Section) {
    if (item->typeCode == kClass906) ++counts->sections906;
    if (item->typeCode == kClass910) ++counts->sections910;
  } else if (item->kind == ItemKind::FileWin) {
    if (static_cast<const FileWinItem*>(item)->fileType == kFileWindowType9) ++counts->fileWindows9;
  }
}

}  // namespace

void engineClearSelection(EngineContext* workspace, EngineView* view, Item** selection, HintRecord* hint) {
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  if (selection) {
    addBoxes(workspace, view, hint, *selection);
    freeItemList(selection);
  }
  engineRemoveOutputMarks(view, kHighlightMarkKind, nullptr);
}

void engineRefreshHighlight(EngineContext* workspace, EngineView* view, HintRecord* hint) {
  if (!hint || !view) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  for (const Item* mark = view->markerItems; mark; mark = mark->next) {
    if (mark->number != kHighlightMarkKind) continue;
    BoundingBox box;
    engineItemBox(mark, &box);
    if (!isBoxEmpty(box)) hint->boxes.push_back(box);
    engineAppendItemCopy(mark, &hint->items);
  }
}

bool engineSelectByText(EngineContext* workspace, EngineView* view, Item** selection, const std::string& text) {
  if (!selection) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  freeItemList(selection);
  if (!workspace) return text.find_first_not_of(" \t") == std::string::npos;
  std::vector<Range> ranges;
  if (!readItemListText(workspace, text, &ranges)) {
    engineStatus().statusCode = platform::StatusWord(status::UILNEX);
    return false;
  }
  std::vector<int16_t> numbers;
  for (const Range& range : ranges) {
    std::vector<int16_t> found = sectionNumbers(workspace->currentSection, range.low, range.high);
    numbers.insert(numbers.end(), found.begin(), found.end());
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (int16_t number : numbers) {
    Item* item = nullptr;
    if (getItemByNumber(workspace->currentSection, number, &item).isBlank()) appendItem(selection, item);
  }
  return true;
}

void engineAddSelectionToHint(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* selection) {
  addBoxes(workspace, view, hint, selection);
}

void engineHighlightSelection(EngineContext* workspace, EngineView* view, HintRecord* hint, int32_t listKind,
                              const Item* selection) {
  if (!view || !selection) return;
  EngineLockGuard lock(engineLock());
  bool drawn = listKind == kHighlightAllKind;
  for (const Item* item = selection; item && !drawn; item = item->next) drawn = item->kind != ItemKind::End;
  if (!drawn) return;
  (void)workspace;
  engineRemoveOutputMarks(view, kHighlightMarkKind, nullptr);
  for (const Item* item = selection; item; item = item->next) {
    Item* mark = copyItem(item);
    mark->next = nullptr;
    mark->number = kHighlightMarkKind;
    appendItem(&view->markerItems, mark);
  }
  if (hint) hint->highlight = 1;
}

int engineFormatSelection(EngineContext* workspace, EngineView* view, const Item* selection, int first, int last,
                          int maximum, std::string* out) {
  if (!out) return 0;
  out->clear();
  const std::vector<int16_t> numbers = selectedNumbers(selection, first, last);
  if (numbers.empty() || !workspace) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  std::string path;
  cursorPathText(workspace->currentSection, &path);
  int written = 0;
  const std::string ranges =
      rangesText(numbers, sectionNumbers(workspace->currentSection, kBelowEveryItem, kAboveEveryItem),
                 maximum - static_cast<int>(path.size()) - 3, &written);
  if (ranges.empty()) return 0;
  *out = "(" + path + "," + ranges + ")";
  return written;
}

int engineFormatSelectionShort(EngineContext* workspace, EngineView* view, const Item* selection, std::string* out) {
  constexpr int kNothingToWrite = 4;
  if (!out) return kNothingToWrite;
  out->clear();
  const std::vector<int16_t> numbers = selectedNumbers(selection, 0, 0);
  if (numbers.empty() || !workspace) return kNothingToWrite;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  int written = 0;
  *out = rangesText(numbers, sectionNumbers(workspace->currentSection, kBelowEveryItem, kAboveEveryItem),
                    kSelectionTextLength, &written);
  return out->empty() ? kNothingToWrite : 0;
}

bool engineSelectionCounts(EngineContext* /*workspace*/, EngineView* /*view*/, const Item* selection,
                           SelectionCounts* counts) {
  if (!counts) return false;
  *counts = SelectionCounts{};
  for (const Item* item = selection; item; item = item->next) countItem(item, counts);
  return selection != nullptr;
}

}  // namespace engine
