// The interpreter's start state and the commands read back from I-code.
#include "engine/files/interpreter_reset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/expressions/opcode_tables.h"
#include "engine/files/file_layer.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace interpreter_reset_test {

TEST(InterpreterReset, StartStateAndMaps) {
  EngineGlobals& g = engineGlobals();
  // Other values are planted in the globals, the fetch state and the file layer first, so the
  // checks cannot pass merely because nothing had been used yet.
  g.rawLength = 12;
  g.commandCode = 5;
  g.interpreter.control.controlLevelCount = 3;
  statementFetchState() = {7, 4, 9, 1, 1};
  FileLayer& files = engineFiles();
  files.cache.slots[3].fileCode = 4;
  files.cache.slots[3].page = 2;
  files.cache.head = 3;
  resetInterpreterTables();
  // The paged I-code cache starts empty: every slot free, head 1.
  EXPECT_EQ(files.cache.slots[3].fileCode, 0);
  EXPECT_EQ(files.cache.slots[3].page, 0);
  EXPECT_EQ(files.cache.head, 1);
  EXPECT_EQ(statementFetchState().savedPromptLength, 0);
  // The fetch index starts at -1 while the other four fields start at 0, so zeroing the whole
  // struct would not be enough.
  EXPECT_EQ(statementFetchState().fetchIndex, -1);
  EXPECT_EQ(statementFetchState().fetchCount, 0);
  EXPECT_EQ(statementFetchState().fetchSwitchA, 0);
  EXPECT_EQ(statementFetchState().fetchSwitchB, 0);
  EXPECT_EQ(g.rawLength, 0);
  EXPECT_EQ(g.commandCode, kNoCommand);
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
  const ControlLevel& base = g.interpreter.control.controlLevels[0];
  // Level 0 is filled in although the level count is 0. Its range ends at 2147483646, one below
  // the largest signed 32-bit value.
  EXPECT_EQ(base.kind, 392);
  EXPECT_EQ(base.start, 0);
  EXPECT_EQ(base.end, 2147483646);
  EXPECT_EQ(icode::optionOfOpcode(69), 28);     // CENter
  EXPECT_EQ(icode::functionOfOpcode(38), 49);   // CENtre
  EXPECT_EQ(icode::functionOfOpcode(1347), 269);  // STRCONV
}

TEST(InterpreterReset, CommandsFromOpcodes) {
  EngineGlobals& g = engineGlobals();
  struct Case {
    int16_t opcode;
    CommandCode command;
    const char* status;
  };
  // Accepted and refused opcodes lie side by side, such as 128 and 129 or 1057 and 1058. A refused
  // one gives command 392 together with a status.
  const Case cases[] = {
      {128, 391, ""}, {101, lookupCommandVerb("ACTION"), ""}, {1057, lookupCommandVerb("PANELSEQ"), ""},
      {99, 392, "AICODE"}, {129, 392, "AICODE"}, {1058, 392, "AICODE"}, {-5, 392, "AICODE"},
  };
  for (const Case& c : cases) {
    // A status is set beforehand to show that success blanks it and refusal replaces it: after 128
    // it is blank, after 99 it reads AICODE.
    g.statusCode.set(status::UFANEX);
    const CommandCode got = commandFromIcodeNumber(c.opcode);
    // Only the first character is blanked on success.
    EXPECT_EQ(g.statusCode.isBlank() ? std::string() : g.statusCode.trimmed(), c.status) << c.opcode;
    EXPECT_EQ(got, c.command) << c.opcode;
  }
  // The last case leaves AICODE in the global status, which would otherwise carry over into later
  // tests.
  g.statusCode.clear();
}

}  // namespace interpreter_reset_test
}  // namespace
}  // namespace engine
