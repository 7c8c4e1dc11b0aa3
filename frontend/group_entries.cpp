/*
 * Gives a view the name of a numbered section and keeps the mode for the next group command; both
 * work under the engine lock, and the mode is one value shared by all workspaces.
 */
#include "frontend/group_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"
#include "engine/session/dimension_group_modes.h"

namespace engine {

std::string engineSectionName(EngineContext* workspace, int section) {
  if (!workspace || section < 0 || section > kMaxLayers) return {};
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  const ItemTreeNode* node = findLayerSection(workspace, section);
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), node->record->name.size());
  // The explicit length 2 makes the zero byte a stop character beside the blank, so "LID  " gives
  // "LID" and a name starting with a blank comes back empty.
  const size_t end = name.find_first_of(std::string(" \0", 2));
  if (end != std::string::npos) name.resize(end);
  return name;
}

void engineSetGroupMode(EngineContext* workspace, int on) {
  (void)workspace;
  EngineLockGuard lock(engineLock());
  groupCommandMode() = static_cast<int16_t>(on ? 1 : 2);
}

int engineGroupMode() {
  EngineLockGuard lock(engineLock());
  return groupCommandMode();
}

}  // namespace engine
