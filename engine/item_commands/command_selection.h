#pragma once
// What an item command selects: the leading item list of the command (its
// item references, each a section path and a first and last item number)
// made into an item list, and how the whole selection is given.
//
// The leading argument is compiled as one text (the section path) and one
// number per reference, a single item repeating its number and an open
// upper end giving 1e11; a range "3..5" is two references that share one
// pair of numbers. The numbers therefore come in pairs (first, last) and a
// range carries one text more than its pair needs.
#include <cstdint>

#include "engine/scan/item_refs.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct SectionCursor;

// One item reference of the leading list.
struct LeadingReference {
  int pathText = 0;  // text entry of its section path (1-based)
  int16_t first = 0;
  int16_t last = 0;  // 30001 for an open upper end
};

// The references of the leading argument in the order written; false with
// "UILINV" for a number that is not an item number.
[[nodiscard]] bool leadingReferences(EngineGlobals& g, std::vector<LeadingReference>& out);
// The leading references as an item list: references to the same section
// share its entry, in the order met; an empty path is the base section, any
// other path is resolved from it. Null when there are none. False with the
// status of the path lookup.
[[nodiscard]] bool leadingItemList(EngineGlobals& g, const SectionCursor& base, ItemListEntry** out);

// How the command selects: restricted when the command's item filter selects
// by anything but item numbers (kinds, categories, windows); the references
// count the leading ones and the item-number ranges of the filter.
struct SelectionDescription {
  bool restricted = false;
  int references = 0;
};
SelectionDescription describeItemSelection(EngineGlobals& g);

}  // namespace engine
