#pragma once
// The interpreter's start state, set once at each engine start: the paged
// I-code cache, the command state and control stack of the global block,
// and the opcode maps read back from compiled I-code; and the lookup of a
// command from its opcode with the error an incompatible I-code file gives.
#include <cstdint>

#include "engine/parser/parser_state.h"

namespace engine {

// The end of the base control frame: the whole program.
inline constexpr int32_t kWholeProgramEnd = 2147483646;

// The statement fetch's small state, set at each engine start: the length of
// the prompt line it saved, its statement index (-1 before the first), a
// count it keeps and two switches. Part of the interpreter's global block,
// reached through its own accessor.
struct StatementFetchState {
  int16_t savedPromptLength = 0;
  int16_t fetchIndex = -1;
  int32_t fetchCount = 0;
  uint8_t fetchSwitchA = 0;
  uint8_t fetchSwitchB = 0;
};
StatementFetchState& statementFetchState();

// Called once by the front end's engine start.
void resetInterpreterTables();

// Builds the map from opcode to function number (done by resetInterpreterTables).
void buildFunctionNumberMap();

// The command an opcode stands for: opcodes 100..128 and 700..1057 read the
// command map; any other gives "AICODE" and kNoCommand (392). The first
// character of the status is blanked first.
CommandCode commandFromIcodeNumber(int16_t opcode);

}  // namespace engine
