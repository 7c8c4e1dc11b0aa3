#pragma once
// Reading item references and item-list texts: "(L1:SUB,3.00)" names item
// 3.00 of section SUB inside L1; "L1,1..5,7 :S,2.." selects items 1.00 to
// 5.00 and 7.00 of L1 and everything from 2.00 up in S. Numbers in texts are
// item numbers / 100. The writers are in engine/sections/item_reference_text.
//
// Path errors are reported by the readers as their results; the
// interpreter's status word is left blank after a failed reference read,
// and the list reader and the walk seek leave it as it was.
#include <cstdint>
#include <string_view>

#include "engine/base/item.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemWalk;

// The longest number text of a reference.
inline constexpr int kReferenceNumberTextLimit = 255;

// Reads "(path,number)" or "(number)": the path (up to the text's last ",")
// is resolved from the view's target cursor (the workspace's current
// section without a view), the number (read as far as it goes, at most
// kReferenceNumberTextLimit characters) is the integer part of
// number x 100 + 0.1, and *item gets a new copy of that entry of the
// section (the caller frees it). 1 on success; 0 with the status blank,
// *item null, when the text is no reference, the path fails or the section
// has no such item.
[[nodiscard]] int parseItemReference(EngineContext* workspace, const EngineView* view, std::string_view text,
                                     SectionCursor* cursor, Item** item);

// The longest number text a walk is moved by.
inline constexpr int kSeekNumberTextLimit = 131;

// Moves a running walk to the item a reference with a path names: the text
// is at least 5 characters, holds one "(" (its first character) and ends
// with ")", and its last "," comes after its second character with the
// number between it and the ")" (at most kSeekNumberTextLimit characters).
// The path is resolved from the workspace's current section; the entry
// taken is the last one numbered at or below the integer part of
// number x 100, and the walk goes on after it (seekWalkToEntry). 1 on
// success; 0, the walk as it was, otherwise.
[[nodiscard]] int seekWalkToReference(EngineContext* workspace, std::string_view text, ItemWalk* walk);

// Appends one entry per token of the text to the list (emptied first
// unless append is set). Tokens are runs of characters from "!" up. A token
// beginning with an upper-case letter, ":" or "^" names a section up to its
// first ","; its ranges follow; other tokens are ranges of the workspace's
// current section. Ranges are comma-separated "a..b" (an empty a is 0, an
// empty b 30001) or single values, which give a..a, 0..a when the token
// began with "..", a..30001 when it ended with ".."; values are the integer
// part of value x 100 + 0.5. A token in parentheses loses them, and
// "(a)..(b)" reads as a..b. 1 when a section path failed: parsing stops
// there unless goOn is set (the token is skipped); 0 otherwise.
[[nodiscard]] int parseItemListText(EngineContext* workspace, std::string_view text, ItemListEntry** list,
                                    bool append, bool goOn);

// The value read as a decimal from the characters first..last of the text;
// 0 when they are more than 20 or hold no number.
double parseFloatField(std::string_view text, int first, int last);

}  // namespace engine
