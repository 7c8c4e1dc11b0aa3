/*
 * Reads part, layer, group and item numbers out of section paths and item references, and picks
 * numbers for new top-level sections. The parsers share digitsAt, which turns a missing number
 * into 0, so 0 serves as "none". To find a part, layerOfPath gives the layer, layerPathLength
 * tells how long that layer's path is, and the part field is expected right behind it.
 * sectionPathOfItemRef and newRootSectionNumber also need the workspace's section tree, and
 * without it return an empty path and 100.
 */
#include "engine/layers/reference_paths.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digit run at position `at`, as a whole number; 0 when none. The run
// stops growing past any part number so that a long run cannot overflow.
int digitsAt(std::string_view text, size_t at) {
  int value = 0;
  for (size_t i = at; i < text.size() && isDigit(text[i]); ++i) {
    // Below 100000000 one more digit gives at most 999999999, which fits an int; later digits are
    // skipped, so 1234567890 reads as 123456789.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Only the text is raised to capitals, so head must be given in capitals.
bool startsWith(std::string_view text, std::string_view head) {
  if (text.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != head[i]) return false;
  }
  return true;
}

size_t layerPathLength(int layer) {
  char path[16];
  layerPathName(layer, path);
  return std::strlen(path);
}

// A whole number as written in a range: an optional sign and digits; 0
// when it cannot be read.
int wholeNumberOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const int value = digitsAt(text, i);
  return negative ? -value : value;
}

}  // namespace

int layerOfPath(std::string_view text) {
  if (text.size() < 2) return 0;
  const char second = text[1];
  if (second == 'S' || second == 's') return 0;
  return digitsAt(text, 2);
}

int parsePartRef(std::string_view text, int& prefixLength, int& fieldLength) {
  prefixLength = 0;
  fieldLength = 0;
  const int layer = layerOfPath(text);
  // The design section also reads as layer 0, so without this test :S:D:P3 would pass for part 3
  // of the user section.
  if (layer == 0 && startsWith(text, ":S:D")) return 0;
  size_t at = layerPathLength(layer) + (!text.empty() && text[0] == ':' ? 1 : 0);
  prefixLength = int(at);
  if (at >= text.size() || text[at] != 'P') return 0;
  size_t end = text.find(':', at);
  if (end == std::string_view::npos) end = text.size();
  // The limit counts the P, which leaves five digits: P12345 is read, while P123456 gives 0 with
  // fieldLength still 0.
  if (end - at > kPartFieldLimit) return 0;
  fieldLength = int(end - at);
  return digitsAt(text, at + 1);
}

int groupOfPath(std::string_view text) {
  // The search for the next colon starts past the layer name: in :S:U:P3:U1 it starts at 3, to
  // skip the colon after S, and finds the one at 4; in :O2:P3:U4 it starts at 2 and finds the one
  // at 3.
  size_t at = startsWith(text, ":S") ? 3 : 2;
  if (at > text.size()) return 0;
  at = text.find(':', at);
  if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != 'P') return 0;
  if (digitsAt(text, at + 2) <= 0) return 0;
  at = text.find(':', at + 1);
  if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != 'U') return 0;
  const int group = digitsAt(text, at + 2);
  return group > 0 ? group : 0;
}

int sectionNameNumber(std::string_view name) {
  if (name.empty() || name[0] == ' ') return 0;
  size_t end = 0;
  while (end < name.size() && name[end] != ' ' && name[end] != '\0') ++end;
  // Cutting to nine characters leaves at most eight digits, so P1234567890 gives 12345678.
  name = name.substr(0, std::min<size_t>(end, 9));
  for (size_t i = 1; i < name.size(); ++i)
    if (isDigit(name[i])) return digitsAt(name, i);
  return 0;
}

int commonPartOfList(const std::vector<SectionCursor>& list) {
  int common = -1;
  bool first = true;
  for (const SectionCursor& cursor : list) {
    std::string path;
    cursorPathText(cursor, &path);
    int prefix = 0, field = 0;
    const int part = parsePartRef(path, prefix, field);
    if (first) {
      // The first cursor sets the value to match, even when it lies outside any part; a mix of 0
      // and a part number therefore gives -1.
      common = part;
      first = false;
    } else if (part != common) {
      return -1;
    }
  }
  return common;
}

std::string pathOfItemRef(std::string_view reference) {
  if (reference.size() < 3) return {};
  const size_t comma = reference.rfind(',');
  if (comma == std::string_view::npos || comma < 2) return {};
  return std::string(reference.substr(1, comma - 1));
}

int partOfItemRef(std::string_view reference, int16_t& groupNumber, std::string& rest) {
  groupNumber = 0;
  rest.clear();
  const size_t comma = reference.rfind(',');
  const std::string inner =
      comma != std::string_view::npos && comma >= 2 ? std::string(reference.substr(1, comma - 1)) : std::string();
  const size_t from = layerPathLength(layerOfPath(inner)) + 1;
  if (from >= inner.size()) return 0;
  const size_t colon = inner.find(':', from);
  const std::string_view name =
      std::string_view(inner).substr(from, colon == std::string::npos ? std::string::npos : colon - from);
  const int part = sectionNameNumber(name);
  if (colon != std::string::npos) {
    rest = inner.substr(colon + 1);
    groupNumber = int16_t(sectionNameNumber(rest));
  }
  return part;
}

int parseItemRanges(std::string_view reference, ItemRanges& ranges) {
  ranges.lower.clear();
  ranges.upper.clear();
  const size_t firstComma = reference.find(',');
  if (firstComma == std::string_view::npos || reference.empty()) return 0;
  // The last character is taken for the closing bracket and left out of the last range. In
  // (:S:U:P3:U1,1,4..7) the first comma is at 11 and endMark is 18, so the ranges are "1" from 12
  // up to 13 and "4..7" from 14 up to 18.
  const size_t endMark = reference.size() - 1;
  size_t from = firstComma + 1;
  while (from <= endMark && ranges.count() < kItemRangeLimit) {
    size_t to = reference.find(',', from);
    if (to == std::string_view::npos || to > endMark) to = endMark;
    const std::string_view range = reference.substr(from, to - from);
    const size_t dots = range.find("..");
    if (dots != std::string_view::npos && dots > 0) {
      ranges.lower.push_back(wholeNumberOf(range.substr(0, dots)));
      ranges.upper.push_back(wholeNumberOf(range.substr(dots + 2)));
    } else {
      // An empty range, as in (:S:U,), still counts as one range, 0..0.
      const int single = wholeNumberOf(range);
      ranges.lower.push_back(single);
      ranges.upper.push_back(single);
    }
    if (to == endMark) break;
    from = to + 1;
  }
  return ranges.lower.empty() ? 0 : ranges.lower.front();
}

std::string sectionPathOfItemRef(EngineContext* workspace, std::string_view reference) {
  if (!workspace || !workspace->root) return {};
  const std::string path = pathOfItemRef(reference);
  const size_t comma = reference.rfind(',');
  if (path.empty() || comma == std::string_view::npos) return {};
  const std::string number(reference.substr(comma + 1));
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end == number.c_str()) return {};
  ItemTreeNode* section = lookupSection(workspace, workspace->root, path.c_str());
  if (!section) return {};
  // Section numbers are hundredths. The added 0.1 makes up for binary fractions: 1.15 * 100 comes
  // to just under 115 and would be cut to 114.
  const double hundredths = std::trunc(value * 100.0 + 0.1);
  if (hundredths < 1.0 || hundredths > 32767.0) return {};
  ItemTreeNode* node = findSectionNode(section, int16_t(hundredths));
  if (!node) return {};
  SectionCursor cursor;
  setSectionCursor(workspace, node, &cursor);
  std::string full;
  cursorPathText(cursor, &full);
  return full;
}

int newRootSectionNumber(EngineContext* workspace, int sectionClass) {
  constexpr int kStep = 100;
  constexpr int kTopLimit = 29000;
  if (!workspace || !workspace->root) return kStep;
  if (sectionClass != 12 && sectionClass != 17) {
    // With the last entry at 1250 the new number is 1350; entries above 29000 are not considered.
    const int last = entryNumberAtOrBefore(workspace->root, kTopLimit);
    return last > 90 ? last + kStep : kStep;
  }
  int last = 0;
  forEachEntry(workspace->root, [&](const SectionEntry& entry) {
    const int n = entry.number();
    if (n < 90 || n > 28999 || !entry.section || !entry.section->record) return;
    const int c = entry.section->record->sectionClass;
    // The last match visited stays, so entries of other classes in between have no effect on the
    // result.
    if (c == 12 || c == 17) last = n;
  });
  return last > 0 ? last + kStep : kStep;
}

}  // namespace engine
