#pragma once
// Opening a native 3D file (.X3Q) or manufacturing file (.MFG) into a
// workspace of its own, apart from every open document, for the parts of
// the 3D engine that need another file's designs ready-made in 3D (shelf
// layouts, hardware, erect styles). The 3D document that opens a file for
// the user restores its own workspace instead.
//
// The file is read into a new workspace with its 3D part; a workspace that
// received a 3D part, or a 3D file read without a status, gets its own scene
// with the folded designs restored. Then the workspace's units are fixed:
// "UNI$" (defined as "M" or "I" from the unit scale when missing) gives unit
// scale 25.4 and tolerance 0.005 / 25.4 for "I", 1.0 and 0.005 for anything
// else, and the number of canvas parts comes from "STDR.NPARTS".
//
// The path is a 3D file when ".X3Q" or ".x3q" stands in it after its first
// character (only the first place of each spelling counts; a mixed-case
// extension does not), a manufacturing file likewise with ".MFG" or ".mfg".
//
// Any status left by the reading or the restore (warnings too) discards the
// workspace: the status is cleared and null returned. The current workspace
// and view are the same after the call; the current 3D scene is left empty.
// The caller owns the workspace returned (engine::releaseWorkspace, then
// delete).
#include <string_view>

namespace engine {
struct EngineContext;
struct EngineServices;
struct EngineView;
}  // namespace engine

namespace fold {

[[nodiscard]] bool isSceneFilePath(std::string_view path);
[[nodiscard]] bool isManufacturingFilePath(std::string_view path);

// The new workspace holds the services. The loadContext is handed to the
// workspace reader unchanged (every caller passes none).
[[nodiscard]] engine::EngineContext* openWorkspaceFile(const engine::EngineServices& services,
                                                       engine::EngineView* view, const char* path,
                                                       void* loadContext = nullptr);

}  // namespace fold
