#include "engine/base/native_names.h"

namespace engine {

bool hasNativeExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return tail == ".XRQ" || tail == ".MFG";
}

std::string stripNativeExtension(std::string_view name) {
  return std::string(hasNativeExtension(name) ? name.substr(0, name.size() - 4) : name);
}

}  // namespace engine
