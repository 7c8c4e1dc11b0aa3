#pragma once
// The interpreter's share of the engine's global block: what the I-code
// machine (engine/interpreter/icode_machine) and the statements around it keep
// between instructions and between statements. Nested records, one per
// concern:
//   ControlStack        open blocks (TRY, menus, IF ...) and RECover codes
//   CallLevels          one record per execution level (0 = typed input)
//   SystemVariableLevels the QNVAREXE definition levels
//   StatementNames      the variable names a statement collects
//   TraceSwitches       the command trace
// plus the registers of the instruction being run.
//
// The record is declared here, below the interpreter, because the global
// block holds it; the code that owns it lives in engine/interpreter. The
// evaluation stacks and the parameter table are the parsed-command record
// (engine/session/parsed_command_state.h), the stop request is the session's
// interrupt flag (engine/context/workspace_globals.h) and the assignment
// trace switch is the variable store's (engine/variables/variable_globals.h).
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/parser/parser_state.h"
#include "engine/variables/variable_name.h"

namespace engine {

inline constexpr int kMaxControlLevels = 50;
inline constexpr int kMaxErrorCodes = 50;
inline constexpr int kMaxExecutionLevel = 40;
inline constexpr int kMaxNameSlots = 200;
inline constexpr int kMaxSystemVariableLevels = 10;
inline constexpr int kSystemVariableNamesPerLevel = 10;
inline constexpr int kSystemVariableNameLength = 10;

// Block kinds of control levels: the command code of the statement that
// opened the block.
inline constexpr int32_t kControlAction = 0;
inline constexpr int32_t kControlMenu = 233;  // MTITle
inline constexpr int32_t kControlTry = 370;   // TRY

// One open block. Positions are program positions; a level whose range no
// longer holds the running position is closed when a jump leaves it.
struct ControlLevel {
  int32_t kind = 0;
  int32_t line = 0;
  int32_t start = 0;
  int32_t end = 0;
  int16_t savedErrorCodeCount = 0;
  int16_t savedLabelCount = 0;
  int16_t savedRebuildFlag = 0;  // the workspace's rebuild flag when a TRY opened
  int32_t state = 0;
};

// Open blocks (entries 1..controlLevelCount) and the error codes registered
// for RECover (entries 1..errorCodeCount; "?" matches any character).
struct ControlStack {
  std::array<ControlLevel, kMaxControlLevels + 1> controlLevels{};  // index 0 unused
  int16_t controlLevelCount = 0;
  std::array<std::array<char, 6>, kMaxErrorCodes + 1> errorCodes{};  // index 0 unused
  int16_t errorCodeCount = 0;
  int16_t labelCount = 0;  // labels of command-text files defined so far
};

// One execution level: a running program or command-text file.
struct LevelRecord {
  uint8_t fileCode = 0;      // 0 = none
  int16_t controlBase = 0;   // controlLevelCount when the level began
  int32_t cellTop = 0;       // cell number the level's local slots count from
  int32_t codeStart = 0;     // address-table position of a compiled program
  int32_t position = 0;      // program position of the next statement
};

struct CallLevels {
  std::array<LevelRecord, kMaxExecutionLevel + 1> levelRecords{};  // levels 0..40
  int16_t executionLevel = 0;  // 0 = typed input
  // Arguments a call passes to the called program that it has not defined.
  int16_t undefinedParameterCount = 0;
};

// The system-variable definition levels of QNVAREXE: per level ten names of
// ten characters and the index base of its text constants.
struct SystemVariableLevels {
  int16_t systemVariableLevel = 0;  // 0..10
  std::array<std::array<std::array<char, kSystemVariableNameLength>, kSystemVariableNamesPerLevel>,
             kMaxSystemVariableLevels + 1>
      systemVariableNames{};
  std::array<int16_t, kMaxSystemVariableLevels + 1> systemVariableTextBase{};
  // Text constants of all levels; constant k is systemVariableTexts[k - 1].
  std::vector<std::string> systemVariableTexts;
};

// Parsed variable names a statement collects: the targets and sources of
// assignments and copies, the variables of DEFine.
struct StatementNames {
  std::array<VariableName, kMaxNameSlots> nameSlots{};
  int16_t nameSlotCount = 0;
};

// Commands traced while traceCommands is on.
struct TraceSwitches {
  uint8_t traceCommands = 0;
  std::bitset<kNoCommand + 1> tracedCommands;
};

struct InterpreterState {
  ControlStack control;
  CallLevels calls;
  SystemVariableLevels systemVariables;
  StatementNames names;
  TraceSwitches trace;
  // The opcode (or extended code) of the instruction being run; 1 after END,
  // 5 after a nested command text stopped on a command.
  int16_t currentOpcode = 0;
  // While not empty, variables are read from the design file of this name.
  std::string fileContextName;
};

}  // namespace engine
