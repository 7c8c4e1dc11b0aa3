#pragma once
// The file-type codes of the file prompts (1..80) and the filter text of the
// file dialogs. Each code has a description string and a pattern string; a
// code without its own row uses description 21559 and pattern 24915, and a
// string that does not exist reads as an empty text.
//
// Filter text: pairs of NUL-terminated texts, description then "*" followed
// by the pattern string (".DXF" gives "*.DXF", "*.EPS;*.AI" gives
// "**.EPS;*.AI"); an entry count and the code list in entry order go with it.
#include <string>
#include <vector>

#include "pal/win_types.h"

namespace documents {

using zfileextcode = int;
using CFileextList = std::vector<zfileextcode>;

inline constexpr zfileextcode kAllFilesCode = 1;

// The description (description true) or pattern string id of the code.
pal::UINT GetFileTypeStringId(zfileextcode code, bool description);

// Appends one entry for the code and counts it.
void AppendFileTypeFilter(std::string& filter, int& count, CFileextList& codes, zfileextcode code);
// Appends string 61442 (all files) with "*.*" as code 1.
void AppendAllFilesFilter(std::string& filter, int& count, CFileextList& codes);

// The name a save prompt proposes. An extension (from the last ".") equal,
// with case, to the pattern string of one of the codes 0..21 is removed; a
// versioned part or assembly name (".ASM" or ".PRT" and then that extension,
// in capitals) loses both. Without a default extension the pattern of the
// initial code, without its leading "*" and ".", is appended after a ".";
// with upperCase the name goes into capitals.
std::string ProposedSaveName(const std::string& name, zfileextcode initialCode, bool haveDefaultExtension,
                             bool upperCase);

}  // namespace documents
