#pragma once
// The framework's own texts: the strings of its standard prompts that the
// framework carries itself rather than the program's resource libraries
// (the open prompt's title and the all-files filter entry). Looked up after
// the resource chain, so a library may still give its own wording.
#include <string>

#include "pal/win_types.h"

namespace pal {

inline constexpr UINT AFX_IDS_ALLFILTER = 0xF002;

// The framework's text of the id; null when it has none.
const std::string* frameworkString(UINT id);

}  // namespace pal
