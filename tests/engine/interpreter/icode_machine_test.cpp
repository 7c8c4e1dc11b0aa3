// The main loop: constants, pages, END, options and commands, the codes that
// are refused, and the statement skip of a program file.
#include "machine_fixture.h"

#include <algorithm>

#include "engine/expressions/opcode_tables.h"
#include "platform/status_codes.h"

namespace engine::testing {
namespace {
namespace icode_machine_test {

TEST_F(MachineTest, ConstantsArePushedAsTheOpcodeTableSays) {
  op(9);
  op(10);
  op(11);
  op(12);
  op8(132, 200);
  op16(143, -150);
  op16(144, 32000);
  number(-2.75f);
  op(13);
  op(14);
  text("abc");
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  const std::vector<float> expected{0.0f, 1.0f, 2.0f, 1e11f, 200.0f, -1.5f, 32000.0f, -2.75f, -2.75f};
  ASSERT_EQ(numberTop(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(numberEntry(static_cast<int>(i + 1)), expected[i]) << i;
  ASSERT_EQ(textTop(), 2);
  EXPECT_EQ(textEntry(1), "");
  EXPECT_EQ(textEntry(2), "abc");
}

TEST_F(MachineTest, EndStopsWithOpcodeOneAndThePositionAfterIt) {
  op(10);
  const int32_t end = here();
  op(1);
  op(10);
  EXPECT_EQ(runSnippet(), end + 1);
  EXPECT_EQ(g.interpreter.currentOpcode, kOpcodeEnded);
  EXPECT_EQ(numberTop(), 1);
}

TEST_F(MachineTest, ZeroBytesAtAPageEndRunOnInTheNextSlot) {
  // A text that does not fit the rest of page 1 starts page 2 (the writer
  // zero-fills the gap); the machine walks the zeros and follows.
  op(10);
  text(std::string(200, 'x'));
  while (here() < 2 * kPageSize - 100) text(std::string(200, 'y'));
  text(std::string(150, 'z'));
  op(1);
  ASSERT_GE(c.writer.page, 2);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.interpreter.currentOpcode, kOpcodeEnded);
  EXPECT_EQ(textEntry(textTop()), std::string(150, 'z'));
}

TEST_F(MachineTest, ValuesBindToTheOptionsThatFollowThemAndTheRestToTheLeadingArgument) {
  number(5);
  op(69);  // CENter: the opcode CENter and CENtre share reads back as 28
  number(7);
  number(8);
  text("t");
  const int32_t command = here();
  op(123);  // PRInt
  op(10);
  EXPECT_EQ(runSnippet(), command + 1);
  EXPECT_EQ(g.commandCode, 287);
  ASSERT_TRUE(optionPresent(g, 28));
  EXPECT_FALSE(optionPresent(g, 29));
  EXPECT_EQ(parameterSlot(g, 28).numberCount, 1);
  ASSERT_TRUE(optionPresent(g, kLeadingArgument));
  const ParameterSlot& rest = parameterSlot(g, kLeadingArgument);
  EXPECT_EQ(rest.firstNumber, 2);
  EXPECT_EQ(rest.numberCount, 2);
  EXPECT_EQ(rest.textCount, 1);
  EXPECT_EQ(numberTop(), 3);  // the value after the command is not run
}

TEST_F(MachineTest, ACommandWithoutValuesLeavesTheLeadingArgumentAbsent) {
  op(712);  // COPy, an extended code
  runSnippet();
  EXPECT_EQ(g.commandCode, 60);
  EXPECT_FALSE(optionPresent(g, kLeadingArgument));
}

TEST_F(MachineTest, UndefinedCodesAreRefusedAsCorruptedCode) {
  for (int code : {53, 55, 95, 99, 129, 258, 697, 699, 1058, 1099, 1164, 1299, 1356, 1535}) {
    reset();
    op(code);
    runSnippet();
    EXPECT_EQ(status(), "CICODE") << code;
  }
  for (std::vector<uint8_t> field : {std::vector<uint8_t>{133, 0}, {134, 0}, {145, 0, 0}, {149, 0, 0},
                                     {162, 1, 0}, {167, 0}, {180, 0}, {220, 2, 0, 0}, {226}, {255}}) {
    reset();
    raw(field);
    runSnippet();
    EXPECT_EQ(status(), "CICODE") << int(field[0]);
  }
}

TEST_F(MachineTest, OpcodeFifteenGrowsTheStackThenFails) {
  op(15);
  runSnippet();
  EXPECT_EQ(status(), "CICODE");
  EXPECT_EQ(numberTop(), 1);
}

TEST_F(MachineTest, CorruptCodeEndsWithAStatusAndWritesNothingOutsideItsPages) {
  // An instruction whose length runs past its page, a pop of an empty stack,
  // a snippet that runs off the last buffer.
  c.writer.pages.assign(1, IcodePage{});
  c.writer.pages[0][1022] = 169;
  c.writer.pages[0][1023] = 10;
  runSnippet(kSnippetStart + 1022);
  EXPECT_EQ(status(), "CICODE");

  reset();
  op(157);
  runSnippet();
  EXPECT_EQ(status(), "CICODE");

  reset();
  op(10);
  runSnippet(kSnippetStart + (kLastCompileSlot - kFirstCompileSlot + 1) * kPageSize);
  EXPECT_EQ(status(), "CICODE");
  EXPECT_EQ(numberTop(), 0);
}

TEST_F(MachineTest, AFullNumberStackFailsInsteadOfWritingPastIt) {
  for (int i = 0; i < kNumberStackSize; ++i) ASSERT_TRUE(pushNumber(g, 1.0f));
  op(10);
  runSnippet();
  EXPECT_EQ(status(), "EXPLNG");
  EXPECT_EQ(numberTop(), kNumberStackSize);
}

// Code that pushes one constant and ends runs without its page, and ends as
// the same code run from the page does: status, number stack, opcode and
// position compared field by field, with room on the stack, with a full
// stack, and with a status standing before it runs.
TEST_F(MachineTest, AConstantSnippetEndsAsTheSameCodeRunFromItsPage) {
  struct End {
    std::string status;
    int16_t numbers = 0;
    float top = 0.0f;
    int16_t opcode = 0;
    int32_t position = 0;
    bool operator==(const End&) const = default;
  };
  enum class Before { kRoom, kFullStack, kStatus };
  const auto prepare = [&](Before before) {
    reset();
    for (int i = 0; before == Before::kFullStack && i < kNumberStackSize; ++i) ASSERT_TRUE(pushNumber(g, 3.0f));
    if (before == Before::kStatus) g.statusCode.set(::status::UIDIVZ);
  };
  const auto ended = [&](int32_t position) {
    const int16_t n = g.parsed.numberCount;
    return End{status(), n, g.parsed.numbers[static_cast<size_t>(n)], g.interpreter.currentOpcode, position};
  };
  const std::vector<std::vector<uint8_t>> constants{
      {9, 1},        {10, 1},         {11, 1},           {12, 1, 0},           {132, 200, 1},
      {143, 0xFF, 0x6A, 1}, {144, 0x7D, 0x00, 1}, {160, 0xC0, 0x30, 0x00, 0x00, 1, 0, 0}};
  for (const auto& code : constants) {
    for (const Before before : {Before::kRoom, Before::kFullStack, Before::kStatus}) {
      prepare(before);
      fl->buffers[kFirstCompileSlot].fill(0);
      std::copy(code.begin(), code.end(), fl->buffers[kFirstCompileSlot].begin());
      int32_t position = 0;
      runIcode(g, *fl, 0, 0, position, kFirstCompileSlot);
      const End fromPage = ended(position);
      prepare(before);
      fl->buffers[kFirstCompileSlot].fill(0);
      position = 0;
      ASSERT_TRUE(runConstantSnippet(g, *fl, code, position)) << int(code[0]);
      EXPECT_EQ(ended(position), fromPage) << int(code[0]) << " " << static_cast<int>(before);
    }
  }
  // Anything else is left to the machine, untouched.
  for (const std::vector<uint8_t>& code : std::vector<std::vector<uint8_t>>{
           {10}, {10, 10, 1}, {1}, {155, 0, 0, 0, 1, 1}, {132, 1}, {160, 0, 0, 1}, {13, 1}, {0, 1}}) {
    reset();
    int32_t position = 7;
    EXPECT_FALSE(runConstantSnippet(g, *fl, code, position)) << int(code[0]);
    EXPECT_EQ(position, 7);
    EXPECT_EQ(numberTop(), 0);
    EXPECT_EQ(status(), "");
  }
}

TEST_F(MachineTest, BuiltInFunctionsAnswerNotAvailableUntilAnEvaluatorIsInstalled) {
  number(-3);
  op(400);  // ABSolute
  runSnippet();
  EXPECT_EQ(status(), "UICSYS");

  reset();
  static int seen = -1;
  editIcode([](IcodeServices& s) {
    s.evalBuiltinFunction = [](EngineGlobals&, int function) { seen = function; };
  });
  op(38);  // CENter and CENtre share the opcode; CENtre runs
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(seen, 49);
}

// The services are those of the workspace the code runs in, not the
// start-up record's.
TEST_F(MachineTest, TheCodeRunsTheServicesOfItsWorkspace) {
  static int startUp = -1;
  static int own = -1;
  editIcode([](IcodeServices& s) {
    s.evalBuiltinFunction = [](EngineGlobals&, int function) { startUp = function; };
  });
  EngineServices mine;
  mine.icode.evalBuiltinFunction = [](EngineGlobals&, int function) { own = function; };
  WorkspacePtr other = makeWorkspace(mine);
  {
    CurrentContextScope inOther{other.get(), nullptr};
    op(38);  // CENtre
    op(1);
    runSnippet();
  }
  EXPECT_EQ(status(), "");
  EXPECT_EQ(own, 49);
  EXPECT_EQ(startUp, -1);
}

TEST_F(MachineTest, DefineCreatesTheCollectedNamesAndRunsOn) {
  op32(159, packedPart("A"));
  op32(159, packedPart("B$"));
  op(714);  // DEFine
  op(10);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.interpreter.currentOpcode, kOpcodeEnded);
  EXPECT_EQ(g.commandCode, 73);
  EXPECT_EQ(g.interpreter.names.nameSlotCount, 0);
  EXPECT_EQ(variable("A"), 0.0f);
  EXPECT_EQ(textVariable("B$"), "");
  EXPECT_EQ(numberTop(), 1);
}

TEST_F(MachineTest, DefineWithUndefinedParametersFailsAfterCreatingTheVariables) {
  g.interpreter.calls.undefinedParameterCount = 2;
  op32(159, packedPart("A"));
  op(714);
  runSnippet();
  EXPECT_EQ(status(), "UIPUND");
  g.statusCode.clear();
  EXPECT_EQ(variable("A"), 0.0f);
}

TEST_F(MachineTest, SystemVariableNameReplacesTheTopTextInASnippet) {
  SystemVariableLevels& s = g.interpreter.systemVariables;
  s.systemVariableLevel = 1;
  const std::string padded = "WIDTH     ";
  std::copy(padded.begin(), padded.end(), s.systemVariableNames[1][1].begin());
  number(2.2f);
  text("placeholder");
  op(833);  // QNVAREXE
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.commandCode, 187);
  EXPECT_EQ(textEntry(1), "WIDTH");
  EXPECT_EQ(numberEntry(1), 2.0f);
}

// ---- statement skip in a program file ----

TEST_F(MachineTest, ProgramStartsAtTheFirstEntryOfItsAddressTable) {
  op(10);
  op(1);
  loadProgram();
  EXPECT_EQ(runProgram(), 2 * kPageSize + 2);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(numberTop(), 1);
}

TEST_F(MachineTest, AfterAFailedAssignmentTheProgramResumesAtTheNextStatement) {
  op32(155, packedPart("NOPE"));  // undefined
  op32(157, packedPart("X"));
  const int32_t next = here();
  op(10);
  op32(157, packedPart("Y"));
  op(1);
  loadProgram();
  EXPECT_EQ(runProgram(), next + kPageSize);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(g.commandCode, kNoCommand);
}

TEST_F(MachineTest, AfterAFailedArgumentTheCommandOfTheStatementIsNamed) {
  op32(155, packedPart("NOPE"));
  op(69);
  op(123);  // PRInt
  const int32_t next = here();
  op(1);
  loadProgram();
  EXPECT_EQ(runProgram(), next + kPageSize);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(g.commandCode, 287);
}

TEST_F(MachineTest, ASnippetIsNotSkipped) {
  op32(155, packedPart("NOPE"));
  const int32_t next = here();
  op(123);
  EXPECT_EQ(runSnippet(), next);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(g.commandCode, kNoCommand);
}

}  // namespace icode_machine_test
}  // namespace
}  // namespace engine::testing
