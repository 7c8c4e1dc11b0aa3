#pragma once
// The front end's load entry: a file loaded into a document's workspace
// under the engine lock, with the status code handed back as the user
// interface reads it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct WorkspaceLoadRequest;

// One kind of record the reader could not read: its code, how often, a name.
struct DamageEntry {
  int16_t recordCode = 0;
  int16_t count = 0;
  std::array<char, 42> name{};
};
inline constexpr int kMaxDamageEntries = 20;

// What the load entry hands back beside its result.
struct LoadEntryOutcome {
  std::array<int16_t, 2> diagnostics{};
  int damageCount = 0;
  std::array<DamageEntry, kMaxDamageEntries> damage{};
  // "NICODW", "UWSPCE" or "CICODE" with a terminator when the load failed so;
  // empty otherwise.
  std::array<char, 7> errorCode{};
  // The notice the load left (the load's result code, 0 none) and its text,
  // such as the names of included files that could not be read.
  int noticeKind = 0;
  std::string noticeText;
};

// Loads the file into the workspace: 1 success, 2 success with a damage list
// (the reader met unreadable records), 0 failure with the code in the
// last-error buffer. Warnings and "ZZSTOP" count as success. Load mode 1
// reads without moving the workspace's cursors.
int engineLoadWorkspaceFile(int loadMode, std::string_view fileName, std::string_view secondName,
                            EngineContext* workspace, const WorkspaceLoadRequest& options, LoadEntryOutcome& out);

}  // namespace engine
