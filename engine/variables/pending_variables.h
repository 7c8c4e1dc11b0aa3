#pragma once
// The temporary one-part variables a command makes while it is read (a name
// it must be able to store into before the value exists) are listed as
// pending in the store; a command that then stores its own result deletes
// them first, so that they never outlive the command.
#include <string_view>

#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

// Lists a temporary variable of the running command as pending.
void notePendingVariable(VariableStore& store, std::string_view name);
// Deletes every pending variable and empties the list; a variable that
// cannot be deleted is passed over and the status word is left as it was.
void clearPendingVariables(VariableStore& store, platform::StatusWord& status);

}  // namespace engine
