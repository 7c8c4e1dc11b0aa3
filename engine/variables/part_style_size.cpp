/*
 * Builds the L, W and D names of a part and passes them one by one to the variable tables; a write
 * first reads the name to learn whether it exists.
 */
#include "engine/variables/part_style_size.h"

#include <string>

#include "engine/variables/builtin_variables.h"

namespace engine {
namespace {

// Part 3 with 'W' gives "STDR.P3.W"; a part below 1 gives the bare letter.
std::string sizeName(int part, char letter) {
  if (part < 1) return std::string(1, letter);
  return "STDR.P" + std::to_string(part) + "." + letter;
}

float readDirect(VariableWorkspace* ws, platform::StatusWord& status, const std::string& text, int& found) {
  float value = 0.0f;
  found = getTableNumberVariable(ws, status, text, value);
  return value;
}

void writeSize(VariableWorkspace* ws, platform::StatusWord& status, int part, char letter, float value) {
  const std::string name = sizeName(part, letter);
  int exists = 0;
  readDirect(ws, status, name, exists);
  // A zero or negative value is stored only over an existing variable, so an unset size stays
  // undefined.
  if (value > 0.0f || exists) setNumberVariable(ws, status, name, value);
}

}  // namespace

void getPartStyleSize(VariableWorkspace* ws, platform::StatusWord& status, int part, PartStyleSize& out) {
  // Reset before the null check, so the caller gets zeros even without a workspace.
  out = PartStyleSize{};
  if (!ws) return;
  out.length = readDirect(ws, status, sizeName(part, 'L'), out.lengthFound);
  out.width = readDirect(ws, status, sizeName(part, 'W'), out.widthFound);
  out.depth = readDirect(ws, status, sizeName(part, 'D'), out.depthFound);
}

void setPartStyleSize(VariableWorkspace* ws, platform::StatusWord& status, int part,
                      const PartStyleSize& size) {
  if (!ws) return;
  writeSize(ws, status, part, 'L', size.length);
  writeSize(ws, status, part, 'W', size.width);
  writeSize(ws, status, part, 'D', size.depth);
}

}  // namespace engine
