// Program variables of execution levels: the sorted tables lookups rely on,
// arguments bound by value and by reference, local subroutines, and what a
// level gives back when it ends.
#include "engine/base/engine_status.h"
#include "engine/interpreter/program_variables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace program_variables_test {

// Packs the whole of a short name into the integer form the variable tables use as a key.
// Positions count from 1 and the end is inclusive, so the range is 1 to the length of the name. A
// packing error would show only in the engine's status code, as the result is not checked here.
int32_t packed(std::string_view name) {
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, name, 1, static_cast<int>(name.size()), part);
  return part;
}

// Stands for an argument passed by value: a name of one part that holds an argument code instead
// of a packed name. The value itself waits on a stack, so a test pushes it before
// passArgumentValues runs.
VariableName valueArgument(int32_t code) {
  VariableName a;
  a.parts[0] = code;
  a.count = 1;
  return a;
}

// Runs each test at execution level 1 with a variable store of its own. The engine globals outlive
// a test, so the interpreter, status and command state are reset both before and after it.
struct ProgramVariablesTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  VariableStore store;

  ProgramVariablesTest() {
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    clearCommandState(g);
    initVariableStore(store);
    g.interpreter.calls.executionLevel = 1;
    // Must follow initVariableStore, which sets the counter read here. The level's cells are
    // numbered from this base, the first one being firstCell + 1.
    g.interpreter.calls.levelRecords[1].firstCell = store.localCounter;
  }
  ~ProgramVariablesTest() override {
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    clearCommandState(g);
    releaseVariableStore(store);
  }
  LevelVariables& level(int n) { return g.interpreter.calls.levelVariables[static_cast<size_t>(n)]; }
};

// The sizes cover the empty and one-element tables, the lengths around 15, and longer runs. Keys
// are drawn from 0 to 4999, so the larger tables can hold duplicates.
TEST_F(ProgramVariablesTest, TheFibonacciShellSortOrdersAnyInput) {
  std::mt19937 random(7);
  for (const size_t n : {0u, 1u, 2u, 3u, 14u, 15u, 16u, 100u, 1000u}) {
    std::vector<VariablePair> pairs;
    for (size_t i = 0; i < n; ++i) pairs.push_back({static_cast<int32_t>(random() % 5000), static_cast<int32_t>(i)});
    std::vector<VariablePair> expected = pairs;
    std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.key < b.key; });
    sortVariablePairs(pairs);
    ASSERT_EQ(pairs.size(), expected.size());
    // Only the keys are compared, as the order of cells under equal keys is left open.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(pairs[i].key, expected[i].key) << n << " " << i;
  }
}

TEST_F(ProgramVariablesTest, AReadLevelHandsItsVariablesToItsCallerSorted) {
  // The caller holds 20 names, the REAd level 23 more, interleaved.
  std::vector<VariablePair> callerPairs;
  std::vector<VariablePair> readPairs;
  for (int i = 0; i < 20; ++i) callerPairs.push_back({1000 + 10 * i, 100 + i});
  for (int i = 0; i < 23; ++i) readPairs.push_back({1005 + 10 * i, 200 + i});
  VariableTableBlock* current = nullptr;
  // A block holds 15 entries and the third argument but one is the place within it, from 1 to 15.
  // Entry 15 of the loop is again place 1 and goes into a second block, which current then
  // follows.
  for (size_t i = 0; i < callerPairs.size(); ++i)
    appendTableEntry(callerPairs[i].key, level(1).variables, current, static_cast<int>(i % 15) + 1, callerPairs[i].cell);
  // The second table needs a chain of its own, so the block left over from the caller's table is
  // dropped.
  current = nullptr;
  for (size_t i = 0; i < readPairs.size(); ++i)
    appendTableEntry(readPairs[i].key, level(2).variables, current, static_cast<int>(i % 15) + 1, readPairs[i].cell);
  // The call type is what makes the release merge the variables into level 1.
  g.interpreter.calls.levelRecords[2].callType = kCallRead;
  releaseLevelVariables(g, store, 2);
  EXPECT_TRUE(level(2).variables.empty());
  const std::vector<VariablePair> merged = tablePairs(level(1).variables);
  ASSERT_EQ(merged.size(), 43u);
  for (size_t i = 1; i < merged.size(); ++i) EXPECT_LT(merged[i - 1].key, merged[i].key);
  // The merged table is packed without gaps: 43 entries fill two blocks of 15 and leave 13 in the
  // last.
  for (const VariableTableBlock* b = level(1).variables.first(); b != nullptr; b = b->next.get()) {
    EXPECT_EQ(b->count, b->next ? 15 : 13);
  }
  // Lookups find names of both.
  EXPECT_EQ(levelVariableCell(g, 1, 1005), 200);
  EXPECT_EQ(levelVariableCell(g, 1, 1190), 119);
  EXPECT_EQ(levelVariableCell(g, 1, 1001), 0);
}

TEST_F(ProgramVariablesTest, LocalSubroutinesAreFoundByTheirWholeName) {
  // Each record is a length byte, the name and a four-byte address, high byte first, so 0, 0,
  // 0x10, 0x24 is 0x1024. The first record takes 9 bytes and needs a filler to reach an even
  // length; the second takes 8 and needs none.
  const std::vector<uint8_t> records = {4, 'M', 'A', 'I', 'N', 0, 0, 0x10, 0x24,  //
                                        0,                                          // filler
                                        3, 'S', 'U', 'B', 0, 0, 0x0C, 0x05};
  loadLocalSubroutineRecords(g, 1, records);
  ASSERT_EQ(level(1).subroutines.size(), 2u);
  EXPECT_EQ(level(1).subroutines[0].name, "SUB");  // reverse order of the table
  int32_t address = 0;
  ASSERT_TRUE(findLocalSubroutine(g, 1, "MAIN", address));
  EXPECT_EQ(address, 0x1024);
  // A leading part of a stored name must not match.
  EXPECT_FALSE(findLocalSubroutine(g, 1, "MAI", address));
  EXPECT_EQ(g.statusCode.trimmed(), "UISNEX");
}

TEST_F(ProgramVariablesTest, ArgumentsBindByValueAndMissingOnesGetFreshCells) {
  ProgramTables tables;
  tables.localNames = {packed("A"), packed("B"), packed("C")};
  tables.parameterMap = {1, 3};  // parameters go to locals 1 (A) and 3 (C)
  CallLevels& c = g.interpreter.calls;
  // Three arguments for two parameters.
  c.arguments = {valueArgument(1), valueArgument(1), valueArgument(1)};
  c.undefinedParameterCount = 3;
  c.localVariableCount = 3;
  std::vector<int16_t> marks;
  std::vector<int32_t> cells;
  int count = 0;
  // Called directly to see the surplus argument refused; the output lists are not examined.
  bindArguments(g, store, tables, marks, cells, count);
  EXPECT_EQ(g.statusCode.trimmed(), "UIVNUM");
  g.statusCode.clear();
  // One value argument: 7.5 from the number stack.
  ASSERT_TRUE(pushNumber(g, 7.5f));
  c.arguments = {valueArgument(1)};
  // Moves the stacked number into the level's first cell and has to come before
  // allocateLevelVariables, which binds the parameter to that cell.
  passArgumentValues(g, store, kCallLibrary);
  ASSERT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(g.interpreter.calls.levelRecords[1].argumentCount, 1);
  const int32_t first = g.interpreter.calls.levelRecords[1].firstCell;
  EXPECT_FLOAT_EQ(getCellNumber(store, first + 1), 7.5f);
  allocateLevelVariables(g, store, tables);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  const int32_t a = levelVariableCell(g, 1, packed("A"));
  const int32_t cParam = levelVariableCell(g, 1, packed("C"));
  // The parameter shares the argument's cell rather than getting a new one.
  EXPECT_EQ(a, first + 1);  // the argument's cell
  EXPECT_FLOAT_EQ(getCellNumber(store, a), 7.5f);
  EXPECT_NE(cParam, 0);  // a fresh cell for the missing argument
  EXPECT_NE(cParam, a);
  EXPECT_NE(levelVariableCell(g, 1, packed("B")), 0);
  EXPECT_EQ(c.undefinedParameterCount, 0);
}

TEST_F(ProgramVariablesTest, ATextForANumberParameterIsOfTheWrongType) {
  ProgramTables tables;
  tables.localNames = {packed("N")};
  tables.parameterMap = {1};
  ASSERT_TRUE(pushText(g, "words"));
  g.interpreter.calls.arguments = {valueArgument(kTextArgumentCode)};
  passArgumentValues(g, store, kCallLibrary);
  ASSERT_TRUE(g.statusCode.isBlank());
  // Passing the text succeeds; the mismatch shows only here, where the value meets N, a number
  // name as it lacks the $ ending.
  allocateLevelVariables(g, store, tables);
  EXPECT_EQ(g.statusCode.trimmed(), "UIVTYP");
}

TEST_F(ProgramVariablesTest, AnArgumentVariableThatDoesNotExistIsRefused) {
  ProgramTables tables;
  tables.localNames = {packed("N")};
  tables.parameterMap = {1};
  VariableName missing;
  // Parsing checks only the form of the name, so it succeeds although no such variable exists. The
  // failure comes when the level binds it.
  ASSERT_GT(parseVariableName(engine::engineStatus().statusCode, "NOSUCH", 1, 6, missing), -1);
  g.interpreter.calls.arguments = {missing};
  g.interpreter.calls.undefinedParameterCount = 1;
  allocateLevelVariables(g, store, tables);
  EXPECT_EQ(g.statusCode.trimmed(), "UIPUND");
}

TEST_F(ProgramVariablesTest, AnExecuteLevelGivesItsCellsBackAndAKeepingLevelDoesNot) {
  ProgramTables tables;
  tables.localNames = {packed("X"), packed("Y")};
  LevelRecord& record = g.interpreter.calls.levelRecords[1];
  record.callType = kCallExecute;
  allocateLevelVariables(g, store, tables);
  // Two locals without arguments take two cells.
  EXPECT_EQ(store.localCounter, record.firstCell + 2);
  record.keepVariables = 1;
  releaseLevelVariables(g, store, 1);
  // With keepVariables set, a release leaves both the counter and the table alone, so the same
  // level can be released again below.
  EXPECT_EQ(store.localCounter, record.firstCell + 2);
  EXPECT_FALSE(level(1).variables.empty());
  record.keepVariables = 0;
  releaseLevelVariables(g, store, 1);
  EXPECT_EQ(store.localCounter, record.firstCell);
  EXPECT_TRUE(level(1).variables.empty());
}

TEST_F(ProgramVariablesTest, TooManyExternalsAreRefused) {
  ProgramTables tables;
  tables.externalNames.assign(1025, packed("G"));
  allocateLevelVariables(g, store, tables);
  EXPECT_EQ(g.statusCode.trimmed(), "AMXEXT");
  g.statusCode.clear();
  tables.externalNames.resize(300);
  allocateLevelVariables(g, store, tables);
  EXPECT_TRUE(g.statusCode.isBlank());
  // 300 names need exactly three blocks, indexes 0 to 2, and the fourth stays unallocated.
  EXPECT_NE(level(1).externalBlocks[2], nullptr);
  EXPECT_EQ(level(1).externalBlocks[3], nullptr);
  clearLevelExternals(g, 1);
  EXPECT_EQ(level(1).externalBlocks[0], nullptr);
}

// Goes through the whole command path instead of the fixture, so it resets the shared interpreter
// and command handlers itself.
TEST(GosubInATextFile, FailsAsTheFileHasNoLocalSubroutines) {
  EngineGlobals& g = engineGlobals();
  testkit::clearCommandHandlers();
  testkit::startStatementServices();
  g.interpreter = InterpreterState{};
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  const auto folder = testkit::testScratchFolder("gosub");
  const std::string path = testkit::writeCommandFile(folder, "g.cmd", {"GOSUB NOWHERE"});
  StatusBuffer status;
  runEngineCommand(ws.get(), nullptr, nullptr, "EXE '" + path + "'", status);
  EXPECT_EQ(std::string(status.data(), 6), "UISNEX");
  // The error also has to unwind the level that the EXE command opened.
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  testkit::clearCommandHandlers();
  std::filesystem::remove_all(folder);
}

}  // namespace program_variables_test
}  // namespace
}  // namespace engine
