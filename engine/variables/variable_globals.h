#pragma once
// The variable store's share of the engine's global block: the program frames
// with their local variables, the muting of undefined-variable messages, the
// names of the running command's VARiable option and the assignment trace.
//
// variableGlobals() reaches it from code that needs nothing else of the block;
// the operations on a variable store read it (with the parser record) through
// the store's records instead (recordsOf).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace engine {

inline constexpr int kProgramFrameCount = 40;
inline constexpr int kMaxCurrentRecords = 8;
inline constexpr int kMaxCommandVariables = 200;
// Entries of one block of a program frame's slot table.
inline constexpr int kFrameSlotBlockSize = 128;
using FrameSlotBlock = std::array<int32_t, kFrameSlotBlockSize>;

// Variable state of one running program frame.
struct ProgramFrame {
  VariableTable locals;  // the frame's "&" variables
  int32_t localCellBase = kLocalCellStart;
  std::array<int32_t, kMaxCurrentRecords> records{};  // cells of the current record groups
  std::array<VariableName, kMaxCurrentRecords> recordNames{};  // their names, as RECORD gave them
  int16_t recordCount = 0;
  // The running program's slot table: slot n (from 1) is entry (n - 1) % 128
  // of block (n - 1) / 128; the I-code machine fills it.
  std::vector<std::unique_ptr<FrameSlotBlock>> slotBlocks;
};

struct VariableGlobals {
  // While messageMuting is 1 an undefined variable sets its status without
  // writing its message into the command line.
  int16_t messageMuting = 0;
  int32_t lastFailingPart = 0;  // packed part of the last undefined variable
  int16_t currentFrame = 0;
  std::array<ProgramFrame, kProgramFrameCount> frames;
  int16_t lowestNewLocalFrame = 0;  // lowest frame searched for a new "&" name
  // Part-geometry mode: 0 normally, 1 while the parts of a canvas are rebuilt
  // by re-running their commands, 2 while the parts' geometry is composed
  // into a design workspace (then a few one-part names read the current
  // part's values; see engine/variables/builtin_variables).
  int16_t partGeometryMode = 0;
  // Parsed names of the VARiable option of the current command (up to 200).
  std::vector<VariableName> commandVariables;
  // Assignment trace: while set (by the TRACE statement, with the
  // interpreter's writer, engine/interpreter/statement_completion.h),
  // assignments go to it with a type (0 SET, 1 DSET, 2 ISET, record
  // position + 10 an ISET naming that record); empty while the trace is off.
  std::function<void(VariableWorkspace*, const VariableName&, int)> assignmentTrace;
};

// The variable record of the engine's global block.
VariableGlobals& variableGlobals();

// The records the operations on a store use: the store's; the engine's own
// (the variable record and the parser record of the engine's global block)
// for work without a store and on a store given none.
VariableRecords recordsOf(const VariableWorkspace* ws);

// Hands an assignment to the record's trace writer while the assignment trace
// is on.
void traceAssignment(const VariableGlobals& variables, VariableWorkspace* ws, const VariableName& name,
                     int type);

}  // namespace engine
