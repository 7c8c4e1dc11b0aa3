// Jumps, computed jumps to labels, TRY blocks, control levels and RECover codes.
#include "machine_fixture.h"

#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "testkit/text_window_lines.h"

namespace engine::testing {
namespace {
namespace icode_control_test {

// Assembles short instruction sequences byte by byte, runs them and checks the status, the number
// stack and the control levels they leave. Jump offsets count from the first byte of the jump
// itself, and op32 takes five bytes, so here() is used to measure distances. LabelTest adds a
// program with a label table for computed jumps. A test that runs a second sequence calls reset()
// first, because status and stack carry over.
TEST_F(MachineTest, ConditionalJumpPopsItsNumberWhetherOrNotItJumps) {
  op(10);                     // 1: no jump
  op32(151, 0);
  op(9);                      // 0: jump over the push of 2
  const int32_t second = here();
  op32(151, 6);
  op(11);
  op(1);
  ASSERT_EQ(here() - second, 7);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(numberTop(), 0);
}

TEST_F(MachineTest, JumpsAreRelativeToTheJumpInstruction) {
  const int32_t jump = here();
  op32(150, 7);  // over the next two bytes
  op(10);
  op(1);
  op(11);
  op(1);
  // Five bytes for the jump and four single ones. Offset 7 lands on op(11), so only its 2 is
  // pushed.
  EXPECT_EQ(here() - jump, 9);
  runSnippet();
  EXPECT_EQ(numberTop(), 1);
  EXPECT_EQ(numberEntry(1), 2.0f);
}

TEST_F(MachineTest, AJumpOutsideThePagesIsRefused) {
  op32(150, -5000);
  runSnippet();
  EXPECT_EQ(status(), "CICODE");
  reset();
  // Far beyond the pages at the other end; both directions must give the same status.
  op32(150, 0x7fffff00);
  runSnippet();
  EXPECT_EQ(status(), "CICODE");
}

// The request is looked at only when a jump runs. The first sequence has none and finishes
// normally, leaving the request pending for the second.
TEST_F(MachineTest, AStopRequestEndsAProgramAtItsFirstJump) {
  workspaceGlobals().interruptRequested = 1;
  op(10);
  op(123);
  EXPECT_EQ(runSnippet(), here());
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.commandCode, 287);

  reset();
  op(10);
  op32(150, 5);
  op(11);
  runSnippet();
  EXPECT_EQ(status(), "ZZSTOP");
  // The number pushed before the jump remains, and op(11) behind it is not reached.
  EXPECT_EQ(numberTop(), 1);
}

TEST_F(MachineTest, TheInterruptPollIsAskedAtEveryJump) {
  // Static so that the lambda, which captures nothing, can count in it; set to 0 again for a
  // repeated run.
  static int polls = 0;
  polls = 0;
  editIcode([](IcodeServices& s) {
    s.pollInterrupt = [] {
      if (++polls == 3) workspaceGlobals().interruptRequested = 1;
    };
  });
  op32(150, 0);  // a jump to itself
  runSnippet();
  EXPECT_EQ(status(), "ZZSTOP");
  EXPECT_EQ(polls, 3);
}

// A program with labels 2, 3 and 32767 in front of pushes of 2, 3 and 7.
class LabelTest : public MachineTest {
 protected:
  void SetUp() override {
    jump = here();
    op(257);
    op(1);
    const int32_t two = here();
    op(11);
    op(1);
    const int32_t three = here();
    number(3);
    op(1);
    const int32_t last = here();
    number(7);
    op(1);
    loadProgram({{2, two}, {3, three}, {32767, last}});
  }
  // Pushes x and runs the computed jump.
  float jumpWith(float x) {
    // Each call must start with a blank status and an empty stack, since the refused jumps leave a
    // status behind.
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushNumber(g, x));
    runProgram(jump);
    // No label pushes -1, so it can stand for a jump that was refused.
    return numberTop() == 1 ? numberEntry(1) : -1.0f;
  }
  int32_t jump = 0;
};

TEST_F(LabelTest, ComputedJumpsRoundToTheNearestLabel) {
  // UIDVAL is for numbers outside the label range, ULBMIS for one within it that has no label.
  const struct {
    float x;
    float pushed;
    const char* status;
  } cases[] = {
      {2.5f, 3.0f, ""},           // rounds up to label 3
      {2.4f, 2.0f, ""},           // and down to label 2
      {32767.0f, 7.0f, ""},       // the highest label
      {32768.0f, -1.0f, "UIDVAL"},
      {-1.0f, -1.0f, "UIDVAL"},   // negative: too large as an unsigned number
      {-1e9f, -1.0f, "UIDVAL"},
      {5.0f, -1.0f, "ULBMIS"},    // no such label
  };
  for (const auto& t : cases) {
    EXPECT_EQ(jumpWith(t.x), t.pushed) << t.x;
    EXPECT_EQ(status(), t.status) << t.x;
  }
}

TEST_F(LabelTest, LabelRecordsNeverCrossAPage) {
  std::vector<std::pair<int16_t, int32_t>> many;
  for (int i = 0; i < 200; ++i) many.push_back({static_cast<int16_t>(100 + i), 0});
  // The smallest number comes last, as record 200 counted from 0, and label 299 is record 199.
  // Both follow record 170 and so are found through the second page.
  many.push_back({42, 0});
  resetIcodeCompiler(c);
  op(1);
  loadProgram(many);
  // Record 170 is the first that would cross the page end: it starts the
  // next page, and those after it follow.
  EXPECT_EQ(findLabel(*fl, 42, fileCode, kProgramTable), kPageSize);
  EXPECT_EQ(findLabel(*fl, 299, fileCode, kProgramTable), kPageSize);
  // A missing label gives 0 and leaves the status blank.
  EXPECT_EQ(findLabel(*fl, 7, fileCode, kProgramTable), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(MachineTest, TryBlocksSaveAndRestoreTheRebuildFlagAndTheErrorCodes) {
  ws->rebuilding = 1;
  // One code is already there before the block. The block adds a second, and leaving must bring
  // the count back to 1, not to 0.
  g.interpreter.control.errorCodeCount = 1;
  const int32_t tryAt = here();
  op32(152, 20);
  raw({161, 'U', 'I', 'V', 'U', 'N', 'D'});
  const int32_t leave = here();
  // The block covers 20 bytes. This jump stands at tryAt + 12, so its offset is 18 and it lands 10
  // bytes past the end, which closes the block.
  op32(153, tryAt + 30 - leave);  // to a position past the block's end
  while (here() < tryAt + 30) op(0);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
  EXPECT_EQ(g.interpreter.control.errorCodeCount, 1);
  EXPECT_EQ(ws->rebuilding, 1);
}

TEST_F(MachineTest, AJumpInsideATryBlockKeepsItOpen) {
  ws->rebuilding = 1;
  const int32_t tryAt = here();
  op32(152, 40);
  raw({161, 'U', 'I', 'V', 'U', 'N', 'D'});
  // Goes to the instruction right after it, at tryAt + 17, still short of the end at tryAt + 40.
  op32(153, 5);
  op(1);
  runSnippet();
  EXPECT_EQ(status(), "");
  ASSERT_EQ(g.interpreter.control.controlLevelCount, 1);
  const ControlLevel& level = g.interpreter.control.controlLevels[1];
  EXPECT_EQ(level.kind, 370);
  EXPECT_EQ(level.start, tryAt);
  EXPECT_EQ(level.end, tryAt + 40);
  EXPECT_EQ(g.interpreter.control.errorCodeCount, 1);
  EXPECT_EQ(std::string(g.interpreter.control.errorCodes[1].data(), 6), "UIVUND");
  // The flag stays 0 while the block is open; the saved 1 comes back only when it is closed.
  EXPECT_EQ(ws->rebuilding, 0);
}

TEST_F(MachineTest, TheFiftyFirstTryAndErrorCodeAreRefused) {
  // Each block reaches 1000 bytes ahead, so none has ended when the next one opens and they all
  // nest.
  for (int i = 0; i < kMaxControlLevels + 1; ++i) op32(152, 1000);
  runSnippet();
  EXPECT_EQ(status(), "ACTLEV");
  EXPECT_EQ(g.interpreter.control.controlLevelCount, kMaxControlLevels);

  reset();
  for (int i = 0; i < kMaxErrorCodes + 1; ++i) raw({161, 'E', 'R', 'R', 'O', 'R', '1'});
  runSnippet();
  EXPECT_EQ(status(), "AERLEV");
  EXPECT_EQ(g.interpreter.control.errorCodeCount, kMaxErrorCodes);
}

TEST_F(MachineTest, UnwindingStopsAtTheLevelsControlBase) {
  ControlStack& control = g.interpreter.control;
  control.controlLevelCount = 2;
  control.controlLevels[1] = ControlLevel{370, 0, 100, 200, 0, 0, 0, 0};
  control.controlLevels[2] = ControlLevel{370, 0, 300, 400, 0, 0, 0, 0};
  g.interpreter.calls.levelRecords[0].controlBase = 1;
  // Position 500 is past both ends, 200 and 400, but the base of 1 protects the first level and
  // only the second is closed.
  unwindControlLevels(g, 500);
  EXPECT_EQ(control.controlLevelCount, 1);

  // Fewer levels than the level's base: reported, and nothing is closed.
  testkit::TextWindowLines window;
  TextWindow* saved = textOutput().window;
  textOutput().window = &window;
  control.controlLevelCount = 0;
  unwindControlLevels(g, 500);
  // The line must be flushed while the test's window is still in place, and the old window
  // restored before the local one goes out of scope.
  flushOutputLine(textOutput());
  textOutput().window = saved;
  EXPECT_EQ(window.text, "Internal error CTRLEV\n");
  EXPECT_EQ(control.controlLevelCount, 0);
}

TEST_F(MachineTest, AMenuDefinitionInsideAMenuIsRefused) {
  op(6);
  op(10);
  op(6);
  runSnippet();
  EXPECT_EQ(status(), "AENDME");
  EXPECT_EQ(g.commandCode, 233);
  // The push between the two definitions ran, so the refusal comes from the second one, and the
  // first stays open.
  EXPECT_EQ(numberTop(), 1);
  ASSERT_EQ(g.interpreter.control.controlLevelCount, 1);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, 233);
}

TEST_F(MachineTest, EndOfAMenuDefinitionStopsOnEndMenu) {
  op(2);
  op(10);
  runSnippet();
  EXPECT_EQ(g.commandCode, 109);
  // Running stops at the end of the definition, so the push after it is not carried out.
  EXPECT_EQ(numberTop(), 0);
}

TEST_F(MachineTest, AMenuBlockOpensAFormLevelAndItsEndIsKept) {
  const int level = textScreen().formLevel;
  op(6);
  // The position of the end instruction itself, which the control level must hold afterwards.
  const int32_t end = here();
  op(2);
  op(10);
  runSnippet();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.commandCode, 109);
  EXPECT_EQ(textScreen().formLevel, level + 1);
  ASSERT_EQ(g.interpreter.control.controlLevelCount, 1);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, 109);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].end, end);
  // The block opened a form on the shared text screen, which would otherwise stay open for later
  // tests.
  resetTextScreen(textScreen());
}

}  // namespace icode_control_test
}  // namespace
}  // namespace engine::testing
