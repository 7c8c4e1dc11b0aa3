// The dispatcher: which handler each command code reaches, the codes it
// answers itself, and its rewrites of KERf, DIMension, DELete, LISt and SMOOTH.
#include "engine/dispatch/dispatcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace dispatcher_test {

// Checks which handler the dispatcher calls for a command code, and which codes it answers with a
// status or not at all. Recording handlers, one for each slot, append a Seen entry to a shared
// list; a test sets up the parsed options, dispatches a code through the fixture and then reads
// the list and the returned status. The list and the engine globals outlive a single test, so
// SetUp empties the list and both SetUp and TearDown clear the handlers, the command state and the
// status.
struct Seen {
  int slot;
  CommandCode command;
  int value;
  bool byPresent;
  bool offsetPresent;
  float offset;
};
// Handlers are installed as plain function pointers and cannot carry a reference to a test, so
// they reach the list through this function.
std::vector<Seen>& seen() {
  static std::vector<Seen> list;
  return list;
}

// One recording handler per slot, made from the slot number.
template <int Slot>
void record(const CommandCall& call) {
  const EngineGlobals& g = engineGlobals();
  const bool offset = g.parsed.present.test(179);
  // The option's number is found through the index kept in its slot, which is followed only when
  // the option is present; otherwise 0 is recorded.
  seen().push_back({Slot, call.command, call.value, g.parsed.present.test(22), offset,
                    offset ? numberAt(g, g.parsed.slots[179].firstNumber) : 0.0f});
}
template <int... Slots>
void installAll(std::integer_sequence<int, Slots...>) {
  // The fold expression sets the handler of every slot in the pack within one edit of the
  // services. Each slot gets its own instance of record, which is how an entry knows the slot that
  // was called.
  testkit::editServices([](EngineServices& s) { (s.commands.set(Slots, &record<Slots>), ...); });
}

struct DispatchFixture : ::testing::Test {
  void SetUp() override {
    testkit::clearCommandHandlers();
    clearCommandState(engineGlobals());
    engineGlobals().statusCode.clear();
    seen().clear();
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    clearCommandState(engineGlobals());
    engineGlobals().statusCode.clear();
  }
  void installRecorders() { installAll(std::make_integer_sequence<int, kHandlerSlotCount>{}); }
  // Returns the status after the dispatch, or an empty string when it is blank. It does not clear
  // the status first, so a test can set one beforehand and see whether the dispatcher keeps or
  // removes it.
  std::string dispatch(CommandCode code) {
    engineGlobals().commandCode = code;
    dispatchCommand();
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
};

TEST_F(DispatchFixture, EveryCommandWordIsAnsweredAndNothingReportsSuccessWithoutAHandler) {
  for (CommandCode code = 0; code <= kImpliedDrawCommand; ++code) {
    // The preset status separates the two quiet kinds: an assignment blanks it, while a code with
    // nothing to do leaves it standing.
    engineGlobals().statusCode.set("WXYZ12");
    const std::string status = dispatch(code);
    switch (dispatchKind(code)) {
      // SetUp removed the handlers, so each code that needs one is answered with UICSYS instead of
      // passing as done.
      case DispatchKind::kHandler: EXPECT_EQ(status, "UICSYS") << code; break;
      case DispatchKind::kCompiledOnly: EXPECT_EQ(status, "UICCOD") << code; break;
      case DispatchKind::kAssignment: EXPECT_EQ(status, "") << code; break;
      case DispatchKind::kNothing: EXPECT_EQ(status, "WXYZ12") << code; break;
    }
  }
}

TEST_F(DispatchFixture, EveryHandledCommandReachesExactlyOneHandler) {
  installRecorders();
  for (CommandCode code = 0; code <= kImpliedDrawCommand; ++code) {
    if (dispatchKind(code) != DispatchKind::kHandler) continue;
    seen().clear();
    // Present options can change the slot and the rewrites, so nothing may carry over from the
    // previous code.
    clearCommandState(engineGlobals());
    EXPECT_EQ(dispatch(code), "") << code;
    // DIMension calls two handlers in turn, BDEfault and then COPy.
    const size_t expected = code == commandCodeOf("DIMension") ? 2 : 1;
    EXPECT_EQ(seen().size(), expected) << code;
  }
}

TEST_F(DispatchFixture, EveryNamedAnswerFindsItsCommand) {
  // Each comparison adds 0 or 1 to its counter. The expected totals are fixed, so a code that is
  // added to or moved between these kinds needs them updated.
  int compiled = 0, assignments = 0, nothing = 0;
  for (CommandCode code = 0; code <= kImpliedDrawCommand; ++code) {
    compiled += dispatchKind(code) == DispatchKind::kCompiledOnly;
    assignments += dispatchKind(code) == DispatchKind::kAssignment;
    nothing += dispatchKind(code) == DispatchKind::kNothing;
  }
  EXPECT_EQ(compiled, 14);
  EXPECT_EQ(assignments, 7);
  EXPECT_EQ(nothing, 50);
}

TEST_F(DispatchFixture, AnswersAndSharedHandlersByName) {
  EXPECT_EQ(dispatchKind(commandCodeOf("IF")), DispatchKind::kCompiledOnly);
  EXPECT_EQ(dispatchKind(commandCodeOf("SET")), DispatchKind::kAssignment);
  EXPECT_EQ(dispatchKind(commandCodeOf("VERSION")), DispatchKind::kNothing);
  EXPECT_EQ(dispatchKind(kNoCommand), DispatchKind::kNothing);
  EXPECT_EQ(dispatch(kNoCommand), "");
  EXPECT_EQ(dispatch(commandCodeOf("IF")), "UICCOD");
  // Set beforehand, so that the empty answer below shows SET clearing an earlier status.
  engineGlobals().statusCode.set("UIDINV");
  EXPECT_EQ(dispatch(commandCodeOf("SET")), "");
  // Each pair names a command and the command whose code is its handler slot. No options are
  // present, so these are the default slots.
  const std::pair<const char*, const char*> shared[] = {
      {"RADius", "ANGle"}, {"CORner", "BETween"}, {"SPLIT", "BRIdge"}, {"DUPlicate", "COPy"},
      {"GOSUB", "EXEcute"}, {"PROmpt", "GET"}, {"LASt", "ITEm"}, {"SAVe", "PUNch"},
      {"UNGROUPM", "UNGROUPALl"}, {"DELete", "DL"}, {"DELETEH", "DL"}, {"KERf", "COPy"}};
  for (const auto& [name, owner] : shared) {
    ASSERT_NE(commandCodeOf(name), kNoCommand) << name;
    EXPECT_EQ(handlerSlot(commandCodeOf(name)), commandCodeOf(owner)) << name;
  }
  EXPECT_EQ(handlerSlot(commandCodeOf("ZOOm")), commandCodeOf("ZOOm"));
}

TEST_F(DispatchFixture, StyleAndFromChooseTheHandler) {
  EngineGlobals& g = engineGlobals();
  // handlerSlot reads the present options from the globals, so the same code can give another slot
  // from one call to the next. With this option set, DELete, DELETEH and LISt all go to STYle.
  g.parsed.present.set(245);  // STYle
  EXPECT_EQ(handlerSlot(commandCodeOf("DELete")), commandCodeOf("STYle"));
  EXPECT_EQ(handlerSlot(commandCodeOf("DELETEH")), commandCodeOf("STYle"));
  EXPECT_EQ(handlerSlot(commandCodeOf("LISt")), commandCodeOf("STYle"));
  g.parsed.present.reset(245);
  EXPECT_EQ(handlerSlot(commandCodeOf("LISt")), commandCodeOf("LISt"));
  EXPECT_EQ(handlerSlot(commandCodeOf("SMOOTH")), commandCodeOf("SMOOTH"));
  g.parsed.present.set(119);  // FROm
  // This slot is named by a constant of its own and not looked up from a command word.
  EXPECT_EQ(handlerSlot(commandCodeOf("SMOOTH")), kCurveSmoothingSlot);
}

TEST_F(DispatchFixture, KerfRunsAsTransformWithOffsetInPlaceOfBy) {
  installRecorders();
  EngineGlobals& g = engineGlobals();
  // The number is pushed before its option is recorded; the option then refers to the number
  // already there.
  ASSERT_TRUE(pushNumber(g, 0.5f));
  recordOptionParameter(g, 22);  // BY 0.5
  EXPECT_EQ(dispatch(commandCodeOf("KERf")), "");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].slot, commandCodeOf("COPy"));
  // The slot and the command differ on purpose: COPy's handler does the work and sees TRAnsform as
  // the command it was called for.
  EXPECT_EQ(seen()[0].command, commandCodeOf("TRAnsform"));
  EXPECT_FALSE(seen()[0].byPresent);
  EXPECT_TRUE(seen()[0].offsetPresent);
  // The value given with BY is now reached through the offset option's slot, so the rewrite moves
  // the parameter along with the present bit.
  EXPECT_FLOAT_EQ(seen()[0].offset, 0.5f);
}

// Changes the size before it fails, so the test can tell whether the defaults are also restored on
// the error path.
void setTextSizeAndFail(const CommandCall& call) {
  call.workspace->textDefaults.size = 9.0f;
  engineGlobals().statusCode.set("UIDVAL");
}
void setTextSize(const CommandCall& call) { call.workspace->textDefaults.size = 9.0f; }
void copyRecorder(const CommandCall& call) { record<0>(call); }

TEST_F(DispatchFixture, DimensionLeavesTheTextDefaultsAsTheyWere) {
  EngineContext workspace{engine::engineServices()};
  workspace.textDefaults.size = 2.5f;
  setCurrentWorkspace(&workspace);
  testkit::setCommandHandler(commandCodeOf("COPy"), &copyRecorder);
  testkit::setCommandHandler(commandCodeOf("BDEfault"), &setTextSizeAndFail);
  EXPECT_EQ(dispatch(commandCodeOf("DIMension")), "UIDVAL");
  EXPECT_TRUE(seen().empty());  // the copy does not run after a failed BDEfault
  // The handler set 9, the dispatcher put 2.5 back, and the handler's error was still returned.
  EXPECT_FLOAT_EQ(workspace.textDefaults.size, 2.5f);
  testkit::setCommandHandler(commandCodeOf("BDEfault"), &setTextSize);
  engineGlobals().statusCode.clear();
  EXPECT_EQ(dispatch(commandCodeOf("DIMension")), "");
  // One entry although two handlers ran: only the COPy handler records here.
  EXPECT_EQ(seen().size(), 1u);
  EXPECT_FLOAT_EQ(workspace.textDefaults.size, 2.5f);
  // The workspace is a local object and is gone before TearDown runs, so the global pointer must
  // be reset here.
  setCurrentWorkspace(nullptr);
}

TEST_F(DispatchFixture, UndoIsGivenTheValueOne) {
  installRecorders();
  EXPECT_EQ(dispatch(commandCodeOf("UNDO")), "");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].value, 1);
}

// The handlers are the current workspace's: a workspace made with a record
// of its own runs that record's, and between workspaces the start-up
// record's run.
TEST_F(DispatchFixture, TheCurrentWorkspacesRecordChoosesTheHandler) {
  const CommandCode zoom = commandCodeOf("ZOOm");
  // The template number serves as a label: 1 marks the start-up record's handler and 2 the one in
  // the workspace's own record.
  testkit::setCommandHandler(zoom, &record<1>);
  EngineServices own;
  own.commands.set(zoom, &record<2>);
  EngineContext ownWorkspace{own};
  EngineContext startUpWorkspace{engine::engineServices()};
  EngineContext plainWorkspace{builtinServices()};
  setCurrentWorkspace(&ownWorkspace);
  EXPECT_EQ(dispatch(zoom), "");
  setCurrentWorkspace(&startUpWorkspace);
  EXPECT_EQ(dispatch(zoom), "");
  setCurrentWorkspace(nullptr);
  EXPECT_EQ(dispatch(zoom), "");
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(seen()[0].slot, 2);
  EXPECT_EQ(seen()[1].slot, 1);
  EXPECT_EQ(seen()[2].slot, 1);
  setCurrentWorkspace(&plainWorkspace);
  EXPECT_EQ(dispatch(zoom), "UICSYS") << "a record without the handler does not fall back";
  setCurrentWorkspace(nullptr);
  // Still three entries: the refused dispatch called neither handler.
  EXPECT_EQ(seen().size(), 3u);
}

}  // namespace dispatcher_test
}  // namespace
}  // namespace engine
