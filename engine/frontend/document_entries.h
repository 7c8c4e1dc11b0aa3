#pragma once
// The front end's entries for documents: reading and setting a document
// workspace's variables by name, the file-kind test of a file's first bytes,
// the foreign 3D kind of a name, the engine's search-path lists, message
// texts of status codes, and releasing a document's workspace. Each takes the
// engine lock itself; the variable entries make the workspace current for
// the call and leave no current context behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;

// True and the text when the text variable exists.
bool engineGetStringVariableStd(EngineContext* workspace, std::string_view name, std::string& out);
// 1 written, 0 refused.
int engineSetStringVariable(EngineContext* workspace, std::string_view name, std::string_view text);
// True and the value when the number variable exists.
bool engineGetNumberVariable(EngineContext* workspace, std::string_view name, float& value);
// 1 written, 0 refused.
int engineSetNumberVariable(EngineContext* workspace, std::string_view name, float value);

// The file kind of a file's first bytes (a shorter start is padded with
// zeros): 1 native workspace, 0 unknown, 2..14 the foreign formats.
int engineDetectFileKind(const std::uint8_t* bytes, std::size_t count);
// The foreign 3D model kind of a file name by its extension; 0 for none.
int engineForeign3DKind(std::string_view fileName);

// Adds the folder to search-path list 0..2 unless it is on it already;
// removes it from the list when present.
void engineAddSearchFolder(std::string_view folder, int list);
void engineRemoveSearchFolder(std::string_view folder, int list);
// Whether the folder is on that list.
bool engineSearchFolderListed(std::string_view folder, int list);

// The message text of a six-letter code, cut to 131 characters.
std::string engineMessageTextForCode(std::string_view code);

// Frees what the workspace holds, with the workspace current.
void engineReleaseDocumentWorkspace(EngineContext* workspace);
// Stores the full path and the name without its folder as the file name.
void engineSetWorkspaceFileName(EngineContext* workspace, std::string_view path);

// The design's grain code (1 when "GRAIN" is 1 or absent, else 2) and the
// side it is viewed from (-1 when "SIDE" is negative, else 1).
int engineDesignGrain(EngineContext* workspace);
int engineDesignSide(EngineContext* workspace);

}  // namespace engine
