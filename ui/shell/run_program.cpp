// Runs a command-text program file headless through the engine: its output
// goes to standard output; an error ends the run with the engine's status
// code and message on standard error and a non-zero exit code.
#include <cstdio>

#include "frontend/program_runner.h"
#include "ui/shell/modes.h"

namespace shell {

int runProgram(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) {
    std::fprintf(stderr, "Zoreza: --run takes one program file\n");
    return 2;
  }
  const engine::ProgramRunResult result = engine::runProgramFile(arguments[0], stdout);
  std::fflush(stdout);
  if (result.ok()) return 0;
  std::fprintf(stderr, "Zoreza: %s %s\n", result.status.c_str(), result.message.c_str());
  return 1;
}

}  // namespace shell
