#pragma once
// Whether a file is mapped into this process: the tests of code that loads a
// library only when it is first needed ask it before and after.
#include <fstream>
#include <string>

namespace testkit {

// True when a file whose path holds `name` ("/libcurl.so.") is mapped.
inline bool isFileMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace testkit
