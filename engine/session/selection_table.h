#pragma once
// The engine's selection table: what the last SELection marked, as a
// compact list of item-number ranges per section, with the section paths
// the entries refer to kept in one text ('|' between paths; a lone '*' is
// the whole current section). The statement writes it, the front end reads
// and tidies it between statements. Each entry may hold the copies of the
// items it took. Engine thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/item_list.h"

namespace engine {

struct StyleSet;

inline constexpr int kMaxSelectionEntries = 799;
// A table this full is compacted before another item is added.
inline constexpr int kSelectionCompactEntries = 790;
inline constexpr size_t kSelectionCompactText = 4800;
inline constexpr size_t kSelectionSectionTextLimit = 9600;
// Selection texts: " LEV 0" is refused from this length on, a range that
// would make the text reach the second is refused.
inline constexpr size_t kSelectionTextLevelLimit = 4085;
inline constexpr size_t kSelectionTextLimit = 4089;
inline constexpr int16_t kOpenItemNumber = 30001;

struct SelectionEntry {
  int16_t pathStart = 0;  // positions in the section text, start = end for no path
  int16_t pathEnd = 0;
  int16_t firstItem = 0;  // hundredths; 30001 an open end
  int16_t lastItem = 0;
  int16_t lowerBound = 0;                 // above 0: the range has an explicit lower bound
  int16_t upperBound = kOpenItemNumber;   // 30001 or more: unbounded
  int16_t drawingField1 = 0;
  int16_t drawingField2 = 0;
  ItemListPtr items;  // the copies of the items the entry took
};

struct SelectionTable {
  std::string sectionText;
  std::vector<SelectionEntry> entries;
  uint8_t scopeFlag = 0;      // SN was given
  uint8_t markedBoxValid = 0;
  const StyleSet* style = nullptr;  // the plotting style of the selection, not owned
};

// The table in the engine's global block.
SelectionTable& selectionTable();

// Entries (and their item copies), the section text and the marked-box flag
// cleared. The workspace's picks are the caller's.
void resetSelectionTable(SelectionTable& t);
// The path of an entry ("" for none).
std::string_view selectionEntryPath(const SelectionTable& t, const SelectionEntry& e);
// The position of a path in the section text, appended after a '|' when it
// is not there yet; false with "UITBUF" when the text would pass 9,600
// characters.
[[nodiscard]] bool selectionPathPosition(SelectionTable& t, std::string_view path, int16_t& start, int16_t& end);
// Adds one item (its copy taken over) of the section path: it extends the
// last entry when that entry holds the same path and joins is set (the item
// follows that entry's last item in the scan), else it starts an entry of
// its own. False with the status when the section text is full; the copy is
// freed then.
[[nodiscard]] bool addItemToSelection(SelectionTable& t, std::string_view path, int16_t number, bool joins,
                                      Item* copy);
// Adds a whole section by its path (no lower bound, open upper end).
[[nodiscard]] bool selectWholeSection(SelectionTable& t, std::string_view path);
// The selection as reference text is buildSelectionText
// (engine/scan/selection_text.h).

}  // namespace engine
