// Looking ahead in the running program for the command the next statement
// runs: nothing is run, the status is kept, and the walk reads the program's
// pages through the page cache.
#include "machine_fixture.h"

#include "platform/status_codes.h"

namespace engine::testing {
namespace {
namespace command_look_ahead_test {

class LookAheadTest : public MachineTest {
 protected:
  // Looks ahead from a position of the loaded program's code.
  int32_t peekFrom(int32_t snippetPosition) {
    int32_t position = snippetPosition + kPageSize;
    peekNextCommand(g, *fl, position);
    return position - kPageSize;
  }
};

TEST_F(LookAheadTest, FindsTheCommandOfTheNextStatementWithoutRunningIt) {
  const int32_t start = here();
  number(5);
  op(69);
  text("t");
  const int32_t command = here();
  op(123);  // PRInt
  op(712);  // COPy, an extended code
  op(1);
  loadProgram();
  g.commandCode = 17;
  EXPECT_EQ(peekFrom(start), command + 1);
  EXPECT_EQ(g.commandCode, 287);
  EXPECT_EQ(numberTop(), 0);
  EXPECT_EQ(textTop(), 0);
  EXPECT_EQ(peekFrom(command + 1), command + 1 + 2);
  EXPECT_EQ(g.commandCode, 60);
  EXPECT_EQ(status(), "");
}

TEST_F(LookAheadTest, StatementEndsWithoutACommand) {
  // An END or a control code ends the walk with no command; an opcode 5
  // keeps the command code that was there.
  const int32_t atEnd = here();
  number(1);
  op(1);
  const int32_t atFive = here();
  text("x", 5);
  op(1);
  loadProgram();
  g.commandCode = 17;
  peekFrom(atEnd);
  EXPECT_EQ(g.commandCode, kNoCommand);
  g.commandCode = 17;
  peekFrom(atFive);
  EXPECT_EQ(g.commandCode, 17);
}

TEST_F(LookAheadTest, AnUnreadablePageOrCorruptCodeKeepsTheStatus) {
  op(123);
  loadProgram();
  g.statusCode.set(status::UIDINV);
  g.commandCode = 17;
  int32_t position = 40 * kPageSize;  // past the file's pages
  peekNextCommand(g, *fl, position);
  EXPECT_EQ(g.commandCode, kNoCommand);
  EXPECT_EQ(status(), "UIDINV");

  reset();
  raw({255});
  loadProgram();
  peekFrom(kSnippetStart);
  EXPECT_EQ(g.commandCode, kNoCommand);
  EXPECT_EQ(status(), "");
}

}  // namespace command_look_ahead_test
}  // namespace
}  // namespace engine::testing
