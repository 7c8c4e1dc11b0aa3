// The selection table.
#include "engine/session/selection_table.h"

#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

SelectionTable& selectionTable() { return engineGlobals().selection; }

void resetSelectionTable(SelectionTable& t) {
  // The entries hold positions into the section text, so both are emptied together. The scope flag
  // and the style stay.
  t.entries.clear();
  t.sectionText.clear();
  t.markedBoxValid = 0;
}

std::string_view selectionEntryPath(const SelectionTable& t, const SelectionEntry& e) {
  // Positions that are empty or reach beyond the text give an empty path. The returned view points
  // into the section text and must not be kept while that text grows or is cleared.
  if (e.pathEnd <= e.pathStart || static_cast<size_t>(e.pathEnd) > t.sectionText.size()) return {};
  return std::string_view(t.sectionText).substr(static_cast<size_t>(e.pathStart),
                                                static_cast<size_t>(e.pathEnd - e.pathStart));
}

bool selectionPathPosition(SelectionTable& t, std::string_view path, int16_t& start, int16_t& end) {
  // Without a path both positions are the current text size, so the entry reads back as empty even
  // after more text is appended. The size limit of 9,600 keeps positions within 16 bits.
  start = end = static_cast<int16_t>(t.sectionText.size());
  if (path.empty()) return true;
  // A path already in use is found through the entries rather than by searching the text, so a
  // path that is merely part of a longer one never matches.
  for (const SelectionEntry& e : t.entries) {
    if (selectionEntryPath(t, e) == path) {
      start = e.pathStart;
      end = e.pathEnd;
      return true;
    }
  }
  // The separator counts too: with 9,590 characters stored, a path of 9 gives 9,600 and fits, one
  // of 10 is refused. The test comes before any change, so a refusal leaves the text as it was.
  const size_t grown = t.sectionText.size() + (t.sectionText.empty() ? 0 : 1) + path.size();
  if (grown > kSelectionSectionTextLimit) {
    engineGlobals().statusCode.set(status::UITBUF);
    return false;
  }
  if (!t.sectionText.empty()) t.sectionText += '|';
  start = static_cast<int16_t>(t.sectionText.size());
  t.sectionText += path;
  end = static_cast<int16_t>(t.sectionText.size());
  return true;
}

bool addItemToSelection(SelectionTable& t, std::string_view path, int16_t number, bool joins, Item* copy) {
  // Ownership is taken before any test, so each return below frees the copy unless it was passed
  // on.
  ItemListPtr item(copy);
  if (joins && !t.entries.empty()) {
    SelectionEntry& last = t.entries.back();
    // Only a higher number extends the range: after 300, item 500 makes it 300 to 500, while 300
    // again starts a new entry.
    if (selectionEntryPath(t, last) == path && last.lastItem < number) {
      last.lastItem = number;
      last.upperBound = number;
      appendItem(last.items.head(), item.release());
      return true;
    }
  }
  // A full table drops the item and still answers true; false is kept for a full section text.
  if (static_cast<int>(t.entries.size()) >= kMaxSelectionEntries) return true;
  SelectionEntry e;
  if (!selectionPathPosition(t, path, e.pathStart, e.pathEnd)) return false;
  e.firstItem = e.lastItem = number;
  e.lowerBound = 1;
  e.upperBound = number;
  e.items = std::move(item);
  t.entries.push_back(std::move(e));
  return true;
}

bool selectWholeSection(SelectionTable& t, std::string_view path) {
  if (static_cast<int>(t.entries.size()) >= kMaxSelectionEntries) return true;
  SelectionEntry e;
  if (!selectionPathPosition(t, path, e.pathStart, e.pathEnd)) return false;
  e.firstItem = 0;
  // The open end is also the last item, so adding an ordinary item of the same path later starts a
  // new entry instead of extending this one.
  e.lastItem = kOpenItemNumber;
  e.lowerBound = 0;
  e.upperBound = kOpenItemNumber;
  t.entries.push_back(std::move(e));
  return true;
}

}  // namespace engine
