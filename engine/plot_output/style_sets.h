#pragma once
// Output style sets: when a design is drawn, printed or plotted, each item
// gets a pen, a width and a line pattern from the current style set, a named
// list of rules in order of precedence, each an item filter with the pen it
// gives. The engine keeps one process-wide list of sets; a view names the
// set it draws with (StyleSelection), and the application's view has one too.
//
// Ownership: rule nodes come from a process-wide pool (allocStyleRule,
// freeStyleRule; freeStyleRulePool at engine stop). A set owns its rules; the
// process-wide list owns the sets registered in it. Engine thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "pal/win_types.h"

namespace engine {

struct ItemWalk;

// The pen of the default rule for user line types.
inline constexpr int16_t kUserLineTypePen = 10101;
// The origin of rules made by addStyleRule.
inline constexpr int16_t kAddedRuleOrigin = 2;
inline constexpr int kStyleCacheEntries = 6;

struct StyleRule {
  StyleRule() = default;
  StyleRule(const StyleRule&) = delete;
  StyleRule& operator=(const StyleRule&) = delete;
  int16_t pen = 0;         // decimal pen code; the last two digits a palette pen
  float width = 0.0f;      // passed to the output unchanged
  ItemFilter filter;       // which items the rule takes
  int16_t origin = 0;
  int16_t pattern = 0;     // line pattern number
  int16_t devicePen = -1;  // the pen of a plotting device; negative: none
  StyleRule* next = nullptr;
};

// A recent lookup: the key (code, subtype, pointage) and the rule it found.
struct StyleCacheEntry {
  const StyleRule* rule = nullptr;
  std::array<uint8_t, 3> key{};
};

struct StyleSet {
  std::string name;
  int32_t number = 0;
  std::array<StyleCacheEntry, kStyleCacheEntries> cache{};
  int32_t cachePosition = 0;  // next entry to overwrite, 0..5
  StyleRule* rules = nullptr;
  StyleSet* next = nullptr;
  bool builtIn = false;     // kept when the application brings the list in step with its catalogue
  bool outputOnly = false;  // offered for output only
};

// The set a view draws with: by name, and the set itself.
struct StyleSelection {
  std::string name;
  StyleSet* set = nullptr;
};
// The application view's selection.
StyleSelection& applicationStyleSelection();
// The first set of the process-wide list (null when empty).
StyleSet* firstStyleSet();

// --- rules and sets ---
StyleRule* allocStyleRule();
void freeStyleRule(StyleRule* rule);
void freeStyleRulePool();
// An empty set (empty name, number 0, empty cache, no rules).
StyleSet* newStyleSet();
// A new set of the name with one default rule: types 41..79 give pen 10101,
// width 0, pattern 1.
StyleSet* newNamedStyleSet(std::string_view name);
// Appends a rule: pen = penLow + 100 * penHigh. With a selection text, the
// rule takes the filter the text selects (see parseSelectFilter), and a rule
// selecting by FLAT or ROTARY moves the last earlier rule of pen 10100..10199
// behind it. Without one, the rule takes every item of the line type code
// (codes 140..169 give pattern code - 139). The cache is cleared.
void addStyleRule(StyleSet* set, std::string_view selection, int16_t code, int16_t penLow, int16_t penHigh,
                  float width, int16_t pattern);
// Appends a rule that takes over the command's item filter (the command's
// filter is left empty): the pen code, the width and the tool as the
// rule's device pen (-1 none). The cache is cleared.
StyleRule* addFilterStyleRule(StyleSet* set, int16_t pen, float width, int16_t tool);
// Puts the set at the end of the process-wide list (the order the plotting
// styles were defined in).
void appendStyleSet(StyleSet* set);
// Frees the rules and the set and nulls the pointer (the set must not be in
// the process-wide list).
void freeStyleSet(StyleSet** set);
// Takes the set out of the process-wide list, then frees it.
void unlinkAndFreeStyleSet(StyleSet* set);
void clearStyleCache(StyleSet* set);
// Puts the set in the process-wide list: a set of the same name (exact) is
// replaced in place and returned for the caller to free; otherwise the set
// goes to the front and the answer is null.
StyleSet* registerStyleSet(StyleSet* set);
// The set of the name (case-insensitive) and its number; none: null, number
// 0 and "UIDSTY" ("No such style").
StyleSet* findStyleSet(std::string_view name, int32_t& number);
// Selects the set of that exact name for a view, or the first set of the
// list when there is none; an empty name does nothing.
void selectStyleSet(StyleSelection& view, std::string_view name);
// When the set is the application view's, the replacement (or the first
// other set of the list) becomes the application's set and its name the
// style name; true when it did.
bool replaceCurrentStyleSet(const StyleSet* set, StyleSet* replacement);
// Frees every registered set (engine stop).
void freeStyleSets();

// Builds the command's item filter from a selection text (selection options
// such as "LINes TYPes 1 5"). A text that does not parse gives its message
// and false, the status cleared. Without keep the filter is reset afterwards.
bool parseSelectFilter(EngineContext* workspace, std::string_view selection, bool keep, std::string& message);

// --- lookups ---
struct OutputStyle {
  int16_t pen = 1;
  float width = 0.0f;
  int16_t pattern = 0;
  int16_t devicePen = -1;  // the pen of a plot driver's own numbering; negative: none
};
// The pen, width and pattern the set gives the item (the walk, when given,
// supplies the workspace for user line types and the design side).
OutputStyle itemOutputStyle(const Item* item, const ItemWalk* walk, StyleSet* set);
// The screen colour of a line type in the set: the colour-cube colour of
// the palette pen of the pen a straight line of that type gets (codes
// 100..108 taken as 3 unless keep); 0 without a set.
pal::COLORREF lineTypeScreenColour(StyleSet* set, int16_t code, bool keep);
// Whether a rule of the set selects by SUBTYPEs.
bool styleSetUsesSubtypes(const StyleSet* set);

struct DecodedPen {
  int32_t pen = 0;
  int32_t second = 0;
  int32_t third = 0;
};
// h = code / 100: below 4 (10 * (code % 100) + h, 0, 0), else
// (10 * (code % 100), h % 10, code / 1000).
DecodedPen decodePenCode(int32_t code);

}  // namespace engine
