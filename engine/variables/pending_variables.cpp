/*
 * Gathers names in the store and later deletes them in one go, putting the caller's status back
 * afterwards because each deletion clears the status word.
 */
#include "engine/variables/pending_variables.h"

#include <string>

#include "engine/variables/variable_access.h"

namespace engine {

void notePendingVariable(VariableStore& store, std::string_view name) { store.pendingNames.emplace_back(name); }

void clearPendingVariables(VariableStore& store, platform::StatusWord& status) {
  const platform::StatusWord kept = status;
  for (const std::string& name : store.pendingNames) (void)deleteVariable(&store, status, name);
  store.pendingNames.clear();
  status = kept;
}

}  // namespace engine
