// The program's entry point: it picks a run mode from the first option,
// starts the engine (unless the mode starts it itself), runs the mode and
// shuts the engine down. Without an option the application runs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/engine_start.h"
#include "ui/shell/modes.h"

namespace {

struct RunMode {
  const char* option;
  const char* arguments;
  const char* summary;
  int (*run)(const std::vector<std::string>& arguments);
  bool startsEngine = false;  // the mode starts and shuts down the engine itself
};

// One row per mode; the first row is the default.
constexpr RunMode kModes[] = {
    {"--app", "[-SWITCH...] [FILE...]", "open the application's main window (and the first FILE)", shell::runApplication, true},
    {"--dump", "[DESIGN]", "restore a native design and print its sections and items", shell::dumpDesign},
    {"--plot", "[DESIGN] [OUT.png]", "draw a native design into a PNG picture", shell::plotDesign},
    {"--list", "[DESIGN]", "restore a native design and print the item listing report of LISt", shell::listDesign},
    {"--run", "PROGRAM", "run a command-text program file and print its output", shell::runProgram},
};

void printUsage() {
  std::printf("Zoreza %s - packaging CAD viewer\nusage: Zoreza [MODE] [ARGUMENTS]\n", ZOREZA_VERSION);
  for (const RunMode& mode : kModes) std::printf("  %-10s %-22s %s\n", mode.option, mode.arguments, mode.summary);
  std::printf("Without a mode: %s. DESIGN defaults to the bundled sample\n%s.\n", kModes[0].option,
              ZOREZA_SAMPLE_FILE);
}

}  // namespace

int main(int argc, char** argv) {
  const RunMode* mode = &kModes[0];
  int first = 1;
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    printUsage();
    return 0;
  }
  if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    mode = nullptr;
    for (const RunMode& candidate : kModes)
      if (std::strcmp(argv[1], candidate.option) == 0) mode = &candidate;
    if (!mode) {
      std::fprintf(stderr, "Zoreza: unknown mode '%s'\n", argv[1]);
      printUsage();
      return 2;
    }
    first = 2;
  }
  std::vector<std::string> arguments(argv + first, argv + argc);
  // The application reads its own switches; the other modes take none.
  for (const std::string& argument : arguments)
    if (mode != &kModes[0] && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "Zoreza: unknown argument '%s'\n", argument.c_str());
      printUsage();
      return 2;
    }
  if (mode->startsEngine) return mode->run(arguments);
  std::string message;
  if (!engine::startEngine(message)) {
    std::fprintf(stderr, "Zoreza: the engine did not start: %s\n", message.c_str());
    return 1;
  }
  const int result = mode->run(arguments);
  engine::engineShutdown();
  return result;
}
