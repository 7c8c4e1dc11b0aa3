#pragma once
// The two questions asked when an expression typed by the user names
// workspace variables that do not exist, or when the workspace holds too
// many variables to take more.
#include <string>

namespace engine {
struct EngineContext;
}

class CMessageHandler;

// When the workspace holds too many variables, shows the warning through
// the handler (when one is given). Answers whether it does.
bool WarnTooManyVariables(engine::EngineContext* workspace, CMessageHandler* handler);
// names: the undefined variables as text. With too many variables already,
// says so (OK only) and answers false; otherwise asks whether to define them
// now and answers true on Yes.
bool AskDefineUndefinedVariables(engine::EngineContext* workspace, const std::string& names);
