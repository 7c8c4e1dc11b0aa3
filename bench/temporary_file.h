// A file for one benchmark program: written once under /tmp, named with the
// process id so that programs running at once do not share it, and removed
// when the program ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testkit/icode_writer.h"

namespace bench {

inline std::string writeTemporaryFile(const std::string& stem, const std::vector<std::uint8_t>& bytes) {
  std::string path = "/tmp/zoreza-bench-" + stem + "-" + std::to_string(getpid()) + ".xrq";
  testkit::writeFileBytes(path, bytes);
  static std::vector<std::string> written;
  static struct Remover {
    ~Remover() {
      for (const std::string& p : written) std::remove(p.c_str());
    }
  } remover;
  written.push_back(path);
  return path;
}

}  // namespace bench
