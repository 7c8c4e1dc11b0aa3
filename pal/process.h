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

}  // namespace pal
