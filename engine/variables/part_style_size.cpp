#include "engine/variables/part_style_size.h"

#include <string>

#include "engine/variables/builtin_variables.h"

namespace engine {
namespace {

std::string sizeName(int part, char letter) {
  if (part < 1) return std::string(1, letter);
  return "STDR.P" + std::to_string(part) + "." + letter;
}

float readDirect(VariableWorkspace* ws, const std::string& text, int& found) {
  float value = 0.0f;
  found = getTableNumberVariable(ws, text, value);
  return value;
}

void writeSize(VariableWorkspace* ws, int part, char letter, float value) {
  const std::string name = sizeName(part, letter);
  int exists = 0;
  readDirect(ws, name, exists);
  if (value > 0.0f || exists) setNumberVariable(ws, name, value);
}

}  // namespace

void getPartStyleSize(VariableWorkspace* ws, int part, PartStyleSize& out) {
  out = PartStyleSize{};
  if (!ws) return;
  out.length = readDirect(ws, sizeName(part, 'L'), out.lengthFound);
  out.width = readDirect(ws, sizeName(part, 'W'), out.widthFound);
  out.depth = readDirect(ws, sizeName(part, 'D'), out.depthFound);
}

void setPartStyleSize(VariableWorkspace* ws, int part, const PartStyleSize& size) {
  if (!ws) return;
  writeSize(ws, part, 'L', size.length);
  writeSize(ws, part, 'W', size.width);
  writeSize(ws, part, 'D', size.depth);
}

}  // namespace engine
