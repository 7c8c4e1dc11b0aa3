/*
 * Two function-local statics, each built on first use, hold the loop table and the pending picks.
 * An index from addLoopTableEntry stays good for loopTableChain until clearEngineLoopTable, since
 * entries are only appended.
 */
#include "engine/scan/loop_table.h"

namespace engine {

EngineLoopTable& engineLoopTable() {
  static EngineLoopTable table;
  return table;
}

int32_t addLoopTableEntry(Item* chain) {
  EngineLoopTable& table = engineLoopTable();
  table.entries.emplace_back(chain);
  return table.count() - 1;
}

Item* loopTableChain(int32_t index) {
  EngineLoopTable& table = engineLoopTable();
  if (index < 0 || index >= table.count()) return nullptr;
  // The pointer is lent: the entry keeps ownership, so the caller must not free it or hold it past
  // a clear.
  return table.entries[static_cast<size_t>(index)].get();
}

void clearEngineLoopTable() { engineLoopTable().entries.clear(); }

void resetPickResult(PickResult* pick) {
  if (pick) *pick = PickResult{};
}

void freePickResult(PickResult* pick) {
  if (!pick) return;
  pick->best.reset();
  pick->second.reset();
  pick->bestPath.clear();
  pick->secondPath.clear();
  pick->hit = 0;
}

std::vector<std::unique_ptr<PickResult>>& pendingPicks() {
  static std::vector<std::unique_ptr<PickResult>> picks;
  return picks;
}

void freePendingPicks() {
  for (std::unique_ptr<PickResult>& pick : pendingPicks()) freePickResult(pick.get());
  pendingPicks().clear();
}

}  // namespace engine
