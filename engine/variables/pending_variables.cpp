#include "engine/variables/pending_variables.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"

namespace engine {

void notePendingVariable(VariableStore& store, std::string_view name) { store.pendingNames.emplace_back(name); }

void clearPendingVariables(VariableStore& store) {
  EngineStatus& status = engineStatus();
  const platform::StatusWord kept = status.statusCode;
  for (const std::string& name : store.pendingNames) (void)deleteVariable(&store, name);
  store.pendingNames.clear();
  status.statusCode = kept;
}

}  // namespace engine
