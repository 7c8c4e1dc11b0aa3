#pragma once
// Running a command-text program file headless: the program runs through the
// engine as "EXE 'file'" on a workspace and view of its own, and every line
// the engine's output line hands on (messages, reports, the call trace of an
// error) is written to a stream instead of the text window.
#include <cstdio>
#include <string>

namespace engine {

// What a program run ended with: a blank status (first letter ' ') on
// success, also when the program ended with EXIt without a status code,
// else the six-letter code and its message text.
struct ProgramRunResult {
  std::string status = "      ";
  std::string message;
  bool ok() const { return status.empty() || status[0] == ' '; }
};

// Runs the program file and writes its output to the stream, a line per
// output line (control codes dropped). The engine must have been started;
// the engine lock is taken for the run.
ProgramRunResult runProgramFile(const std::string& path, std::FILE* output);

}  // namespace engine
