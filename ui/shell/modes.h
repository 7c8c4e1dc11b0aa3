// The program's run modes. Each mode takes the arguments that follow its
// option and answers the process's exit code; unless the mode starts the
// engine itself, the engine is started before it runs and shut down after it
// returns. The modes that work on a design exit with 1 when it is refused,
// and also when it is damaged and only its readable part was worked on (with
// a warning on standard error).
#pragma once

#include <string>
#include <vector>

namespace shell {

// --app [FILE...]: the application: its main window, opening the first file
// when one is named. Starts and shuts down the engine itself.
int runApplication(const std::vector<std::string>& arguments);

// --dump [DESIGN]: restores a native design (the bundled sample when none is
// named) and prints its sections and items.
int dumpDesign(const std::vector<std::string>& arguments);

// --plot [DESIGN] [OUT.png]: draws a native design (the bundled sample when
// none is named) with the engine's plotter into a PNG file (the design's
// name with ".png", in the working folder, when none is named) and prints
// where it wrote it.
int plotDesign(const std::vector<std::string>& arguments);
// --list [DESIGN]: restores a native design (the bundled sample when none is
// named) and prints the item listing report of LISt over all its levels.
int listDesign(const std::vector<std::string>& arguments);
// --run PROGRAM: runs a command-text program file headless; its output is
// printed, and an error exits with 1 after the status code and message.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace shell
