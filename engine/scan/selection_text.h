#pragma once
// The engine's selection table (engine/session/selection_table.h) written
// as item-reference text, as SELection stores it in a variable.
#include <string>

#include "engine/session/selection_table.h"

namespace engine {

// The selection as reference text, the entries apart by a blank: an item
// "(path,n)" ("n" alone for one of the section the selection was made in,
// whose entries have no path), a range of both ends "(path,a)..(path,b)",
// one with an open upper end "(path,a)..", a whole section "(path,..)"; the
// single item when first equals last and the entry has an upper bound (or
// ln). Every entry names its own section, continuing ones too, so that the
// text reads back as the same items. With level and a text that is not
// empty " LEV 0" is appended. False with "UITBUF" when the text reaches
// 4,089 characters, or 4,085 before " LEV 0".
[[nodiscard]] bool buildSelectionText(const SelectionTable& t, bool ln, bool level, bool cont, std::string& out);

}  // namespace engine
