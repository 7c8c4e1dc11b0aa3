// DO and DIRectory as command text: DO hands the text to the shell exactly as
// typed, and neither command starts anything or changes a folder while a
// file's text may be running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "frontend/command_runner.h"
#include "frontend/load_entry.h"
#include "engine/report_commands/report_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/workspace/workspace_load.h"
#include "engine/workspace_commands/restore_command.h"
#include "engine/workspace_commands/system_commands.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace system_commands_test {

namespace fs = std::filesystem;

class SystemCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    folder = testkit::testScratchFolder("system-");
    startFolder = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(startFolder);
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    fs::remove_all(folder);
  }
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }

  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  fs::path folder;
  fs::path startFolder;
};

TEST_F(SystemCommandsTest, DoRunsTheTextAsTypedWithOuterQuotesBlanked) {
  const fs::path marker = folder / "Made By Do";
  // Case is kept and the outer quotes go; the inner ones reach the shell.
  ASSERT_EQ(run("DO \"touch '" + marker.string() + "'\""), "");
  EXPECT_TRUE(fs::exists(marker));
}

// The shell's command line holds at most 4,095 bytes: a longer text is
// refused whole and nothing of it runs; a full command line still runs.
TEST_F(SystemCommandsTest, DoRefusesATextOf4096BytesOrMore) {
  const fs::path marker = folder / "long";
  std::string text = "touch '" + marker.string() + "'; : ";
  text.append(4096 - text.size(), 'x');
  EXPECT_EQ(run("DO " + text), "UITBUF");
  EXPECT_FALSE(fs::exists(marker));
  text.resize(4095 - 3);
  EXPECT_EQ(run("DO " + text), "");
  EXPECT_TRUE(fs::exists(marker));
}

// Opening a design must never run anything: while a file's text may run,
// DO and DIRectory answer "UICLNK" and change nothing.
TEST_F(SystemCommandsTest, NothingStartsOrMovesWhileFileTextRuns) {
  const fs::path marker = folder / "marker";
  {
    FileTextScope loading;
    EXPECT_EQ(run("DO touch " + marker.string()), "UICLNK");
    EXPECT_EQ(run("DIRectory " + folder.string()), "UICLNK");
  }
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(fs::current_path(), startFolder);
}

// Opening a design (the document open, with its stored commands asked for)
// whose stored command lines and stored text file hold DO starts nothing;
// the lines are kept as text, and run again as a rerun runs them (inside the
// scope a load or rerun holds) each answers "UICLNK" without touching the
// marker.
TEST_F(SystemCommandsTest, RestoringADesignWithStoredDoStartsNothing) {
  const fs::path marker = folder / "ran";
  const std::string line = "DO touch " + marker.string();
  testkit::DesignWriter design("TOP");
  design.number(100);
  design.items().moveTo(0, 0).lineTo(1, 0);
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(
      design, {testkit::storedCommandsSection({{1, line}, {1, "DO \"touch " + marker.string() + "\""}}),
               testkit::storedTextSection({line})});
  const fs::path file = folder / "stored.xrq";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  WorkspaceLoadRequest options;
  options.runStoredCommands = true;
  LoadEntryOutcome outcome;
  ASSERT_EQ(engineLoadWorkspaceFile(0, file.string(), "", &workspace, options, outcome), 1);
  ASSERT_TRUE(workspace.load.hasDesign);
  EXPECT_EQ(workspace.load.rerunPending, 1);
  EXPECT_FALSE(fs::exists(marker));
  std::vector<std::string> kept;
  for (const auto& stored : workspace.storedCommands) kept.push_back(stored.text);
  ASSERT_EQ(kept.size(), 2u);
  {
    FileTextScope rerun;
    for (const std::string& text : kept) EXPECT_EQ(run(text), "UICLNK") << text;
  }
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemCommandsTest, DirectoryChangesTheFolderOrAnswersItsStatus) {
  EXPECT_EQ(run("DIRectory " + folder.string()), "");
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(run("DIRectory " + (folder / "none").string()), "UFAVOL");
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(run("DIRectory /" + std::string(140, 'a')), "UITBUF");
}

// The text window as text: code 3 ends a line.
class LineWindow : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) text += static_cast<uint8_t>(c) == kEndOfLineCode ? '\n' : c;
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return kEndOfLineCode; }
  void clear() override {}
  std::string text;
};

// Shutdown closes the open channels in channel order, each with its line
// through the text output, and a second run finds nothing open.
TEST_F(SystemCommandsTest, ClosingTheEngineFilesClosesEveryChannelInOrder) {
  testkit::addCommandHandlers(engine::addReportCommandHandlers);
  const std::string input = (folder / "in.txt").string();
  { std::ofstream(input) << "a line\n"; }
  ASSERT_EQ(run("OPEn OUTput '" + (folder / "out.txt").string() + "'"), "");
  ASSERT_EQ(run("OPEn GET '" + input + "'"), "");
  EngineGlobals& g = engineGlobals();
  LineWindow window;
  TextWindow* saved = g.output.window;
  g.output.window = &window;
  closeEngineFiles();
  flushTextOutput(g.output);
  EXPECT_EQ(window.text, "Closing GET file.\nClosing OUTPUT file.\n");
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) EXPECT_EQ(g.channels.units[channel], nullptr);
  closeEngineFiles();
  flushTextOutput(g.output);
  EXPECT_EQ(window.text, "Closing GET file.\nClosing OUTPUT file.\n");
  g.output.window = saved;
}

}  // namespace system_commands_test
}  // namespace
}  // namespace engine
