#pragma once
// What an output or preview of a workspace shows: the item filter by output
// kind, item-range text and canvas part, with the ejection-rubber sections
// of a layout, and the box of what such a filter selects.
//
// Output kinds pick the section classes (with their kinds switched off):
// 0: 0..2, 98, 100.. (no construction, masks, dimensions); 1: 0..2, 3..98,
// 100.. (0..0, 1..98, 100.. with an extent part); 2: 0..2, 3..5, 100..;
// 3: 0..2, 8, 100..; 4: 0..0, 9, 100.. (no dimensions); 5: 0..98, 100..;
// 6: 0..10, 12..98, 100..; any other as 1 without dimensions. Construction
// items and masks never pass.
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/item_filter.h"
#include "engine/context/cursor.h"

namespace engine {

// Longest token of an item-range text.
inline constexpr int kItemRangeTokenLimit = 131;

// Adds the item ranges of the text ("1..3,7,10..", "..2.5": commas count as
// blanks; a..b, ..b from 0, a.. up to 327.67, n alone; decimals in whole
// units kept as hundredths rounded down after adding 0.1; the last ".."
// splits a token) as one ITEms category in front of the filter's
// categories. A token longer than 131 characters refuses the whole text:
// false, the filter unchanged.
bool parseItemRangeText(std::string_view text, ItemFilter* filter);

// The box of what the filter selects below the cursor's section: with a
// canvas part (above 0) at any depth within the part, sections, construction
// items and masks not boxed; else the section's own level. Empty when
// nothing is selected.
void outputExtentBox(const SectionCursor& cursor, const ItemFilter& filter, int part, BoundingBox* box);

// Fills the filter (its old lists freed) for an output of the kind: the
// canvas part's items when filterPart is 0 or more, the class ranges of the
// kind when that left no category; for kinds 0, 2 and 4 (unless suppress)
// no images, and the class mode 0 for a workspace read from an EPSF file,
// else 2; then the range text, else for kind 4 the items after section "S"
// (and those before it), else for a layout previewed from its root the items
// 1.00..251.00 with its "RUBBER", "RLAYOUT" and "RCOVER" sections. When the
// result selects nothing the first overlay "O<n>" under the cursor that has
// extent is let through alone. False when the range text is refused.
bool makeOutputFilter(int kind, int filterPart, int extentPart, const char* rangeText, ItemFilter* filter,
                      const SectionCursor& cursor, bool suppress);

}  // namespace engine
