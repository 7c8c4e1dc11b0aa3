#pragma once
// The inverses of the opcode table (engine/expressions/icode_ops.h): which
// built-in function, option or command an opcode stands for. They are built
// once, on first use, by walking each table in increasing code order, so that
// where two codes share an opcode the later code wins (opcode 38 runs
// function 49, not 48). Entries without an opcode are skipped, and so are
// commands whose opcode would be 2 or less. One tie is fixed the other way:
// option opcode 69 reads back as CENter (28), not CENtre (29).
#include <cstdint>

namespace engine::icode {

// Codes 0..1535: the one-byte codes and the extended codes.
inline constexpr int kOpcodeCount = 1536;
// The answer for an opcode that stands for no code of its table.
inline constexpr int16_t kNoCode = -1;

// Builds the three inverse tables now (the lookups build them on first use
// otherwise); they never change afterwards.
void buildOpcodeTables();

// The function code (0..339), option number (0..295) or command code (0..391)
// of an opcode; kNoCode when it has none or lies outside 0..1535.
int16_t functionOfOpcode(int opcode);
int16_t optionOfOpcode(int opcode);
int16_t commandOfOpcode(int opcode);

}  // namespace engine::icode
