#pragma once
// Readers of the 3D part of a design file into the workspace's 3D lists
// (engine/context/scene_records.h): the scene designs with their solid
// models, design pairs, 3D dimensions and settings (entries 23 to 26, the
// highest present giving the format level), the second vertex arrays of
// meshes (31), the animations (27, else 29), the mate stream (30, else 28)
// and the named states of designs (34). Numbers are big-endian; a group of
// fields that does not fit in the rest of a page starts on the next page.
//
// A reader never follows a stored reference it cannot check: entries naming
// designs, folds, mates, dimensions, models or snapshots that do not exist
// are passed over.
#include <cstdint>

namespace engine {

struct EngineContext;
struct FileLayer;
struct WorkspaceFile;
struct CodePageConverter;
struct RestoreOptions;
struct Scene3DLists;
struct MaterialColours;

// Answers of the readers.
inline constexpr int kSceneMissing = -1;    // the design has no 3D part
inline constexpr int kSceneTooNew = -2;     // a format newer than this edition reads
inline constexpr int kSceneCorrupt = -3;    // a count out of range, a group past its section's end

// Versions at which the layouts change.
inline constexpr std::uint16_t kSceneCountsVersion = 10360;  // counts in the header, materials, third text
inline constexpr std::uint16_t kModelNamesVersion = 10370;
inline constexpr std::uint16_t kSceneExtensionVersion = 10800;
inline constexpr std::uint16_t kDesignStatesVersion = 29070;
inline constexpr std::int32_t kMaxMeshCount = 100000000;

// The position of the address table of the design being read (the options'
// one-up, else the main design); 0 when it cannot be found.
std::int32_t sceneDesignTable(FileLayer& fl, const WorkspaceFile& file, const RestoreOptions* options);

// Empties the lists, then reads the scene designs: the design count (the
// header's from version 10360, else the number read), 0 for an empty 3D
// section, kSceneMissing, kSceneTooNew for a mesh format above 1,
// kSceneCorrupt. Without stored settings (or after an error) the lists get
// the default settings.
int readSceneDesigns(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                     const CodePageConverter& converter);
// The second vertex arrays of the level-4 meshes; an entry that does not
// match its mesh ends the section (meshes read so far keep theirs).
void readWorkspaceSection31(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table);
// The animation count, 0 when absent or empty, kSceneTooNew for a format
// above 2, kSceneCorrupt.
int readAnimations(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                   const CodePageConverter& converter);
// 1 when the mate stream was read, 0 when absent or empty, kSceneCorrupt
// when an entry runs past the section's end (what was read is kept).
int readMates(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
              const CodePageConverter& converter);
// Drops the mate states of animation snapshots whose mate is not in the
// mate table and clears their references to mates that are not; run once
// the mate stream is read.
void resolveAnimationMates(Scene3DLists& lists);
// 1, 0 when absent, empty or in a file before version 29070, kSceneTooNew
// for a format above 1, kSceneCorrupt.
int readWorkspaceSection34(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                           const CodePageConverter& converter);

// The four colours of a material from its ink percentages, for files that
// store none: the base colour from the inks, the shaded one at 30 percent,
// the highlight white scaled by the shininess percentage, the fourth the base.
void materialColoursFromInks(MaterialColours& material);

}  // namespace engine
