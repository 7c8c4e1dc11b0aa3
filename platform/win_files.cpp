#include "platform/win_files.h"

#include <algorithm>

namespace platform {

std::string toBackslashes(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

}  // namespace platform
