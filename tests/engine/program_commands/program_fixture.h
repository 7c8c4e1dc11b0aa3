#pragma once
// A workspace (with or without a design) and a view, with the statement
// services, the channel commands and the program statements installed.
// Commands run through the front end's runner, programs are command-text
// files in a scratch folder, and the text output is kept as lines. The
// interpreter's state, the journal, the trace and the text screen's counts
// start afresh for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/report_commands/file_channels.h"
#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/program_commands/program_commands.h"
#include "engine/report_commands/report_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"
#include "testkit/text_window_lines.h"
#include "testkit/command_services.h"

namespace engine {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addReportCommandHandlers);
    testkit::addCommandHandlers(engine::addProgramCommandHandlers);
    resetEngineRecords();
    EngineGlobals& g = engineGlobals();
    savedWindow = g.output.window;
    g.output.window = &window;
    savedSearchPath = platform::getSearchPath();
    folder = testkit::testScratchFolder("program-");
    constructWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
  }
  void TearDown() override {
    EngineGlobals& g = engineGlobals();
    closeOpenFiles();
    flushTextOutput(g.output);
    g.output.window = savedWindow;
    platform::setSearchPath(savedSearchPath);
    resetEngineRecords();
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    std::filesystem::remove_all(folder);
  }

  // A design in the workspace: an empty root section, the view on it.
  void giveDesign() {
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  }

  // Runs a line as typed; the status it ended with, empty on success.
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    flushTextOutput(engineGlobals().output);
    const std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  // Runs a command's handler on a parsed state built option by option (for
  // what the compiler does not let a typed line give).
  struct Option {
    int option;
    std::vector<float> numbers;
    std::vector<std::string> texts;
  };
  std::string runParsed(std::string_view command, std::initializer_list<Option> options) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const Option& o : options) {
      for (float x : o.numbers) EXPECT_TRUE(pushNumber(g, x));
      for (const std::string& t : o.texts) EXPECT_TRUE(pushText(g, t));
      recordOptionParameter(g, o.option);
    }
    g.commandCode = commandCodeOf(command);
    {
      CurrentContextScope scope(&workspace, view.get());
      dispatchCommand();
    }
    flushTextOutput(g.output);
    const std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  std::string file(const std::string& name, const std::vector<std::string>& lines) const {
    return testkit::writeCommandFile(folder, name, lines);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string quoted(const std::string& text) { return quoteCommandText(text); }
  // Runs the lines as a command-text file.
  std::string runProgram(const std::vector<std::string>& lines) {
    return run("EXE " + quoted(file("prog.cmd", lines)));
  }

  VariableWorkspace* variables() { return &workspace.variables.store; }
  float number(std::string_view name) {
    float value = 0.0f;
    EXPECT_EQ(getNumberVariable(variables(), engine::engineStatus().statusCode, name, value), 1) << name;
    return value;
  }
  std::string text(std::string_view name) {
    std::string value;
    EXPECT_EQ(getStringVariableStd(variables(), engine::engineStatus().statusCode, name, value), 1) << name;
    return value;
  }
  bool defined(std::string_view name) {
    return isVariableDefined(variables(), engine::engineStatus().statusCode, name);
  }
  // The output since the last call.
  std::string output() {
    flushTextOutput(engineGlobals().output);
    std::string text = window.text;
    window.text.clear();
    return text;
  }

  testkit::TextWindowLines window;
  TextWindow* savedWindow = nullptr;
  std::vector<platform::SearchPathEntry> savedSearchPath;
  std::filesystem::path folder;
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;

 private:
  static void closeOpenFiles() {
    EngineGlobals& g = engineGlobals();
    stopTracing(g);
    if (platform::FileUnit*& journal = g.interpreter.journal.journalUnit) {
      platform::StatusWord closing;
      platform::closeFileUnit(*journal, closing);
      platform::deleteFileUnit(journal);
    }
    closeAllChannels(g);
  }
  static void resetEngineRecords() {
    EngineGlobals& g = engineGlobals();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
    g.exitMessage = ExitMessage{};
    g.options = EngineOptionSwitches{};
    g.pickUp = PickUpReference{};
    g.output.windowRow = 1;
    g.output.bellEnabled = 1;
    TextScreen& screen = textScreen();
    screen.lineCount = 1;
    screen.echoTyped = 1;
    screen.menuPlot = 0;
    workspaceGlobals().partItemsSkipMain = 0;
    // The program-local variables live in the workspace's store, which each
    // test makes anew.
    for (ProgramFrame& frame : variableGlobals().frames) {
      frame.recordCount = 0;
      frame.locals.clear();
    }
  }
};

}  // namespace engine
