/*
 * Runs command texts against small test handlers and checks how the status code a handler leaves
 * becomes the caller's answer. A run gives 1 or 0 and fills a status buffer; engineRunCommand and
 * takeEngineErrorCode put the code in the last error buffer instead. The handlers note what they
 * saw in file-level variables, because the current workspace and the view's owner are reset once
 * the run ends. The engine's status codes are global, so the fixture clears them before each test.
 */
#include "frontend/command_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace command_runner_test {

void* seenOwner = nullptr;
EngineContext* seenWorkspace = nullptr;

// The owner and the workspace have to be noted here, during the call, as neither can be read after
// it. WLNPAR is a warning, so the run still answers 1, while the UIDVAL of the next handler makes
// it 0.
void warns(const CommandCall& call) {
  seenOwner = call.view ? call.view->ownerCommand : nullptr;
  seenWorkspace = currentWorkspace();
  engineGlobals().statusCode.set("WLNPAR");
}
void fails(const CommandCall&) { engineGlobals().statusCode.set("UIDVAL"); }

class CommandRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    // The pending code must be cleared as well: takeEngineErrorCode prefers it to the main one, so
    // a leftover would hide the code under test.
    engineGlobals().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
  }
  static std::string text(const StatusBuffer& b) { return std::string(b.data(), b.size()); }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  // Only its address matters: it is handed in as the owner command and compared with what the
  // handler saw.
  int owner = 0;
};

TEST_F(CommandRunnerTest, AWarningIsSuccessWithABlankStatusAndTheContextIsResetAfter) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &warns);
  StatusBuffer status;
  EXPECT_EQ(runEngineCommand(&workspace, view.get(), &owner, "TSIZE 5", status), 1);
  EXPECT_EQ(status[0], ' ');
  EXPECT_EQ(seenOwner, &owner);  // set while the command ran
  EXPECT_EQ(seenWorkspace, &workspace);
  EXPECT_EQ(view->ownerCommand, nullptr);
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(currentView(), nullptr);
}

TEST_F(CommandRunnerTest, AFailureLeavesItsCodeInTheStatusAndTheLastErrorBuffer) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &fails);
  StatusBuffer status;
  EXPECT_EQ(runEngineCommand(&workspace, view.get(), nullptr, "TSIZE 5", status), 0);
  EXPECT_EQ(text(status), "UIDVAL");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank() || engineGlobals().statusCode.text[0] == ' ');

  // This entry takes no status buffer, so the same failure has to be read from the last error
  // buffer.
  EXPECT_EQ(engineRunCommand(&workspace, view.get(), nullptr, "TSIZE 5"), 0);
  EXPECT_EQ(text(engineLastErrorCode()), "UIDVAL");
}

TEST_F(CommandRunnerTest, ACommandWithoutItsHandlerIsNotAvailable) {
  StatusBuffer status;
  // SetUp cleared the handlers and none is set here, so the command word is known but has nothing
  // to run.
  EXPECT_EQ(runEngineCommand(&workspace, view.get(), nullptr, "TSIZE 5", status), 0);
  EXPECT_EQ(text(status), "UICSYS");
}

TEST_F(CommandRunnerTest, ATextLongerThanTheLineIsRefusedUntouched) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &warns);
  seenWorkspace = nullptr;
  StatusBuffer status;
  // Eight characters of a valid command and then a full line of blanks make the text eight longer
  // than the line size. Were it cut to fit instead of refused, TSIZE would run and set
  // seenWorkspace, which is reset above because an earlier test may have filled it.
  const std::string longText = "TSIZE 5;" + std::string(kCommandLineSize, ' ');
  EXPECT_EQ(runEngineCommand(&workspace, view.get(), nullptr, longText, status), 0);
  EXPECT_EQ(text(status), "UITBUF");
  EXPECT_EQ(seenWorkspace, nullptr);  // nothing ran
}

TEST_F(CommandRunnerTest, TakeEngineErrorCodeKeepsTheSecondaryCode) {
  EngineGlobals& g = engineGlobals();
  g.statusCode.set("UIDVAL");
  g.pendingStatusCode.set("NICODW");
  // With both codes set the pending one wins, and both are blanked. The second call therefore
  // finds nothing and blanks the last error buffer, so an old code does not linger there.
  takeEngineErrorCode();
  EXPECT_EQ(text(engineLastErrorCode()), "NICODW");
  EXPECT_EQ(g.statusCode.text[0], ' ');
  EXPECT_EQ(g.pendingStatusCode.text[0], ' ');
  takeEngineErrorCode();
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
}

}  // namespace command_runner_test
}  // namespace
}  // namespace engine
