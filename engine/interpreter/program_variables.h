#pragma once
// Program variables of an execution level: when a level starts a compiled
// program, the program gets local variables created fresh in the workspace's
// cell store, parameters bound to the arguments of the call (by reference for
// variables, by value for numbers and texts), the cells of the global
// variables it refers to (its externals) and the table of its local
// subroutines, which GOSUB jumps to. When the level ends these are given
// back, except that a REAd level hands its variables to its caller and a
// QNVAREXE level keeps them.
//
// A level's table of variables is a chain of blocks of up to 15 pairs of
// packed name part and cell number; lookups walk it in ascending order of
// packed name and skip a block whose last name is smaller than the one
// sought, so every operation that adds pairs leaves the chain sorted.
//
// The argument list of a call (CallLevels::arguments): the VariableName of a
// variable passed by reference, or a value code in the first packed part
// (1..36 a number, 37 a text) for a value taken from the evaluation stacks.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/files/file_layer.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_table.h"

namespace engine {

// Value codes of the argument list.
inline constexpr int32_t kTextArgumentCode = 37;
// A release of the whole program-variable table of a workspace.
inline constexpr int kReleaseAllLevels = 0x8000;
// The workspace's cell counter after a release of all levels: the start of
// the program-local cell range.
inline constexpr int32_t kProgramCellRestart = kLocalCellStart;

// The tables of a compiled program that its variables come from (entries 4,
// 5 and 7 of its address table).
struct ProgramTables {
  std::vector<int32_t> localNames;     // packed name parts of the local variables
  std::vector<int32_t> externalNames;  // packed name parts of the global variables used
  std::vector<uint8_t> parameterMap;   // per parameter: the local variable that receives it
};

// Reads those tables of the program at tablePosition of file code; false
// with the status when a page cannot be read (missing entries are empty).
[[nodiscard]] bool readProgramTables(FileLayer& fl, int fileCode, int32_t tablePosition, ProgramTables& tables);

// One (packed name, cell) pair of a level's table.
struct VariablePair {
  int32_t key = 0;
  int32_t cell = 0;
};
// Sorts ascending by packed name: a Shell sort whose gaps are Fibonacci
// numbers, ending with passes at gap 1 until a pass swaps nothing.
void sortVariablePairs(std::vector<VariablePair>& pairs);
// The pairs of a table in chain order.
std::vector<VariablePair> tablePairs(const VariableTable& table);

// Moves level E's variables into its caller's table (E - 1): appended,
// compacted so that every block but the last holds 15 pairs, and sorted.
void mergeLevelVariables(EngineGlobals& g, int level);
// Gives back the variables and external blocks of a level: a REAd level's
// variables go to its caller, a QNVAREXE level (keepVariables) keeps them,
// any other frees them and puts the workspace's cell counter back to the
// level's first cell. With kReleaseAllLevels set in level, every level's
// table is freed and the cell counter restarts.
void releaseLevelVariables(EngineGlobals& g, VariableStore& ws, int level);
// Clears the level's external blocks and its current-record count.
void clearLevelExternals(EngineGlobals& g, int level);

// The address of a local subroutine of the level's program (names compared
// in all their characters); "UISNEX" when there is none.
[[nodiscard]] bool findLocalSubroutine(EngineGlobals& g, int level, std::string_view name, int32_t& address);
// Reads the local subroutine table (entry 8) of the running compiled
// program into its level: records of a length byte (0 is filler), the name
// and a big-endian 32-bit address. A program without the table has none.
void loadLocalSubroutines(EngineGlobals& g, FileLayer& fl);
// The same from the bytes of the table.
void loadLocalSubroutineRecords(EngineGlobals& g, int level, std::span<const uint8_t> records);

// Copies the value arguments of a call into fresh cells: with WITh (or for
// a library call, type 1, or QNVAREXE, whose argument list the caller
// prepared) the arguments become the level's; without, the call has none.
void passArgumentValues(EngineGlobals& g, VariableStore& ws, int callType);
// Binds the call's arguments to the program's parameters: cells[k] is the
// cell of argument k (fresh cells for the missing ones), marks[v] the
// parameter (from 1) that local variable v receives. "UIVNUM" for more
// arguments than parameters, "UIPUND" for an argument variable that does not
// exist.
void bindArguments(EngineGlobals& g, VariableStore& ws, const ProgramTables& tables, std::vector<int16_t>& marks,
                   std::vector<int32_t>& cells, int& parameterCount);
// Creates the local variables of the running compiled program (parameters
// take their arguments' cells; "UIVTYP" when the kinds differ) and resolves
// its externals (at most 1024: "AMXEXT").
void allocateLevelVariables(EngineGlobals& g, VariableStore& ws, const ProgramTables& tables);

// The cell of a program variable of the level by its packed name; 0 when
// the level's table does not hold it.
int32_t levelVariableCell(const EngineGlobals& g, int level, int32_t key);

}  // namespace engine
