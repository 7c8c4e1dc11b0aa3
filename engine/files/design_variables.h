#pragma once
// The stored variables of a design (entry 14 of its address table) read back
// into the workspace's variable store.
//
// The section is a run of records that never cross a page end (zero bytes
// fill the rest of a page): a 32-bit packed name word (stored positive), then
// by the name's kind a 32-bit float (number), a length byte and that many
// characters (text), or a 16-bit member count (group), the group's members
// following it in ascending key order, groups nesting. A text too long for
// one record goes on in further records with the same name word.
//
// Top-level records become entries of the root table in new top-level cells
// (the root is sorted by key at the end); members take cells from the member
// range. A name has at most six parts, so records nested deeper than six
// levels are refused as corrupt ("NICODW") before anything deeper is read.
#include <string>
#include <cstdint>

#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/workspace_file.h"

namespace engine {

struct EngineContext;
struct VariableTable;

// Deepest nesting of stored variable records: the parts of one name.
inline constexpr int kMaxStoredVariableLevels = 6;

// Puts the workspace cursor on the design's stored variables (the one-up the
// options name, else the main design) and stores the section's span in the
// file: on its start, or on its end when it is empty. 0 when the named
// one-up is not in the file or the section is missing ("ATABLE"), else 1.
[[nodiscard]] int seekVariablesSection(FileLayer& fl, WorkspaceFile& file, const RestoreOptions* options);

// Replaces the workspace's variables by the design's. Stops at the first
// status: "ATABLE" without the section, "NICODW" for a record that crosses a
// page end or nests too deep, "UIVNUM" when the cell ranges run out.
void readWorkspaceVariables(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file,
                            const RestoreOptions* options, const CodePageConverter& converter);

// Reads the stored variables of the design file fileName (found along the
// search path) into workspace, for a caller that merges or copies from them.
// False, with the reason in fl.status, when the file cannot be opened or read.
bool readStoredFileVariables(EngineContext* workspace, FileLayer& fl, const std::string& fileName);

// Sorts the key and cell pairs of a table ascending by key across all its
// blocks, keeping the blocks' fill; equal keys keep their order.
void sortRootTableKeys(VariableTable& table);

}  // namespace engine
