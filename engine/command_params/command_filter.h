#pragma once
// The command's item filter built from its parsed selection options: the
// options present in the parsed-command state (LINes, TYPes 1 5, SNAmes,
// WINdow ...) are gathered into the filter-option holders in option-number
// order and handed to the filter builder, which fills commandItemFilter().
// The user of the filter resets it with resetCommandFilterState().
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/filters/filter_options.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct ItemListEntry;

// The option number of the second TO (the target of CHAnge).
inline constexpr int kOptionSecondTo = 266;
// Longest name a SNAmes or INClude node holds (its area has 260 characters
// with the terminating NUL).
inline constexpr int kFilterNameLimit = 259;

// The number of the option spelt exactly so in the option table ("WINdow"),
// kNoOption for none.
int optionKeywordNumber(std::string_view spelling);
// Whether the parsed command holds the option spelt so.
bool optionGivenBySpelling(const EngineGlobals& g, std::string_view spelling);

// The selection options of the parsed command with their values. NICKWIDTH
// is left out when the second TO is given; WINdow is left out for CHAnge when
// its numbers do not come before those of the second TO. A SNAmes or INClude
// name longer than 259 characters is refused with "UITBUF" (false).
[[nodiscard]] bool filterOptionsFromCommand(EngineGlobals& g, std::vector<FilterOption>& out);

// Fills commandItemFilter() from the command's options; lengths by the
// workspace's unit factor (1 without one). False with the status set.
[[nodiscard]] bool buildItemFilter(EngineGlobals& g, EngineContext* workspace);
// As buildItemFilter, then the level (LEVel's number by the count rule,
// "UIDVAL" or "UIDINT"; 0 with ALL; else defaultLevel) and the name nodes of
// SNAmes and INClude.
[[nodiscard]] bool buildItemFilterWithLevel(EngineGlobals& g, EngineContext* workspace, int16_t defaultLevel);

// ---- the pieces of the command filter, for commands that build their own ----

// How the numbers of a range option become a node's low and high: whole =
// rounded (value + 0.5 truncated), item = value x 100 rounded, length = value
// x unit factor, angle = value x 0.01745329, scaled = value x 0.254, raw =
// unchanged. For whole and item a value of 1e10 or more is the open end 32767.
enum class FilterValueKind { Whole, Item, Length, Angle, Scaled, Raw };

// When the option is given: one node of the category per pair of its numbers
// (an odd last number is ignored), appended to the chain that *chain starts.
void appendCategoryRanges(const EngineGlobals& g, int option, int32_t category, FilterValueKind kind,
                          float unitFactor, RangeNode** chain);
// One name node of the category per text of the option, joined to the command
// filter as one category. A text longer than 259 characters does not fit the
// node's name area: "UITBUF" and no node is added.
[[nodiscard]] bool appendNameNodes(EngineGlobals& g, int option, int32_t category);
// One item-number node (category 8) per LAYERs text that leads from the
// workspace's root to a section, holding that section's own item number; a
// text that fails is skipped and the status cleared.
void appendLayerRanges(EngineGlobals& g, EngineContext* workspace);
// The item-number ranges of ITEm (category 8) in a chain of their own (null
// without ITEm); the caller frees it with freeRangeList.
void getItemRanges(const EngineGlobals& g, RangeNode** chain);
// CLAsses (category 25) and TYPes (category 10) joined to the command filter.
void appendClassRanges(const EngineGlobals& g, float unitFactor);
void appendTypeRanges(const EngineGlobals& g, float unitFactor);
// The command filter for line selections: straight lines, arcs and Beziers,
// fill and stroke, not all graphics; then the LAYERs sections, LINTYPE,
// LINPOI, LINLEN (by the workspace's unit factor) and LINROT.
void buildLineFilter(EngineGlobals& g, EngineContext* workspace);
// How restricted the built command filter is: restricted when it has a window,
// when its kinds do not accept everything, or when it has a category other
// than item numbers; count = the item lists of the command (the texts of its
// leading argument) plus the item-number nodes of the filter.
void countFilterSelections(const EngineGlobals& g, bool& restricted, int& count);
// The same for one item list: count starts at 1 when a list is given, else 0.
void countFilterSelectionsFor(const ItemListEntry* list, bool& restricted, int& count);

}  // namespace engine
