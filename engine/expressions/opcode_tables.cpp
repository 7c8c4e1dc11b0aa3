#include "engine/expressions/opcode_tables.h"

#include <array>
#include <cstddef>

#include "engine/expressions/icode_ops.h"

namespace engine::icode {
namespace {

inline constexpr int kFunctionCount = 340;
inline constexpr int kOptionCount = 296;
inline constexpr int kCommandCount = 392;
inline constexpr int kCenterOptionOpcode = 69;
inline constexpr int16_t kCenterOption = 28;

struct OpcodeInverses {
  std::array<int16_t, kOpcodeCount> functions;
  std::array<int16_t, kOpcodeCount> options;
  std::array<int16_t, kOpcodeCount> commands;
};

// Later codes overwrite earlier ones: walking in increasing order makes the
// later code win.
void invert(std::array<int16_t, kOpcodeCount>& inverse, int base, int count, int lowestOpcode) {
  inverse.fill(kNoCode);
  for (int code = 0; code < count; ++code) {
    const int opcode = opcodeEntry(base + code);
    if (opcode < lowestOpcode || opcode >= kOpcodeCount) continue;
    inverse[static_cast<size_t>(opcode)] = static_cast<int16_t>(code);
  }
}

OpcodeInverses buildInverses() {
  OpcodeInverses t{};
  invert(t.functions, 0, kFunctionCount, 1);
  invert(t.options, kOptionEntryBase, kOptionCount, 1);
  // CENter and CENtre share opcode 69; I-code written with it means CENter.
  t.options[kCenterOptionOpcode] = kCenterOption;
  invert(t.commands, kCommandEntryBase, kCommandCount, 3);
  return t;
}

const OpcodeInverses& inverses() {
  static const OpcodeInverses tables = buildInverses();
  return tables;
}

int16_t lookup(const std::array<int16_t, kOpcodeCount>& inverse, int opcode) {
  if (opcode < 0 || opcode >= kOpcodeCount) return kNoCode;
  return inverse[static_cast<size_t>(opcode)];
}

}  // namespace

void buildOpcodeTables() { (void)inverses(); }

int16_t functionOfOpcode(int opcode) { return lookup(inverses().functions, opcode); }
int16_t optionOfOpcode(int opcode) { return lookup(inverses().options, opcode); }
int16_t commandOfOpcode(int opcode) { return lookup(inverses().commands, opcode); }

}  // namespace engine::icode
