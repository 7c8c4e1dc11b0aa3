#pragma once
// Running a program without a shell: the arguments go to the program as they
// are, so nothing in them can change what runs.
#include <string>
#include <vector>

namespace pal {

// Runs argv[0] (looked up on PATH) with the arguments argv[1..], standard
// input from /dev/null and standard error discarded, and waits for it. When
// output is given it receives the program's standard output. Returns the exit
// status, or -1 when the program could not be started or did not exit
// normally.
int runProcess(const std::vector<std::string>& argv, std::string* output = nullptr);

// Results of runSystemCommand.
inline constexpr int kSystemCommandEnded = 0;       // the command ran and ended
inline constexpr int kSystemCommandNotStarted = 1;  // no shell could be started
inline constexpr int kSystemCommandWaitFailed = -1; // the wait for it failed

// Runs a command line the user typed through the system shell ("/bin/sh -c"
// with the text as its one argument, bytes unchanged) and waits for it; its
// exit status is not looked at. The shell inherits no descriptors of this
// process: standard input, output and error are /dev/null and every other
// descriptor is closed. It runs in a process group of its own; this
// process ignores the interrupt signal during the wait and has its handler
// back afterwards. An empty text starts nothing and answers 0.
int runSystemCommand(const std::string& text);

// The number of this process.
int currentProcessId();

}  // namespace pal
