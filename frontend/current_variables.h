#pragma once
// Engine variables of the current workspace (engine/context/current_context.h)
// for the dialogs and the record fillers of the front end: each passes the
// current workspace's variable store and the engine status to the variable
// store (engine/variables/variable_access.h) or the standard-menu services
// (engine/variables/std_menus.h) and answers what they answer. Without a
// current workspace each answers 0 (false, an empty text) and touches
// nothing. Callers make the workspace current under the engine lock.
#include <string>
#include <string_view>

namespace engine {

// 1 created, 2 already defined, 0 error.
int defineCurrentVariable(std::string_view name);
// 1 deleted, 0 error.
int deleteCurrentVariable(std::string_view name);
// 1 and the value (a number rounded to the nearest integer), else 0.
int getCurrentIntVariable(std::string_view name, int* value);
int getCurrentNumberVariable(std::string_view name, float* value);
int getCurrentStringVariable(std::string_view name, std::string* text);
int setCurrentNumberVariable(std::string_view name, float value);
int setCurrentStringVariable(std::string_view name, std::string_view text);
bool getCurrentStdMenuVariableName(int menu, int variable, std::string* name);
int currentStdMenuRestrictionCount(int menu);
int currentStdMenuVariableCount(int menu);
// Sets the number "STDV.M<menu>.V<variable>.TYPE" of the current workspace.
int setStdMenuVariableType(int menu, int variable, int type);

}  // namespace engine
