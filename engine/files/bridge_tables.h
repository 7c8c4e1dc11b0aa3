#pragma once
// The two small sections read before a design's items: the bridge-set tables
// whose entries line records refer to by index, and the files stored inside
// the workspace file, written out into a folder beside the document.
#include <cstdint>
#include <string>

namespace engine {

struct FileLayer;
struct WorkspaceFile;
struct RestoreOptions;
struct ItemStreamState;
struct CodePageConverter;

// Mode 1 reads the design's plain bridge sets into state.bridgeSets, mode 2
// the shared ones into state.sharedBridgeSets. Result: 1 all entries sound,
// 10 or 12 the last correction made, 0 an empty section, -1 a missing section
// or one-up. An entry that runs over its page or section leaves "NICODW".
int readBridgeSetTables(RestoreOptions* options, FileLayer& fl, WorkspaceFile& file,
                        ItemStreamState& state, int mode);

// Writes the embedded files of the main design into a folder and returns how
// many were written. Only plain base names are written, inside the folder;
// others are passed over.
int readExternalFileList(const std::string& folder, FileLayer& fl, WorkspaceFile& file,
                         const CodePageConverter& converter);

// Whether a stored name may become a file in the folder: not empty, no path
// separators or drive letters, not "." or "..", no control characters, and
// not a device name.
bool isSafeEmbeddedName(const std::string& name);

}  // namespace engine
