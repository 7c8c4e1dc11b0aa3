#pragma once
// A fresh workspace with an empty root section and a view, with the report
// commands installed; commands run through the front end's runner, and the
// text output is recorded line by line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "frontend/front_end_commands.h"
#include "engine/report_commands/report_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {

// The text window as a list of lines: code 3 ends a line.
class RecordingWindow : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) {
      if (static_cast<uint8_t>(c) == kEndOfLineCode) text += '\n';
      else text += c;
    }
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return kEndOfLineCode; }
  void clear() override {}
  std::string text;
};

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addReportCommandHandlers);
    // GET and PROmpt read the channels through the front end's handler.
    testkit::addCommandHandlers(engine::addFrontEndCommandHandlers);
    EngineGlobals& g = engineGlobals();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    savedWindow = g.output.window;
    g.output.window = &window;
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    view.reset(newEngineView());
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  }
  void TearDown() override {
    EngineGlobals& g = engineGlobals();
    closeAllChannels(g);
    flushTextOutput(g.output);
    g.output.window = savedWindow;
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    g.statusCode.clear();
  }
  // The status the command left, empty on success.
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    flushTextOutput(engineGlobals().output);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  // Runs a command's handler on a parsed state built option by option.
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
    std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  std::string channelLine() const {
    const InterpreterChannels& c = engineGlobals().channels;
    return std::string(c.channelLine.data(), static_cast<size_t>(c.channelLineLength));
  }
  RecordingWindow window;
  TextWindow* savedWindow = nullptr;
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

}  // namespace engine
