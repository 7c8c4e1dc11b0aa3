/*
 * Turns typed references and item lists into cursors, item numbers and range chains. Two readers
 * take a single "(path,number)" text, one to fetch a copy of the item and one to move a running
 * walk; a third cuts a longer text into tokens and builds a list entry from each. Item numbers
 * pass through itemNumberOf, whose rounding term differs per reader. parseItemReference works with
 * the interpreter's shared status word and clears it on failure, while the walk seek and the list
 * reader pass a status word of their own.
 */
#include "engine/scan/item_reference_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace engine {
namespace {

constexpr int kFloatFieldLimit = 20;

// The leading decimal of the text, as far as it reads ("%f"); false when
// it holds none.
bool leadingNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  value = std::strtod(begin, &end);
  return end != begin && std::isfinite(value);
}

// An item number from a value in units, kept within 0..30001.
int16_t itemNumberOf(double value, double rounding) {
  const double hundredths = std::floor(value * 100.0 + rounding);
  // The clamp is done on the double, before the cast, because a value outside the int16_t range
  // would have no defined result there. With rounding 0.1 the text "0.29" gives 28.999... + 0.1
  // and so 29; "400" gives 40000 and is held at 30001.
  return static_cast<int16_t>(std::clamp(hundredths, 0.0, double(kAboveEveryItem)));
}

bool startsSectionPath(char c) { return (c >= 'A' && c <= 'Z') || c == ':' || c == '^'; }

// The blank-separated tokens: runs of characters from "!" up.
std::vector<std::string> listTokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    // The cast keeps bytes above 127 in a token even where char is signed; as negative values they
    // would count as blanks.
    if (static_cast<unsigned char>(c) >= '!') {
      token += c;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// A token in parentheses without them; "(a)..(b)" as "a..b".
void stripParentheses(std::string& token) {
  if (token.size() < 2 || token.front() != '(' || token.back() != ')') return;
  token = token.substr(1, token.size() - 2);
  // For "(1)..(5)" the outer cut has left "1)..(5", and this last ")" with the three characters
  // after it is what becomes "..".
  const size_t close = token.rfind(')');
  if (close != std::string::npos && token.compare(close, 4, ")..(") == 0) token.replace(close, 4, "..");
}

// The comma-separated ranges of a token, in order.
NumberRange* rangesOf(const std::string& text, bool openLow, bool openHigh) {
  NumberRange* first = nullptr;
  NumberRange** link = &first;
  size_t from = 0;
  // from ends one past the text's end after the last piece, which stops the loop. "1..5,7" gives
  // 100..500 and 700..700, while an empty text or an empty piece gives no range at all, so a token
  // that is only a path gets an entry with null ranges.
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    const std::string piece = text.substr(from, comma - from);
    from = comma + 1;
    if (piece.empty()) continue;
    NumberRange* range = newNumberRange();
    const size_t dots = piece.find("..");
    double value = 0.0;
    if (dots != std::string::npos) {
      const std::string low = piece.substr(0, dots);
      const std::string high = piece.substr(dots + 2);
      range->first = leadingNumber(low, value) ? itemNumberOf(value, 0.5) : kBelowEveryItem;
      range->last = leadingNumber(high, value) ? itemNumberOf(value, 0.5) : kAboveEveryItem;
    } else {
      const int16_t n = leadingNumber(piece, value) ? itemNumberOf(value, 0.5) : kBelowEveryItem;
      range->first = openLow ? kBelowEveryItem : n;
      range->last = openHigh && !openLow ? kAboveEveryItem : n;
    }
    *link = range;
    link = &range->next;
  }
  return first;
}

}  // namespace

int parseItemReference(EngineContext* workspace, const EngineView* view, std::string_view text,
                       SectionCursor* cursor, Item** item) {
  *item = nullptr;
  if (text.empty() || text.front() != '(' || (!workspace && !view)) return 0;
  const size_t comma = text.rfind(',');
  std::string_view path;
  std::string_view number = text.substr(1);
  if (comma != std::string_view::npos) {
    path = text.substr(1, comma - 1);
    number = text.substr(comma + 1);
  }
  if (const size_t close = number.find(')'); close != std::string_view::npos) number = number.substr(0, close);
  if (number.size() > size_t(kReferenceNumberTextLimit)) return 0;
  double value = 0.0;
  if (!leadingNumber(std::string(number), value)) return 0;
  SectionCursor start = view && view->targetCursor.section ? view->targetCursor : workspace->currentSection;
  if (!start.workspace) start.workspace = workspace;
  platform::StatusWord& status = engineStatus().statusCode;
  SectionCursor found;
  resolveSectionPath(path.data(), static_cast<int>(path.size()), start, &found);
  if (status.isBlank()) {
    const int16_t n = itemNumberOf(value, 0.1);
    if (getItemByNumber(found, n, item).isBlank() && *item) {
      if (cursor) *cursor = found;
      return 1;
    }
  }
  if (*item) freeItem(item);
  status.clear();
  return 0;
}

int seekWalkToReference(EngineContext* workspace, std::string_view text, ItemWalk* walk) {
  if (!workspace || !walk || text.size() < 5 || text.front() != '(' || text.back() != ')') return 0;
  if (text.find('(', 1) != std::string_view::npos) return 0;
  const size_t comma = text.rfind(',');
  // The shortest text that passes is "(A,1)": its comma is at 2, leaving one character for the
  // path and one for the number. "(,12)" fails on comma < 2 and "(AB,)" on having nothing before
  // the ")".
  if (comma == std::string_view::npos || comma < 2 || comma + 2 >= text.size()) return 0;
  const std::string_view number = text.substr(comma + 1, text.size() - comma - 2);
  if (number.size() > size_t(kSeekNumberTextLimit)) return 0;
  double value = 0.0;
  if (!leadingNumber(std::string(number), value)) return 0;
  const std::string_view path = text.substr(1, comma - 1);
  SectionCursor start = workspace->currentSection;
  if (!start.workspace) start.workspace = workspace;
  platform::StatusWord status;
  SectionCursor found;
  resolveSectionPathTo(path.data(), static_cast<int>(path.size()), start, &found, &status);
  if (!status.isBlank() || !found.section) return 0;
  const int16_t n = entryNumberAtOrBefore(found.section, static_cast<int>(itemNumberOf(value, 0.0)));
  if (n <= 0) return 0;
  return seekWalkToEntry(walk, found.section, n) ? 1 : 0;
}

int parseItemListText(EngineContext* workspace, std::string_view text, ItemListEntry** list, bool append,
                      bool goOn) {
  if (!append) releaseItemList(list);
  if (!workspace) return 0;
  platform::StatusWord status;
  int failed = 0;
  for (std::string token : listTokens(text)) {
    // Both flags are taken from the raw token, before its parentheses go. "..5,7" therefore opens
    // its single value downwards and gives 0..500 and 0..700, while "(..5,7)" gives 0..500 and
    // 700..700.
    const bool openLow = token.compare(0, 2, "..") == 0;
    const bool openHigh = token.size() >= 2 && token.compare(token.size() - 2, 2, "..") == 0;
    stripParentheses(token);
    std::string path;
    std::string ranges = token;
    if (!token.empty() && startsSectionPath(token.front())) {
      const size_t comma = token.find(',');
      path = token.substr(0, comma);
      ranges = comma == std::string::npos ? std::string() : token.substr(comma + 1);
    }
    ItemListEntry* entry = newItemListEntry();
    SectionCursor start = workspace->currentSection;
    if (!start.workspace) start.workspace = workspace;
    resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), start, &entry->cursor, &status);
    if (!status.isBlank()) {
      // The entry is not in the list yet, so this frees it alone; entries of earlier tokens stay
      // with the caller even when parsing stops here.
      releaseItemList(&entry);
      failed = 1;
      if (!goOn) return 1;
      continue;
    }
    entry->ranges = rangesOf(ranges, openLow, openHigh);
    appendItemListEntry(entry, list);
  }
  return failed;
}

double parseFloatField(std::string_view text, int first, int last) {
  // Both ends are inclusive, so 0..19 is the longest field allowed from the start, and last must
  // lie inside the text: a field that runs past the end gives 0 rather than a shortened read.
  if (first < 0 || last < first || last - first + 1 > kFloatFieldLimit || size_t(last) >= text.size()) return 0.0;
  double value = 0.0;
  return leadingNumber(std::string(text.substr(size_t(first), size_t(last - first + 1))), value) ? value : 0.0;
}

}  // namespace engine
