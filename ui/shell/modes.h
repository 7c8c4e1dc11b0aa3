// The program's run modes. Each mode takes the arguments that follow its
// option and answers the process's exit code; the engine is started before
// a mode runs and shut down after it returns.
#pragma once

#include <string>
#include <vector>

namespace shell {

// --dump [DESIGN]: restores a native design (the bundled sample when none is
// named) and prints its sections and items.
int dumpDesign(const std::vector<std::string>& arguments);

// --run PROGRAM: runs a command-text program file headless; its output is
// printed, and an error exits with 1 after the status code and message.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace shell
