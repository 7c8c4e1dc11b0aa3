#pragma once
// Variables of a workspace read and written quietly: the status word the
// variable layer reports into is cleared after each call, so a missing
// variable is an answer for the caller, not an error left behind.
#include <string>

namespace engine {

struct EngineContext;

bool readWorkspaceNumber(EngineContext* workspace, const std::string& name, float& value);
// The text is emptied first.
bool readWorkspaceText(EngineContext* workspace, const std::string& name, std::string& value);
void defineWorkspaceVariable(EngineContext* workspace, const std::string& name);
// Every group of the name (each prefix ending in ".") is defined first.
void writeWorkspaceNumber(EngineContext* workspace, const std::string& name, float value);
void writeWorkspaceText(EngineContext* workspace, const std::string& name, const std::string& value);

}  // namespace engine
