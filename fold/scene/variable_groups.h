#pragma once
// Variable-group services of the fold-state records: making sure the group
// of a dotted variable name exists, deleting a design's per-copy groups, and
// closing the undo groups an undo step of the scene opened in other
// workspaces.
#include <optional>
#include <string_view>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

inline constexpr int kMaxVariableGroupName = 48;
inline constexpr int kMaxGroupedVariableName = 55;

// The group part of a dotted name: up to and including its last dot, a dot
// in the first or the last position not counted ("LAY.FIL3.NAME$" gives
// "LAY.FIL3.", the group name "DB2.BRD." gives "DB2."). Empty when there is
// none, or when the name or the group is too long.
[[nodiscard]] std::string_view variableGroupOf(std::string_view name);
// Defines the group of the name so that setting the variable succeeds: 1
// created, 2 already there, 0 error; nothing (no value) when the name has no
// group part.
std::optional<int> defineVariableGroup(engine::EngineContext* workspace, std::string_view name);
// Deletes the groups "<prefix>C1.", "<prefix>C2.", ... until one cannot be
// deleted; returns how many were.
int deleteCopyGroups(engine::EngineContext* workspace, std::string_view prefix);
// Ends the undo group of every workspace listed in the scene's newest undo
// step.
void endUndoGroupsOfStep(engine::EngineContext* workspace);

}  // namespace fold
