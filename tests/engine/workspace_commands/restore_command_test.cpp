// REStore as command text: renaming a workspace that holds a design with
// UPDate, refusing without it, and loading a file into an empty workspace.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "frontend/command_runner.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/workspace_commands/restore_command.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "testkit/text_window_lines.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace restore_command_test {

// Each test gets its own workspace and view, but the command handlers, reader globals and engine
// status are shared by the whole process. SetUp and TearDown therefore both reset them, so neither
// an earlier test nor this one can influence the next.
class RestoreCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    // The view goes before the workspace is released. Members are destroyed only after TearDown
    // returns, so without this reset the view would outlive the released workspace.
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
  }
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    // A status that starts with a blank counts as success and becomes an empty string, so tests
    // compare with "" for success and with the code itself for a refusal.
    return code[0] == ' ' ? std::string() : code;
  }
  // A one-line design written to a file in the test's scratch folder.
  std::string designFile(const char* name) {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(10, 0);
    const std::string path = (testkit::testScratchFolder("restore-") / name).string();
    const auto bytes = testkit::writeDesignWorkspace(d);
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a test hands the path to REStore.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(RestoreCommandTest, LoadsIntoAnEmptyWorkspaceThenOnlyUpdateIsAccepted) {
  const std::string path = designFile("box.xrq");
  ASSERT_EQ(run("REStore \"" + path + "\""), "");
  ASSERT_EQ(workspace.load.hasDesign, 1);
  ASSERT_NE(workspace.root, nullptr);
  EXPECT_EQ(view->targetCursor.section, workspace.root);

  // A workspace that holds a design is renamed by UPDate and nothing is read.
  EXPECT_EQ(run("restore 'Other name.xrq' update"), "");
  EXPECT_EQ(workspace.filePath, "Other name.xrq");
  // The path names a readable design, so the refusal comes from the workspace already holding one.
  // The name set by UPDate must survive it.
  EXPECT_EQ(run("REStore \"" + path + "\""), "UWSCLE");
  EXPECT_EQ(workspace.filePath, "Other name.xrq");
}

// REStore typed at the command level says what it read.
TEST_F(RestoreCommandTest, TheRestoreIsReportedAtTheCommandLevel) {
  const std::string path = designFile("said.xrq");
  testkit::TextWindowLines window;
  TextWindow* saved = textOutput().window;
  // The window is local to this test. The saved pointer goes back before the first assertion,
  // because a failing ASSERT returns at once and would leave the output pointing at a destroyed
  // object.
  textOutput().window = &window;
  const std::string code = run("REStore \"" + path + "\"");
  // Flushed while the test's window is still installed, so a line held back in the output reaches
  // it.
  flushOutputLine(textOutput());
  textOutput().window = saved;
  ASSERT_EQ(code, "");
  EXPECT_NE(window.text.find(" Workspace restored.\n"), std::string::npos) << window.text;
}

TEST_F(RestoreCommandTest, AMissingFileLeavesTheWorkspaceEmpty) {
  EXPECT_NE(run("REStore \"" + (testkit::testScratchFolder("restore-") / "none.xrq").string() + "\""), "");
  EXPECT_EQ(workspace.load.hasDesign, 0);
}

}  // namespace restore_command_test
}  // namespace
}  // namespace engine
