#include "pal/module_file.h"

#include <unistd.h>

#include <vector>

namespace pal {

std::string moduleFileName() {
  // /proc/self/exe names the program even when it was started through a link
  // or a relative path. readlink does not say when it truncated, so ask again
  // with a larger buffer while the answer fills the buffer.
  std::vector<char> buf(1024);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

}  // namespace pal
