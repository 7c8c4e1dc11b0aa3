#pragma once
// The engine's selection table (engine/session/selection_table.h) written
// as item-reference text, as SELection stores it in a variable.
#include <string>

#include "engine/session/selection_table.h"

namespace engine {

// The selection as reference text ("(path,range,range) range ..."): an
// entry continuing the previous entry's section (same path) adds its range
// to that section's list when cont is set; the range is the single item
// when first equals last and the entry has an upper bound (or ln), first..last
// when both bounds are known, "first.." when the upper end is open and ".."
// alone when neither bound is explicit. With level and a text that is not
// empty " LEV 0" is appended. False with "UITBUF" when the text grows past
// its limits.
[[nodiscard]] bool buildSelectionText(const SelectionTable& t, bool ln, bool level, bool cont, std::string& out);

}  // namespace engine
