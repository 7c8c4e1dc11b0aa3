// The program's entry point. Until the application shell and its windows
// exist, the program runs what the built engine can do from the command line.
#include <cstdio>
#include <cstring>

namespace {

void printUsage() {
  std::printf(
      "Zoreza %s - packaging CAD viewer\n"
      "usage: Zoreza [--help]\n",
      ZOREZA_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 0;
    }
    std::fprintf(stderr, "Zoreza: unknown argument '%s'\n", argv[i]);
    printUsage();
    return 2;
  }
  printUsage();
  return 0;
}
