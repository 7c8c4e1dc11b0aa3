#pragma once
// The front end's entries for documents: the file-kind test of a file's
// first bytes, the engine's search-path lists, message texts of status
// codes, releasing a document's workspace, and a design's grain and side.
// Each takes the engine lock itself. Variables by name are the application's
// entries (app_entries), which the documents use too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;

// The file kind of a file's first bytes (a shorter start is padded with
// zeros): 1 native workspace, 0 unknown, 2..14 the foreign formats.
int engineDetectFileKind(const std::uint8_t* bytes, std::size_t count);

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

// Gives every layer whose section is not classified yet (class 0) its class
// from its name (MANUFACTURING, WINDOW, CUTOUT, OVERALL, DIMENSION ...; any
// other name, or none, class 1). Nothing without a workspace.
void engineClassifyLayersByName(EngineContext* workspace);

}  // namespace engine
