#pragma once
// The geometry commands' place in the dispatcher: adds their handlers
// under the slots of the commands that own them. The start-up routine
// adds them to the services record it builds.

namespace engine {

struct CommandHandlers;
struct SplitCommandHooks;

void addGeometryCommandHandlers(CommandHandlers& table);
// The split command's part in the splits of stored items
// (engine/design_geometry/section_item_split.h).
void addSplitCommandHooks(SplitCommandHooks& split);

}  // namespace engine
