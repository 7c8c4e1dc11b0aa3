#pragma once
// Read-only questions about a view's selection filter for the item plotter
// and the user interface: is an item number, a named root section or a
// section class shown; parts of a filter written as text; one category
// replaced from a range text; the kind flags of two filters compared; a
// range-list text as typed in the filter dialog checked.
//
// Range membership is inclusive on both ends; a category is looked up from
// the head of the filter's category list and only its first entry counts.
#include <cstdint>
#include <string>

#include "engine/base/item_filter.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Whether the view's filter has an item-number category (8) with a range
// holding n (hundredths). A filter without that category shows nothing.
bool isItemNumberShown(const EngineView* view, int32_t n);
// Sheet layouts (workspace mode 3) only: whether the root section of the
// name exists and its item number is shown. False for every other mode, a
// missing workspace or view, or a name that does not exist.
bool isNamedSectionShown(EngineContext* workspace, const EngineView* view, const char* name);
// Workspace modes 1, 4 and 5: the root's sections numbered above 1.00 up to
// 251.00 whose class is sectionClass and whose number the filter shows.
// Mode 3: 1 when the class category (25) holds the class, else 0. Other
// modes and null arguments: 0.
int32_t countShownSectionsOfClass(EngineContext* workspace, const EngineView* view, int32_t sectionClass);
// The ranges of the class category: "%d", "%d.." (open) or "%d..%d", blank
// separated; ranges with a negative low are left out; empty without one.
void classRangeText(const ItemFilter& filter, std::string* out);
// "ITEM" and, per item-number range, a blank and its low in whole units
// (lows of 0 or less left out); empty without an item-number category.
void itemRangeCommand(const ItemFilter& filter, std::string* out);
// Removes the first type (10) or generic-type (11) category and puts the
// ranges of the text, as generic types, at the head of the category list.
void replaceGenTypeRanges(const char* text, ItemFilter* filter);
// The thirteen kind flags but the arrow flag are equal; categories are not
// compared.
bool sameFilterFlags(const ItemFilter& a, const ItemFilter& b);
// A comma-separated list of ranges ("1..3,5..", "..4") as typed in the
// filter dialog (at most 511 characters): every bound must evaluate as a
// number. An empty text is valid. The status word is left blank.
bool checkRangeListText(const char* text);

}  // namespace engine
